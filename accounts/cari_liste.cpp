/*
 * Lets the user search, open and delete accounts in one window that sits on ListePenceresi. The
 * constructor declares the criteria, grid columns, query parts and footer totals to the base
 * class, and the query button then runs the inherited Sorgula over Tbl_Cari_Liste. Handlers that
 * act on an existing account go through the current row: copy, edit, view and delete test the
 * user's right first, then found(), and pass currentId() on. The card itself is opened by the
 * functions of cari_kart.h, and a deletion is announced with bildir once it has succeeded.
 */
#include "accounts/cari_liste.h"

#include "accounts/cari_excel.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "ui/bildirimler.h"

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

const QString kLayoutName = QStringLiteral("CariListe");
const QString kBilgi = QStringLiteral("Bilgi");

// Shown through found() when copy, edit, view or delete is pressed while the list has no rows.
void kayitYok()
{
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi, qv::platform::MessageIcon::Information);
}

} // namespace

// The order of the steps matters: criteria, buttons, model and footer labels must exist before
// they are laid out, and FormCreate runs last because it fills the combos and updates the footer.
// m_tek is tied to Frm_Cari_Liste, the pointer that Cari_Liste_Ac tests.
TFrm_Cari_Liste::TFrm_Cari_Liste(QWidget* parent)
    : ListePenceresi(parent, Frm_DataModule->Tbl_Cari_Liste,
                     {kLayoutName, 1, QStringLiteral("Cari Hesaplar"), {qv::ui::Aile::Cari}})
    , m_tek(Frm_Cari_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Liste"));
    setWindowTitle(QStringLiteral("Cari Hesaplar"));
    TFrm_DataModule* dm = Frm_DataModule;

    lbl_yardim = new QLabel(QStringLiteral("Tüm cari hesapları görmek için \"Sorgula\" düğmesine basınız. Daha dar bir "
                                           "sorgu için önce kriterleri doldurunuz. Tanımlar ve işlemler için "
                                           "düğmeleri kullanınız."),
                            this);
    lbl_yardim->setObjectName(QStringLiteral("lbl_yardim"));
    lbl_yardim->setWordWrap(true);

    // Typed texts are bound values, matched case-insensitively in Turkish.
    Sorgu_KODU = metinKriteri("Sorgu_KODU", 50, QStringLiteral("cari.KODU"));
    Sorgu_UNVANI = metinKriteri("Sorgu_UNVANI", 250, QStringLiteral("cari.UNVANI"));
    Sorgu_VKN = metinKriteri("Sorgu_VKN", 50, QStringLiteral("cari.VERGI_NO"));
    // lookupKey is handed over as the reader of the combo, so the column is compared with the key
    // of the chosen group and not with the name on the screen.
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("cari.CARI_GRUP_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_GRUP_ID);
    Sorgu_bolge_id = secimKriteri("Sorgu_bolge_id", QStringLiteral("cari.BOLGE_ID"), qv::accounts::lookupKey);
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    // Not a criterion: it narrows nothing, so it is created as an ordinary combo. Its item data, 1
    // for code and 2 for title, is what the sort callback given to setSorgu reads.
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Koda Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ünvana Göre"), 2);

    auto* criteria = new QGridLayout;
    kriterYeri(criteria, 0, 0, QStringLiteral("Kodu "), Sorgu_KODU);
    kriterYeri(criteria, 1, 0, QStringLiteral("Ünvanı "), Sorgu_UNVANI);
    kriterYeri(criteria, 2, 0, QStringLiteral("VKN/TCKN"), Sorgu_VKN);
    kriterYeri(criteria, 0, 1, QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
    kriterYeri(criteria, 1, 1, QStringLiteral("Bölge"), Sorgu_bolge_id);
    kriterYeri(criteria, 2, 1, QStringLiteral("Sıralama"), Sorgu_SIRALA);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton7 = button("cxButton7", QStringLiteral("&Yeni"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton2 = button("cxButton2", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton24 = button("cxButton24", QStringLiteral("&Cari Hareketler"));
    cxButton6 = button("cxButton6", QStringLiteral("&Stok Hareketler"));
    cxButton35 = button("cxButton35", QStringLiteral("Excel'den Aktar"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar"));
    btn8 = button("btn8", QStringLiteral("Kolon &Gizle/Göster"));
    cxButton1 = button("cxButton1", QStringLiteral("Sorgula"));
    cxButton5 = button("cxButton5", QStringLiteral("KAPAT"));
    // Windows of other parts of the program; until they exist these wait.
    cxButton24->setEnabled(bool(Cari_Hareket_Goster));
    // The function is tested once, while the window is being built, so it has to be assigned
    // before the list opens for the button to be live.
    cxButton6->setEnabled(bool(Stok_Hareket_Cari_Goster));

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton1Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton7Click);
    connect(cxButton36, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton36Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton4Click);
    connect(cxButton24, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton24Click);
    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton6Click);
    connect(cxButton35, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton35Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton26Click);
    connect(btn8, &QPushButton::clicked, this, &TFrm_Cari_Liste::btn8Click);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Cari_Liste::cxButton5Click);

    const qv::platform::DisplayFormat* money = dm->para_ondalik_format;
    auto* model = new qv::data::DataSetModel(dm->Tbl_Cari_Liste, this);
    model->setColumns({
        {QStringLiteral("KODU"), QStringLiteral("Cari Kodu")},
        {QStringLiteral("UNVANI"), QStringLiteral("Cari Ünvanı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Cari Grup")},
        {QStringLiteral("TELEFON_1"), QStringLiteral("Telefon 1")},
        {QStringLiteral("TELEFON_2"), QStringLiteral("Telefon 2")},
        {QStringLiteral("I_ISIM"), QStringLiteral("Yetkili")},
        {QStringLiteral("I_TELEFON_1"), QStringLiteral("Yetkili Telefon 1")},
        {QStringLiteral("I_TELEFON_2"), QStringLiteral("Yetkili Telefon 2")},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), money},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("ADRES"), QStringLiteral("Adres")},
        {QStringLiteral("ADRES_DEVAMI"), QStringLiteral("Adres Devamı")},
        {QStringLiteral("SEHIR"), QStringLiteral("Şehir")},
        {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Vergi Dairesi")},
        {QStringLiteral("VERGI_NO"), QStringLiteral("Vergi No")},
        {QStringLiteral("NOTLAR"), QStringLiteral("Notlar")},
        {QStringLiteral("BOLGE"), QStringLiteral("Bölge")},
        {QStringLiteral("EF_KULLANICISI"), QStringLiteral("EFatura")},
    });
    setModel(model);
    adKolonlari({QStringLiteral("UNVANI")});
    // Hidden in the grid, yet still columns of the model. This has to follow setModel, since a
    // column index means nothing to a view that has no model.
    for (const char* hidden : {"I_ISIM", "I_TELEFON_1", "I_TELEFON_2"})
        cxGrid1->setColumnHidden(model->columnOf(QString::fromLatin1(hidden)), true);
    // The sort clause is given as a callback, so the combo is read when the clause is asked for. A
    // fixed text taken here would freeze the first item, by code, because FormCreate has not
    // selected the title order yet.
    setSorgu(qv::accounts::cariListeKolonlar(), qv::accounts::cariListeKaynak(),
             [this] { return qv::accounts::cariListeSiralama(Sorgu_SIRALA->currentData().toInt()); },
             qv::accounts::cariListeToplamKaynak());
    sorguDugmesi(cxButton1);

    // Footer: the record count and the sum of the balances.
    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    lbl_bakiye_toplam = new QLabel(this);
    lbl_bakiye_toplam->setObjectName(QStringLiteral("lbl_bakiye_toplam"));
    // A count has no decimals, so its units are the number itself. The balance total below needs
    // the scale as well: 12345 units at scale 2 stand for 123.45.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    // The summed expression is written against the totals source, so that source must provide the
    // name bakiyeler.
    toplam(QStringLiteral("bakiyeler.BAKIYE"), QStringLiteral("BAKIYE"), lbl_bakiye_toplam, [](const qv::data::Numeric& n) {
        return Frm_DataModule->para_ondalik_format->format(n.units(), n.scale());
    });

    listeDuzeni({lbl_yardim}, criteria, {cxButton1}, {lbl_kayit_sayisi, lbl_bakiye_toplam},
                dugmeSatiri({cxButton7, cxButton36, cxButton2, cxButton3, cxButton4, cxButton24, cxButton6, cxButton35,
                             cxButton26, btn8},
                            cxButton5));

    // Last, because FormCreate touches the combos and labels created above.
    FormCreate();
}

TFrm_Cari_Liste::~TFrm_Cari_Liste() = default;

// Gives the criteria their starting state. Each lookup table is opened before its combo is filled
// from its rows. The group combo names its key column PR_ID, while the region combo uses
// fillLookup's default key.
void TFrm_Cari_Liste::FormCreate()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The item is found by its data and not by its position: 2 is the title order, which sits at
    // index 1.
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_GRUP_ID, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    // The footer labels are created without text, so they are updated once here without waiting
    // for a query.
    updateFooter();
}

// Puts the order back to title on each show, before the base class does its own work for showing.
void TFrm_Cari_Liste::FormShow()
{
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(2));
    ListePenceresi::FormShow();
}

void TFrm_Cari_Liste::cxButton1Click()
{
    Sorgula();
}

// Guard for the handlers that cannot work without a current row; it tells the user why nothing
// happens. The two movement buttons test hasRows() themselves and stay silent.
bool TFrm_Cari_Liste::found()
{
    if (hasRows())
        return true;
    kayitYok();
    return false;
}

// Needs no current row, hence no found(). The right to add is left to the opener, which checks it
// itself.
void TFrm_Cari_Liste::cxButton7Click()
{
    Cari_Kart_Yeni(this);
}

// The right is tested before the rows, so a user without it is not told about an empty list. The
// || stops at the first failure, which keeps it to one message at most from this line.
void TFrm_Cari_Liste::cxButton36Click()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !found())
        return;
    Cari_Kart_Kopyala(this, currentId());
}

void TFrm_Cari_Liste::cxButton2Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !found())
        return;
    Cari_Kart_Duzenle(this, currentId());
}

void TFrm_Cari_Liste::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("INCELE")) || !found())
        return;
    Cari_Kart_Incele(this, currentId());
}

// The id is read once, before the deletion, because the current row may be a different one
// afterwards. hareketsizSil receives the query that looks for a movement of the account, the
// delete statement and the text for a refusal.
void TFrm_Cari_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !found())
        return;
    const qint64 id = currentId();
    // Documents still naming the account refuse through the database, which keeps them whole.
    if (!qv::accounts::hareketsizSil(id, QStringLiteral("Select first 1 1 from CARI_HAREKET where  CARI_ID = ?"),
                                     QStringLiteral(" delete from CARI where ID =:PR_ID"),
                                     QStringLiteral("Bu cari hesap belgelerde kullanıldığı için silinemez.")))
        return;
    // Reached after a successful deletion only, so other windows of the Cari family are not told
    // of an account that is still there.
    qv::ui::bildir(qv::ui::Aile::Cari, id);
}

// The function is tested again although the button depends on it: calling an empty std::function
// throws.
void TFrm_Cari_Liste::cxButton24Click()
{
    if (hasRows() && Cari_Hareket_Goster)
        Cari_Hareket_Goster(currentId());
}

void TFrm_Cari_Liste::cxButton6Click()
{
    if (hasRows() && Stok_Hareket_Cari_Goster)
        Stok_Hareket_Cari_Goster(currentId());
}

void TFrm_Cari_Liste::cxButton35Click()
{
    Cari_Excel_Ac(this);
}

void TFrm_Cari_Liste::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Cari_Liste::btn8Click()
{
    Kolon_Gizle_Goster();
}

void TFrm_Cari_Liste::cxButton5Click()
{
    close();
}

// The group table is closed after the base has finished, so the next ensureOpen opens it anew. A
// data module that is already gone is tolerated.
void TFrm_Cari_Liste::FormClose()
{
    ListePenceresi::FormClose();
    if (TFrm_DataModule* dm = Frm_DataModule)
        dm->Tbl_Cari_Grup->close();
}

// Nothing is kept of the new pointer here: a second call finds the open window through
// Frm_Cari_Liste and leaves it as it is.
void Cari_Liste_Ac()
{
    if (Frm_Cari_Liste)
        return;
    auto* window = new TFrm_Cari_Liste(Frm_Ana_Form);
    window->show();
}
