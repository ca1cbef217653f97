/*
 * Builds the three production reports and the functions that open them. Each constructor gives its
 * list a column model, the fixed parts of its query, its criteria, the report buttons and a
 * layout. The output report and the status list share TUretim_Cikti_Listesi and differ in the
 * criteria flags and in whether only finished orders are listed. The shortage list stands apart:
 * it reads a stored procedure and has three date ranges of its own. Column names in the models
 * have to match the names the queries return.
 */
#include "stock/uretim_rapor.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QPushButton>

namespace qv::stock {

// The unit's name is added to the columns of the procedure, and the list shows it as BIRIM.
// Together with eksikListesiKaynagi this forms one statement, so a table named here must be joined
// there.
QString eksikListesiKolonlari()
{
    return QStringLiteral("SP_URETIM_EKSIK.*, BIRIM.BIRIM");
}

// The outer join keeps a row whose unit code is not found in BIRIM; only its unit name is then
// empty.
QString eksikListesiKaynagi()
{
    return QStringLiteral("from SP_URETIM_EKSIK left outer join BIRIM on (SP_URETIM_EKSIK.OP_BIRIM = BIRIM.EFKODU)");
}

} // namespace qv::stock

namespace {

// The flag is the reverse of the constructor's `bitenler`: the finished orders get the 8 basic
// columns, the status list those and 4 more. Each name is a column or alias of the select below,
// such as CIKTI_MIKTAR and BIRIMI.
QList<qv::data::DataSetModel::Column> ciktiKolonlari(bool durum)
{
    const qv::platform::DisplayFormat* miktar = Frm_DataModule->miktar_ondalik_format;
    QList<qv::data::DataSetModel::Column> kolonlar = {
        {QStringLiteral("PARTI_NO"), QStringLiteral("Üretim Emri")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Stok Adı")},
        {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("CIKTI_MIKTAR"), QStringLiteral("Miktar"), miktar},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu")},
        {QStringLiteral("BIRIMI"), QStringLiteral("Birim")},
        {QStringLiteral("DEPO_ADI"), QStringLiteral("Depo Adı")},
        {QStringLiteral("BITIS"), QStringLiteral("Bitiş Tarihi")},
    };
    if (durum)
        kolonlar += {
            {QStringLiteral("DURUMU"), QStringLiteral("Durumu")},
            {QStringLiteral("BASLAMA"), QStringLiteral("Başlama Tarihi")},
            {QStringLiteral("TESLIM"), QStringLiteral("Teslim Tarihi")},
            {QStringLiteral("UNVANI"), QStringLiteral("Cari Hesap")},
        };
    return kolonlar;
}

} // namespace

TUretim_Cikti_Listesi::TUretim_Cikti_Listesi(QWidget* parent, const QString& baslik,
                                             qv::stock::UretimKriterleri kriterler, bool bitenler)
    : TUretimListesi(parent, baslik, kriterler)
{
    auto* m = new qv::ui::KodluModel(liste(), this);
    m->setColumns(ciktiKolonlari(!bitenler));
    // The query returns the status as a number and the model shows its name, for example 1 as
    // "BAŞLAMADI".
    m->metin(QStringLiteral("DURUMU"), [](int, const QVariant& v) { return qv::stock::uretimDurumAdi(v); });
    setModel(m);
    // One row per output line of the order's recipe; an order whose recipe
    // has none gives no row.
    kriter([bitenler](qv::data::Criteria& c) {
        // These two conditions do not depend on a box, so clearing the criteria does not lift
        // them. The first also drops the empty recipe lines that the left join yields, as null is
        // not equal to 2.
        c.add(QStringLiteral("recete_satir.tipi = 2"));
        if (bitenler)
            c.add(QStringLiteral("uretim_emri.durumu = 3"));
    });
    // The inherited criteria name columns of uretim_emri, recete and cari, so those tables must
    // stay in the from part under these names. The quantity is the recipe line's times the
    // order's: a line of 2.5 in an order of 40 gives 100. An order whose recipe has two output
    // lines appears in two rows with the same id, and the sort by order and then line keeps them
    // together.
    setSorgu(QStringLiteral("uretim_emri.id, uretim_emri.parti_no, uretim_emri.tarih, uretim_emri.durumu, "
                            "uretim_emri.baslama, uretim_emri.bitis, uretim_emri.teslim, recete.aciklama, "
                            "cari.unvani, stok.stok_kodu, stok.stok_adi, birim.birim as birimi, depo.depo_adi, "
                            "(recete_satir.miktar * uretim_emri.miktar) as cikti_miktar"),
             QStringLiteral("from uretim_emri "
                            "left join recete on (uretim_emri.recete_id = recete.id) "
                            "left join cari on (uretim_emri.cari_id = cari.id) "
                            "left join recete_satir on (uretim_emri.recete_id = recete_satir.recete_id) "
                            "left join stok on (recete_satir.stok_id = stok.id) "
                            "left join depo on (uretim_emri.giris_depo = depo.id) "
                            "left join birim on (stok.birim = birim.efkodu)"),
             [] { return QStringLiteral(" order by uretim_emri.tarih, uretim_emri.id, recete_satir.id"); });

    const qv::stock::RaporDugmeleri d = qv::stock::raporDugmeleri(this, QStringLiteral("Excel'e Aktar"));
    cxButton1 = d.sorgula;
    cxButton2 = d.excel;
    cxButton3 = d.kapat;
    sorguDugmesi(cxButton1);
    // Comes last, as it takes the buttons made above and the grid of the criterion boxes the base
    // constructor made.
    listeDuzeni({}, kriterIzgarasi(), {cxButton1}, {}, dugmeSatiri({cxButton2}, cxButton3));
}

TUretim_Cikti_Listesi::~TUretim_Cikti_Listesi() = default;

// The four flags are sarfDepo, durum, aralik and tamEkran. There is no status box, since the
// status is already fixed at 3, and as the window does not fill the work area it gets a size of
// its own.
TFrm_Cikti_Raporu::TFrm_Cikti_Raporu(QWidget* parent)
    : TUretim_Cikti_Listesi(parent, QStringLiteral("Çıktı Raporu"), {false, false, false, false}, true)
{
    setObjectName(QStringLiteral("Frm_Cikti_Raporu"));
    listeyiAdlandir(QStringLiteral("Tbl_Cikti_Raporu"))->setReadsInSnapshot(true);
    resize(980, 600);
}

TFrm_Cikti_Raporu::~TFrm_Cikti_Raporu() = default;

// Here the status box, the date range and the full work area are switched on, so no size is set.
// The final false lets orders of any status through and adds the columns for status, start,
// delivery and account.
TFrm_Uretim_Durum::TFrm_Uretim_Durum(QWidget* parent)
    : TUretim_Cikti_Listesi(parent, QStringLiteral("Üretim Durum Listesi"), {false, true, true, true}, false)
{
    setObjectName(QStringLiteral("Frm_Uretim_Durum"));
    listeyiAdlandir(QStringLiteral("Tbl_Uretim_Durum"))->setReadsInSnapshot(true);
}

TFrm_Uretim_Durum::~TFrm_Uretim_Durum() = default;

// Derives from ListePenceresi directly, because the criteria of TUretimListesi name tables that
// this query does not read. Tbl_Eksik is only another name for the dataset handed to the base,
// which is built first, so liste() can already be asked here. The last value in the braces asks
// for the whole work area.
TFrm_Eksik_Listesi::TFrm_Eksik_Listesi(QWidget* parent)
    : ListePenceresi(parent, new qv::data::DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, QStringLiteral("Genel Üretim Eksik Listesi"), {}, QStringLiteral("OP_PARTI_NO"),
                      true})
    , Tbl_Eksik(liste())
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("Frm_Eksik_Listesi"));
    setWindowTitle(QStringLiteral("Genel Üretim Eksik Listesi"));
    listeyiAdlandir(QStringLiteral("Tbl_Eksik"))->setReadsInSnapshot(true);

    Sorgu_FBASLAMA = tarihKriteri("Sorgu_FBASLAMA");
    Sorgu_EBASLAMA = tarihKriteri("Sorgu_EBASLAMA");
    Sorgu_FBITIS = tarihKriteri("Sorgu_FBITIS");
    Sorgu_EBITIS = tarihKriteri("Sorgu_EBITIS");
    Sorgu_FTESLIM = tarihKriteri("Sorgu_FTESLIM");
    Sorgu_ETESLIM = tarihKriteri("Sorgu_ETESLIM");
    // The conditions are set on the columns the procedure returns, so they choose among its
    // finished rows and pass it no parameters. The three ranges are independent, and a row has to
    // meet each one that is filled.
    tarihAraligi(Sorgu_FBASLAMA, Sorgu_EBASLAMA, QStringLiteral("OP_BASLAMA"));
    tarihAraligi(Sorgu_FBITIS, Sorgu_EBITIS, QStringLiteral("OP_BITIS"));
    tarihAraligi(Sorgu_FTESLIM, Sorgu_ETESLIM, QStringLiteral("OP_TESLIM"));

    const qv::platform::DisplayFormat* miktar = Frm_DataModule->miktar_ondalik_format;
    auto* m = new qv::ui::KodluModel(Tbl_Eksik, this);
    m->setColumns({
        {QStringLiteral("OP_PARTI_NO"), QStringLiteral("Üretim Emri")},
        {QStringLiteral("OP_STOK_ADI"), QStringLiteral("Stok Adı")},
        {QStringLiteral("OP_TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("OP_MIKTAR"), QStringLiteral("Miktar"), miktar},
        {QStringLiteral("OP_STOK_KODU"), QStringLiteral("Stok Kodu")},
        {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("OP_DEPO"), QStringLiteral("Depo Adı")},
        {QStringLiteral("OP_BITIS"), QStringLiteral("Bitiş Tarihi")},
        {QStringLiteral("OP_BASLAMA"), QStringLiteral("Başlama Tarihi")},
        {QStringLiteral("OP_TESLIM"), QStringLiteral("Teslim Tarihi")},
        {QStringLiteral("OP_FIRELI_MIKTAR"), QStringLiteral("Fireli Miktar"), miktar},
        {QStringLiteral("OP_MEVCUT"), QStringLiteral("Mevcut"), miktar},
        {QStringLiteral("OP_EKSIK"), QStringLiteral("Eksik"), miktar},
        {QStringLiteral("OP_DURUMU"), QStringLiteral("Durumu")},
    });
    // The procedure returns its status under another name than the order lists do, so the
    // translation to text is registered for OP_DURUMU.
    m->metin(QStringLiteral("OP_DURUMU"), [](int, const QVariant& v) { return qv::stock::uretimDurumAdi(v); });
    setModel(m);
    // The text comes from the two functions above, which are also offered outside this window; a
    // change to the columns or the join belongs there.
    setSorgu(qv::stock::eksikListesiKolonlari(), qv::stock::eksikListesiKaynagi(),
             [] { return QStringLiteral(" order by OP_TARIH"); });

    const qv::stock::RaporDugmeleri d = qv::stock::raporDugmeleri(this, QStringLiteral("Listeyi\nExcel'e Aktar"));
    cxButton1 = d.sorgula;
    cxButton2 = d.excel;
    cxButton3 = d.kapat;
    sorguDugmesi(cxButton1);

    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Başlama"), Sorgu_FBASLAMA, Sorgu_EBASLAMA);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Bitiş"), Sorgu_FBITIS, Sorgu_EBITIS);
    kriterYeri(kriterler, 2, 0, QStringLiteral("Teslim"), Sorgu_FTESLIM, Sorgu_ETESLIM);
    listeDuzeni({}, kriterler, {cxButton1}, {}, dugmeSatiri({cxButton2}, cxButton3));
}

TFrm_Eksik_Listesi::~TFrm_Eksik_Listesi() = default;

namespace {

// T is deduced from the global pointer passed in, so the pointer tested and the class created
// always belong together. This function does not set the pointer itself: the window hands it to
// its TekOrnek member together with `this`. The main window becomes the parent and so owns the new
// window. show() returns at once and leaves the main window usable.
template <class T>
void ac(T* const& acik)
{
    if (acik)
        return;
    auto* window = new T(Frm_Ana_Form);
    window->show();
}

} // namespace

void Cikti_Raporu_Ac()
{
    ac(Frm_Cikti_Raporu);
}

void Uretim_Durum_Ac()
{
    ac(Frm_Uretim_Durum);
}

void Eksik_Listesi_Ac()
{
    ac(Frm_Eksik_Listesi);
}
