/*
 * Holds three product dialogs: a picture viewer that follows a product list, and two bulk
 * replaces, one for the VAT rate and one for the product group. The viewer reads the picture bytes
 * of the current row into m_resim and draws them from there at original or fitted size. Both
 * replace dialogs only collect an old and a new value and pass them to topluDegistir, which
 * updates the table, commits, sends the notifications and then informs the user. They also share
 * kur for their layout and closing.
 */
#include "stock/stok_toplu.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/indeksistatistik.h"
#include "stock/stok_liste.h"
#include "ui/bildirimler.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

// A bulk replace of one product column over the whole table, in the
// definitions transaction as the dialogs always wrote it, committed before
// the user is told. Nothing happens in a company without products; an old
// value of none matches no product.
bool topluDegistir(const QString& kolon, const QVariant& eski, const QVariant& yeni, const QString& bitti)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Transaction* tr = dm->Tr_Tanim;
    // Only asks whether STOK holds any row at all. With an empty table the function ends here,
    // without a commit or a message.
    if (!qv::data::selectValue(dm->IBDatabase, tr, QStringLiteral("select first 1 ID from STOK")).isValid())
        return false;
    qint64 degisen = 0;
    // Equal values would rewrite rows without changing them, so the update is skipped. The commit,
    // the notifications and the closing message still follow, with a count of 0.
    if (eski.isValid() && !eski.isNull() && eski != yeni) {
        qv::data::Statement st(dm->IBDatabase, tr);
        // A column name cannot be bound, so it is put into the text, and arg() fills both places.
        // The values are bound in the order new, old: changing KDV from 18 to 20 runs "update STOK
        // set KDV = ? where KDV = ?" with 20 and 18.
        st.setSql(QStringLiteral("update STOK set %1 = ? where %1 = ?").arg(kolon));
        st.setParams({yeni, eski});
        st.execute();
        degisen = st.rowsAffected();
    }
    // Commits everything pending in this shared transaction, not just the update above, and keeps
    // its context open for the other users of Tr_Tanim.
    tr->commitRetaining();
    qv::shell::topluDegisiklikYapildi(degisen);
    qv::ui::bildir(qv::ui::Aile::Stok);
    qv::platform::dialogs().info(bitti, kBilgi);
    return true;
}

// A dialog's rows and its two buttons, Esc closing it.
void kur(QDialog* d, QFormLayout* satirlar, QPushButton* tamam, QPushButton* kapat)
{
    // The dialog's main layout takes over both inner layouts. Only the closing button is connected
    // here; the action of tamam is left to the constructor that calls this.
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(tamam);
    dugmeler->addWidget(kapat);
    auto* lay = new QVBoxLayout(d);
    lay->addLayout(satirlar);
    lay->addLayout(dugmeler);
    QObject::connect(kapat, &QPushButton::clicked, d, &QDialog::close);
    auto* keys = new qv::platform::WindowKeys(d);
    keys->bind(QKeyCombination(Qt::Key_Escape), [d] { d->close(); });
}

} // namespace

// ---------------------------------------------------------------------------

TFrm_Resim_Goster::TFrm_Resim_Goster(DataSet* liste, QWidget* parent)
    : DialogPencere(parent)
    , m_liste(liste)
{
    setObjectName(QStringLiteral("Frm_Resim_Goster"));
    setWindowTitle(QStringLiteral("Resim Göster"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    img_resim = new QLabel(this);
    img_resim->setObjectName(QStringLiteral("img_resim"));
    img_resim->setAlignment(Qt::AlignCenter);
    sb_resim = new QScrollArea(this);
    // The scroll area takes ownership of the label. It does not resize its widget by default, so
    // goster() has to set the label's size each time.
    sb_resim->setWidget(img_resim);
    sb_resim->setAlignment(Qt::AlignCenter);
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Orjinal &Boyut"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("&Sığdır"));
    cxButton3 = qv::platform::namedButton(this, "cxButton3", QStringLiteral("&Kapat"));
    connect(cxButton1, &QPushButton::clicked, this, [this] {
        m_sigdir = false;
        goster();
    });
    connect(cxButton2, &QPushButton::clicked, this, [this] {
        m_sigdir = true;
        goster();
    });
    connect(cxButton3, &QPushButton::clicked, this, &QDialog::close);
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(QKeyCombination(Qt::Key_Escape), [this] { close(); });
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(cxButton1);
    dugmeler->addWidget(cxButton2);
    dugmeler->addStretch();
    dugmeler->addWidget(cxButton3);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(sb_resim, 1);
    lay->addLayout(dugmeler);
    resize(520, 460);
    // The picture follows the list's current product.
    if (m_liste)
        connect(m_liste, &DataSet::currentChanged, this, &TFrm_Resim_Goster::resmiOku);
    // The signal only reports later changes, so the picture of the row that is current now must be
    // loaded by hand.
    resmiOku();
}

TFrm_Resim_Goster::~TFrm_Resim_Goster() = default;

void TFrm_Resim_Goster::resmiOku()
{
    // Emptied first, so that a missing row, an empty picture or bytes that cannot be decoded show
    // nothing instead of the previous product's picture.
    m_resim = QPixmap();
    if (m_liste && m_liste->isActive() && m_liste->recNo() >= 0) {
        TFrm_DataModule* dm = Frm_DataModule;
        const QVariant bytes = qv::data::selectValue(dm->IBDatabase, dm->Tr_List,
                                                     QStringLiteral("select URUN_RESMI from STOK where ID = ?"),
                                                     {m_liste->value(QStringLiteral("ID"))});
        if (bytes.isValid() && !bytes.isNull())
            m_resim.loadFromData(bytes.toByteArray());
    }
    goster();
}

void TFrm_Resim_Goster::goster()
{
    // With no picture the label is cleared and given the size of the visible area, so no scroll
    // range is left from the last one.
    if (m_resim.isNull()) {
        img_resim->clear();
        img_resim->resize(sb_resim->viewport()->size());
        return;
    }
    // Scales from the stored original each time, so repeated resizing does not wear the picture
    // down. The ratio is kept: 1000 x 500 in a 500 x 400 area becomes 500 x 250. Small pictures
    // are enlarged as well.
    const QPixmap p = m_sigdir ? m_resim.scaled(sb_resim->viewport()->size(), Qt::KeepAspectRatio,
                                                Qt::SmoothTransformation)
                               : m_resim;
    img_resim->setPixmap(p);
    img_resim->resize(p.size());
}

void TFrm_Resim_Goster::resizeEvent(QResizeEvent* event)
{
    DialogPencere::resizeEvent(event);
    // Only the fitted picture depends on the window size; at original size the scroll area copes
    // alone.
    if (m_sigdir)
        goster();
}

void Resim_Goster_Ac(DataSet* liste, QWidget* parent)
{
    if (Frm_Resim_Goster)
        return;
    // The window lives on the stack until the modal run ends, so it must not be given
    // WA_DeleteOnClose as the two dialogs below are.
    TFrm_Resim_Goster w(liste, parent);
    qv::platform::runModal(w);
}

// ---------------------------------------------------------------------------

TFrm_Kdv_Guncelle::TFrm_Kdv_Guncelle(QWidget* parent) : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Kdv_Guncelle"));
    setWindowTitle(QStringLiteral("Kdv Güncelleme"));
    // The dialog deletes itself when closed, so it has to be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    ed_eski_kdv = qv::platform::namedLineEdit(this, "ed_eski_kdv", 3);
    ed_yeni_kdv = qv::platform::namedLineEdit(this, "ed_yeni_kdv", 3);
    // Limits input to whole rates from 0 to 100. Each validator belongs to its editor and goes
    // with it.
    for (QLineEdit* e : {ed_eski_kdv, ed_yeni_kdv})
        e->setValidator(new QIntValidator(0, 100, e));
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Toplu KDV Güncelle"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("Kapat"));
    auto* satirlar = new QFormLayout;
    satirlar->addRow(QStringLiteral("Eski KDV Oranı  :"), ed_eski_kdv);
    satirlar->addRow(QStringLiteral("Yeni KDV Oranı  :"), ed_yeni_kdv);
    kur(this, satirlar, cxButton1, cxButton2);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Kdv_Guncelle::cxButton1Click);
}

TFrm_Kdv_Guncelle::~TFrm_Kdv_Guncelle() = default;

// With the old rate left blank and 20 as the new one, every product at rate 0 moves to 20.
void TFrm_Kdv_Guncelle::cxButton1Click()
{
    // An empty editor counts as 0, the rate the card saves for an empty one.
    topluDegistir(QStringLiteral("KDV"), ed_eski_kdv->text().toInt(), ed_yeni_kdv->text().toInt(),
                  QStringLiteral("KDV güncelleme tamamlandı."));
}

void Kdv_Guncelle_Ac(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Kdv_Guncelle>(Frm_Kdv_Guncelle, parent);
}

// ---------------------------------------------------------------------------

TFrm_StokGrup_Guncelle::TFrm_StokGrup_Guncelle(QWidget* parent) : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_StokGrup_Guncelle"));
    setWindowTitle(QStringLiteral("Stok Grup Değiştirme"));
    setAttribute(Qt::WA_DeleteOnClose);
    ed_grup = qv::platform::namedComboBox(this, "ed_grup");
    ed_yeni_grup = qv::platform::namedComboBox(this, "ed_yeni_grup");
    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("Stok Grup Güncelle"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("Kapat"));
    auto* satirlar = new QFormLayout;
    satirlar->addRow(QStringLiteral("Kaynak Stok Grup :"), ed_grup);
    satirlar->addRow(QStringLiteral("Hedef Stok Grup :"), ed_yeni_grup);
    kur(this, satirlar, cxButton1, cxButton2);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_StokGrup_Guncelle::cxButton1Click);
}

TFrm_StokGrup_Guncelle::~TFrm_StokGrup_Guncelle() = default;

void TFrm_StokGrup_Guncelle::FormShow()
{
    // Filled when the dialog is shown, not in the constructor, so both boxes are empty until then.
    // They offer the same groups, and choosing one group in both changes no product.
    for (QComboBox* kutu : {ed_grup, ed_yeni_grup})
        qv::stock::fillAnyLookup(kutu, Frm_DataModule->Tbl_Stok_Grup, QStringLiteral("PR_NAME"),
                                 QStringLiteral("PR_ID"));
}

void TFrm_StokGrup_Guncelle::cxButton1Click()
{
    // Without a source group no product matches: nothing moves, and the
    // user is told the replace ran as with any other choice.
    topluDegistir(QStringLiteral("STOK_GRUP_ID"), ed_grup->currentData(), ed_yeni_grup->currentData(),
                  QStringLiteral("Stok grup güncelleme tamamlandı."));
}

void StokGrup_Guncelle_Ac(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_StokGrup_Guncelle>(Frm_StokGrup_Guncelle, parent);
}
