/*
 * Lists bank vouchers under typed criteria and offers the commands on a row. TBanka_Listesi holds
 * the part that does not depend on one table: it builds the criteria for a table name passed in,
 * and the buttons for querying, export and columns. TFrm_Banka_Fis_Liste adds the voucher
 * commands, the grid columns and the joined query, and then calls yerlesim(), which needs all the
 * buttons to exist. On show, FormShow() copies the ticked kinds into the criterion's text and runs
 * the first query.
 */
#include "accounts/banka_fis_liste.h"

#include "accounts/banka_fis.h"
#include "accounts/kasa_fis_liste.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "ui/bildirimler.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// A free function, because its result is an argument of the base constructor and is needed before
// any member of the window exists. The kinds come from bankaFisTurleri(), so they keep the order
// of the voucher's own table.
FisListesiTanimi fisListesi()
{
    FisListesiTanimi t;
    t.yeniler = bankaFisTurleri();
    t.acicilar = &Banka_Fis_Acicilari;
    t.tablo = QStringLiteral("BANKA_FIS");
    t.silinince = {qv::ui::Aile::Banka};
    return t;
}

} // namespace

namespace qv::accounts {

// Serves both the kind filter and the text of the grid's TIPI column, so a row reads the same as
// the entry that finds it. It holds the same eleven codes as bankaFisTurleri() but in ascending
// order of code within each length; a new kind has to be added to both tables.
const QList<TipTanimi>& bankaFisTipleri()
{
    static const QList<TipTanimi> tipler = {
        {131, "Diğer Borç İşlemi", "Diğer Borç İşlemi"},
        {132, "Diğer Alacak İşlemi", "Diğer Alacak İşlemi"},
        {133, "Gelen Havale/Eft", "Gelen Havale/Eft"},
        {134, "Giden Havale/Eft", "Giden Havale/Eft"},
        {135, "Açılış Borç", "Açılış Borç"},
        {136, "Açılış Alacak", "Açılış Alacak"},
        {137, "Devir Borç", "Devir Borç"},
        {138, "Devir Alacak", "Devir Alacak"},
        {139, "Hesap Virman", "Hesap Virman"},
        {1310, "Para Çekme", "Para Çekme"},
        {1311, "Para Yatırma", "Para Yatırma"},
    };
    return tipler;
}

const QList<TipTanimi>& bankaHareketTipleri()
{
    // The sum is a new list of fourteen entries, built once on the first call, and leaves
    // bankaFisTipleri() unchanged. The three added codes have no entry in bankaFisTurleri(), so no
    // voucher kind corresponds to them.
    static const QList<TipTanimi> tipler =
        bankaFisTipleri() + QList<TipTanimi>{{1411, "M.Ç. Bankada Tahsil", "M.Ç. Bankada Tahsil"},
                                             {1420, "M.S. Bankada Tahsil", "M.S. Bankada Tahsil"},
                                             {1429, "K.Ç. Bankadan Ödeme", "K.Ç. Bankadan Ödeme"}};
    return tipler;
}

} // namespace qv::accounts

// tablo must be the name by which the subclass's query knows its main table, and that table needs
// the columns named below: EVRAK_NO, TARIH, TIPI, BORC_ALACAK, ACIKLAMA and the three OZEL_ALAN
// fields.
TBanka_Listesi::TBanka_Listesi(QWidget* parent, const QString& tablo, const QList<TipTanimi>& tipler, Tanim tanim)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List), std::move(tanim))
{
    // Qualifies a column with the main table: "banka_fis" and "TARIH" give "banka_fis.TARIH".
    // Without the prefix, a name that also occurs in a joined table would be ambiguous. The lambda
    // holds tablo by reference and is used only inside this constructor.
    auto kolon = [&tablo](const char* ad) { return tablo + u'.' + QLatin1String(ad); };

    // Typed texts are bound values under the Turkish contains-match; sides
    // and kinds are bound as integers, dates as dates.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, kolon("EVRAK_NO"));
    // Filters on the joined bank table whatever tablo is, so each subclass's query has to include
    // a table known as banka.
    Sorgu_hesap = metinKriteri("Sorgu_hesap", 50, QStringLiteral("banka.HESAP_NO"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, kolon("TARIH"));
    // The criterion gets the address of Secilen_Tipler, not its text, so a later change of the
    // member, as in FormShow(), is what it sees.
    cb_tipi = tipKriteri("cb_tipi", kolon("TIPI"), &Secilen_Tipler);
    cb_tipi->addTipler(tipler);
    cb_tipi->setMinimumContentsLength(16);
    Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", kolon("BORC_ALACAK"));
    // "Tümü" carries an empty text where the two sides carry the integers 1 and 2, so choosing it
    // names neither side.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"), QString());
    Sorgu_giris_cikis->addItem(QStringLiteral("Borç"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Alacak"), 2);
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, kolon("OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, kolon("OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, kolon("OZEL_ALAN3"));
    Sorgu_aciklama = metinKriteri("Sorgu_aciklama", 250, kolon("ACIKLAMA"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    btn8 = button("btn8", QStringLiteral("Kolon Gizle/&Göster"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    // The query, export, column and close buttons are wired here. "Düzenle" and "İncele" are only
    // created, because what they open depends on the subclass, which connects them itself.
    sorguDugmesi(cxButton2);
    connect(cxButton2, &QPushButton::clicked, this, [this] { Sorgula(); });
    connect(cxButton26, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(btn8, &QPushButton::clicked, this, [this] { Kolon_Gizle_Goster(); });
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);

    ed_filtre = filtreKutusu("ed_filtre");
    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    // The count is written as a plain whole number, without the decimals of a money format.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
}

TBanka_Listesi::~TBanka_Listesi() = default;

// Separate from the constructor because the subclass's buttons do not exist until its own
// constructor has made them. In each kriterYeri() call the numbers are the row and then the
// criteria column: four rows in each of two columns.
void TBanka_Listesi::yerlesim(const QList<QPushButton*>& dugmeler, const QList<QLabel*>& toplamlar)
{
    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Evrak No "), Sorgu_evrak_no);
    kriterYeri(criteria, 1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(criteria, 2, 0, QStringLiteral("Hesap No"), Sorgu_hesap);
    kriterYeri(criteria, 3, 0, QStringLiteral("Hareket  Tipi"), Sorgu_giris_cikis, cb_tipi);
    kriterYeri(criteria, 0, 1, QStringLiteral("Açıklama"), Sorgu_aciklama);
    kriterYeri(criteria, 1, 1, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan1);
    kriterYeri(criteria, 2, 1, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan2);
    kriterYeri(criteria, 3, 1, QStringLiteral("Özel Alan :"), Sorgu_ozel_alan3);

    // The record count stands before the subclass's totals. The subclass's buttons come first,
    // followed by export and columns, while the close button is passed separately.
    listeDuzeni({}, criteria, {cxButton2}, QList<QLabel*>{lbl_kayit_sayisi} + toplamlar,
                dugmeSatiri(dugmeler + QList<QPushButton*>{cxButton26, btn8}, bt_kapat));
}

void TBanka_Listesi::FormShow()
{
    ListePenceresi::FormShow();
    // Has to come before Sorgula(): the kind criterion reads Secilen_Tipler, and the first query
    // would otherwise run on its old text and not on the ticked boxes.
    Secilen_Tipler = cb_tipi->tickedCodes();
    Sorgula();
}

// Tbl_Rapor1 is another name for the dataset the base already made, not a second one. The query
// below uses left joins, so a voucher without a customer, cash box or counter bank still appears,
// with those columns empty. The bank table is joined twice, the second time as banka1, to show the
// counter account of a 139 beside its own bank.
TFrm_Banka_Fis_Liste::TFrm_Banka_Fis_Liste(QWidget* parent)
    : TFisListesi(fisListesi(), parent, QStringLiteral("banka_fis"), qv::accounts::bankaFisTipleri(),
                  Tanim{QStringLiteral("BankaFis"), 203, QStringLiteral("Banka Fiş Listesi"), {qv::ui::Aile::Banka}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Banka_Fis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Banka_Fis_Liste"));
    setWindowTitle(QStringLiteral("Banka Fiş Listesi"));
    listeyiAdlandir(QStringLiteral("Tbl_Rapor1"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    // Comes before yerlesim(), which places bt_yeni in the button row.
    yeniDugmesi();
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    // The buttons are passed by position: edit, copy, view, delete. The first and third were
    // created by TBanka_Listesi, the other two just above.
    satirDugmeleri(cxButton25, cxButton36, cxButton3, cxButton4);
    // Enter on a row does the same as "Düzenle", so it opens the voucher for editing and not for
    // viewing.
    gridEnter([this] { Duzenle(); });

    // The field names must match the output columns of the query set below; VBANKA and VHESAPNO
    // exist only as aliases there, so renaming an alias means changing it here too.
    auto* model = new qv::ui::KodluModel(Tbl_Rapor1, this);
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("BANKA_KODU"), QStringLiteral("Banka Kodu")},
        {QStringLiteral("BANKA_ADI"), QStringLiteral("Banka Adı")},
        {QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"), Frm_DataModule->para_ondalik_format},
        {QStringLiteral("TIPI"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("HESAP_NO"), QStringLiteral("Banka Hesap No")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("KASA"), QStringLiteral("Kasa")},
        {QStringLiteral("HAVALE_EFT"), QStringLiteral("Havale/Eft")},
        {QStringLiteral("SAAT"), QStringLiteral("Saat")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("VBANKA"), QStringLiteral("Virman Banka")},
        {QStringLiteral("VHESAPNO"), QStringLiteral("Virman Hesap No")},
    });
    // The grid shows the kind's caption in place of its code, so 1310 reads "Para Çekme". The
    // dataset keeps the number, and the filter goes on working with codes.
    model->metin(QStringLiteral("TIPI"),
                 [](int, const QVariant& v) { return tipMetni(qv::accounts::bankaFisTipleri(), v); });
    setModel(model);
    // Newest first down the date's descending index. The notes stay out:
    // the list never shows them.
    setSorgu(QStringLiteral("banka_fis.ID, banka_fis.BANKA_ID, banka_fis.EVRAK_NO, banka_fis.TARIH, banka_fis.SAAT, "
                            "banka_fis.CARI_ID, banka_fis.TUTAR, banka_fis.BORC_ALACAK, banka_fis.TIPI, "
                            "banka_fis.VIRMAN_BANKA_ID, banka_fis.KASA_ID, banka_fis.ACIKLAMA, banka_fis.HAVALE_EFT, "
                            "banka_fis.OZEL_ALAN1, banka_fis.OZEL_ALAN2, banka_fis.OZEL_ALAN3, banka.banka_kodu, "
                            "banka.banka_adi, banka.hesap_no, banka.sube_adi, banka1.banka_adi as vbanka, "
                            "banka1.hesap_no as vhesapno, cari.kodu, cari.unvani, kasa.kasa"),
             QStringLiteral("from banka_fis left join banka on (banka_fis.banka_id = banka.id) "
                            "left join banka banka1 on (banka_fis.virman_banka_id = banka1.id) "
                            "left join cari on (banka_fis.cari_id = cari.id) "
                            "left join kasa on (banka_fis.kasa_id = kasa.id)"),
             [] { return QStringLiteral(" order by banka_fis.TARIH desc"); });
    toplamlarEkrandanSonra();

    // Comes last, once the new, copy and delete buttons exist. The row then reads new, edit, copy,
    // view, delete, export, columns, with close after them.
    yerlesim({bt_yeni, cxButton25, cxButton36, cxButton3, cxButton4});
}

TFrm_Banka_Fis_Liste::~TFrm_Banka_Fis_Liste() = default;

void Banka_Fis_Liste_Ac()
{
    // Keeps the list single: while a window exists, a further call leaves it as it is and builds
    // nothing. The new window belongs to the main form, and show() returns at once, so the caller
    // does not wait for it to close.
    if (Frm_Banka_Fis_Liste)
        return;
    auto* window = new TFrm_Banka_Fis_Liste(Frm_Ana_Form);
    window->show();
}
