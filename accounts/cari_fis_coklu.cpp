/*
 * Collects many current-account vouchers in an in-memory grid and writes each complete row as a
 * record of its own through the data module's Tbl_Cari_Fis. The cell editors hand keys and amounts
 * to hucreYaz(), which stores value and caption side by side; hucre() reads the value back for the
 * footer and for saving. Coklu_Fis_Turu decides the captions and the kinds written, so
 * Coklu_Cari_Fis_Ac() sets it before the window is built and FormClose() resets it last. Saving
 * takes the written rows out of the grid one by one, so what remains after a failure can be saved
 * again.
 */
#include "accounts/cari_fis_coklu.h"

#include "accounts/accountsui.h"
#include "accounts/cari_fis.h"
#include "data/dataset.h"
#include "data/dberror.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/numberfield.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "ui/bildirimler.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

// Amounts in the grid and its footer with four decimals.
const QString kTutarBicimi = QStringLiteral(",0.0000;-,0.0000");

// Null, invalid and the empty text count as empty; a number 0 does not. The text test is needed on
// its own because in Qt 6 a QVariant holding an empty QString is not null.
bool bos(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// An amount as typed ("1.000,50", "1000,5"), none for empty.
std::optional<Numeric> tutarOku(const QString& metin)
{
    const QString t = metin.trimmed();
    // An emptied cell gives a default Numeric, the same value the footer's sum starts from, and
    // not an empty optional.
    if (t.isEmpty())
        return Numeric();
    return Numeric::typed(t);
}

// The account and side cells choose by key, the amount is typed as digits.
class Editorler : public QStyledItemDelegate {
public:
    explicit Editorler(TFrm_Coklu_Cari_Fis* pencere) : QStyledItemDelegate(pencere), m_pencere(pencere) {}

    // The row stores the item data, not the caption, so both families use 1 and 2 for the sides
    // and differ only in the words shown. These captions have to stay in step with tarafAdi(),
    // which writes the cell after the choice.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        using K = TFrm_Coklu_Cari_Fis;
        switch (index.column()) {
        case K::CARI_ID:
            return qv::accounts::cariKutusu(parent, "ed_cari");
        case K::BORC_ALACAK: {
            auto* box = new QComboBox(parent);
            const bool odeme = Coklu_Fis_Turu == 2;
            box->addItem(odeme ? QStringLiteral("Ödeme") : QStringLiteral("Borç"), 1);
            box->addItem(odeme ? QStringLiteral("Tahsilat") : QStringLiteral("Alacak"), 2);
            return box;
        }
        case K::TUTAR: {
            auto* e = new QLineEdit(parent);
            e->setAlignment(Qt::AlignRight);
            return e;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Tested ahead of the plain combo box, so the account box is filled by its key through
        // sec() and never through findData().
        if (auto* arama = qobject_cast<qv::ui::AramaKutusu*>(editor)) {
            arama->sec(index.data(Qt::UserRole));
            return;
        }
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            // A new row has no side yet: findData() then returns -1 and the box opens with nothing
            // chosen.
            box->setCurrentIndex(box->findData(index.data(Qt::UserRole)));
            return;
        }
        // The amount editor starts from the formatted text, as QStandardItem keeps a single value
        // for the display and edit roles.
        QStyledItemDelegate::setEditorData(editor, index);
    }

    // Accounts, sides and amounts go through hucreYaz() and not straight into the model; otherwise
    // the caption would change while the key or number under Qt::UserRole stayed old.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        using K = TFrm_Coklu_Cari_Fis;
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            m_pencere->hucreYaz(index.row(), K::Kolon(index.column()), qv::accounts::lookupKey(box));
            return;
        }
        if (auto* e = qobject_cast<QLineEdit*>(editor); e && index.column() == K::TUTAR) {
            // A text that is no amount is refused, naming the column.
            std::optional<qv::platform::TypedNumber> n;
            if (qv::platform::readNumberCell(e->text(), index, n))
                m_pencere->hucreYaz(index.row(), K::TUTAR, e->text());
            return;
        }
        // Text, date and time cells are written by Qt's default, which touches the display value
        // only. That is why hucre() reads those columns from Qt::DisplayRole.
        QStyledItemDelegate::setModelData(editor, m_pencere->Tbl_TCari, index);
    }

private:
    // Not owned; the window is the delegate's parent and outlives it.
    TFrm_Coklu_Cari_Fis* m_pencere;
};

} // namespace

int cokluFisTipi(int aile, int borcAlacak)
{
    // A missing side gives 0, which bt_kaydetClick() takes as a row to skip.
    if (borcAlacak != 1 && borcAlacak != 2)
        return 0;
    // The numbers cross over here: side 1 becomes kind 4 and side 2 becomes kind 3. For the other
    // family the side number already is the kind.
    if (aile == 2)
        return borcAlacak == 1 ? 4 : 3;
    return borcAlacak;
}

TFrm_Coklu_Cari_Fis::TFrm_Coklu_Cari_Fis(QWidget* parent)
    : DialogPencere<QDialog>(parent)
    , m_tek(Frm_Coklu_Cari_Fis, this)
{
    setObjectName(QStringLiteral("Frm_Coklu_Cari_Fis"));
    setWindowTitle(QStringLiteral("Çoklu Cari İşlemler"));
    setAttribute(Qt::WA_DeleteOnClose);

    Tbl_TCari = new QStandardItemModel(0, 11, this);
    Tbl_TCari->setObjectName(QStringLiteral("Tbl_TCari"));
    const QStringList basliklar = {QStringLiteral("Cari Adı/Ünvanı"), QStringLiteral("Evrak No"),
                                   QStringLiteral("İşlem Tutarı"),    QStringLiteral("Borç/Alacak"),
                                   QStringLiteral("Açıklama"),        QStringLiteral("Tarih"),
                                   QStringLiteral("Saat"),            QStringLiteral("Notlar"),
                                   QStringLiteral("Özel Alan 1"),     QStringLiteral("Özel Alan 2"),
                                   QStringLiteral("Özel Alan 3")};
    Tbl_TCari->setHorizontalHeaderLabels(basliklar);
    // Every change of the rows recalculates the footer, so code that edits the model need not do
    // it. Nothing may add rows before the two labels below exist, since altBilgiyiYaz() writes to
    // them.
    connect(Tbl_TCari, &QStandardItemModel::dataChanged, this, &TFrm_Coklu_Cari_Fis::altBilgiyiYaz);
    connect(Tbl_TCari, &QStandardItemModel::rowsRemoved, this, &TFrm_Coklu_Cari_Fis::altBilgiyiYaz);
    connect(Tbl_TCari, &QStandardItemModel::rowsInserted, this, &TFrm_Coklu_Cari_Fis::altBilgiyiYaz);

    cxGrid1 = new qv::accounts::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(Tbl_TCari);
    cxGrid1->setItemDelegate(new Editorler(this));
    // Cells open for editing very readily, so an editor can still hold unsaved text when a button
    // is pressed; bt_kaydetClick() commits it first.
    cxGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    cxGrid1->horizontalHeader()->setSectionResizeMode(CARI_ID, QHeaderView::Stretch);

    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_tutar_toplam = new QLabel(this);
    lbl_tutar_toplam->setObjectName(QStringLiteral("lbl_tutar_toplam"));
    lbl_tutar_toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    bt_ekle = qv::platform::namedButton(this, "bt_ekle", QStringLiteral("Kayıt Ekle"));
    bt_sil = qv::platform::namedButton(this, "bt_sil", QStringLiteral("KayıtSil"));
    bt_kaydet = qv::platform::namedButton(this, "bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_ekle, &QPushButton::clicked, this, &TFrm_Coklu_Cari_Fis::bt_ekleClick);
    connect(bt_sil, &QPushButton::clicked, this, &TFrm_Coklu_Cari_Fis::bt_silClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Coklu_Cari_Fis::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Coklu_Cari_Fis::bt_iptalClick);

    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->bind(QKeyCombination(Qt::Key_Insert), bt_ekle);
    tuslar->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), bt_sil);
    tuslar->bind(QKeyCombination(Qt::Key_F2), bt_kaydet);
    tuslar->bind(QKeyCombination(Qt::Key_F3), bt_iptal);
    tuslar->setEnterMovesFocus(true);

    auto* alt = new QHBoxLayout;
    alt->addWidget(lbl_kayit_sayisi);
    alt->addStretch();
    alt->addWidget(lbl_tutar_toplam);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(bt_ekle);
    dugmeler->addWidget(bt_sil);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kaydet);
    dugmeler->addWidget(bt_iptal);
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(cxGrid1, 1);
    duzen->addLayout(alt);
    duzen->addLayout(dugmeler);
    resize(900, 480);

    FormCreate();
}

TFrm_Coklu_Cari_Fis::~TFrm_Coklu_Cari_Fis()
{
    // Called here and not left to the base destructor, because virtual calls made from there no
    // longer reach this class's overrides.
    kapanisiBitir();
}

void TFrm_Coklu_Cari_Fis::FormCreate()
{
    altBilgiyiYaz();
}

void TFrm_Coklu_Cari_Fis::FormShow()
{
    // Replaces the heading set in the constructor once the family is known to be 2.
    Tbl_TCari->setHeaderData(BORC_ALACAK, Qt::Horizontal,
                             Coklu_Fis_Turu == 2 ? QStringLiteral("Ödeme/Tahsilat") : QStringLiteral("Borç/Alacak"));
}

QString TFrm_Coklu_Cari_Fis::tarafAdi(int borcAlacak) const
{
    const bool odeme = Coklu_Fis_Turu == 2;
    if (borcAlacak == 1)
        return odeme ? QStringLiteral("Ödeme") : QStringLiteral("Borç");
    if (borcAlacak == 2)
        return odeme ? QStringLiteral("Tahsilat") : QStringLiteral("Alacak");
    return {};
}

int TFrm_Coklu_Cari_Fis::satirEkle()
{
    const int satir = Tbl_TCari->rowCount();
    QList<QStandardItem*> hucreler;
    // Each cell needs an item of its own, because hucreYaz() silently does nothing where there is
    // none. For the same reason the date and time are written after the row is appended.
    for (int k = 0; k < Tbl_TCari->columnCount(); ++k)
        hucreler << new QStandardItem;
    Tbl_TCari->appendRow(hucreler);
    hucreYaz(satir, TARIH, QDate::currentDate());
    hucreYaz(satir, SAAT, QTime::currentTime());
    cxGrid1->setCurrentIndex(Tbl_TCari->index(satir, CARI_ID));
    return satir;
}

// Account, side and amount keep their value under Qt::UserRole and their caption under
// Qt::DisplayRole, and both are written on every call so they cannot drift apart. An empty value
// clears both.
void TFrm_Coklu_Cari_Fis::hucreYaz(int satir, Kolon kolon, const QVariant& deger)
{
    QStandardItem* h = Tbl_TCari->item(satir, kolon);
    if (!h)
        return;
    switch (kolon) {
    case CARI_ID: {
        // Shown by the title, kept by the key: titles repeat. The title is
        // read by the key, never looked for among every account.
        const QString unvan = bos(deger) ? QString() : qv::shell::cariMetni(deger.toLongLong());
        h->setData(bos(deger) ? QVariant() : QVariant(deger.toLongLong()), Qt::UserRole);
        h->setData(unvan, Qt::DisplayRole);
        break;
    }
    case BORC_ALACAK:
        h->setData(bos(deger) ? QVariant() : QVariant(deger.toInt()), Qt::UserRole);
        h->setData(tarafAdi(bos(deger) ? 0 : deger.toInt()), Qt::DisplayRole);
        break;
    case TUTAR: {
        // The amount is parsed from text, so callers pass it as typed. "1.000,50" is stored as the
        // number 1000.50 and shown with four decimals. Unreadable text clears the cell, while
        // empty text stores the default number but shows a blank.
        const std::optional<Numeric> n = tutarOku(deger.toString());
        h->setData(n ? QVariant::fromValue(*n) : QVariant(), Qt::UserRole);
        h->setData(n && !deger.toString().trimmed().isEmpty()
                       ? qv::platform::formatPicture(kTutarBicimi, n->units(), n->scale())
                       : QString(),
                   Qt::DisplayRole);
        break;
    }
    default:
        h->setData(deger, Qt::DisplayRole);
        h->setData(deger, Qt::UserRole);
        break;
    }
}

QVariant TFrm_Coklu_Cari_Fis::hucre(int satir, Kolon kolon) const
{
    const QStandardItem* h = Tbl_TCari->item(satir, kolon);
    if (!h)
        return {};
    // For these three columns the display role holds only a caption, which is no use for saving or
    // adding up.
    return kolon == CARI_ID || kolon == BORC_ALACAK || kolon == TUTAR ? h->data(Qt::UserRole) : h->data(Qt::DisplayRole);
}

void TFrm_Coklu_Cari_Fis::altBilgiyiYaz()
{
    Numeric toplam;
    for (int r = 0; r < Tbl_TCari->rowCount(); ++r) {
        const QVariant v = hucre(r, TUTAR);
        // Cells never filled, or cleared as unreadable, hold no number and are passed over. The
        // sides are not netted: a debit of 100 and a credit of 40 show 140, and rows without an
        // account count too.
        if (v.isValid())
            toplam += v.value<Numeric>();
    }
    lbl_kayit_sayisi->setText(QStringLiteral("Kayıt: %1").arg(Tbl_TCari->rowCount()));
    lbl_tutar_toplam->setText(qv::platform::formatPicture(kTutarBicimi, toplam.units(), toplam.scale()));
}

void TFrm_Coklu_Cari_Fis::bt_silClick()
{
    const QModelIndex i = cxGrid1->currentIndex();
    // With no current cell, as in an empty grid, nothing is removed. The footer follows by the
    // model's rowsRemoved signal.
    if (i.isValid())
        Tbl_TCari->removeRow(i.row());
}

void TFrm_Coklu_Cari_Fis::bt_kaydetClick()
{
    // What is being typed into a cell belongs to its row.
    static_cast<qv::accounts::Grid*>(cxGrid1)->commitEditing();
    if (Frm_Cari_Fis)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* fis = dm->Tbl_Cari_Fis;
    TFrm_DataModule::ensureOpen(fis);
    int yazilan = 0;
    int atlanan = 0;
    int satir = 0;
    // The row number advances only past skipped rows, since a written row is removed and the next
    // one takes its place. With three rows of which the first is incomplete, satir goes from 0 to
    // 1 and stays there while the other two are written.
    while (satir < Tbl_TCari->rowCount()) {
        const QVariant cari = hucre(satir, CARI_ID);
        const int taraf = bos(hucre(satir, BORC_ALACAK)) ? 0 : hucre(satir, BORC_ALACAK).toInt();
        const int tipi = cokluFisTipi(Coklu_Fis_Turu, taraf);
        if (bos(cari) || tipi == 0) {
            ++atlanan;
            ++satir;
            continue;
        }
        const QVariant tutar = hucre(satir, TUTAR);
        try {
            fis->append();
            auto yaz = [&](const char* kolon, const QVariant& v) {
                // Empty texts are stored as null, not as empty strings.
                fis->fieldByName(QString::fromLatin1(kolon)).setValue(bos(v) ? QVariant() : v);
            };
            yaz("TIPI", tipi);
            yaz("BORC_ALACAK", taraf);
            yaz("TARIH", hucre(satir, TARIH));
            yaz("SAAT", hucre(satir, SAAT));
            yaz("ACIKLAMA", hucre(satir, ACIKLAMA));
            yaz("NOTLAR", hucre(satir, NOTLAR));
            yaz("EVRAK_NO", hucre(satir, EVRAK_NO));
            yaz("CARI_ID", cari);
            // The grid has no due date column, so the field is set to null explicitly.
            yaz("VADE_TARIHI", QVariant());
            // The amount bypasses yaz(): a row without one is written with the default Numeric and
            // not with null.
            fis->fieldByName(QStringLiteral("TUTAR"))
                .setValue(QVariant::fromValue(tutar.isValid() ? tutar.value<Numeric>() : Numeric()));
            yaz("OZEL_ALAN1", hucre(satir, OZEL_ALAN1));
            yaz("OZEL_ALAN2", hucre(satir, OZEL_ALAN2));
            yaz("OZEL_ALAN3", hucre(satir, OZEL_ALAN3));
            fis->post();
            // Each voucher on its own: a later failure keeps the earlier ones.
            fis->transaction()->commitRetaining();
        } catch (const qv::data::DbError&) {
            // The unfinished record is dropped before the rollback, and the dataset is closed so
            // the next attempt reopens it. Rows committed earlier are still announced. The
            // exception then goes on to the caller, accept() is not reached, and the failed row
            // and those after it stay in the grid.
            if (fis->isEditing())
                fis->cancel();
            fis->transaction()->rollbackRetaining();
            fis->close();
            if (yazilan > 0)
                qv::ui::bildir(qv::ui::Aile::Cari);
            throw;
        }
        // Written: out of the grid, so a second "Kaydet" never writes it twice.
        Tbl_TCari->removeRow(satir);
        ++yazilan;
    }
    fis->fullRefresh();
    fis->close();
    // One announcement covers the whole batch, and none is sent when no row was written.
    if (yazilan > 0)
        qv::ui::bildir(qv::ui::Aile::Cari);
    QString mesaj = QStringLiteral("%1 cari fiş kaydedildi.").arg(yazilan);
    if (atlanan > 0)
        mesaj += QStringLiteral("\nCari hesabı veya %1 seçimi olmayan %2 satır kaydedilmedi.")
                     .arg(Coklu_Fis_Turu == 2 ? QStringLiteral("Ödeme/Tahsilat") : QStringLiteral("Borç/Alacak"))
                     .arg(atlanan);
    // The message still needs Coklu_Fis_Turu for its wording, so it comes before accept() closes
    // the window. Skipped rows are only counted; they go with the grid.
    qv::platform::dialogs().info(mesaj, QStringLiteral("Bilgi"));
    accept();
}

void TFrm_Coklu_Cari_Fis::bt_iptalClick()
{
    reject();
}

void TFrm_Coklu_Cari_Fis::FormClose()
{
    // The data module may already be gone when the application shuts down.
    if (!Frm_DataModule)
        return;
    Frm_DataModule->Tbl_Cari_Fis->close();
    Coklu_Fis_Turu = 0;
}

void Coklu_Cari_Fis_Ac(QWidget* parent, int aile)
{
    if (Frm_Coklu_Cari_Fis || Frm_Cari_Fis)
        return;
    // Has to precede the constructor and FormShow(), which take their captions from it.
    Coklu_Fis_Turu = aile;
    auto* w = new TFrm_Coklu_Cari_Fis(parent);
    qv::platform::runModal(*w);
}
