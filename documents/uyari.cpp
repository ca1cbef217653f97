/*
 * Builds the reminder window: four tabs listing due account movements, due cash movements, stock
 * to reorder and waybills waiting for an invoice. A page button ends in calistir, which puts a
 * finished select into that page's dataset; the rows then pass through a code-to-name model and a
 * text filter into the grid. The pages live in m_sayfalar, indexed by tab number, and m_sayfa and
 * Tbl_Rapor1 follow the current tab. Changing tabs closes the datasets, so a tab has to be chosen
 * before its query runs. The date range dialog learns which ledger to ask from Sorgu_Turu, which
 * must be set before it opens.
 */
#include "documents/uyari.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/gridexport.h"
#include "data/statement.h"
#include "documents/irsaliye_liste.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/giris.h"
#include "shell/kaynakacici.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "ui/akislayout.h"
#include "ui/listepenceresi.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using Kolon = qv::data::DataSetModel::Column;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");
const QString kBulunamadi = QStringLiteral("Kayıt bulunamadı !");

// The code columns shown by name; a code without one shows its number.
using Adlar = QList<std::pair<int, const char*>>;
// Keyed by ISLEM_YERI. Incele follows the same four codes to a table in kaynakTablosu and to a
// link column in its own map, so a source that should also open needs an entry there too.
const Adlar kKaynaklar = {{1, "CHF"}, {2, "FTR"}, {3, "KH"}, {16, "FIS"}};
const Adlar kCariTipleri = {{1, "Borç Dekontu"},        {2, "Alacak Dekontu"},      {3, "Tahsilat"},
                            {4, "Ödeme"},               {5, "Açılış Borç"},         {6, "Açılış Alacak"},
                            {7, "Devir Borç"},          {8, "Devir Alacak"},        {9, "Cari Virman"},
                            {70, "Alış Faturası"},      {71, "Alış İade Faturası"}, {74, "Satış Faturası"},
                            {75, "Satış İade Faturası"}, {90, "Cariden Tahsilat"},  {91, "Cariye Ödeme"},
                            {161, "Alış Fişi"},         {162, "Satış Fişi"},        {163, "Alış İade Fişi"},
                            {164, "Satış İade Fişi"}};
const Adlar kKasaTipleri = {{90, "Cariden Tahsilat"}, {91, "Cariye Ödeme"}, {92, "Diğer Tahsilat"},
                            {93, "Diğer Ödeme"},      {94, "Devir Gelir"},  {95, "Devir Gider"},
                            {96, "Açılış Gelir"},     {97, "Açılış Gider"}, {98, "Kasa Virman"}};
const Adlar kIrsaliyeTipleri = {{50, "ALIŞ"},         {51, "ALIŞ İADE"}, {52, "TOPTAN SATIŞ"},
                                {53, "TOPTAN SATIŞ İADE"}, {54, "SATIŞ"}, {55, "SATIŞ İADE"}};
const Adlar kGelirGider = {{1, "Gelir"}, {2, "Gider"}};

// The returned function holds its own copy of the list, so the model can keep it after this call
// ends. With kCariTipleri, 70 shows as "Alış Faturası" and 72, which is not listed, shows as "72".
qv::ui::KodluModel::Metin adla(const Adlar& adlar)
{
    return [adlar](int, const QVariant& v) {
        // Tested before the conversion, because toInt turns a null into 0 and the cell would then
        // go through the code search instead of staying blank.
        if (v.isNull())
            return QString();
        // The first match wins, so a code must stand once in a list. Text that is not a number
        // converts to 0, which none of the lists contains, and falls through to be shown as it is.
        for (const auto& [kod, ad] : adlar)
            if (kod == v.toInt())
                return QString::fromUtf8(ad);
        return v.toString();
    };
}

// The account and cash pages differ only in their ledger and its joins.
const QString kCariSorgu = QStringLiteral(
    "SELECT cari_hareket.*, cari.kodu, cari.unvani from cari_hareket "
    "left outer join cari on (cari_hareket.cari_id = cari.id) where %1 order by cari_hareket.VADE_TARIHI");
// kasa_hareket.* already brings an islem_turu column holding the code, so the joined name gets the
// alias ISLEM_TURU1, and the grid column must use that alias.
const QString kKasaSorgu = QStringLiteral(
    "SELECT kasa_hareket.*, cari.kodu, cari.unvani, kasa.kasa, kasa_islem_turu.islem_turu as ISLEM_TURU1 "
    "from kasa_hareket left outer join cari on (kasa_hareket.cari_id = cari.id) "
    "left outer join kasa on (kasa_hareket.kasa_id = kasa.id) "
    "left outer join kasa_islem_turu on (kasa_hareket.islem_turu = kasa_islem_turu.id) where %1 "
    "order by kasa_hareket.VADE_TARIHI");
// altToplam reads these three values by position, count first, then the two sums, so the order
// here and in kKasaAlt must stay the same. The condition is the one given to the list, which is
// why it names the ledger table itself.
const QString kCariAlt = QStringLiteral(
    "select count(*), sum(BORC), sum(ALACAK) from cari_hareket where %1");
const QString kKasaAlt = QStringLiteral(
    "select count(*), sum(GELIR_TUTAR), sum(GIDER_TUTAR) from kasa_hareket where %1");

// Stock on hand per product and warehouse from the kept balances (the
// ledger's sums, kept by every posting); a product without movements is one
// row without a warehouse.
const QString kUrunSorgu = QStringLiteral(
    "SELECT depo.depo_adi, stok_grup.pr_name, stok.stok_kodu, stok.uretici_kodu, stok.marka, stok.stok_adi, "
    "stok.alis_fiyat, stok.satis_fiyat, birim.birim, coalesce(b.tgiris, 0) tgiris, coalesce(b.tcikis, 0) tcikis, "
    "coalesce(b.mevcut, 0) mevcut from stok "
    "left outer join (select stok_id, depo_id, sum(giris) tgiris, sum(cikis) tcikis, sum(miktar) mevcut "
    "from stok_bakiye group by stok_id, depo_id) b on (b.stok_id = stok.id) "
    "left outer join depo on (b.depo_id = depo.id) "
    "left outer join stok_grup on (stok.stok_grup_id = stok_grup.pr_id) "
    "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU) "
    "where %1 order by stok.stok_kodu, depo.depo_adi collate pxw_turk");

// The extra condition lands directly behind the 2, so it has to begin with a space and AND, or be
// empty. ID and CARI_ID have no grid column but must stay selected: Incele and Faturalandir read
// them from the current row.
const QString kIrsaliyeSorgu = QStringLiteral(
    "SELECT irsaliye.ID, irsaliye.CARI_ID, irsaliye.EVRAK_NO, irsaliye.TARIH, irsaliye.TIPI, cari.unvani, "
    "irsaliye.TESLIM_EDEN, irsaliye.TESLIM_ALAN, irsaliye.FATURA_IRSALIYE, irsaliye.GONDERIM_TARIHI, "
    "irsaliye.TESLIM_TARIHI, irsaliye.EIRS_SEVK_TARIH, irsaliye.TOPLAM_TUTAR from irsaliye "
    "left outer join cari on (irsaliye.cari_id = cari.id) "
    "WHERE irsaliye.FATURA_IRSALIYE = 'I' AND irsaliye.GIRIS_CIKIS = 2%1 order by irsaliye.id");

// Reading at show and writing at close both come here, so the two cannot drift to different files.
QString iniYolu()
{
    return qv::platform::resolvePath(kAcilisIni);
}

QString paraMetni(const qv::data::FieldValue& v)
{
    // A sum over no rows is null in SQL; a default Numeric takes its place so the footer still
    // gets a figure. Units and scale are handed on as they are, so the amount never passes through
    // a floating point number.
    const qv::data::Numeric n = v.isNull() ? qv::data::Numeric() : v.asNumeric();
    return qv::platform::formatPicture(QStringLiteral(",0.00"), n.units(), n.scale());
}

// The table of a source family whose row "İncele" shows.
QString kaynakTablosu(const QString& islemYeri)
{
    // The codes are compared as text because Incele also passes a fixed "3" for the cash page,
    // beside the ISLEM_YERI value it turns into a string.
    if (islemYeri == QStringLiteral("1"))
        return QStringLiteral("CARI_FIS");
    if (islemYeri == QStringLiteral("2"))
        return QStringLiteral("FATURA");
    if (islemYeri == QStringLiteral("3"))
        return QStringLiteral("KASA_FIS");
    if (islemYeri == QStringLiteral("16"))
        return QStringLiteral("FIS");
    // An empty name tells Incele that this source has no document to open, and it stops there
    // without a message.
    return {};
}

// Reads one value on the data module's shared connection and transaction. Values go in as bound
// parameters in the order of the question marks; kayitVar takes an invalid result to mean that no
// row was found.
QVariant oku(const QString& sql, const QVariantList& degerler)
{
    return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List, sql, degerler);
}

// The table is one of this window's own names; the key is bound.
bool kayitVar(const QString& tablo, const QVariant& id)
{
    // A movement need not carry a link to every kind of source. In SQL a comparison with null is
    // not true for any row, so the answer is known without asking the database.
    if (id.isNull())
        return false;
    // A constant is selected rather than a column, so a row that exists gives a valid value
    // whatever its fields hold.
    return oku(QStringLiteral("select 1 from %1 where ID = ?").arg(tablo), {id}).isValid();
}

} // namespace

// The order inside matters: the pages are built first, then their models get columns and names,
// then the buttons are found by caption and connected, and the tab signal comes last.
TFrm_Uyari::TFrm_Uyari(QWidget* parent)
    : Pencere<QWidget>(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_tek(Frm_Uyari, this)
{
    setObjectName(QStringLiteral("Frm_Uyari"));
    setWindowTitle(QStringLiteral("Hatırlatıcı"));
    // Closing destroys the window together with its datasets and models, so a pointer to it must
    // not be used after close.
    setAttribute(Qt::WA_DeleteOnClose);

    // A Sayfa value is used as the index into m_sayfalar and also as the tab index, so the tabs
    // must be added in the order of the enum.
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    // These captions are also the keys by which dugme finds the buttons further down; changing one
    // here means changing it there as well.
    cxPageControl1->addTab(sayfaKur(Cari, QStringLiteral("CARİ HESAP- VADESİ GELEN İŞLEMLER"),
                                    {QStringLiteral("Vadesi Bu Gün"), QStringLiteral("Vade Sorgula"),
                                     QStringLiteral("Kayıt Ara"), QStringLiteral("İncele"), QStringLiteral("Excel'e Aktar")}),
                           QStringLiteral("Cari Hesap : Vadesi Gelenler"));
    cxPageControl1->addTab(sayfaKur(Kasa, QStringLiteral("KASA - VADESİ GELEN İŞLEMLER"),
                                    {QStringLiteral("Vadesi Bu Gün"), QStringLiteral("Vade Sorgula"),
                                     QStringLiteral("Kayıt Ara"), QStringLiteral("İncele"), QStringLiteral("Excel'e Aktar")}),
                           QStringLiteral("Kasa : Vadesi Gelenler"));
    cxPageControl1->addTab(sayfaKur(Urun, QStringLiteral("SİPARİŞ EDİLECEK ÜRÜNLER"),
                                    {QStringLiteral("Excel'e Aktar"), QStringLiteral("Minimum Seviye"),
                                     QStringLiteral("Ekside Olan"), QStringLiteral("Mevcut Sıfır"), QStringLiteral("Kayıt Ara")}),
                           QStringLiteral("Sipariş Edilecek Ürünler"));
    cxPageControl1->addTab(sayfaKur(Irsaliye, QStringLiteral("FATURALANDIRILACAK İRSALİYELER"),
                                    {QStringLiteral("Excel'e Aktar"), QStringLiteral("Faturalandırılacak İrsaliyeler"),
                                     QStringLiteral("Faturalandır"), QStringLiteral("Kayıt Ara"),
                                     QStringLiteral("7 Gün İçinde Faturalandırılacak"), QStringLiteral("İncele")}),
                           QStringLiteral("Faturalandırılacak İrsaliyeler"));

    // The number formats belong to the data module, which must therefore exist before this window
    // is created, as must its connection and transaction.
    TFrm_DataModule* dm = Frm_DataModule;
    const auto* para = dm->para_ondalik_format;
    const auto* miktar = dm->miktar_ondalik_format;
    auto& cari = m_sayfalar[Cari];
    cari.model->setColumns({{QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")},
                            {QStringLiteral("ISLEM_YERI"), QString()},
                            {QStringLiteral("TIPI"), QStringLiteral("İşlem Türü")},
                            {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
                            {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
                            {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
                            {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
                            {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                            {QStringLiteral("BORC"), QStringLiteral("Borç Tutar"), para},
                            {QStringLiteral("ALACAK"), QStringLiteral("Alacak Tutar"), para}});
    // Only the shown text changes. The dataset keeps the code, and Incele reads that code from the
    // dataset, not from the grid.
    cari.model->metin(QStringLiteral("ISLEM_YERI"), adla(kKaynaklar));
    cari.model->metin(QStringLiteral("TIPI"), adla(kCariTipleri));
    auto& kasa = m_sayfalar[Kasa];
    kasa.model->setColumns({{QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
                            {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
                            {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
                            {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
                            {QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")},
                            {QStringLiteral("TIPI"), QStringLiteral("Hareket Tipi")},
                            {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                            {QStringLiteral("KASA"), QStringLiteral("Kasa Adı")},
                            {QStringLiteral("GELIR_TUTAR"), QStringLiteral("Gelir Tutar"), para},
                            {QStringLiteral("GIRIS_CIKIS"), QStringLiteral("Gelir/Gider")},
                            {QStringLiteral("ISLEM_TURU1"), QStringLiteral("İşlem Türü")},
                            {QStringLiteral("ISLEM_SEKLI"), QStringLiteral("İşlem Şekli")},
                            {QStringLiteral("GIDER_TUTAR"), QStringLiteral("Gider Tutar"), para}});
    kasa.model->metin(QStringLiteral("TIPI"), adla(kKasaTipleri));
    kasa.model->metin(QStringLiteral("GIRIS_CIKIS"), adla(kGelirGider));
    m_sayfalar[Urun].model->setColumns({{QStringLiteral("DEPO_ADI"), QStringLiteral("Depo")},
                                        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
                                        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                                        {QStringLiteral("MEVCUT"), QStringLiteral("Mevcut"), miktar},
                                        {QStringLiteral("TGIRIS"), QStringLiteral("Giriş Miktar"), miktar},
                                        {QStringLiteral("TCIKIS"), QStringLiteral("Çıkış Miktar"), miktar},
                                        {QStringLiteral("PR_NAME"), QStringLiteral("Ürün Grubu")},
                                        {QStringLiteral("URETICI_KODU"), QStringLiteral("Üretici Kodu")},
                                        {QStringLiteral("MARKA"), QStringLiteral("Marka")},
                                        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), para},
                                        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), para},
                                        {QStringLiteral("BIRIM"), QStringLiteral("Birim")}});
    auto& irs = m_sayfalar[Irsaliye];
    irs.model->setColumns({{QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
                           {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
                           {QStringLiteral("TIPI"), QStringLiteral("İrsaliye Tipi")},
                           {QStringLiteral("UNVANI"), QStringLiteral("Cari Hesap")},
                           {QStringLiteral("TESLIM_EDEN"), QStringLiteral("Teslim Eden")},
                           {QStringLiteral("TESLIM_ALAN"), QStringLiteral("Teslim Alan")},
                           {QStringLiteral("FATURA_IRSALIYE"), QString()},
                           {QStringLiteral("GONDERIM_TARIHI"), QStringLiteral("Gönderim Tarihi")},
                           {QStringLiteral("TESLIM_TARIHI"), QStringLiteral("Teslim Tarihi")},
                           {QStringLiteral("EIRS_SEVK_TARIH"), QStringLiteral("Sevk Tarihi")},
                           {QStringLiteral("TOPLAM_TUTAR"), QStringLiteral("Toplam Tutar"), para}});
    irs.model->metin(QStringLiteral("TIPI"), adla(kIrsaliyeTipleri));

    // The buttons of each page, by caption.
    connect(dugme(Cari, QStringLiteral("Vadesi Bu Gün")), &QPushButton::clicked, this, [this] { Vadesi_Bugun(Cari); });
    connect(dugme(Kasa, QStringLiteral("Vadesi Bu Gün")), &QPushButton::clicked, this, [this] { Vadesi_Bugun(Kasa); });
    // Both ledger pages share these two handlers. The page is captured by value, since the loop
    // variable is gone by the time a button is clicked.
    for (Sayfa s : {Cari, Kasa}) {
        connect(dugme(s, QStringLiteral("Vade Sorgula")), &QPushButton::clicked, this, [this, s] {
            // Set before the dialog runs, because Sorgula hands this value to Vade_Araligi: 1 for
            // the account ledger, 2 for the cash ledger.
            Sorgu_Turu = s == Cari ? 1 : 2;
            // The dialog deletes itself when it closes, so nothing may touch d once runModal has
            // returned.
            auto* d = new TFrm_Tarih_Sorgu(this);
            qv::platform::runModal(*d);
        });
        connect(dugme(s, QStringLiteral("İncele")), &QPushButton::clicked, this, &TFrm_Uyari::Incele);
    }
    connect(dugme(Irsaliye, QStringLiteral("İncele")), &QPushButton::clicked, this, &TFrm_Uyari::Incele);
    // The column that "Kayıt Ara" narrows the filter to on each page. The names must match the
    // model's field names, or the filter keeps the columns it had.
    const std::pair<Sayfa, const char*> aramalar[] = {
        {Cari, "UNVANI"}, {Kasa, "KASA"}, {Urun, "STOK_KODU"}, {Irsaliye, "EVRAK_NO"}};
    for (const auto& [s, kolon] : aramalar) {
        connect(dugme(s, QStringLiteral("Kayıt Ara")), &QPushButton::clicked, this,
                [this, s, kolon] { kayitAra(s, QString::fromLatin1(kolon)); });
        connect(dugme(s, QStringLiteral("Excel'e Aktar")), &QPushButton::clicked, this,
                [this, s] { qv::data::exportGridToXlsx(*grid(s), cxPageControl1->tabText(s)); });
    }
    // The second text is the tail of an SQL comparison that Urunler puts behind the stock on hand:
    // "< 0" becomes "coalesce(b.mevcut, 0) < 0". It goes into the statement unbound, so it must
    // remain a fixed text such as these.
    const std::pair<const char*, const char*> seviyeler[] = {
        {"Minimum Seviye", "<= stok.minimum"}, {"Ekside Olan", "< 0"}, {"Mevcut Sıfır", "= 0"}};
    for (const auto& [baslik, kosul] : seviyeler)
        connect(dugme(Urun, QString::fromUtf8(baslik)), &QPushButton::clicked, this,
                [this, kosul] { Urunler(QString::fromLatin1(kosul)); });
    connect(dugme(Irsaliye, QStringLiteral("Faturalandırılacak İrsaliyeler")), &QPushButton::clicked, this,
            [this] { Irsaliyeler(false); });
    connect(dugme(Irsaliye, QStringLiteral("7 Gün İçinde Faturalandırılacak")), &QPushButton::clicked, this,
            [this] { Irsaliyeler(true); });
    connect(dugme(Irsaliye, QStringLiteral("Faturalandır")), &QPushButton::clicked, this, &TFrm_Uyari::Faturalandir);
    // Connected after the tabs are in place: adding the first tab already emits currentChanged,
    // and sayfaDegisti would then run while the pages are still being built.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, &TFrm_Uyari::sayfaDegisti);

    cb_acilis = new QCheckBox(QStringLiteral(" Açılışta hatırlatıcıyı göster"), this);
    cb_acilis->setObjectName(QStringLiteral("cb_acilis"));
    cb_acilis->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);
    // The window is a plain QWidget, which has no Escape handling of its own as a QDialog does, so
    // the key is bound by hand.
    auto* tuslar = new qv::platform::WindowKeys(this);
    tuslar->bind(QKeyCombination(Qt::Key_Escape), [this] { close(); });
    auto* alt = new QHBoxLayout;
    alt->addWidget(cb_acilis);
    alt->addStretch();
    alt->addWidget(bt_kapat);
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(cxPageControl1);
    duzen->addLayout(alt);
    resize(800, 600);
}

TFrm_Uyari::~TFrm_Uyari()
{
    // Runs in this destructor because the check box and the pages are still there: Qt deletes
    // child widgets later, in the base destructor, where a virtual call would no longer reach this
    // class either.
    kapanisiBitir();
}

// Wires one page from its dataset through the code model and the filter model to the grid, and
// stores the parts in m_sayfalar[s] for the other methods. The dataset gets no select here; it
// stays closed until calistir gives it one.
QWidget* TFrm_Uyari::sayfaKur(Sayfa s, const QString& baslik, const QStringList& dugmeler)
{
    auto* sayfa = new QWidget(this);
    SayfaParcalari& p = m_sayfalar[s];
    TFrm_DataModule* dm = Frm_DataModule;
    p.ds = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    p.ds->setObjectName(QStringLiteral("Tbl_Rapor1_%1").arg(int(s) + 1));
    // The lists are for looking at: changes are made in the documents that Incele and Faturalandir
    // open.
    p.ds->setCanModify(false);
    p.ds->setReadsInSnapshot(true);
    p.model = new qv::ui::KodluModel(p.ds, this);
    p.suzgec = new qv::data::DataSetFilterModel(p.model, this);
    p.grid = new QTableView(sayfa);
    p.grid->setObjectName(QStringLiteral("cxGrid%1").arg(int(s) + 1));
    p.model->showIn(p.grid, p.suzgec);
    p.grid->verticalHeader()->hide();
    p.filtre = qv::platform::namedLineEdit(sayfa, QStringLiteral("filtre%1").arg(int(s) + 1).toLatin1().constData());
    p.filtre->setPlaceholderText(QStringLiteral("Ara..."));
    // Typing narrows the rows already loaded and does not query the database again.
    connect(p.filtre, &QLineEdit::textChanged, p.suzgec, &qv::data::DataSetFilterModel::setFilterText);
    p.alt = new QLabel(sayfa);
    p.alt->setObjectName(QStringLiteral("alt%1").arg(int(s) + 1));

    auto* ust = new QHBoxLayout;
    auto* etiket = new QLabel(baslik, sayfa);
    QFont kalin = etiket->font();
    kalin.setBold(true);
    etiket->setFont(kalin);
    ust->addWidget(etiket);
    ust->addStretch();
    // The buttons wrap under the caption on a narrow screen.
    auto* akis = new qv::ui::AkisLayout;
    for (const QString& d : dugmeler) {
        auto* b = new QPushButton(d, sayfa);
        b->setAutoDefault(false);
        // Kept in the page's own list because captions such as "Excel'e Aktar" occur on more than
        // one page.
        p.dugmeler << b;
        akis->addWidget(b);
    }
    auto* duzen = new QVBoxLayout(sayfa);
    duzen->addLayout(ust);
    duzen->addLayout(akis);
    duzen->addWidget(p.filtre);
    duzen->addWidget(p.grid);
    duzen->addWidget(p.alt);
    return sayfa;
}

// Compares the whole caption, including case and spaces. A caption that was not given to sayfaKur
// yields null, and connecting a null button only makes Qt print a warning, so the slip shows up as
// a button that does nothing.
QPushButton* TFrm_Uyari::dugme(Sayfa s, const QString& baslik) const
{
    for (QPushButton* b : m_sayfalar[s].dugmeler)
        if (b->text() == baslik)
            return b;
    return nullptr;
}

void TFrm_Uyari::FormShow()
{
    // A missing file entry reads as an empty text, which leaves the box unchecked, as does any
    // value other than exactly "True".
    const QString durum =
        qv::platform::IniFile(iniYolu()).readString(QStringLiteral("UYARI"), QStringLiteral("DURUM"), QString());
    cb_acilis->setChecked(durum == QStringLiteral("True"));
    // Must come before the query: if this changes the tab, sayfaDegisti closes the datasets and
    // would wipe a list loaded earlier. If the account tab is already current no signal comes, so
    // the query is started explicitly.
    cxPageControl1->setCurrentIndex(Cari);
    Vadesi_Bugun(Cari);
}

void TFrm_Uyari::FormClose()
{
    // The settings folder is the program's own; the file is kept private
    // as the login's remembered values are.
    const QString yol = iniYolu();
    // Creates missing folders on the way to the file and does nothing when they already exist.
    QDir().mkpath(QFileInfo(yol).path());
    qv::platform::IniFile ini(yol);
    // Set before the write so that it applies to the file this write produces.
    ini.setOwnerOnly(true);
    try {
        // A failed write is reported and goes no further, so the window still closes.
        ini.writeString(QStringLiteral("UYARI"), QStringLiteral("DURUM"),
                        cb_acilis->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const qv::platform::IniFileError& e) {
        qv::platform::dialogs().error(QString::fromUtf8(e.what()), QStringLiteral("Hata"));
    }
    // The program-wide copy takes the check box state even when the file could not be written, so
    // the choice holds for the running session.
    Uyari_Durum = cb_acilis->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
}

void TFrm_Uyari::sayfaDegisti(int yeni)
{
    // Each page is empty until one of its own queries runs.
    for (auto& p : m_sayfalar) {
        // Goes through every page, not only the one being left, so coming back to a tab means
        // running its query again. The footer is cleared along with it, since its totals would
        // describe rows no longer shown.
        p.ds->close();
        p.alt->clear();
    }
    // Incele has no other way to know its page: three buttons share it, and it reads the row from
    // the page stored here.
    m_sayfa = yeni;
    Tbl_Rapor1 = m_sayfalar[yeni].ds;
}

// Every list of the window is loaded here. The sql must be complete, with its conditions filled
// in, and degerler must hold one value per question mark in the same order.
void TFrm_Uyari::calistir(Sayfa s, const QString& sql, const QVariantList& degerler)
{
    SayfaParcalari& p = m_sayfalar[s];
    // Text left over from an earlier search would hide rows of the new result and make the list
    // look shorter than it is.
    p.filtre->clear();
    p.ds->close();
    p.ds->setSelectSql(sql);
    p.ds->setPositionalParams(degerler);
    p.ds->open();
    Tbl_Rapor1 = p.ds;
    // Comes after the open, because the widths are measured from the loaded rows.
    p.grid->resizeColumnsToContents();
}

// Runs a query of its own instead of adding up the grid, so the footer covers the whole date range
// and does not change when the user types in the filter box. An aggregate without grouping gives
// exactly one row, even when nothing matches.
void TFrm_Uyari::altToplam(Sayfa s, const QString& kaynak, const QVariantList& degerler)
{
    qv::data::Statement t(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
    t.setSql(kaynak);
    t.setParams(degerler);
    t.execute();
    // The texts are copied out before the statement is closed, as the fields belong to it.
    const QString sayi = t.field(0).value().toString();
    const QString a = paraMetni(t.field(1)), b = paraMetni(t.field(2));
    t.close();
    m_sayfalar[s].alt->setText(s == Cari ? QStringLiteral("Kayıt: %1    Borç: %2    Alacak: %3").arg(sayi, a, b)
                                         : QStringLiteral("Kayıt: %1    Gelir: %2    Gider: %3").arg(sayi, a, b));
}

void TFrm_Uyari::Vadesi_Bugun(Sayfa s)
{
    // Today stands at both ends of the range; as both comparisons include their limit, that leaves
    // exactly the movements due today.
    Vade_Araligi(s == Cari ? 1 : 2, QDate::currentDate(), QDate::currentDate());
}

void TFrm_Uyari::Vade_Araligi(int sorguTuru, const QVariant& baslangic, const QVariant& bitis)
{
    // 1 means the account page; any other value falls to the cash page.
    const Sayfa s = sorguTuru == 1 ? Cari : Kasa;
    const QString defter = s == Cari ? QStringLiteral("cari_hareket") : QStringLiteral("kasa_hareket");
    // The one argument replaces both %1 marks, giving for accounts "cari_hareket.VADE_TARIHI >= ?
    // and cari_hareket.VADE_TARIHI <= ?". The table name keeps the column unambiguous among the
    // joined tables.
    const QString kosul = QStringLiteral("%1.VADE_TARIHI >= ? and %1.VADE_TARIHI <= ?").arg(defter);
    const QVariantList degerler{baslangic, bitis};
    // The list and the footer get the same condition and the same two dates, so the count and sums
    // describe the rows of the list.
    calistir(s, (s == Cari ? kCariSorgu : kKasaSorgu).arg(kosul), degerler);
    altToplam(s, (s == Cari ? kCariAlt : kKasaAlt).arg(kosul), degerler);
}

// The test applies to each warehouse row, not to the product's total: with 5 in one warehouse and
// 0 in another, "= 0" lists only the second row.
void TFrm_Uyari::Urunler(const QString& kosul)
{
    // Without the coalesce a product that has no movements would compare as null and drop out;
    // this way it counts as 0, appears under "= 0", and is at or below a minimum of 3.
    QString kosulu = QStringLiteral("coalesce(b.mevcut, 0) ") + kosul;
    // A product without a minimum is never under it: said of the product
    // first, the others' stock rows are never read (most have none).
    if (kosul.contains(QStringLiteral("stok.minimum")))
        kosulu.prepend(QStringLiteral("stok.minimum is not null and "));
    calistir(Urun, kUrunSorgu.arg(kosulu), {});
}

// With today the 20th, a dispatch on the 13th gives 7 and stays, one on the 12th gives 8 and drops
// out, and one on the 25th gives -5 and stays.
void TFrm_Uyari::Irsaliyeler(bool yediGun)
{
    // A dispatch date at most seven days back, or ahead; none does not count.
    calistir(Irsaliye, kIrsaliyeSorgu.arg(yediGun ? QStringLiteral(" AND CURRENT_DATE - irsaliye.EIRS_SEVK_TARIH <= 7")
                                                  : QString()),
             {});
}

// Three things have to hold: the page's query has run, the filter leaves at least one row visible,
// and the dataset stands on a record. The middle test matters because the dataset keeps its rows
// when the filter hides them from the grid.
bool TFrm_Uyari::satirVar(Sayfa s) const
{
    const SayfaParcalari& p = m_sayfalar[s];
    return p.ds->isActive() && p.suzgec->rowCount() > 0 && p.ds->recNo() >= 0;
}

// Does not search by itself: it limits the filter to one column and puts the cursor in the box, so
// what the user types next is looked for there.
void TFrm_Uyari::kayitAra(Sayfa s, const QString& kolon)
{
    SayfaParcalari& p = m_sayfalar[s];
    p.filtre->clear();
    const int k = p.model->columnOf(kolon);
    // A name the model does not know gives a negative index, and the filter then keeps the columns
    // it was matching before.
    if (k >= 0)
        p.suzgec->setMatchedColumns({k});
    p.filtre->setFocus();
}

void TFrm_Uyari::Incele()
{
    // The right is tested before anything is read, so without it the row and the database are left
    // alone.
    if (!qv::shell::checkRight(QStringLiteral("INCELE")))
        return;
    using qv::shell::Defter;
    const Sayfa s = Sayfa(m_sayfa);
    DataSet* ds = m_sayfalar[s].ds;
    if (s == Irsaliye) {
        if (!satirVar(s))
            return;
        const QVariant id = ds->value(QStringLiteral("ID"));
        // The list may be older than the database: the row can have been deleted since it was
        // loaded, so it is looked up again before the form opens.
        if (!kayitVar(QStringLiteral("IRSALIYE"), id)) {
            qv::platform::dialogs().info(kBulunamadi, kBilgi);
            return;
        }
        // Openers are registered by ledger and source code. If none is registered for this pair,
        // the click has no effect.
        if (auto ac = qv::shell::kaynakAcici(Defter::Stok, QStringLiteral("2")))
            ac(this, id.toLongLong(), true);
        return;
    }
    if (!satirVar(s)) {
        qv::platform::dialogs().info(kBulunamadi, kBilgi);
        return;
    }
    // The cash page opens the cash voucher; the account page the source of
    // the movement. Bank vouchers and payrolls are not opened here.
    const QString yer = s == Kasa ? QStringLiteral("3") : ds->value(QStringLiteral("ISLEM_YERI")).toString();
    const QString tablo = kaynakTablosu(yer);
    if (tablo.isEmpty())
        return;
    // The link column for each source code; the keys must be those of kaynakTablosu. A movement
    // with ISLEM_YERI 2, for example, leads to table FATURA with the key taken from its FATURA_ID.
    static const QHash<QString, QString> baglar = {{QStringLiteral("1"), QStringLiteral("CARI_FIS_ID")},
                                                   {QStringLiteral("2"), QStringLiteral("FATURA_ID")},
                                                   {QStringLiteral("3"), QStringLiteral("KASA_FIS_ID")},
                                                   {QStringLiteral("16"), QStringLiteral("FIS_ID")}};
    const QVariant id = ds->value(baglar.value(yer));
    // Covers two cases with one message: the movement has no link, so the key is null, or the
    // linked document is gone.
    if (!kayitVar(tablo, id)) {
        qv::platform::dialogs().info(kBulunamadi, kBilgi);
        return;
    }
    // The cash page asks the account ledger's openers too, with the code "3" set above, so the
    // cash voucher opens the same way from both pages.
    if (auto ac = qv::shell::kaynakAcici(Defter::Cari, yer))
        ac(this, id.toLongLong(), true);
}

void TFrm_Uyari::Faturalandir()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    if (!satirVar(Irsaliye)) {
        qv::platform::dialogs().info(kBulunamadi, kBilgi);
        return;
    }
    DataSet* ds = m_sayfalar[Irsaliye].ds;
    // Only what is still waiting: another copy may have invoiced it since.
    const bool bekliyor = oku(QStringLiteral("select FATURA_IRSALIYE from IRSALIYE where ID = ?"),
                              {ds->value(QStringLiteral("ID"))})
                              .toString()
                          == QStringLiteral("I");
    // A waybill deleted in the meantime ends here as well, since the lookup then gives an empty
    // text instead of "I".
    if (!bekliyor) {
        qv::platform::dialogs().info(kBulunamadi, kBilgi);
        return;
    }
    // Keeps the select that produced the list, so the reload repeats the same choice, with or
    // without the seven day limit. No values go with it, because neither form of the waybill query
    // has parameters.
    const QString sql = ds->selectSql();
    // A false result leaves the list as it was; nothing is read again.
    if (Irsaliye_Faturalandir(this, ds->value(QStringLiteral("ID")).toLongLong(), ds->value(QStringLiteral("TIPI")).toInt(),
                              ds->value(QStringLiteral("CARI_ID")))) {
        // The saved invoice marked the waybill: the list is read again.
        calistir(Irsaliye, sql, {});
    }
}

// ---- date range -------------------------------------------------------------

TFrm_Tarih_Sorgu::TFrm_Tarih_Sorgu(TFrm_Uyari* uyari)
    : DialogPencere<QDialog>(uyari)
    , m_uyari(uyari)
{
    setObjectName(QStringLiteral("Frm_Tarih_Sorgu"));
    setWindowTitle(QStringLiteral("Sorgulama"));
    // The dialog is created anew for each use, so dates typed earlier are not carried over.
    setAttribute(Qt::WA_DeleteOnClose);
    ed_baslangic = qv::platform::optionalDateEdit(this, "ed_baslangic");
    ed_bitis = qv::platform::optionalDateEdit(this, "ed_bitis");
    bt_sorgula = qv::platform::namedButton(this, "bt_sorgula", QStringLiteral("&Sorgula"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("&Kapat"));
    connect(bt_sorgula, &QPushButton::clicked, this, &TFrm_Tarih_Sorgu::Sorgula);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);
    // The keys go to the date field first; the filter lets this dialog see them before the field
    // acts on them.
    ed_bitis->installEventFilter(this);

    auto* form = new QFormLayout;
    auto* kategori = new QLabel(QStringLiteral("Başlangıç ve Bitiş Tarihi Giriniz :"), this);
    QFont kalin = kategori->font();
    kalin.setBold(true);
    kategori->setFont(kalin);
    form->addRow(kategori);
    form->addRow(QStringLiteral("Başlangıç Tarihi :"), ed_baslangic);
    form->addRow(QStringLiteral("Bitiş Tarihi         :"), ed_bitis);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(bt_sorgula);
    dugmeler->addWidget(bt_kapat);
    auto* duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addLayout(dugmeler);
    ed_baslangic->setFocus();
}

TFrm_Tarih_Sorgu::~TFrm_Tarih_Sorgu() = default;

// From the end date, Enter or Down moves on to the query button, so the range can be entered from
// the keyboard.
bool TFrm_Tarih_Sorgu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ed_bitis && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            bt_sorgula->setFocus();
            // Returning true consumes the key: Down does not lower the date by a step, and Enter
            // does not travel on to the dialog's default button.
            return true;
        }
    }
    return DialogPencere<QDialog>::eventFilter(watched, event);
}

// Runs the query in the reminder window that opened the dialog, on the page named by Sorgu_Turu.
// One empty date is enough to empty the list, because both comparisons have to be true.
void TFrm_Tarih_Sorgu::Sorgula()
{
    // An empty date is a null value: the list comes back empty.
    m_uyari->Vade_Araligi(Sorgu_Turu, qv::platform::optionalDate(ed_baslangic), qv::platform::optionalDate(ed_bitis));
    // Closes after the query, so the list is already filled when the user returns to it. Closing
    // with "Kapat" skips the query and leaves the earlier list in place.
    accept();
}

// ---- openers ------------------------------------------------------------------

void Uyari_Ac()
{
    // One window at a time: while Frm_Uyari is set, a second call leaves the open window and its
    // lists as they are.
    if (Frm_Uyari)
        return;
    (new TFrm_Uyari(Frm_Ana_Form))->show();
}

void registerReminders()
{
    qv::shell::commands().setHandler(QStringLiteral("Yonetici"), QStringLiteral("Hatırlatıcı"), Uyari_Ac);
    // At login the reminder lists every account's dues and the stock: only
    // for an administrator, as the main window's button is.
    Uyari_Goster = [] {
        // Without the right the call ends quietly, with no message at login.
        if (qv::shell::hasRight(QStringLiteral("YONETICI")))
            Uyari_Ac();
    };
}
