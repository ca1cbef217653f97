/*
 * Shows the prices known for the product on the current document line and writes the chosen one
 * back to that line. Stok_Fiyat_Sec puts the kind of document into Fiyat_Kaynak and opens the
 * window; FormShow reads the line, runs the price query and fills the grid. cxButton1Click stores
 * the price, refreshes the totals that depend on it and closes. Fiyat_Kaynak has to be set before
 * the window opens and is back at 0 after FormClose.
 */
#include "stock/stok_fiyat.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "stock/belgesatiri.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

// The position is the grid row, so this list, kBasliklar and the column names in fiyatSql have to
// change together. FIYAT_1 to FIYAT_3 must stay at rows 2 to 4, where FormShow replaces their
// captions.
const char* const TFrm_Stok_Fiyat::kAlanlar[kSatirSayisi] = {
    "ALIS_FIYAT", "SATIS_FIYAT", "FIYAT_1", "FIYAT_2", "FIYAT_3", "ORTAF",  "ORTSF", "ESAF",
    "ESSF",       "EUAF",        "EPAF",    "AORTAF",  "AORTSF",  "CESAF", "CESSF", "HIZLI_SATIS_FIYAT",
};

namespace {

// Row for row the captions of kAlanlar. Those of the three special prices are only defaults that
// the settings may replace.
const char* const kBasliklar[TFrm_Stok_Fiyat::kSatirSayisi] = {
    "Alış Fiyatı",       "Satış Fiyatı",      "Fiyat 1",         "Fiyat 2",        "Fiyat 3",
    "Ortalama Alış",     "Ortalama Satış",    "En Son Alış",     "En Son Satış",   "En Ucuz Alış",
    "En Pahalı Alış",    "Ağ.Ortalama Alış",  "Ağ.Ortalama Satış", "Cari Son Alış", "Cari Son Satış",
    "Hızlı Satış Fiyatı ",
};

// Any other number, including the 0 left by FormClose, gives null, as does a missing data module;
// callers must test the result.
DataSet* satirlar(int kaynak)
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (!dm)
        return nullptr;
    switch (kaynak) {
    case 1: return dm->Tbl_Fatura_Satir;
    case 2: return dm->Tbl_Siparis_Satir;
    case 3: return dm->Tbl_Fis_Satir;
    default: return nullptr;
    }
}

// An open dataset may still have no current row, so recNo is tested as well. Null is accepted,
// which lets the result of satirlar be passed straight in.
bool satirVar(DataSet* line)
{
    return line && line->isActive() && line->recNo() >= 0;
}

// The card prices and the ledger statistics of one product in one statement.
// Purchases leave out the returns of sales (invoice 75, receipt 164, waybill
// 55), sales the returns of purchases (71, 163, 51). The account's last
// prices compare with a bound key, so a line without an account matches no
// movement.
QString fiyatSql()
{
    // FIYAT <> 0 also drops null prices, so goods given free do not pull the average or the lowest
    // price down.
    const QString alis = QStringLiteral(" where STOK_ID = :P1 and FIYAT <> 0 and GIRIS_CIKIS = 1 "
                                        "and TIPI not in (75, 164, 55)");
    const QString satis = QStringLiteral(" where STOK_ID = :P1 and FIYAT <> 0 and GIRIS_CIKIS = 2 "
                                         "and TIPI not in (71, 163, 51)");
    const QString cari = QStringLiteral(" and CARI_ID = :CARI_ID");
    // The latest movement: one date's rows by time, then by entry.
    const QString sonSira = QStringLiteral(" order by TARIH desc, SAAT desc, ID desc");
    // Each movement weighs the same here: 1 piece at 10 and 9 pieces at 20 average 15, while the
    // weighted figure below gives 190 / 10 = 19.
    auto ortalama = [](const QString& w) {
        return QStringLiteral("(select sum(FIYAT) / count(*) from STOK_HAREKET") + w + u')';
    };
    auto son = [&](const QString& w) {
        return QStringLiteral("(select first 1 FIYAT from STOK_HAREKET") + w + sonSira + u')';
    };
    auto enKucuk = [](const QString& w) { return QStringLiteral("(select min(FIYAT) from STOK_HAREKET") + w + u')'; };
    auto enBuyuk = [](const QString& w) { return QStringLiteral("(select max(FIYAT) from STOK_HAREKET") + w + u')'; };
    // Quantity-weighted: what the goods cost (or fetched) over the quantity.
    auto agirlikli = [](const QString& w) {
        // Rows lacking either figure are left out so that both sums cover the same movements: 100
        // for 10 pieces plus 10 pieces without an amount gives 10, not 5. nullif turns a total
        // quantity of zero into a null price instead of a division error.
        return QStringLiteral("(select cast(sum(TUTAR) / nullif(sum(MIKTAR), 0) as numeric(18,4)) from STOK_HAREKET")
            + w + QStringLiteral(" and TUTAR is not null and MIKTAR is not null)");
    };
    // Each alias is a name that kAlanlar looks up. A null P1 matches no card, so the result is
    // then empty.
    return QStringLiteral("select stok.STOK_ADI, stok.ALIS_FIYAT, stok.SATIS_FIYAT, FIYAT_1, FIYAT_2, FIYAT_3, "
                          "HIZLI_SATIS_FIYAT, ")
        + ortalama(alis) + QStringLiteral(" ORTAF, ") + ortalama(satis) + QStringLiteral(" ORTSF, ") + son(alis)
        + QStringLiteral(" ESAF, ") + son(satis) + QStringLiteral(" ESSF, ") + enKucuk(alis)
        + QStringLiteral(" EUAF, ") + enBuyuk(alis) + QStringLiteral(" EPAF, ") + agirlikli(alis)
        + QStringLiteral(" AORTAF, ") + agirlikli(satis) + QStringLiteral(" AORTSF, ") + son(alis + cari)
        + QStringLiteral(" CESAF, ") + son(satis + cari) + QStringLiteral(" CESSF ")
        + QStringLiteral(" from stok where ID = :P1");
}

} // namespace

TFrm_Stok_Fiyat::TFrm_Stok_Fiyat(QWidget* parent) : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Stok_Fiyat"));
    setWindowTitle(QStringLiteral("Ürün Fiyat Bilgisi"));
    // The window is freed once closed, so each opening builds a new one and reads the prices
    // again.
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Stok1 = new DataSet(dm->IBDatabase, dm->Tr_Tanim, this);
    Tbl_Stok1->setObjectName(QStringLiteral("Tbl_Stok1"));
    // The query is for reading only; a chosen price is written through the document line's own
    // dataset.
    Tbl_Stok1->setCanModify(false);

    lbl_stok_adi = new QLabel(this);
    lbl_stok_adi->setObjectName(QStringLiteral("lbl_stok_adi"));
    QFont bold = lbl_stok_adi->font();
    bold.setBold(true);
    lbl_stok_adi->setFont(bold);

    cxDBVerticalGrid1 = new QTableWidget(kSatirSayisi, 2, this);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    cxDBVerticalGrid1->horizontalHeader()->hide();
    cxDBVerticalGrid1->verticalHeader()->hide();
    cxDBVerticalGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    cxDBVerticalGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    cxDBVerticalGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxDBVerticalGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxDBVerticalGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every cell gets its item here, since FormShow and gridiDoldur call item() without testing
    // for null.
    for (int row = 0; row < kSatirSayisi; ++row) {
        auto* caption = new QTableWidgetItem(QString::fromUtf8(kBasliklar[row]));
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        cxDBVerticalGrid1->setItem(row, 0, caption);
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cxDBVerticalGrid1->setItem(row, 1, value);
    }
    // A double click on either column chooses the row just as the button does.
    connect(cxDBVerticalGrid1, &QTableWidget::cellDoubleClicked, this, [this] { cxButton1Click(); });

    cxButton1 = qv::platform::namedButton(this, "cxButton1", QStringLiteral("<< Fiyat Seç"));
    cxButton2 = qv::platform::namedButton(this, "cxButton2", QStringLiteral("Kapat"));
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Stok_Fiyat::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Fiyat::cxButton2Click);
    // The money format follows the settings while the window is open.
    connect(dm->para_ondalik_format, &qv::platform::DisplayFormat::changed, this, &TFrm_Stok_Fiyat::gridiDoldur);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton1);
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_stok_adi);
    layout->addWidget(cxDBVerticalGrid1, 1);
    layout->addLayout(buttons);
    resize(380, 520);

    // Escape closes without touching the line; only the choose button and a double click write a
    // price.
    auto* keys = new qv::platform::WindowKeys(this);
    keys->setEnterMovesFocus(true);
    keys->bind(Qt::Key_Escape, [this] { close(); });

    FormCreate();
    m_tek.tut(this);
}

TFrm_Stok_Fiyat::~TFrm_Stok_Fiyat()
{
    // Freed without a close (its parent went first): the line source is
    // still given back.
    kapanisiYap();
}

// Sets only the text of the query. It is opened in FormShow, when the product and account of the
// line are known.
void TFrm_Stok_Fiyat::FormCreate()
{
    Tbl_Stok1->setSelectSql(fiyatSql());
}

// The line must be read first, as it supplies both parameters; the grid is filled last, from the
// opened query.
void TFrm_Stok_Fiyat::FormShow()
{
    DataSet* line = satirlar(Fiyat_Kaynak);
    const bool var = satirVar(line);
    Fiyat_Cari_Id = var ? line->fieldByName(QStringLiteral("CARI_ID")).asString() : QString();
    bool sayi = false;
    // The account key is bound only if the text is a whole number: "1250" binds 1250, an empty
    // text binds null. With null the two last prices of the account stay empty while the other
    // figures still appear.
    const qlonglong cariId = Fiyat_Cari_Id.toLongLong(&sayi);

    Tbl_Stok1->close();
    // Without a current line the product is null too; the query then returns no row, and the name
    // and all the values stay blank.
    Tbl_Stok1->setParam(QStringLiteral("P1"), var ? line->fieldByName(QStringLiteral("STOK_ID")).value() : QVariant());
    Tbl_Stok1->setParam(QStringLiteral("CARI_ID"), sayi ? QVariant(cariId) : QVariant());
    Tbl_Stok1->open();
    lbl_stok_adi->setText(Tbl_Stok1->recNo() >= 0 ? Tbl_Stok1->fieldByName(QStringLiteral("STOK_ADI")).asString()
                                                  : QString());

    // The captions of the special prices come from the settings: OZEL_FIYAT_1 goes to row 2,
    // OZEL_FIYAT_3 to row 4. A null setting leaves the default caption, while an empty text that
    // is not null replaces it.
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    TFrm_DataModule::ensureOpen(tanimlar);
    for (int i = 0; i < 3; ++i) {
        const QVariant caption = tanimlar->value(QStringLiteral("OZEL_FIYAT_%1").arg(i + 1));
        if (caption.isValid() && !caption.isNull())
            cxDBVerticalGrid1->item(2 + i, 0)->setText(caption.toString());
    }
    gridiDoldur();
    // Starts on the first price, so the choose button has a current row from the beginning.
    cxDBVerticalGrid1->setCurrentCell(0, 1);
    cxDBVerticalGrid1->setFocus();
}

// Returns an invalid value for a row out of range, a closed query or a product not found, so
// callers test the value and not the state of the query.
QVariant TFrm_Stok_Fiyat::deger(int satir) const
{
    if (satir < 0 || satir >= kSatirSayisi || !Tbl_Stok1->isActive() || Tbl_Stok1->recNo() < 0)
        return {};
    return Tbl_Stok1->value(QString::fromLatin1(kAlanlar[satir]));
}

// Also runs whenever the money format changes, so it reads the values again and relies on nothing
// kept from the last fill.
void TFrm_Stok_Fiyat::gridiDoldur()
{
    const qv::platform::DisplayFormat* para = Frm_DataModule->para_ondalik_format;
    for (int row = 0; row < kSatirSayisi; ++row) {
        const QVariant v = deger(row);
        QString text;
        // Anything that is not a Numeric, a missing statistic for instance, leaves the cell blank.
        // The text is for display only; the choice takes the value from deger(), not the formatted
        // cell.
        if (v.metaType() == QMetaType::fromType<Numeric>()) {
            const Numeric n = v.value<Numeric>();
            text = para->format(n.units(), n.scale());
        }
        cxDBVerticalGrid1->item(row, 1)->setText(text);
    }
}

// With no current row, currentRow() is -1 and qMax makes it row 0, the purchase price. The price
// goes to the line that is current now, found again through Fiyat_Kaynak.
void TFrm_Stok_Fiyat::cxButton1Click()
{
    DataSet* line = satirlar(Fiyat_Kaynak);
    // Without a product, or on a statistic without movements, there is
    // nothing to choose: the line keeps its price rather than losing it.
    const QVariant fiyat = deger(qMax(0, cxDBVerticalGrid1->currentRow()));
    if (satirVar(line) && fiyat.isValid() && !fiyat.isNull()) {
        // A line already being edited is not put into editing again; its pending changes are
        // posted together with the price.
        if (!line->isEditing())
            line->edit();
        line->fieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
        line->post();
        // The first post stores the price and refresh reads the row back; the second edit and post
        // then work on the row as it was read. The dependent totals are reopened only after this,
        // so they see the stored price.
        line->refresh();
        line->edit();
        line->post();
        TFrm_DataModule* dm = Frm_DataModule;
        // The document's VAT summary and the account balance follow the new price.
        if (Fiyat_Kaynak == 1 && dm->Tbl_Kdv_Toplam && dm->Tbl_Kdv_Toplam->isActive())
            qv::stock::reopen(dm->Tbl_Kdv_Toplam);
        // An order has its own VAT summary and leaves the account balance alone; a receipt (3)
        // refreshes only the balance, an invoice (1) both its summary and the balance.
        if (Fiyat_Kaynak == 2 && dm->Tbl_Kdv_Siparis && dm->Tbl_Kdv_Siparis->isActive())
            qv::stock::reopen(dm->Tbl_Kdv_Siparis);
        if (Fiyat_Kaynak == 1 || Fiyat_Kaynak == 3)
            qv::stock::refreshAll(dm->Tbl_Bakiye);
    }
    // Closes even when there was nothing to choose. It must come last, because FormClose clears
    // Fiyat_Kaynak, which the refreshes above still read.
    close();
}

void TFrm_Stok_Fiyat::cxButton2Click()
{
    close();
}

// Also reached from the destructor when the window goes without being closed. With the source at
// 0, satirlar finds no line until the next caller sets one.
void TFrm_Stok_Fiyat::FormClose()
{
    Tbl_Stok1->close();
    Fiyat_Kaynak = 0;
}

void Stok_Fiyat_Ac(QWidget* parent)
{
    qv::ui::tekModalAc<TFrm_Stok_Fiyat>(Frm_Stok_Fiyat, parent);
}

// Returns true once the window has been opened, whether or not a price was taken; false means
// there was no line and the user has been warned.
bool Stok_Fiyat_Sec(QWidget* parent, int kaynak)
{
    DataSet* line = satirlar(kaynak);
    if (!line || !line->isActive() || line->isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Uyarı"));
        return false;
    }
    // Set before the window opens, because FormShow reads it to find the line.
    Fiyat_Kaynak = kaynak;
    Stok_Fiyat_Ac(parent);
    return true;
}
