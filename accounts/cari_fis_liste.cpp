/*
 * Lists the current-account vouchers with search criteria, a record count and a total, and starts
 * the commands that create, edit, copy, view, delete and export them. The constructor describes
 * the list to TFisListesi: the menu and openers, the criteria bound to table columns, the query
 * with its sort order, and the buttons. FormShow() then runs the first query, and later ones come
 * from the query button. The account criterion depends on state shared with the picker, which
 * cxButton1Click() sets and typing clears.
 */
#include "accounts/cari_fis_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cari_fis.h"
#include "accounts/cari_fis_coklu.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "ui/bildirimler.h"
#include "ui/tipkutusu.h"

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

// The kind column by its caption, for the grid and the export.
class FisListeModeli : public qv::data::DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // Both the display and the edit role give the caption, so a reader of this model never gets
    // the numeric kind from them; code that needs the number has to read the dataset.
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The column is checked against columnCount() before columns().at(), which must not be
        // called out of range.
        if (index.isValid() && index.column() < columnCount() && (role == Qt::DisplayRole || role == Qt::EditRole)
            && columns().at(index.column()).field == QStringLiteral("TIPI")) {
            // Asks the base class by name for the raw code; calling data() here would come back to
            // this override without end. A null kind gives an empty text.
            const QVariant v = DataSetModel::data(index, Qt::EditRole);
            return v.isNull() || !v.isValid() ? QVariant(QString()) : QVariant(cariFisTurAdi(v.toInt()));
        }
        return DataSetModel::data(index, role);
    }
};

// A kind of the voucher, or the multi-account voucher of family 1 or 2 as
// 101 and 102.
bool yeniFis(QWidget* parent, int secim)
{
    if (secim <= 100)
        return Cari_Fis_Yeni(parent, secim);
    // Taking off 100 leaves the family: 101 opens family 1 (debit and credit notes), 102 opens
    // family 2 (payments and collections).
    Coklu_Cari_Fis_Ac(parent, secim - 100);
    return true;
}

FisListesiTanimi fisListesi()
{
    // Static because the description keeps only a pointer to it, which must stay valid after this
    // function returns.
    static const qv::shell::FisAcicilari acicilar{yeniFis, Cari_Fis_Duzenle, Cari_Fis_Incele, Cari_Fis_Kopyala};
    auto tur = [](int secim, const char* menu, bool ayrac = false) {
        return FisTuru{secim, {}, QString::fromUtf8(menu), {}, ayrac};
    };
    FisListesiTanimi t;
    // These numbers are what yeniFis() receives, so up to 100 they must be real voucher kinds and
    // above it 100 plus a family of the multi-account voucher.
    t.yeniler = {
        tur(1, "Borç Dekontu"),  tur(2, "Alacak Dekontu"), tur(101, "Çoklu Borç/Alacak Dekontu", true),
        tur(3, "Tahsilat"),      tur(4, "Ödeme"),          tur(102, "Çoklu Ödeme/Tahsilat", true),
        tur(5, "Açılış Borç"),   tur(6, "Açılış Alacak", true),
        tur(7, "Devir Borç"),    tur(8, "Devir Alacak", true),
        tur(9, "Cari Virman"),
    };
    t.acicilar = &acicilar;
    t.tablo = QStringLiteral("CARI_FIS");
    // The same family that the multi-account voucher announces after saving and that the
    // constructor passes in its Tanim.
    t.silinince = {qv::ui::Aile::Cari};
    // The voucher's openers ask the rights of editing and viewing; a
    // closed list deletes nothing.
    t.duzenle.hak.clear();
    t.incele.hak.clear();
    t.sil.okunmusListe = true;
    return t;
}

} // namespace

TFrm_Cari_Fis_Liste::TFrm_Cari_Fis_Liste(QWidget* parent)
    : TFisListesi(fisListesi(), parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                  Tanim{QStringLiteral("CariFisListe"), 0, QStringLiteral("Cari Fiş Listesi"),
                        {qv::ui::Aile::Cari}})
    , Tbl_Rapor1(liste())
    , m_tek(Frm_Cari_Fis_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Fis_Liste"));
    setWindowTitle(QStringLiteral("Cari Fiş Listesi"));
    TFrm_DataModule* dm = Frm_DataModule;
    // The dataset is created in the base class call, before this window can serve as a parent, so
    // it is handed over here and freed with the window.
    Tbl_Rapor1->setParent(this);
    Tbl_Rapor1->setObjectName(QStringLiteral("Tbl_Rapor1"));

    // Typed texts are bound values, matched case-insensitively in Turkish.
    Sorgu_evrak_no = metinKriteri("Sorgu_evrak_no", 50, QStringLiteral("cari_fis.EVRAK_NO"));
    Sorgu_ftarih = tarihKriteri("Sorgu_ftarih");
    Sorgu_etarih = tarihKriteri("Sorgu_etarih");
    // One range over the two date boxes; the due dates below are paired the same way.
    tarihAraligi(Sorgu_ftarih, Sorgu_etarih, QStringLiteral("cari_fis.TARIH"));
    Sorgu_cari = qv::platform::namedLineEdit(this, "Sorgu_cari", 200);
    // An account from the picker is its key; a typed title a contains-match.
    kriter([this](qv::data::Criteria& c) {
        // The key is used only while the box still shows the picked title. If account 12 was
        // picked, the query asks for CARI_ID 12 and leaves out others of the same title; once the
        // text is changed, it searches the titles for that text.
        if (m_seciliCari.isValid() && Sorgu_cari->text() == m_seciliUnvan)
            c.equals(QStringLiteral("cari_fis.CARI_ID"), m_seciliCari);
        else
            c.contains(QStringLiteral("cari.UNVANI"), Sorgu_cari->text());
    });
    // textEdited is sent for the user's typing but not for setText(), so the picker can fill the
    // box without losing the key it has just stored. Typing the old title back does not restore
    // the key; it stays a title search.
    connect(Sorgu_cari, &QLineEdit::textEdited, this, [this] { m_seciliCari = QVariant(); });
    Sorgu_giris_cikis = secimKriteri("Sorgu_giris_cikis", QStringLiteral("cari_fis.BORC_ALACAK"));
    // The sides carry the numbers stored in BORC_ALACAK, 1 for debit and 2 for credit, as the
    // multi-account voucher writes them.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"), QString());
    Sorgu_giris_cikis->addItem(QStringLiteral("Borç"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Alacak"), 2);
    Sorgu_tipi = tipKriteri("Sorgu_tipi", QStringLiteral("cari_fis.TIPI"), &Secilen_Tipler);
    // Filled from the voucher kinds and not from the menu list above, because 101 and 102 are
    // commands only. Vouchers entered through them are stored as kinds 1 to 4 and are found under
    // those.
    for (const FisTuru& t : cariFisTurleri())
        Sorgu_tipi->addTip(t.menu, t.tipi);
    Sorgu_aciklama = metinKriteri("Sorgu_aciklama", 250, QStringLiteral("cari_fis.ACIKLAMA"));
    Sorgu_fvtarih = tarihKriteri("Sorgu_fvtarih");
    Sorgu_evtarih = tarihKriteri("Sorgu_evtarih");
    tarihAraligi(Sorgu_fvtarih, Sorgu_evtarih, QStringLiteral("cari_fis.VADE_TARIHI"));
    Sorgu_bolge_id = secimKriteri("Sorgu_bolge_id", QStringLiteral("cari.BOLGE_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    Sorgu_grup_id = secimKriteri("Sorgu_grup_id", QStringLiteral("cari.CARI_GRUP_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_grup_id);
    Sorgu_ozel_alan1 = metinKriteri("Sorgu_ozel_alan1", 150, QStringLiteral("cari_fis.OZEL_ALAN1"));
    Sorgu_ozel_alan2 = metinKriteri("Sorgu_ozel_alan2", 150, QStringLiteral("cari_fis.OZEL_ALAN2"));
    Sorgu_ozel_alan3 = metinKriteri("Sorgu_ozel_alan3", 150, QStringLiteral("cari_fis.OZEL_ALAN3"));
    Sorgu_sirala = qv::platform::namedComboBox(this, "Sorgu_sirala");
    // The numbers are read again by the sort function given to setSorgu() and by FormCreate(), so
    // all three have to agree.
    Sorgu_sirala->addItem(QStringLiteral("Tarih"), 1);
    Sorgu_sirala->addItem(QStringLiteral("Vade Tarihi"), 2);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton1 = button("cxButton1", QStringLiteral("Seç"));
    yeniDugmesi();
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton5 = button("cxButton5", QStringLiteral("KAPAT"));

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Fis_Liste::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Fis_Liste::cxButton2Click);
    // The buttons are told apart by position alone: edit, copy, view, delete. Swapping two would
    // still compile and give them each other's commands.
    satirDugmeleri(cxButton25, cxButton36, cxButton3, cxButton4);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Cari_Fis_Liste::cxButton26Click);
    connect(cxButton5, &QPushButton::clicked, this, &QWidget::close);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    auto* model = new FisListeModeli(Tbl_Rapor1, this);
    // The field names have to match the query's select list below, including the alias VUNVAN.
    // FisListeModeli also finds its column by the name TIPI, so renaming that one would bring the
    // bare numbers back.
    model->setColumns({
        {QStringLiteral("EVRAK_NO"), QStringLiteral("Evrak No")},
        {QStringLiteral("TARIH"), QStringLiteral("Evrak Tarihi")},
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")},
        {QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"), money},
        {QStringLiteral("VADE_TARIHI"), QStringLiteral("Vade Tarihi")},
        {QStringLiteral("TIPI"), QStringLiteral("İşlem Türü")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("NOTLAR"), QStringLiteral("Notlar")},
        {QStringLiteral("OZEL_ALAN1"), QStringLiteral("Özel Alan 1")},
        {QStringLiteral("OZEL_ALAN2"), QStringLiteral("Özel Alan 2")},
        {QStringLiteral("OZEL_ALAN3"), QStringLiteral("Özel Alan 3")},
        {QStringLiteral("VUNVAN"), QStringLiteral("Virman")},
    });
    // The query joins the account table twice, once for the voucher's account and once, as cari1,
    // for the other account of a transfer. Both are outer joins: a voucher that is no transfer has
    // no match in cari1 and would vanish under an inner join; here it stays, with an empty VUNVAN.
    setModel(model);
    // By date or due date, ties by the key: both orders have their index.
    setSorgu(QStringLiteral("cari_fis.*, cari.kodu, cari.unvani, cari1.unvani as vunvan"),
             QStringLiteral("from cari_fis left outer join cari on (cari_fis.cari_id = cari.id) "
                            "left join cari cari1 on (cari_fis.virman_cari_id = cari1.id)"),
             [this] {
                 // Evaluated through a function, so the choice in the box is read when the order
                 // is asked for and not fixed at construction. Anything but 2, an empty choice
                 // included, sorts by voucher date.
                 return Sorgu_sirala->currentData().toInt() == 2
                            ? QStringLiteral(" order by cari_fis.VADE_TARIHI, cari_fis.ID")
                            : QStringLiteral(" order by cari_fis.TARIH, cari_fis.ID");
             });
    sorguDugmesi(cxButton2);
    gridEnter([this] { Duzenle(); });

    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_tutar_toplam = new QLabel(this);
    lbl_tutar_toplam->setObjectName(QStringLiteral("lbl_tutar_toplam"));
    // A count has no decimals, so its units are the number itself; the total below needs its scale
    // as well and uses the money format of the grid's amount column.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    toplam(QStringLiteral("cari_fis.TUTAR"), QStringLiteral("TUTAR"), lbl_tutar_toplam, [](const qv::data::Numeric& n) {
        return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
    });

    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Evrak No "), Sorgu_evrak_no);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Evrak Tarihi"), Sorgu_ftarih, Sorgu_etarih);
    kriterYeri(kriterler, 2, 0, QStringLiteral("Cari Hesap"), Sorgu_cari, cxButton1);
    kriterYeri(kriterler, 3, 0, QStringLiteral("Hareket  Tipi"), Sorgu_giris_cikis, Sorgu_tipi);
    kriterYeri(kriterler, 4, 0, QStringLiteral("Açıklama"), Sorgu_aciklama);
    kriterYeri(kriterler, 0, 1, QStringLiteral("Vade Tarihi"), Sorgu_fvtarih, Sorgu_evtarih);
    kriterYeri(kriterler, 1, 1, QStringLiteral("Cari Bölge"), Sorgu_bolge_id);
    kriterYeri(kriterler, 2, 1, QStringLiteral("Cari Grup"), Sorgu_grup_id);
    kriterYeri(kriterler, 3, 1, QStringLiteral("Özel Alan"), Sorgu_ozel_alan1, Sorgu_ozel_alan2);
    kriterYeri(kriterler, 4, 1, QString(), Sorgu_ozel_alan3);
    kriterYeri(kriterler, 5, 1, QStringLiteral("Sıralama"), Sorgu_sirala);

    listeDuzeni({}, kriterler, {cxButton2}, {lbl_kayit_sayisi, lbl_tutar_toplam},
                dugmeSatiri({bt_yeni, cxButton25, cxButton36, cxButton3, cxButton4, cxButton26}, cxButton5));

    // Comes last because it fills boxes created above.
    FormCreate();
}

TFrm_Cari_Fis_Liste::~TFrm_Cari_Fis_Liste() = default;

void TFrm_Cari_Fis_Liste::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Chosen by its value and not by its position, so reordering the entries keeps the voucher
    // date as the default.
    Sorgu_sirala->setCurrentIndex(Sorgu_sirala->findData(1));
    // Each lookup table is opened before its box is filled, since the entries are read from its
    // rows.
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_grup_id, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
}

void TFrm_Cari_Fis_Liste::FormShow()
{
    TFisListesi::FormShow();
    // The kind criterion was given the address of this string, so it is reset before the first
    // query runs and no selection left from an earlier window takes part.
    Secilen_Tipler = QStringLiteral(" ");
    Sorgula();
}

void TFrm_Cari_Fis_Liste::cxButton1Click()
{
    // The order matters: the picker is not opened a second time, and its result is looked at only
    // after it reports a choice. Otherwise the criterion stays as it was.
    if (Frm_Cari_Sec || !Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return;
    // Key, title and box text are set together, as the criterion uses the key only when the title
    // and the text are equal. The list itself changes with the next query.
    m_seciliCari = Secilen_Cari_Id.toLongLong();
    m_seciliUnvan = Secilen_Cari_Unvan;
    Sorgu_cari->setText(Secilen_Cari_Unvan);
}

void TFrm_Cari_Fis_Liste::cxButton2Click()
{
    Sorgula();
}

void TFrm_Cari_Fis_Liste::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Cari_Fis_Liste::FormClose()
{
    TFisListesi::FormClose();
    // The group table was opened by FormCreate(). The data module is tested first because it may
    // already be gone at shutdown.
    if (TFrm_DataModule* dm = Frm_DataModule)
        dm->Tbl_Cari_Grup->close();
}

void Cari_Fis_Liste_Ac()
{
    // Only one list exists at a time; a second call leaves the open one as it is.
    if (Frm_Cari_Fis_Liste)
        return;
    // Shown without blocking, so the function returns while the list is open; the main window is
    // its parent and owns it.
    auto* window = new TFrm_Cari_Fis_Liste(Frm_Ana_Form);
    window->show();
}
