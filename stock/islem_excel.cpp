/*
 * Imports document lines from a spreadsheet, in one window class that serves both product codes
 * and barcodes. The opener stores a target number in a global kept per kind, and the import turns
 * it into a header and line data set. All products are read into a hash first, then the sheet is
 * walked row by row and each usable row is written as a line under the current header. Rows that
 * cannot be used are passed over, and only those with unreadable numbers are counted for the
 * closing message. Closing the window sets its target back to 0.
 */
#include "stock/islem_excel.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/sheetreader.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "stock/belgesatiri.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

using qv::data::DataSet;
using qv::data::Numeric;
using qv::stock::ExcelKey;

namespace {

// The sheet's own limits.
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

// A quantity or price cell, kept at the four decimals of the line columns.
std::optional<Numeric> cellNumber(const QString& text)
{
    // The reader returns whole ten-thousandths, which Numeric takes along with the scale: 12.5
    // arrives as 125000 and becomes Numeric(125000, 4). Unreadable text gives no value, which is
    // not the same as zero.
    const std::optional<qint64> units = qv::platform::sheetNumber(text, 4);
    return units ? std::optional<Numeric>(Numeric(*units, 4)) : std::nullopt;
}

// The importer numbers its documents its own way and copies fewer header
// columns than a picked or scanned line.
qv::stock::BelgeHedefi target(int aktarTuru)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const QStringList common = {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("TARIH"), QStringLiteral("CARI_ID"),
                                QStringLiteral("EVRAK_NO"), QStringLiteral("TIPI")};
    switch (aktarTuru) {
    case 1:
        return {dm->Tbl_Fatura, dm->Tbl_Fatura_Satir, QStringLiteral("FATURA_ID"), common};
    case 2:
        return {dm->Tbl_Fis, dm->Tbl_Fis_Satir, QStringLiteral("FIS_ID"), common};
    case 3:
        // Only stock vouchers give their lines a warehouse.
        return {dm->Tbl_Stok_Fis, dm->Tbl_Stok_Fis_Satir, QStringLiteral("FIS_ID"),
                common + QStringList{QStringLiteral("DEPO_ID")}};
    case 4:
        return {dm->Tbl_Siparis, dm->Tbl_Siparis_Satir, QStringLiteral("SIPARIS_ID"), common};
    default:
        // An empty target, as for number 0 after a close. bt_aktarClick asks canTakeLines() before
        // it touches the data sets.
        return {};
    }
}

// Every product's ID by its code or barcode, read once. Read in the
// document's transaction, the one its lines must see the products in; with
// duplicate keys the oldest product wins.
QHash<QString, QVariant> productsByKey(ExcelKey key)
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit);
    st.setSql(key == ExcelKey::Barkod ? QStringLiteral("select ID, BARKOD as ANAHTAR from STOK order by ID")
                                      : QStringLiteral("select ID, STOK_KODU as ANAHTAR from STOK order by ID"));
    QHash<QString, QVariant> products;
    for (st.execute(); !st.eof(); st.next()) {
        const auto k = st.fieldByName(QStringLiteral("ANAHTAR"));
        // The rows come in ID order and a key already present is not overwritten: if IDs 5 and 9
        // share a code, 5 is kept. NULL keys are left out. The later lookup is exact, including
        // upper and lower case.
        if (!k.isNull() && !products.contains(k.asString()))
            products.insert(k.asString(), st.value(QStringLiteral("ID")));
    }
    return products;
}

// Ties the wait cursor to a scope, so it is taken back on an exception too. Qt stacks override
// cursors and each needs one restore; copying is disabled because a copy would restore twice.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The key settles everything that differs between the two kinds: the global pointer held by m_tek,
// the object name, the first label and the default columns. Both pointers have the same type, so
// m_tek can bind to either.
TFrm_Islem_Excel::TFrm_Islem_Excel(ExcelKey key, QWidget* parent)
    : Pencere(parent), m_key(key), m_tek(key == ExcelKey::Barkod ? Frm_BarkodIslem_Excel : Frm_Islem_Excel)
{
    const bool barkod = key == ExcelKey::Barkod;
    setObjectName(barkod ? QStringLiteral("Frm_BarkodIslem_Excel") : QStringLiteral("Frm_Islem_Excel"));
    setWindowTitle(QStringLiteral("Excel'den Veri Aktar"));
    // The window frees itself once closed, so it has to be created with new and must not be used
    // after its modal run.
    setAttribute(Qt::WA_DeleteOnClose);

    auto spin = [this](const char* name, int minimum, int maximum, int value) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(minimum, maximum);
        s->setValue(value);
        return s;
    };
    ed_kod_kolon = spin("ed_kod_kolon", 1, kMaxColumn, barkod ? 2 : 1);
    ed_miktar_kolon = spin("ed_miktar_kolon", 1, kMaxColumn, barkod ? 4 : 2);
    // A price column is read only from 1 upwards, so 0 works like -1 and means no price.
    ed_fiyat_kolon = spin("ed_fiyat_kolon", -1, kMaxColumn, -1);
    ed_baslangic = spin("ed_baslangic", 1, kMaxRow, 1);
    // 0 is allowed so that a cleared count is refused with a message rather
    // than silently put back.
    ed_kayit_sayisi = spin("ed_kayit_sayisi", 0, kMaxRow, 100);

    auto* form = new QFormLayout;
    form->addRow(barkod ? QStringLiteral("Barkod Kodu Kolon No") : QStringLiteral("Stok Kodu Kolon No"), ed_kod_kolon);
    form->addRow(QStringLiteral("Miktar Kolon No"), ed_miktar_kolon);
    form->addRow(QStringLiteral("Birim Fiyat Kolon No"), ed_fiyat_kolon);
    form->addRow(QStringLiteral("Aktarıma Başlanacak \nSatır No"), ed_baslangic);
    form->addRow(QStringLiteral("Aktarım Yapılacak\nKayıt Sayısı :"), ed_kayit_sayisi);

    bt_aktar = qv::platform::namedButton(this, "bt_aktar", QStringLiteral("Excel'den Aktar"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    connect(bt_aktar, &QPushButton::clicked, this, &TFrm_Islem_Excel::bt_aktarClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_Islem_Excel::bt_kapatClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_aktar);
    buttons->addWidget(bt_kapat);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    auto* keys = new qv::platform::WindowKeys(this);
    // Escape takes the same way out as the close button.
    keys->bind(Qt::Key_Escape, [this] { bt_kapatClick(); });

    m_tek.tut(this);
}

// The closing work is done here because the base destructor could no longer reach this class's
// FormClose or m_key.
TFrm_Islem_Excel::~TFrm_Islem_Excel()
{
    // Left through reject() or freed with its parent: the target still goes back to 0.
    kapanisiYap();
}

// Returns a reference to the global of this window's kind, so reading the target and resetting it
// go through one choice.
int& TFrm_Islem_Excel::aktarTuru() const
{
    return m_key == ExcelKey::Barkod ? BarkodIslem_Aktar_Turu : Islem_Aktar_Turu;
}

void TFrm_Islem_Excel::bt_aktarClick()
{
    // Used as the number of the last row, not added to the start: start 3 with 100 reads rows 3 to
    // 100, which is 98 rows. A start beyond it reads none.
    const int sonSatir = ed_kayit_sayisi->value();
    if (sonSatir < 1) {
        qv::platform::dialogs().warning(QStringLiteral("Aktarım Yapılacak Kayıt Sayısını Seçiniz !"), QString());
        return;
    }
    const QString file = qv::platform::choosers().openFileName(
        QString(), QString(), QStringLiteral("Excel Dosyaları (*.xlsx;*.xls)|*.xlsx;*.xls"));
    if (file.isEmpty())
        return;

    const int kodKolon = ed_kod_kolon->value();
    const int miktarKolon = ed_miktar_kolon->value();
    const int fiyatKolon = ed_fiyat_kolon->value();
    // Resolved before any row is read, while the target number is still set; closing the window
    // resets it.
    const qv::stock::BelgeHedefi t = target(aktarTuru());
    int okunamayan = 0;
    {
        // The inner block ends before the closing message, so the normal cursor is back when the
        // user has to answer it.
        WaitCursor wait;
        const qv::platform::SheetReader sheet(file);
        const QHash<QString, QVariant> products = productsByKey(m_key);
        const bool lines = t.canTakeLines();
        for (int r = ed_baslangic->value(); r <= sonSatir; ++r) {
            // Rows with an empty or plain "0" quantity are passed over first and are not counted
            // as unreadable.
            const QString miktarText = sheet.cellText(r, miktarKolon).trimmed();
            if (miktarText.isEmpty() || miktarText == QStringLiteral("0"))
                continue;
            // The product is looked up before the numbers are parsed. A heading row whose text is
            // no product key is therefore dropped here and does not raise the count of unreadable
            // rows.
            const auto product = products.constFind(sheet.cellText(r, kodKolon).trimmed());
            if (product == products.constEnd())
                continue;
            // A cell that is not a number skips its row rather than giving a
            // line a wrong quantity or price; the closing message counts them.
            const std::optional<Numeric> miktar = cellNumber(miktarText);
            const QString fiyatText = fiyatKolon >= 1 ? sheet.cellText(r, fiyatKolon).trimmed() : QString();
            const std::optional<Numeric> fiyat = fiyatText.isEmpty() ? std::nullopt : cellNumber(fiyatText);
            // An empty price is allowed and leaves the price unset, while a price that is present
            // but unreadable rejects the whole row. Quantity 3 with price "abc" is counted and
            // gives no line.
            if (!miktar || (!fiyatText.isEmpty() && !fiyat)) {
                ++okunamayan;
                continue;
            }
            // Catches zeros written in another form, such as 0.00, which pass the text test above.
            // A target that takes no lines also stops here, before header and line are used.
            if (miktar->units() == 0 || !lines)
                continue;

            DataSet* header = t.header;
            DataSet* line = t.line;
            // Keyed first, then the header's columns, the product and the
            // figures, each posted as it is set.
            line->append();
            line->post();
            line->edit();
            // Ties the line to the current header row, so the header must already have its ID when
            // the import starts.
            line->fieldByName(t.headerKey).setValue(header->fieldByName(QStringLiteral("ID")).value());
            qv::stock::copyColumns(header, line, t.headerColumns);
            line->post();
            line->edit();
            line->fieldByName(QStringLiteral("STOK_ID")).setValue(*product);
            line->post();
            line->edit();
            line->fieldByName(QStringLiteral("MIKTAR")).setValue(QVariant::fromValue(*miktar));
            // Without a price in the sheet, FIYAT is not written here at all, rather than set to
            // 0.
            if (fiyat)
                line->fieldByName(QStringLiteral("FIYAT")).setValue(QVariant::fromValue(*fiyat));
            line->post();
        }
    }
    QString done = QStringLiteral("Aktarım İşlemi Tamamlandı.");
    if (okunamayan > 0)
        done += QStringLiteral("\n%1 satır sayı okunamadığı için aktarılmadı.").arg(okunamayan);
    qv::platform::dialogs().info(done, QStringLiteral("Bilgi"));
    // Must stay the last step, as closing resets the target and leads to the window being deleted.
    close();
}

void TFrm_Islem_Excel::bt_kapatClick()
{
    close();
}

// Can run more than once, on closing and again from the destructor, without changing the result.
void TFrm_Islem_Excel::FormClose()
{
    aktarTuru() = 0;
}

namespace {
// The early return comes before the target is written, so a second call cannot redirect an import
// window that is already open. For a new window the target is set before the modal run, because
// the import reads it only when its button is clicked.
void open(ExcelKey key, int aktarTuru, QWidget* parent)
{
    // One window of a kind at a time.
    if ((key == ExcelKey::Barkod ? Frm_BarkodIslem_Excel : Frm_Islem_Excel) != nullptr)
        return;
    auto* window = new TFrm_Islem_Excel(key, parent);
    (key == ExcelKey::Barkod ? BarkodIslem_Aktar_Turu : Islem_Aktar_Turu) = aktarTuru;
    qv::platform::runModal(*window);
}
} // namespace

void Islem_Excel_Ac(int aktarTuru, QWidget* parent)
{
    open(ExcelKey::StokKodu, aktarTuru, parent);
}

void BarkodIslem_Excel_Ac(int aktarTuru, QWidget* parent)
{
    open(ExcelKey::Barkod, aktarTuru, parent);
}
