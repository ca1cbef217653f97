/*
 * Keeps the table of special barcode layouts: a list window adds, edits and deletes rows, and a
 * modal card edits one row. Both windows take their dataset from ozelBarkodTablosu(), so the list
 * puts the row into append or edit first and the card then works on the current row. The card's
 * save posts, checks the mark code and commits; its cancel rolls back. Either way the dataset is
 * reread and the card closes itself.
 */
#include "till/ozel_barkod.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/rights.h"
#include "till/tablolar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kIsaret = QStringLiteral("ISARET_KODU");
const QString kFiyatMiktar = QStringLiteral("FIYAT_MIKTAR");

// The list shows the value's kind by name.
class FiyatMiktarAdi : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Column to translate. At -1 no cell matches and the proxy passes everything through.
    int kolon = -1;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = QIdentityProxyModel::data(index, role);
        // Just the display text is replaced; other roles still give the stored number. An empty
        // value stays blank, where toInt() would turn it into 0 and show "Miktar".
        if (role != Qt::DisplayRole || index.column() != kolon || v.toString().isEmpty())
            return v;
        // 2 reads "Fiyat" and any other number "Miktar", matching the item data of the card's
        // DB_FIYAT_MIKTAR box.
        return v.toInt() == 2 ? QStringLiteral("Fiyat") : QStringLiteral("Miktar");
    }
};

QSpinBox* sayiKutusu(QWidget* parent, const char* ad, int en, int cok)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(ad));
    s->setRange(en, cok);
    return s;
}

} // namespace

TFrm_Ozel_Barkod::TFrm_Ozel_Barkod(QWidget* parent)
    : Pencere(parent),
      m_ds(qv::till::ozelBarkodTablosu())
{
    setObjectName(QStringLiteral("Frm_Ozel_Barkod"));
    setWindowTitle(QStringLiteral("Özel Barkod Tanımları"));
    // The window is created with new and frees itself on close, so a caller must not use the
    // pointer after the modal run.
    setAttribute(Qt::WA_DeleteOnClose);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    m_model = new qv::data::DataSetModel(m_ds, this);
    m_model->setColumns({{kIsaret, QStringLiteral("İşaret Kodu")},
                         {kFiyatMiktar, QStringLiteral("Fiyat/Miktar")},
                         {QStringLiteral("PLU_UZUNLUK"), QStringLiteral("PLU Uzunluk")},
                         {QStringLiteral("FM_UZUNLUK"), QStringLiteral("Fiyat Miktar Uzunluk")},
                         {QStringLiteral("ONDALIK_UZUNLUK"), QStringLiteral("Ondalık Uzunluk")}});
    auto* adlar = new FiyatMiktarAdi(this);
    // Position of FIYAT_MIKTAR in the setColumns list above, counted from 0. Reordering those
    // columns means changing this number too.
    adlar->kolon = 1;
    adlar->setSourceModel(m_model);
    m_model->showIn(cxGrid1, adlar);

    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Kayıt Ekle"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("Düzenle"));
    cxButton3 = qv::platform::namedButton(this, "cxButton3", QStringLiteral("Kayıt Sil"));
    cxButton4 = qv::platform::namedButton(this, "cxButton4", QStringLiteral("Kapat"));
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {cxButton1, cxButton2, cxButton3})
        dugmeler->addWidget(b);
    dugmeler->addStretch(1);
    dugmeler->addWidget(cxButton4);
    auto* l = new QVBoxLayout(this);
    l->addWidget(cxGrid1, 1);
    l->addLayout(dugmeler);
    resize(560, 360);

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Ozel_Barkod::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Ozel_Barkod::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Ozel_Barkod::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &QDialog::close);
    (new qv::platform::WindowKeys(this))->setEnterMovesFocus(true);
}

TFrm_Ozel_Barkod::~TFrm_Ozel_Barkod() = default;

void TFrm_Ozel_Barkod::FormShow()
{
    // The dataset is not owned by this window and may already be open, in which case it is left as
    // it is.
    if (!m_ds->isActive())
        m_ds->open();
}

void TFrm_Ozel_Barkod::cxButton1Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    // The row must be in append before the card is built, because the card's constructor reads the
    // current row and fills in missing numbers.
    m_ds->append();
    OzelBarkod_Kart_Ac(this);
}

void TFrm_Ozel_Barkod::cxButton2Click()
{
    // Changing a layout takes the right to delete: a changed layout reads
    // every later scale code another way.
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || m_ds->isEmpty())
        return;
    m_ds->edit();
    OzelBarkod_Kart_Ac(this);
}

void TFrm_Ozel_Barkod::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")))
        return;
    if (m_ds->isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat")))
        return;
    // The deletion is committed at once, so no later cancel in the card can bring the row back.
    m_ds->remove();
    m_ds->transaction()->commitRetaining();
    m_ds->fullRefresh();
}

// Expects the dataset to stand on the row to edit, already in append or edit state. The window
// flags leave out the close button, in line with reject() below.
TFrm_OzelBarkod_Kart::TFrm_OzelBarkod_Kart(QWidget* parent)
    : Pencere(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ds(qv::till::ozelBarkodTablosu())
{
    setObjectName(QStringLiteral("Frm_OzelBarkod_Kart"));
    setWindowTitle(QStringLiteral("Özel Barkod"));
    setAttribute(Qt::WA_DeleteOnClose);
    DB_ISARET_KODU = qv::platform::namedComboBox(this, "DB_ISARET_KODU");
    // The empty first entry lets a new row start without a choice; cxButton1Click refuses to
    // finish while the mark code is still empty.
    DB_ISARET_KODU->addItem(QString(), QVariant());
    // Offers 20 to 29, both included, stored as text.
    for (int i = 20; i <= 29; ++i)
        DB_ISARET_KODU->addItem(QString::number(i), QString::number(i));
    DB_FIYAT_MIKTAR = qv::platform::namedComboBox(this, "DB_FIYAT_MIKTAR");
    DB_FIYAT_MIKTAR->addItem(QString(), QVariant());
    DB_FIYAT_MIKTAR->addItem(QStringLiteral("Miktar"), 1);
    DB_FIYAT_MIKTAR->addItem(QStringLiteral("Fiyat"), 2);
    // The lower limit of each spin box is also the default for a new row: 1 for the two lengths
    // and 0 for the decimals.
    DB_PLU_UZUNLUK = sayiKutusu(this, "DB_PLU_UZUNLUK", 1, 9);
    DB_FM_UZUNLUK = sayiKutusu(this, "DB_FM_UZUNLUK", 1, 9);
    DB_ONDALIK_UZUNLUK = sayiKutusu(this, "DB_ONDALIK_UZUNLUK", 0, 3);
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Kaydet"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("İptal"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("İşaret Kodu :"), DB_ISARET_KODU);
    form->addRow(QStringLiteral("Fiyat/Miktar :"), DB_FIYAT_MIKTAR);
    form->addRow(QStringLiteral("PLU Uzunluğu (1-9) :"), DB_PLU_UZUNLUK);
    form->addRow(QStringLiteral("Fiyat/Miktar Uzunluğu (1-9) :"), DB_FM_UZUNLUK);
    form->addRow(QStringLiteral("Ondalık Uzunluğu (0-3) :"), DB_ONDALIK_UZUNLUK);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(cxButton1);
    dugmeler->addWidget(cxButton2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(dugmeler);

    auto* binder = new qv::data::Binder(m_ds, this);
    binder->bind(DB_ISARET_KODU, kIsaret);
    binder->bind(DB_FIYAT_MIKTAR, kFiyatMiktar);
    // Spin boxes write their number as they change: the row is in edit.
    const std::pair<QSpinBox*, const char*> sayilar[] = {{DB_PLU_UZUNLUK, "PLU_UZUNLUK"},
                                                         {DB_FM_UZUNLUK, "FM_UZUNLUK"},
                                                         {DB_ONDALIK_UZUNLUK, "ONDALIK_UZUNLUK"}};
    for (const auto& [kutu, kolon] : sayilar) {
        const QString k = QString::fromLatin1(kolon);
        const QVariant v = m_ds->value(k);
        // Set before the signal is connected, so merely opening the card does not write to the
        // row.
        kutu->setValue(v.isNull() ? kutu->minimum() : v.toInt());
        // A box the user never touches sends no change, so its default is written here. For a new
        // row PLU_UZUNLUK shows 1 and the field gets 1; otherwise it would be posted as null.
        if (v.isNull() && m_ds->isEditing())
            m_ds->fieldByName(k).setValue(kutu->value());
        // After a refused save the row is already posted, so a change has to put it back into edit
        // first. The column name is captured by value because k ends with the loop pass.
        connect(kutu, &QSpinBox::valueChanged, this, [this, k](int deger) {
            if (!m_ds->isEditing())
                m_ds->edit();
            m_ds->fieldByName(k).setValue(deger);
        });
    }
    connect(cxButton1, &QPushButton::clicked, this, [this, binder] {
        // The flush must come first, since cxButton1Click posts the row straight away. Calling
        // that method directly skips this step.
        binder->flush();
        cxButton1Click();
    });
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_OzelBarkod_Kart::cxButton2Click);
    (new qv::platform::WindowKeys(this))->setEnterMovesFocus(true);
}

TFrm_OzelBarkod_Kart::~TFrm_OzelBarkod_Kart() = default;

void TFrm_OzelBarkod_Kart::FormShow()
{
    DB_ISARET_KODU->setFocus();
}

void TFrm_OzelBarkod_Kart::cxButton1Click()
{
    // A save refused by the checks below leaves the row posted, so the next press has to reopen
    // it.
    if (!m_ds->isEditing())
        m_ds->edit();
    m_ds->post();
    const QString isaret = m_ds->fieldByName(kIsaret).asString();
    if (isaret.isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("İşaret kodu seçiniz."), QStringLiteral("Bilgi"));
        DB_ISARET_KODU->setFocus();
        return;
    }
    // In the cards' own transaction, so the row just posted counts.
    const QVariant ayni = qv::data::selectValue(m_ds->database(), m_ds->transaction(),
                                                QStringLiteral("select count(*) from ozel_barkod where ISARET_KODU = ?"),
                                                {isaret});
    // The count includes the row just posted: with code 27, a result of 1 is this row alone, while
    // 2 means another row already uses 27. The return leaves the transaction uncommitted, so the
    // user can pick another code or cancel.
    if (ayni.toLongLong() >= 2) {
        qv::platform::dialogs().info(QStringLiteral("Aynı işaret kodlu kayıt mevcut."), QStringLiteral("Bilgi"));
        DB_ISARET_KODU->setFocus();
        return;
    }
    m_ds->transaction()->commitRetaining();
    m_ds->fullRefresh();
    kapat();
}

void TFrm_OzelBarkod_Kart::cxButton2Click()
{
    // Drops edits not yet posted. A row posted by a refused save is past this point, and the
    // rollback below is what undoes it.
    m_ds->cancel();
    if (m_ds->transaction()->isActive())
        m_ds->transaction()->rollbackRetaining();
    m_ds->fullRefresh();
    kapat();
}

void TFrm_OzelBarkod_Kart::reject()
{
    // Left only through "Kaydet" and "İptal".
    if (m_kapaniyor)
        QDialog::reject();
}

void TFrm_OzelBarkod_Kart::kapat()
{
    // Must be set before close(), or reject() would swallow the request and the card would stay
    // open.
    m_kapaniyor = true;
    close();
}

void Ozel_Barkod_Ac(QWidget* parent)
{
    // One list window at a time: a second call while it is open does nothing.
    if (Frm_Ozel_Barkod)
        return;
    auto* w = new TFrm_Ozel_Barkod(parent);
    qv::platform::runModal(*w);
}

void OzelBarkod_Kart_Ac(QWidget* parent)
{
    if (Frm_OzelBarkod_Kart)
        return;
    auto* w = new TFrm_OzelBarkod_Kart(parent);
    qv::platform::runModal(*w);
}
