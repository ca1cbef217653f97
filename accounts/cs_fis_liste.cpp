/*
 * Builds the list window for cheque and note payrolls on top of TFisListesi, which supplies the
 * list's data set, its criteria helpers and the actions behind the buttons. The constructor
 * describes the payroll document to that base, then adds criteria, buttons, grid columns, row
 * colour and the query. Showing the window copies the ticked kinds into Secilen_Tipler and then
 * runs the query, so the first listing already respects them. A deletion is put to reddet, which
 * turns it down when later payrolls depend on the chosen one. Cs_Fis_Liste_Ac opens the window
 * unless the global pointer says one exists.
 */
#include "accounts/cs_fis_liste.h"

#include "accounts/cs_bordro.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "ui/bildirimler.h"

#include <QColor>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using qv::data::DataSet;

namespace {

// The kind table is converted on the first call and then kept for the life of the program, so the
// reference handed out stays valid and later calls cost nothing.
const QList<TipTanimi>& bordroTipleri()
{
    static const QList<TipTanimi> tipler = [] {
        QList<TipTanimi> out;
        for (const auto& t : qv::accounts::csBordroTurleri())
            out << TipTanimi{t.tur, t.menu, t.baslik};
        return out;
    }();
    return tipler;
}

// Collects what the base needs to know about payrolls: the table, the menu of new kinds and the
// openers. The openers go in by address, so the base works with the shared Cs_Bordro_Acicilari
// object rather than a copy made here.
FisListesiTanimi fisListesi()
{
    FisListesiTanimi t;
    t.yeniBasligi = QStringLiteral("&Yeni");
    t.yeniler = qv::accounts::csBordroMenusu();
    t.altMenuler = qv::accounts::csBordroAltMenuleri();
    t.acicilar = &Cs_Bordro_Acicilari;
    t.tablo = QStringLiteral("CSBORDRO");
    // A deletion names accounts and banks beside cheques and notes, while the window itself is
    // registered in the constructor for cheques and notes alone.
    t.silinince = {qv::ui::Aile::CekSenet, qv::ui::Aile::Cari, qv::ui::Aile::Banka};
    t.duzenle.okunmusListe = t.incele.okunmusListe = true;
    return t;
}

} // namespace

// The base is built first and receives a new data set on the list transaction Tr_List. Tbl_Rapor1
// is then taken from liste(), so it must not be used before the base is constructed. m_tek gets
// the global window pointer together with this object.
TFrm_Cs_Fis_Liste::TFrm_Cs_Fis_Liste(QWidget* parent)
    : TFisListesi(fisListesi(), parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                  Tanim{QStringLiteral("CsFisListe"), 204, QStringLiteral("Çek ve Senet Bordroları"),
                        {qv::ui::Aile::CekSenet}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Cs_Fis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Cs_Fis_Liste"));
    setWindowTitle(QStringLiteral("Çek ve Senet Bordroları"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));

    // Every criterion bound under the Turkish contains-match.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, QStringLiteral("CSBORDRO.BORDRONO"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    // The two date boxes form one criterion on a single column, so both must exist before they are
    // paired here.
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("CSBORDRO.TARIH"));
    // The address of Secilen_Tipler is handed over, so the member has to live as long as the
    // criterion. Its default of a single blank is already in place, because member initialisers
    // run before this body.
    cb_tipi = tipKriteri("cb_tipi", QStringLiteral("CSBORDRO.TUR"), &Secilen_Tipler);
    cb_tipi->addTipler(bordroTipleri());
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, QStringLiteral("CSBORDRO.OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, QStringLiteral("CSBORDRO.OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, QStringLiteral("CSBORDRO.OZEL_ALAN3"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    yeniDugmesi();
    cxButton2 = button("cxButton2", QStringLiteral("Kayıt Bul"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    bt_filtrele = button("bt_filtrele", QStringLiteral("Kayıt &Filtrele"));
    bt_filtre_iptal = button("bt_filtre_iptal", QStringLiteral("Filtre İ&ptal"));
    bt_tumu = button("bt_tumu", QStringLiteral("Kayıtların\nTümünü\nGöster"));
    btn8 = button("btn8", QStringLiteral("Kolon Gizle/&Göster"));
    btn8->hide();
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    // No copy of a payroll: its button stays out of sight.
    auto* kopya = button("cxButton36", QStringLiteral("Kopyala"));
    kopya->hide();
    // The base takes the row buttons as a set of four, which is why the copy button is created
    // even though it is hidden.
    satirDugmeleri(cxButton25, kopya, cxButton3, cxButton4);
    sorguDugmesi(cxButton2);
    connect(cxButton2, &QPushButton::clicked, this, [this] { Sorgula(); });
    connect(cxButton26, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(bt_filtrele, &QPushButton::clicked, this, [this] { Kayit_Filtrele(); });
    connect(bt_filtre_iptal, &QPushButton::clicked, this, [this] { Filtre_Iptal(); });
    connect(bt_tumu, &QPushButton::clicked, this, [this] { Tumunu_Goster(); });
    connect(btn8, &QPushButton::clicked, this, [this] { Kolon_Gizle_Goster(); });
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);
    gridEnter([this] { Duzenle(); });
    ed_filtre = filtreKutusu("ed_filtre");
    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    // The count is printed from its units as a plain whole number, without decimals or digit
    // grouping.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });

    auto* model = new qv::ui::KodluModel(Tbl_Rapor1, this);
    model->setColumns({
        {QStringLiteral("BORDRONO"), QStringLiteral("Bodro No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("BANKA_KODU"), QStringLiteral("Banka Kodu")},
        {QStringLiteral("BANKA_ADI"), QStringLiteral("Banka Adı")},
        {QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"), Frm_DataModule->para_ondalik_format},
        {QStringLiteral("TUR"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("HESAP_NO"), QStringLiteral("Banka Hesap No")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("OZELKOD"), QStringLiteral("Özel Kod")},
    });
    // The grid shows the kind's title in place of its code. A code that is not in the kind table
    // falls back to the bare number, so such a row still shows something in this column.
    model->metin(QStringLiteral("TUR"), [](int, const QVariant& v) {
        const auto* t = qv::accounts::csBordroTuru(v.toInt());
        return t ? QString::fromUtf8(t->baslik) : v.toString();
    });
    setModel(model);
    // Payrolls the database marks with TIP2 0 stand out in green.
    satirRengi([this](int row) {
        // TIP2 is not a grid column; it arrives with CSBORDRO.* in the query. The null test
        // matters because a null variant also converts to 0 and would turn green. So 0 gives
        // green, while 1, null or an absent field gives an invalid QColor, meaning no colour of
        // its own.
        const int fi = Tbl_Rapor1->fieldIndex(QStringLiteral("TIP2"));
        const QVariant v = fi >= 0 ? Tbl_Rapor1->valueAt(row, fi) : QVariant();
        return !v.isNull() && v.isValid() && v.toInt() == 0 ? QColor(0, 128, 0) : QColor();
    });
    // Newest first down the key's descending index. The criteria are the
    // payroll's own columns and the joins add no row, so the footer counts
    // the payrolls alone rather than looking up a bank and an account for each.
    setSorgu(QStringLiteral("CSBORDRO.*, banka.banka_kodu, banka.banka_adi, banka.hesap_no, banka.sube_adi, "
                            "cari.kodu, cari.unvani, cari.ADRES, cari.ADRES_DEVAMI"),
             QStringLiteral("from CSBORDRO LEFT join banka on (CSBORDRO.banka_id = banka.id) "
                            "LEFT join cari on (CSBORDRO.cari_id = cari.id)"),
             [] { return QStringLiteral(" order by CSBORDRO.id DESC"); }, QStringLiteral("from CSBORDRO"));
    toplamlarEkrandanSonra();

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Bordro No"), Sorgu_evrak_no);
    kriterYeri(criteria, 1, 0, QStringLiteral("Bordro Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(criteria, 2, 0, QStringLiteral("Bordro Türü"), cb_tipi);
    kriterYeri(criteria, 0, 1, QStringLiteral("Özel Alan"), Sorgu_ozel_alan1);
    kriterYeri(criteria, 1, 1, QStringLiteral("Özel Alan"), Sorgu_ozel_alan2);
    kriterYeri(criteria, 2, 1, QStringLiteral("Özel Alan"), Sorgu_ozel_alan3);
    listeDuzeni({}, criteria, {cxButton2, bt_tumu}, {lbl_kayit_sayisi},
                dugmeSatiri({bt_yeni, cxButton25, cxButton3, cxButton4, cxButton26, bt_filtrele, bt_filtre_iptal, btn8},
                            bt_kapat));
}

TFrm_Cs_Fis_Liste::~TFrm_Cs_Fis_Liste() = default;

// The order counts: the base prepares the window first, then the ticks are copied into
// Secilen_Tipler, and the query comes last because the kind criterion was given that string.
void TFrm_Cs_Fis_Liste::FormShow()
{
    TFisListesi::FormShow();
    Secilen_Tipler = cb_tipi->tickedCodes();
    Sorgula();
}

// Returning true refuses the action. Actions other than deletion pass at once without a database
// query; a deletion is looked up by the current payroll's id, and the user is told the reason
// before it is refused.
bool TFrm_Cs_Fis_Liste::reddet(FisEylemi eylem)
{
    if (eylem != FisEylemi::Sil)
        return false;
    if (!qv::accounts::csBordroSonrasiVar(Frm_DataModule->Tr_List, currentId()))
        return false;
    qv::platform::dialogs().info(QStringLiteral("Bordro içinde işlem gören çek/senet var !"), QStringLiteral("Bilgi"));
    return true;
}

// The new window is not stored here: its constructor passes the global pointer to m_tek. The main
// form is the parent and so owns the window.
void Cs_Fis_Liste_Ac()
{
    if (Frm_Cs_Fis_Liste)
        return;
    auto* window = new TFrm_Cs_Fis_Liste(Frm_Ana_Form);
    window->show();
}
