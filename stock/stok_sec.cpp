/*
 * Runs the product picker and works out the price a picked line starts with. Stok_Sec_Ac checks
 * that the target document is ready, stores the target in a global and shows the window modally.
 * Urun_Ara gets the matching keys from the product index and lets the list dataset read their rows
 * in pages. cxButton9Click then either leaves the pick in the Secilen_ globals or appends a line
 * to the shared datasets of the target document, priced where its target asks for it. The target
 * has to be set before the first pick, and FormClose resets it.
 */
#include "stock/stok_sec.h"

#include "accounts/ozel_fiyat.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/rights.h"
#include "stock/belgesatiri.h"
#include "stock/stok_kart.h"
#include "stock/stok_liste.h"
#include "stock/urunindeksi.h"
#include "shell/belgemodlari.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace qv::stock {

// Takes the VAT out of a price that includes it. Numeric(100 + kdv, 2) is the factor itself: with
// kdv 18 the divisor is 1.18 and 118.0000 becomes 100.0000, while kdv 0 divides by 1.00. A kdv of
// -100 would make the divisor zero, so it returns before the division.
Numeric netPrice(const Numeric& price, int kdv)
{
    // price * 100 / (100 + kdv) on the four-decimal price, rounded once.
    if (kdv == -100)
        return price.rescaled(4);
    return price.rescaled(4).divided(Numeric(100 + kdv, 2), 4);
}

// nullopt means that the rule, the direction or the price level selects no column. An empty price
// column is a different case: it comes back as a default Numeric, which setPrice does write to
// FIYAT.
std::optional<Numeric> cardPrice(char rule, DataSet* product, int girisCikis, int fiyatTuru, int* kdvDurum)
{
    auto price = [product](const char* column) {
        const auto f = product->fieldByName(QString::fromLatin1(column));
        return f.isNull() ? Numeric() : f.asNumeric();
    };
    auto state = [product](const char* column) {
        return static_cast<int>(product->fieldByName(QString::fromLatin1(column)).asInteger());
    };
    const int kdv = static_cast<int>(product->fieldByName(QStringLiteral("KDV")).asInteger());
    // Only state 2 has the VAT taken out; with any other state the stored price is returned. With
    // KDV 18 a stored 59.0000 gives 50.0000 in state 2 and stays 59.0000 in state 1.
    auto netWhen = [&](const char* priceColumn, const char* stateColumn) {
        const Numeric p = price(priceColumn);
        return state(stateColumn) == 2 ? netPrice(p, kdv) : p;
    };
    switch (rule) {
    case 'A':
        // Direction 1 reads the purchase columns and 2 the sales columns. Any other value, such as
        // the 0 used for a header without GIRIS_CIKIS, yields no price.
        if (girisCikis == 1)
            return netWhen("ALIS_FIYAT", "ALIS_KDV_DURUM");
        if (girisCikis == 2)
            return netWhen("SATIS_FIYAT", "SATIS_KDV_DURUM");
        return std::nullopt;
    // Picks the column as rule A does, but hands the price over as stored, without looking at its
    // VAT state.
    case 'B':
        if (girisCikis == 1)
            return price("ALIS_FIYAT");
        if (girisCikis == 2)
            return price("SATIS_FIYAT");
        return std::nullopt;
    // The direction plays no part here: the purchase price is used both ways.
    case 'C':
        return netWhen("ALIS_FIYAT", "ALIS_KDV_DURUM");
    case 'D': {
        // fiyatTuru counts from 1 and the rows from 0, so level 1 reads HIZLI_SATIS_FIYAT, level 2
        // reads FIYAT_1 and level 5 reads SATIS_FIYAT. The order of the rows is therefore the
        // meaning of the level, and the range check below must match their number.
        static const char* const levels[][2] = {{"HIZLI_SATIS_FIYAT", "HIZLI_SATIS_KDV_DURUM"},
                                                {"FIYAT_1", "FIYAT_1_KDV_DURUM"},
                                                {"FIYAT_2", "FIYAT_2_KDV_DURUM"},
                                                {"FIYAT_3", "FIYAT_3_KDV_DURUM"},
                                                {"SATIS_FIYAT", "SATIS_KDV_DURUM"}};
        if (fiyatTuru < 1 || fiyatTuru > 5)
            return std::nullopt;
        // This price is not made net, so the caller needs the state that belongs to it. A level
        // out of range has already returned and leaves *kdvDurum untouched.
        if (kdvDurum)
            *kdvDurum = state(levels[fiyatTuru - 1][1]);
        return price(levels[fiyatTuru - 1][0]);
    }
    default:
        return std::nullopt;
    }
}

} // namespace qv::stock

namespace {

// One page of the result, read by key: the products found by the index, with
// their group and their stock on hand. A tall screen's rows: every row of a
// page costs its lookups, and a search shows its first screen at once.
constexpr int kSayfa = 40;

const QString& sayfaSorgusu()
{
    // Built on the first call and reused afterwards. The list has exactly kSayfa marks, one to
    // start with and 39 from the loop. The outer join keeps products that have no group.
    static const QString sql = [] {
        QString marks = QStringLiteral("?");
        for (int i = 1; i < kSayfa; ++i)
            marks += QStringLiteral(",?");
        return QStringLiteral("select ") + qv::stock::urunKolonlari() + QStringLiteral(", stok_grup.pr_name, ")
               + qv::stock::urunMevcudu()
               + QStringLiteral(" from stok left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                                "where stok.ID in (")
               + marks + u')';
    }();
    return sql;
}

void setPrice(DataSet* line, const std::optional<Numeric>& price)
{
    // Without a price FIYAT keeps what the line already holds; a price of zero is still written.
    if (price)
        line->fieldByName(QStringLiteral("FIYAT")).setValue(QVariant::fromValue(*price));
}

// Rule A/B: the account's special price wins over the card.
std::optional<Numeric> documentPrice(char rule, DataSet* product, DataSet* header, int girisCikis)
{
    // The special price is looked up only with an account and a direction of 1 or 2. It is
    // returned as found, so rule A does not take VAT out of it. In all other cases the card
    // decides.
    const auto cari = header->fieldByName(QStringLiteral("CARI_ID"));
    if (!cari.isNull() && (girisCikis == 1 || girisCikis == 2)) {
        const qint64 stokId = product->fieldByName(QStringLiteral("ID")).asInteger();
        if (auto special = Ozel_Fiyat_Bul(cari.asInteger(), stokId, girisCikis))
            return special;
    }
    return qv::stock::cardPrice(rule, product, girisCikis);
}

using qv::stock::copyColumns;
using qv::stock::refreshAll;
using qv::stock::reopen;

} // namespace

// The base class is built first and gets the new dataset; Tbl_Stok_Liste is a second name for that
// same dataset. The editor and button pointers have no initial value, so each must be created in
// the body before a layout, a connection or FormCreate uses it.
TFrm_Stok_Sec::TFrm_Stok_Sec(QWidget* parent)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Ürünler"), {}, QStringLiteral("ID"), false})
    , Tbl_Stok_Liste(liste())
    , m_tek(Frm_Stok_Sec, this)
{
    setObjectName(QStringLiteral("Frm_Stok_Sec"));
    setWindowTitle(QStringLiteral("Ürünler"));
    TFrm_DataModule* dm = Frm_DataModule;

    listeyiAdlandir(QStringLiteral("Tbl_Stok_Liste"));
    // Its kept figures are read at one moment.
    Tbl_Stok_Liste->setReadsInSnapshot(true);
    Tbl_Stok_Grup = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Stok_Grup->setObjectName(QStringLiteral("Tbl_Stok_Grup"));
    Tbl_Stok_Grup->setSelectSql(QStringLiteral("select * from stok_grup"));

    // Typed texts go in as bound values under the Turkish contains-match.
    const struct {
        // The address of the member pointer, so that the loop below can store the new editor in
        // the member itself.
        QLineEdit** editor;
        const char* name;
        int length;
        const char* column;
    } metinler[] = {
        {&Sorgu_STOK_KODU, "Sorgu_STOK_KODU", 50, "stok.STOK_KODU"},
        {&Sorgu_URETICI_KODU, "Sorgu_URETICI_KODU", 50, "stok.URETICI_KODU"},
        {&Sorgu_STOK_ADI, "Sorgu_STOK_ADI", 250, "stok.STOK_ADI"},
        {&Sorgu_BARKOD, "Sorgu_BARKOD", 50, "stok.BARKOD"},
        {&Sorgu_OZELKOD1, "Sorgu_OZELKOD1", 250, "stok.OZELKOD1"},
        {&Sorgu_OZELKOD2, "Sorgu_OZELKOD2", 250, "stok.OZELKOD2"},
        {&Sorgu_OZELKOD3, "Sorgu_OZELKOD3", 250, "stok.OZELKOD3"},
    };
    for (const auto& m : metinler)
        *m.editor = metinKriteri(m.name, m.length, QString::fromLatin1(m.column));
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("stok.STOK_GRUP_ID"));
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // Urun_Ara reads the item data, while FormShow and cxButton3Click select by position: index 1
    // is the entry with data 2, the order by name. Adding or moving an entry affects both.
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Koduna Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adına Göre"), 2);
    edmiktar = qv::platform::namedLineEdit(this, "edmiktar", 30);
    // A signed decimal with either mark; the text is what gets written.
    qv::stock::setDecimalValidator(edmiktar);
    edmiktar->setText(QStringLiteral("1"));

    auto* criteria = new QFormLayout;
    criteria->addRow(QStringLiteral("Ürün Kodu "), Sorgu_STOK_KODU);
    criteria->addRow(QStringLiteral("Ürün Adı "), Sorgu_STOK_ADI);
    criteria->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
    criteria->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
    auto* criteria2 = new QFormLayout;
    criteria2->addRow(QStringLiteral("Barkod"), Sorgu_BARKOD);
    criteria2->addRow(QStringLiteral("Özel Alan"), Sorgu_OZELKOD1);
    criteria2->addRow(QStringLiteral("Özel Alan"), Sorgu_OZELKOD2);
    criteria2->addRow(QStringLiteral("Özel Alan"), Sorgu_OZELKOD3);
    criteria2->addRow(QStringLiteral("Üretici Kodu"), Sorgu_URETICI_KODU);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Kayıt\r\nSorgula \r\n(F5)"));
    cxButton3 = button("cxButton3", QStringLiteral("Temizle"));
    cxButton9 = button("cxButton9", QStringLiteral("<< Ürün &Seç"));
    cxButton7 = button("cxButton7", QStringLiteral("Yeni"));
    cxButton4 = button("cxButton4", QStringLiteral("Stok Kartı"));
    cxButton1 = button("cxButton1", QStringLiteral("Depo Durum"));
    cxButton8 = button("cxButton8", QStringLiteral("&Kapat"));
    // Tested once for each window: a function assigned while the picker is open does not enable
    // the button.
    cxButton1->setEnabled(static_cast<bool>(Stok_Sec_Depo_Durum));
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton3Click);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton9Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton7Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton4Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton1Click);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Stok_Sec::cxButton8Click);

    auto* m = new qv::data::DataSetModel(Tbl_Stok_Liste, this);
    m->setColumns({
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Ürün Grubu")},
        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), dm->miktar_ondalik_format},
    });
    setModel(m);
    // Section 1 is STOK_ADI. The model must be set first, because a header view accepts a resize
    // mode only for a section that exists.
    cxGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(cxGrid1, &QTableView::doubleClicked, this, &TFrm_Stok_Sec::cxButton9Click);
    // The index answers at once; the product table is only read for a page.
    if (dm->IBDatabase->isOpen())
        qv::stock::UrunIndeksi::of(dm->IBDatabase).hazirla();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton3);
    buttons->addWidget(cxButton7);
    buttons->addWidget(cxButton4);
    buttons->addWidget(cxButton1);
    buttons->addStretch();
    buttons->addWidget(cxButton8);
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(criteria2, 1);
    top->addLayout(buttons);
    auto* pick = new QHBoxLayout;
    auto* miktarLabel = new QLabel(QStringLiteral("Eklenecek Miktar :"), this);
    miktarLabel->setBuddy(edmiktar);
    pick->addWidget(cxButton9);
    pick->addWidget(miktarLabel);
    pick->addWidget(edmiktar);
    pick->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pick);
    ed_filtre = filtreKutusu("ed_filtre");
    layout->addWidget(ed_filtre);
    layout->addWidget(cxGrid1, 1);
    resize(860, 560);

    // Has to follow the creation of Sorgu_SIRALA, Sorgu_GRUP_ID and Tbl_Stok_Grup, which it fills
    // or reads.
    FormCreate();
    sorguDugmesi(cxButton2);
    tuslar()->bind(Qt::Key_Insert, cxButton7);
    tuslar()->setPickList(cxGrid1, [this] { cxButton9Click(); });
}

TFrm_Stok_Sec::~TFrm_Stok_Sec() = default;

void TFrm_Stok_Sec::FormCreate()
{
    Sorgu_SIRALA->setCurrentIndex(0);
    qv::stock::fillAnyLookup(Sorgu_GRUP_ID, Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
}

void TFrm_Stok_Sec::FormShow()
{
    ListeDiyalogu::FormShow();
    // Emptied at each showing, so that closing without a pick leaves Secilen_Stok_Id empty and no
    // earlier pick is taken for a new one.
    Secilen_Stok_Adi.clear();
    Secilen_Stok_Kodu.clear();
    Secilen_Stok_Id.clear();
    Sorgu_SIRALA->setCurrentIndex(1);
    Sorgu_STOK_KODU->setFocus();
}

void TFrm_Stok_Sec::cxButton2Click()
{
    Urun_Ara();
    cxGrid1->setFocus();
}

// Asks the index for the keys first and touches the list only afterwards. The list dataset is
// closed before its statement and keys change, and opened again once both are in place.
void TFrm_Stok_Sec::Urun_Ara()
{
    const QVariant grup = Sorgu_GRUP_ID->currentData();
    // The values are matched by position, and seven of them are plain texts, so a swapped pair
    // would still compile and search the wrong column. A group entry without a value is passed as
    // an invalid QVariant.
    const qv::stock::UrunKriteri kriter{Sorgu_STOK_KODU->text(),
                                        Sorgu_URETICI_KODU->text(),
                                        Sorgu_STOK_ADI->text(),
                                        Sorgu_BARKOD->text(),
                                        Sorgu_OZELKOD1->text(),
                                        Sorgu_OZELKOD2->text(),
                                        Sorgu_OZELKOD3->text(),
                                        grup.isValid() && !grup.toString().isEmpty() ? grup : QVariant()};
    const int sirala = Sorgu_SIRALA->currentData().toInt();
    // Data 1 sorts by code and 2 by name; anything else, including a combo box without a selection
    // (toInt gives 0), falls back to the key order.
    const auto sira = sirala == 1   ? qv::stock::UrunSirasi::Kod
                      : sirala == 2 ? qv::stock::UrunSirasi::Ad
                                    : qv::stock::UrunSirasi::Anahtar;
    QVector<qint64> keys = qv::stock::UrunIndeksi::of(Tbl_Stok_Liste->database()).ara(kriter, sira);
    Tbl_Stok_Liste->close();
    // Prepared once: each search only binds another page of keys.
    if (Tbl_Stok_Liste->selectSql() != sayfaSorgusu())
        Tbl_Stok_Liste->setSelectSql(sayfaSorgusu());
    // The keys are moved into the dataset, so the local vector must not be read after this call.
    Tbl_Stok_Liste->setKeyPages(QStringLiteral("ID"), std::move(keys));
    Tbl_Stok_Liste->open();
    applyFilter();
}

void TFrm_Stok_Sec::cxButton3Click()
{
    kriterleriTemizle();
    Sorgu_SIRALA->setCurrentIndex(1);
    Sorgu_STOK_KODU->setFocus();
}

std::optional<Numeric> TFrm_Stok_Sec::quantity() const
{
    return qv::stock::decimalOf(edmiktar);
}

// Handles one pick from the current row. Everything that can stop the pick is checked before
// append(), so a refused pick leaves no half-made line in the document. The target is read once
// into a local and used throughout.
void TFrm_Stok_Sec::cxButton9Click()
{
    if (!hasRows())
        return;
    DataSet* urun = Tbl_Stok_Liste;
    const int hedef = Stok_Sec_Hedef;
    // Pick only: the globals carry the result to the opener and no document is touched. The
    // quantity is not looked at.
    if (hedef == 6) {
        Secilen_Stok_Adi = urun->fieldByName(QStringLiteral("STOK_ADI")).asString();
        Secilen_Stok_Kodu = urun->fieldByName(QStringLiteral("STOK_KODU")).asString();
        Secilen_Stok_Id = QString::number(urun->fieldByName(QStringLiteral("ID")).asInteger());
        close();
        return;
    }
    const std::optional<Numeric> miktar = quantity();
    // A blank quantity is allowed and is written to the line as an empty value. Only text that is
    // there but gives no number stops the pick.
    if (!miktar && !edmiktar->text().trimmed().isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Eklenecek miktar geçerli bir sayı değil."), QStringLiteral("Uyarı"));
        edmiktar->setFocus();
        return;
    }
    const QVariant miktarValue = miktar ? QVariant::fromValue(*miktar) : QVariant();
    const QVariant stokId = urun->fieldByName(QStringLiteral("ID")).value();
    TFrm_DataModule* dm = Frm_DataModule;
    const QVariant depoId = dm->Tbl_Tanimlar->fieldByName(QStringLiteral("DEPO_ID")).value();

    // The recipe is the picker's own; the documents are their families'.
    qv::stock::BelgeHedefi t;
    switch (hedef) {
    case 12:
        t = {dm->Tbl_Recete, dm->Tbl_Recete_Satir, QStringLiteral("RECETE_ID"), {}};
        break;
    default:
        t = qv::stock::belgeHedefi(hedef);
        break;
    }
    // Must stay ahead of append(): beyond this point header and line are used without further
    // checks.
    if (!t.canTakeLines())
        return;
    DataSet* header = t.header;
    DataSet* line = t.line;

    // At the end: the lines stay in the order of their keys, as the grids show them.
    line->append();
    line->fieldByName(t.headerKey).setValue(header->fieldByName(QStringLiteral("ID")).value());
    copyColumns(header, line, t.headerColumns);
    // An order line takes over the delivery date of its header, or today's date when the header
    // has none.
    if (hedef == 4) {
        const QVariant teslim = header->fieldByName(QStringLiteral("TESLIM_TARIHI")).value();
        line->fieldByName(QStringLiteral("TESLIM_TARIHI")).setValue(teslim.isNull() ? QVariant(QDate::currentDate()) : teslim);
    }
    if (hedef == 7)
        line->fieldByName(QStringLiteral("KULLANICI"))
            .setValue(Frm_DataModule_Firma->Tbl_Kullanicilar->fieldByName(QStringLiteral("ADI_SOYADI")).value());

    // An invalid depo means that DEPO_ID is not written, which targets 1 and 11 use. A warehouse
    // value that is valid but null would still be written.
    auto setProduct = [&](const QVariant& depo) {
        line->fieldByName(QStringLiteral("STOK_ID")).setValue(stokId);
        line->fieldByName(QStringLiteral("MIKTAR")).setValue(miktarValue);
        if (depo.isValid())
            line->fieldByName(QStringLiteral("DEPO_ID")).setValue(depo);
    };
    // A recipe has no direction.
    const int girisCikis = header->fieldIndex(QStringLiteral("GIRIS_CIKIS")) < 0
                               ? 0
                               : static_cast<int>(header->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());

    // Each branch posts the line more than once, filling it in stages. Targets 1 to 5 and 11 end
    // with edit(), so the new line stays open for changes; targets 7 and 12 leave it posted.
    switch (hedef) {
    case 1:
    case 11:
        setProduct(QVariant());
        line->post();
        line->edit();
        // Rule A: special price first, then the card with its VAT state.
        setPrice(line, hedef == 1 ? documentPrice('A', urun, header, girisCikis)
                                  : qv::stock::cardPrice('C', urun, girisCikis));
        line->post();
        line->refresh();
        line->edit();
        break;
    case 2:
        // The line is first posted with its header values alone, then gets product, quantity and
        // default warehouse. No price is set for this target.
        line->post();
        line->edit();
        setProduct(depoId);
        line->post();
        line->refresh();
        line->edit();
        break;
    case 3:
    case 4:
    case 5: {
        setProduct(depoId);
        line->post();
        line->edit();
        // Read from the line after its first post, not from the header, because the line's own
        // direction decides between purchase and sales price.
        const int lineDirection = static_cast<int>(line->fieldByName(QStringLiteral("GIRIS_CIKIS")).asInteger());
        setPrice(line, documentPrice('B', urun, header, lineDirection));
        line->post();
        qv::stock::refreshAfterLinePost(header, line);
        line->edit();
        // Invoices and orders have separate VAT totals to reopen. Invoices and receipts also
        // refresh the balances, which an order or its lines do not trigger here.
        if (hedef == 3)
            reopen(dm->Tbl_Kdv_Toplam);
        if (hedef == 4)
            reopen(dm->Tbl_Kdv_Siparis);
        if (hedef == 3 || hedef == 5)
            refreshAll(dm->Tbl_Bakiye);
        break;
    }
    case 7: {
        line->post();
        line->edit();
        // The till has a warehouse setting of its own, in place of the DEPO_ID used by targets 2
        // to 5.
        setProduct(dm->Tbl_Tanimlar->fieldByName(QStringLiteral("HIZLI_SATIS_DEPO")).value());
        line->post();
        line->edit();
        int kdvDurum = 0;
        const auto price = qv::stock::cardPrice('D', urun, girisCikis, Fiyat_Turu, &kdvDurum);
        // Price and VAT state belong together, since rule D returns the price as stored. If
        // Fiyat_Turu is outside 1 to 5, neither field is changed.
        if (price) {
            setPrice(line, price);
            line->fieldByName(QStringLiteral("KDV_DURUM")).setValue(kdvDurum);
        }
        line->post();
        line->refresh();
        reopen(dm->Tbl_Kdv_Toplam);
        break;
    }
    case 12:
        line->post();
        line->edit();
        // Any other kind, such as the default 0 of Stok_Sec_Ac, leaves TIPI as the line has it.
        if (Recete_Satir_Turu == 1 || Recete_Satir_Turu == 2)
            line->fieldByName(QStringLiteral("TIPI")).setValue(Recete_Satir_Turu);
        line->fieldByName(QStringLiteral("STOK_ID")).setValue(stokId);
        line->fieldByName(QStringLiteral("MIKTAR")).setValue(miktarValue);
        line->post();
        line->refresh();
        break;
    default:
        break;
    }
}

void TFrm_Stok_Sec::cxButton7Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    Stok_Kart_Yeni();
}

void TFrm_Stok_Sec::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    if (!hasRows()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
        return;
    }
    // Kept in a local because the search below closes and reopens the list; the key is what finds
    // the same product again.
    const qint64 id = currentId();
    Stok_Kart_Ac(id);
    // Searched again: the card may have changed what the criteria match.
    Urun_Ara();
    Tbl_Stok_Liste->locate(QStringLiteral("ID"), id);
}

void TFrm_Stok_Sec::cxButton1Click()
{
    // The function is tested again, since calling an empty std::function throws.
    if (!Stok_Sec_Depo_Durum || !hasRows())
        return;
    Stok_Sec_Depo_Durum(this, currentId());
}

void TFrm_Stok_Sec::cxButton8Click()
{
    close();
}

void TFrm_Stok_Sec::FormClose()
{
    ListeDiyalogu::FormClose();
    kriterleriTemizle();
    Tbl_Stok_Grup->close();
    // Both globals go back to 0 so that the next opener starts clean. The Secilen_ values are left
    // alone, because the opener reads them after the window has closed.
    Stok_Sec_Hedef = 0;
    Recete_Satir_Turu = 0;
}

bool Stok_Sec_Ac(QWidget* parent, int hedef, int receteSatirTuru, QWidget* refusalFocus)
{
    // Leaves before any global is written, so a second call cannot redirect the picks of the
    // window already open.
    if (Frm_Stok_Sec)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    auto refuse = [refusalFocus](const QString& text) {
        qv::platform::dialogs().info(text, QStringLiteral("Bilgi"));
        if (refusalFocus)
            refusalFocus->setFocus();
        return false;
    };
    // Stays null for targets outside 2 to 5, and those skip the account check.
    DataSet* header = nullptr;
    switch (hedef) {
    case 2: header = dm->Tbl_Irsaliye; break;
    case 3: header = dm->Tbl_Fatura; break;
    case 4: header = dm->Tbl_Siparis; break;
    case 5: header = dm->Tbl_Fis; break;
    default: break;
    }
    if (header && (!header->isActive() || header->fieldByName(QStringLiteral("CARI_ID")).isNull()))
        return refuse(QStringLiteral("Cari Hesap Seçiniz."));
    // One warehouse is enough to go on: the refusal comes only when both DEPO_ID and
    // TRANSFER_DEPO_ID are empty.
    if (hedef == 11) {
        DataSet* fis = dm->Tbl_Stok_Fis;
        if (!fis || !fis->isActive()
            || (fis->fieldByName(QStringLiteral("DEPO_ID")).isNull()
                && fis->fieldByName(QStringLiteral("TRANSFER_DEPO_ID")).isNull()))
            return refuse(QStringLiteral("Depo Seçiniz."));
    }
    auto* window = new TFrm_Stok_Sec(parent);
    // Set before the modal run, because each pick reads it.
    Stok_Sec_Hedef = hedef;
    if (hedef == 12)
        Recete_Satir_Turu = receteSatirTuru;
    qv::platform::runModal(*window);
    // Tests the parameter, not Stok_Sec_Hedef, which FormClose has set back to 0 by now.
    if (hedef == 6)
        return !Secilen_Stok_Id.isEmpty();
    return true;
}
