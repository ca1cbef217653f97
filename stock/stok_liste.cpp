/*
 * Shows products in a filterable grid and sends the current row to the card, stock movement,
 * warehouse and label windows. The constructor builds the criteria, buttons and grid and hands the
 * base list window the select, the source and a function for the order; pressing the query button
 * then has the base run them through Sorgula. Stock on hand is not part of that select's work: a
 * placeholder column is selected and the dataset fills it by product ID. Button handlers that need
 * a right check it before they touch the current row. The qv::stock functions at the top hold the
 * reusable query and lookup pieces, and they rely on the shared data module being there.
 */
#include "stock/stok_liste.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "stock/barkod_yazdir.h"
#include "stock/stok_excel.h"
#include "stock/stok_grup.h"
#include "stock/depo_durum.h"
#include "stock/stok_kart.h"
#include "stock/stok_hareket.h"
#include "stock/stok_toplu.h"
#include "ui/kolongenisligi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// Names this list to the base window, which receives it in the constructor's settings; a different
// text would no longer match anything kept under this one.
const QString kLayoutName = QStringLiteral("StokListe");
const QString kBilgi = QStringLiteral("Bilgi");

// What the grid and its column chooser can show, and the key: a full fetch
// of a large company stays small. Pictures and notes are the card's to read.
const QString kKolonlar = QStringLiteral(
    "stok.ID, stok.STOK_KODU, stok.STOK_ADI, stok_grup.pr_name, stok.MARKA, stok.MODEL, stok.BARKOD, "
    "stok.ALIS_FIYAT, stok.SATIS_FIYAT, BIRIM.BIRIM AS BIRIM1, stok.KDV, stok.URETICI_KODU, stok.RAF, stok.GOZ, "
    "stok.URETICI, stok.STOK_TIPI, stok.OZELKOD1, stok.OZELKOD2, stok.OZELKOD3, stok.AGIRLIK, stok.\"MINIMUM\", "
    "stok.HIZLI_SATIS_FIYAT, stok.FIYAT_1, stok.FIYAT_2, stok.FIYAT_3, ");
// Both joins are outer so that a product without a group or a unit still appears, with those
// columns NULL. The unit is joined by its code: stok.BIRIM holds EFKODU, and the readable text is
// selected as BIRIM1 to keep it apart from the product's own column.
const QString kKaynak = QStringLiteral("from stok "
                                       "left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
                                       "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU) ");

} // namespace

// Can be called again on a filled box, since it clears it first. It walks the lookup with the
// dataset's own cursor and leaves it past the last row, so a caller that shares the dataset must
// not count on its position. The first entry is added without data, which gives an invalid value
// as its key and tells "any" apart from a real row.
void qv::stock::fillAnyLookup(QComboBox* box, DataSet* lookup, const QString& textField, const QString& keyField)
{
    box->clear();
    box->addItem(QString());
    TFrm_DataModule::ensureOpen(lookup);
    for (lookup->first(); !lookup->eof(); lookup->next())
        box->addItem(lookup->fieldByName(textField).asString(), lookup->fieldByName(keyField).value());
}

// The subquery refers to stok.ID of the outer select, so it fits only a query whose FROM names the
// table stok without another alias.
QString qv::stock::urunMevcudu()
{
    // One index range per row: only the rows fetched pay for it.
    return QStringLiteral("(select sum(b.MIKTAR) from STOK_BAKIYE b where b.STOK_ID = stok.ID) as mevcut");
}

// Does two things that belong together: it registers the later lookup on ds and returns the column
// that lookup fills. The returned text must therefore go into the select of the same dataset, and
// that select must also carry ID, which is the key the balances are matched by. In the first
// select %1 marks the place for a batch of keys; the second has no condition and reads the
// balances of all products.
QString qv::stock::urunMevcuduSonradan(DataSet* ds)
{
    // A subquery per row cost a list read through to its end as much as the
    // rest of its fetch: the kept rows of a batch of keys, or of every
    // product at once, cost less.
    ds->setKeyLookup({QStringLiteral("ID"), {QStringLiteral("MEVCUT")},
                      QStringLiteral("select b.STOK_ID, b.MIKTAR from STOK_BAKIYE b where b.STOK_ID in (%1)"),
                      QStringLiteral("select b.STOK_ID, b.MIKTAR from STOK_BAKIYE b")});
    // The type of the sum, so the grid's format and the rows' store are as
    // they would be for the figure itself.
    return QStringLiteral("cast(null as numeric(18,4)) as mevcut");
}

// The clause begins with a space because it is put after other SQL text. The pxw_turk collation
// sorts the Turkish letters in their alphabetical places instead of by character code. With no
// sort chosen, currentData().toInt() gives 0, which falls to the default and leaves the rows
// unordered.
QString qv::stock::urunSiralama(int sirala)
{
    switch (sirala) {
    case 1: return QStringLiteral(" order by stok_kodu collate pxw_turk");
    case 2: return QStringLiteral(" order by stok_adi collate pxw_turk");
    default: return QString();
    }
}

// The base is built first and receives the new dataset, so liste() can already return it for
// Tbl_Stok_Liste. The initialisers read Frm_DataModule without a test: the data module must exist
// before this window is made. The dataset works in the Tr_List transaction, apart from the card's,
// which uses Tr_Edit1.
TFrm_Stok_Liste::TFrm_Stok_Liste(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {kLayoutName, 2, QStringLiteral("Ürünler"), {qv::ui::Aile::Stok}})
    , Tbl_Stok_Liste(liste())
    , m_tek(Frm_Stok_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Stok_Liste"));
    setWindowTitle(QStringLiteral("Ürünler"));
    TFrm_DataModule* dm = Frm_DataModule;
    listeyiAdlandir(QStringLiteral("Tbl_Stok_Liste"));
    // Its kept figures are read at one moment.
    Tbl_Stok_Liste->setReadsInSnapshot(true);

    lbl_baslik = new QLabel(QStringLiteral("STOK KARTLARI"), this);
    lbl_baslik->setObjectName(QStringLiteral("lbl_baslik"));
    QFont heading = lbl_baslik->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lbl_baslik->setFont(heading);
    lbl_yardim = new QLabel(QStringLiteral("Tüm ürünleri görmek için \"Sorgula\" düğmesine basınız. Daha dar bir sorgu "
                                           "için önce kriterleri doldurunuz."),
                            this);
    lbl_yardim->setObjectName(QStringLiteral("lbl_yardim"));
    lbl_yardim->setWordWrap(true);

    // Typed and chosen texts are bound values: the texts under the Turkish
    // contains-match, producer and brand matched exactly.
    Sorgu_STOK_KODU = metinKriteri("Sorgu_STOK_KODU", 50, QStringLiteral("stok.STOK_KODU"));
    Sorgu_STOK_ADI = metinKriteri("Sorgu_STOK_ADI", 250, QStringLiteral("stok.STOK_ADI"));
    Sorgu_BARKOD = metinKriteri("Sorgu_BARKOD", 50, QStringLiteral("stok.BARKOD"));
    Sorgu_OZELKOD1 = metinKriteri("Sorgu_OZELKOD1", 250, QStringLiteral("stok.OZELKOD1"));
    Sorgu_OZELKOD2 = metinKriteri("Sorgu_OZELKOD2", 250, QStringLiteral("stok.OZELKOD2"));
    Sorgu_OZELKOD3 = metinKriteri("Sorgu_OZELKOD3", 250, QStringLiteral("stok.OZELKOD3"));
    Sorgu_URETICI = secimKriteri("Sorgu_URETICI", QStringLiteral("stok.URETICI"));
    Sorgu_MARKA = secimKriteri("Sorgu_MARKA", QStringLiteral("stok.MARKA"));
    Sorgu_URETICI_KODU = metinKriteri("Sorgu_URETICI_KODU", 100, QStringLiteral("stok.URETICI_KODU"));
    Sorgu_MODEL = metinKriteri("Sorgu_MODEL", 200, QStringLiteral("stok.MODEL"));
    // Compares the group's key, not its name: the box shows PR_NAME, but each entry carries PR_ID,
    // the value stok.STOK_GRUP_ID refers to.
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("stok.STOK_GRUP_ID"));
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // The numbers kept with the entries are the ones urunSiralama switches on. A new sort order
    // needs an entry here and a case there, otherwise the list comes back unordered.
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Koduna Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adına Göre"), 2);

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Ürün Kodu"), Sorgu_STOK_KODU);
    kriterYeri(criteria, 1, 0, QStringLiteral("Ürün Adı"), Sorgu_STOK_ADI);
    kriterYeri(criteria, 2, 0, QStringLiteral("Barkod"), Sorgu_BARKOD);
    kriterYeri(criteria, 3, 0, QStringLiteral("Ürün Grubu"), Sorgu_GRUP_ID);
    kriterYeri(criteria, 0, 1, QStringLiteral("Özel Alan 1"), Sorgu_OZELKOD1);
    kriterYeri(criteria, 1, 1, QStringLiteral("Özel Alan 2"), Sorgu_OZELKOD2);
    kriterYeri(criteria, 2, 1, QStringLiteral("Özel Alan 3"), Sorgu_OZELKOD3);
    kriterYeri(criteria, 3, 1, QStringLiteral("Sıralama"), Sorgu_SIRALA);
    kriterYeri(criteria, 0, 2, QStringLiteral("Üretici Kodu"), Sorgu_URETICI_KODU);
    kriterYeri(criteria, 1, 2, QStringLiteral("Model"), Sorgu_MODEL);
    kriterYeri(criteria, 2, 2, QStringLiteral("Üretici"), Sorgu_URETICI);
    kriterYeri(criteria, 3, 2, QStringLiteral("Marka"), Sorgu_MARKA);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Kayıt\r\nSorgula \r\n(F5)"));
    cxButton10 = button("cxButton10", QStringLiteral("Temizle"));
    cxButton7 = button("cxButton7", QStringLiteral("&Yeni"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton1 = button("cxButton1", QStringLiteral("Resim Göster"));
    btn8 = button("btn8", QStringLiteral("Kolon Gizle/Göster"));
    cxButton24 = button("cxButton24", QStringLiteral("&Hareketler"));
    cxButton5 = button("cxButton5", QStringLiteral("Depo Durum"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar"));
    cxButton11 = button("cxButton11", QStringLiteral("Ürün Grubu"));
    cxButton8 = button("cxButton8", QStringLiteral("Toplu \r\nKDV \r\nGüncelle"));
    cxButton9 = button("cxButton9", QStringLiteral("Toplu \r\nGRUP \r\nDeğiştir"));
    cxButton35 = button("cxButton35", QStringLiteral("Excel'den \r\nSTOK \r\nAktar"));
    cxButton6 = button("cxButton6", QStringLiteral("Barkod \r\nYazdır"));
    cxButton40 = button("cxButton40", QStringLiteral("KAPAT"));
    connect(cxButton35, &QPushButton::clicked, this, [this] {
        if (qv::shell::checkRight(QStringLiteral("EKLE")))
            Stok_Excel_Ac(this);
    });
    // The current product queued for one label, then the label window.
    connect(cxButton6, &QPushButton::clicked, this, [this] {
        // The order of the two tests matters: with an empty list nothing is queued and currentId()
        // is not asked for. When queuing reports false the list is read again, so that it no
        // longer shows an outdated row.
        if (hasRows() && !Barkod_Kuyruguna_Ekle(currentId()))
            Listeyi_Yenile();
        // Runs in every case, even with an empty list or after a failed queuing, so labels queued
        // earlier can still be printed.
        Barkod_Yazdir_Ac(this);
    });
    connect(cxButton24, &QPushButton::clicked, this, [this] {
        if (hasRows())
            Stok_Hareket_Urun(currentId());
    });
    connect(cxButton5, &QPushButton::clicked, this, [this] {
        if (hasRows())
            Depo_Durum_Ac(this, currentId());
    });

    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton2Click);
    connect(cxButton10, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton10Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton7Click);
    connect(cxButton36, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton36Click);
    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton4Click);
    connect(btn8, &QPushButton::clicked, this, &TFrm_Stok_Liste::btn8Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton26Click);
    connect(cxButton11, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton11Click);
    connect(cxButton40, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton40Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton1Click);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton8Click);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Stok_Liste::cxButton9Click);

    // The number formats are the data module's objects and are passed on as pointers, so the
    // columns share them with whoever else uses the data module.
    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    auto* model = new qv::data::DataSetModel(Tbl_Stok_Liste, this);
    // The names must match the columns of the select, aliases included: BIRIM1 comes from the join
    // and MEVCUT from the placeholder column. ID is selected but not listed here, because the key
    // lookup and the row's actions need it while the user does not.
    model->setColumns({
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Ürün Grubu")},
        {QStringLiteral("MARKA"), QStringLiteral("Marka")},
        {QStringLiteral("MODEL"), QStringLiteral("Model")},
        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), dm->miktar_ondalik_format},
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), money},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), money},
        {QStringLiteral("BIRIM1"), QStringLiteral("Birim")},
        {QStringLiteral("KDV"), QStringLiteral("Kdv")},
        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu")},
        {QStringLiteral("RAF"), QStringLiteral("Raf")},
        {QStringLiteral("GOZ"), QStringLiteral("Göz")},
        {QStringLiteral("URETICI"), QStringLiteral("Üretici")},
        {QStringLiteral("STOK_TIPI"), QStringLiteral("Stok Tipi")},
        {QStringLiteral("OZELKOD1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZELKOD2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZELKOD3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("AGIRLIK"), QStringLiteral("Ağırlık")},
        {QStringLiteral("MINIMUM"), QStringLiteral("Minimum")},
        {QStringLiteral("HIZLI_SATIS_FIYAT"), QStringLiteral("Hızlı Satış Fiyatı"), money},
        {QStringLiteral("FIYAT_1"), QStringLiteral("Fiyat 1"), money},
        {QStringLiteral("FIYAT_2"), QStringLiteral("Fiyat 2"), money},
        {QStringLiteral("FIYAT_3"), QStringLiteral("Fiyat 3"), money},
    });
    setModel(model);
    adKolonlari({QStringLiteral("STOK_ADI")});
    // The position is looked up by field name, so columns can be moved or inserted above without
    // changing this line.
    qv::ui::kolonuSigdir(cxGrid1, model->columnOf(QStringLiteral("BARKOD")), {qv::ui::kEnUzunBarkod});
    // kKolonlar ends with a comma, so the MEVCUT column must follow it directly. The same call
    // registers the key lookup on the dataset. The order is passed as a function and not as text,
    // because the sort box changes during the window's life and must be read when the query is put
    // together.
    setSorgu(kKolonlar + qv::stock::urunMevcuduSonradan(Tbl_Stok_Liste), kKaynak,
             [this] { return qv::stock::urunSiralama(Sorgu_SIRALA->currentData().toInt()); });
    sorguDugmesi(cxButton2);

    auto* side = new QVBoxLayout;
    side->addWidget(cxButton2);
    side->addWidget(cxButton10);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(side);
    auto* tools = new QVBoxLayout;
    for (QPushButton* b : {cxButton11, cxButton8, cxButton9, cxButton35, cxButton6})
        tools->addWidget(b);
    tools->addStretch();
    ed_filtre = filtreKutusu("ed_filtre");
    auto* gridColumn = new QVBoxLayout;
    gridColumn->addWidget(ed_filtre);
    gridColumn->addWidget(cxGrid1, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(gridColumn, 1);
    middle->addLayout(tools);
    QLayout* buttons = dugmeSatiri(
        {cxButton7, cxButton36, cxButton25, cxButton3, cxButton4, cxButton1, btn8, cxButton24, cxButton5, cxButton26},
        cxButton40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_baslik);
    layout->addWidget(lbl_yardim);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Comes last because it selects and fills entries in boxes that the code above has to create
    // first.
    FormCreate();
}

TFrm_Stok_Liste::~TFrm_Stok_Liste() = default;

// Picks the sort entry by its stored number instead of its position. This is only the starting
// state: FormShow chooses again when the window appears.
void TFrm_Stok_Liste::FormCreate()
{
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(1));
    fillLookups();
}

// Groups are kept by key, while for producers and brands the text serves as its own key, because
// the product row stores that text and the criteria compare stok.URETICI and stok.MARKA with it.
void TFrm_Stok_Liste::fillLookups()
{
    TFrm_DataModule* dm = Frm_DataModule;
    qv::stock::fillAnyLookup(Sorgu_GRUP_ID, dm->Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    qv::stock::fillAnyLookup(Sorgu_URETICI, dm->Tbl_Uretici, QStringLiteral("URETICI"), QStringLiteral("URETICI"));
    qv::stock::fillAnyLookup(Sorgu_MARKA, dm->Tbl_Marka, QStringLiteral("MARKA"), QStringLiteral("MARKA"));
}

void TFrm_Stok_Liste::FormShow()
{
    // Selects the last entry: with two entries count() - 1 is 1, the order by name. It is done
    // before the base's FormShow, so that step already finds this order in place.
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->count() - 1);
    ListePenceresi::FormShow();
    Sorgu_STOK_KODU->setFocus();
}

// The query goes first and the sort choice is put back to the order by name afterwards. Reversed,
// the user's choice would be lost before the query could use it. An order by code thus has to be
// chosen again before each press.
void TFrm_Stok_Liste::cxButton2Click()
{
    Sorgula();
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
}

// The sort is set explicitly after the clearing, since it is a setting with a default and not a
// criterion that may be left blank.
void TFrm_Stok_Liste::cxButton10Click()
{
    kriterleriTemizle();
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
    Sorgu_STOK_KODU->setFocus();
}

// Guards the actions that need a current row and tells the user when there is none. Callers put it
// after the right check, so somebody without the right does not get the message about missing
// records as well.
bool TFrm_Stok_Liste::found(const QString& message)
{
    if (hasRows())
        return true;
    qv::platform::dialogs().info(message, kBilgi, qv::platform::MessageIcon::Information);
    return false;
}

void TFrm_Stok_Liste::cxButton7Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    Stok_Kart_Yeni();
}

// A copy creates a new product, so it asks for the right to add and not the one to change.
void TFrm_Stok_Liste::cxButton36Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !found(QStringLiteral("Kayıt bulunamadı !")))
        return;
    Stok_Kart_Kopyala(currentId());
}

void TFrm_Stok_Liste::cxButton25Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    Stok_Kart_Ac(currentId());
}

// Opens the same card as editing does; the second argument makes it show the product without
// letting it be changed, which is why a separate right is enough.
void TFrm_Stok_Liste::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("INCELE")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    Stok_Kart_Ac(currentId(), true);
}

// With an empty list it does nothing and gives no message. The confirmation and the refusal for
// products with stock movements happen inside Stok_Kart_Sil, so neither is repeated here.
void TFrm_Stok_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !hasRows())
        return;
    // A deleted product's notice re-reads the list.
    Stok_Kart_Sil(currentId());
}

void TFrm_Stok_Liste::btn8Click()
{
    Kolon_Gizle_Goster();
}

void TFrm_Stok_Liste::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Stok_Liste::cxButton11Click()
{
    Stok_Grup_Ac();
}

void TFrm_Stok_Liste::cxButton1Click()
{
    if (!hasRows())
        return;
    // Must be set before the call, so that the value is in place when the picture window opens.
    Resim_Kaynak = 1;
    Resim_Goster_Ac(Tbl_Stok_Liste, this);
}

void TFrm_Stok_Liste::cxButton8Click()
{
    if (qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        Kdv_Guncelle_Ac(this);
}

void TFrm_Stok_Liste::cxButton9Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    StokGrup_Guncelle_Ac(this);
    // The group name in the grid comes from a join on the product's group, so the rows on screen
    // are out of date after a bulk change. The list is read again whether or not anything was
    // replaced.
    Listeyi_Yenile();
}

void TFrm_Stok_Liste::cxButton40Click()
{
    close();
}

// Closing the group lookup makes the next window read it afresh, since fillAnyLookup opens it
// again when needed. The test covers a window that closes when the data module is already gone.
void TFrm_Stok_Liste::FormClose()
{
    ListePenceresi::FormClose();
    if (TFrm_DataModule* dm = Frm_DataModule)
        dm->Tbl_Stok_Grup->close();
}

// Frm_Stok_Liste is the sign that a window exists; it is tied to the window through m_tek. The
// main window becomes the parent and so owns the list, and show() returns at once, leaving the
// list open beside the rest of the program.
void Stok_Liste_Ac()
{
    if (Frm_Stok_Liste)
        return;
    auto* window = new TFrm_Stok_Liste(Frm_Ana_Form);
    window->show();
}
