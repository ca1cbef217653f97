/*
 * Lists the bank accounts with their balances, filtered by code and name, and starts what can be
 * done with them. The constructor gives the base window its criteria, columns and query, and
 * Sorgula fills the grid on show and on request. Most actions check a right, then that there is a
 * row, and pass its id to the account card or the movement list; deletion is carried out here.
 * Changes reach other windows through the bank family's notice, which this list also subscribes
 * to.
 */
#include "accounts/banka_liste.h"

#include "accounts/accountsui.h"
#include "accounts/banka_hareket.h"
#include "accounts/banka_kart.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

// The columns the list shows and acts on (not the notes) and the balance,
// read from the kept balance rows of the account rather than its whole
// ledger. Where they hold nothing, the ledger tells no movement at all
// (no balance) from movements that come to nothing (0), through its index.
const QString kKolonlar = QStringLiteral(
    "banka.ID, banka.BANKA_KODU, banka.BANKA_ADI, banka.HESAP_NO, banka.IBAN_NO, banka.SUBE_ADI, "
    "(select case when coalesce(sum(b.BORC), 0) = 0 and coalesce(sum(b.ALACAK), 0) = 0 "
    "then (select first 1 cast(0 as numeric(18, 4)) from BANKA_HAREKET h where h.BANKA_ID = banka.ID) "
    "else sum(b.BORC) - sum(b.ALACAK) end from BANKA_BAKIYE b where b.BANKA_ID = banka.ID) as BAKIYE");

} // namespace

TFrm_Banka_Liste::TFrm_Banka_Liste(QWidget* parent)
    : ListePenceresi(parent, Frm_DataModule->Tbl_Banka_Liste,
                     {QString(), 0, QStringLiteral("Banka Hesapları"), {qv::ui::Aile::Banka}, QStringLiteral("ID"),
                      false})
    , m_tek(Frm_Banka_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Banka_Liste"));
    setWindowTitle(QStringLiteral("Banka Hesapları"));
    // Set before the window is shown, since Qt hides a visible window when its flags change.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    TFrm_DataModule* dm = Frm_DataModule;

    // Typed texts are bound values, matched case-insensitively in Turkish.
    Sorgu_KODU = metinKriteri("Sorgu_KODU", 50, QStringLiteral("banka.BANKA_KODU"));
    Sorgu_ADI = metinKriteri("Sorgu_ADI", 250, QStringLiteral("banka.BANKA_ADI"));
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // The numbers 1 and 2 are the item data the sort function below compares; the captions play no
    // part.
    Sorgu_SIRALA->addItem(QStringLiteral("Koda Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Adına Göre"), 2);

    auto* criteria = new QGridLayout;
    int row = 0;
    // Only the first entry spells out its pair type; the others take it from there. `row` moves on
    // after the editor is placed, so a caption and its editor share a row.
    for (auto [caption, editor] : {std::pair<QString, QWidget*>{QStringLiteral("Kodu"), Sorgu_KODU},
                                   {QStringLiteral("Banka Adı"), Sorgu_ADI},
                                   {QStringLiteral("Sıralama"), Sorgu_SIRALA}}) {
        criteria->addWidget(new QLabel(caption, this), row, 0);
        criteria->addWidget(editor, row++, 1);
    }

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton1 = button("cxButton1", QStringLiteral("Sorgula"));
    cxButton7 = button("cxButton7", QStringLiteral("&Yeni"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton2 = button("cxButton2", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton24 = button("cxButton24", QStringLiteral("&Hareketler"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    cxButton5 = button("cxButton5", QStringLiteral("KAPAT"));

    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton1Click);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton7Click);
    connect(cxButton36, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton36Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton4Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton26Click);
    // An empty list is passed over silently here, without the message the card buttons give. A
    // movement list already open is reused and switched to this account.
    connect(cxButton24, &QPushButton::clicked, this, [this] {
        if (hasRows())
            Banka_Hareket_Hesap(currentId());
    });
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Banka_Liste::cxButton5Click);
    tuslar()->bind(Qt::Key_Insert, cxButton7);
    // Deleting asks for Shift as well; plain Delete is not bound here.
    tuslar()->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), cxButton4);

    // The model reads the same data set the base window was constructed on, so a query's rows
    // appear in the grid.
    auto* model = new qv::data::DataSetModel(dm->Tbl_Banka_Liste, this);
    model->setColumns({
        {QStringLiteral("BANKA_KODU"), QStringLiteral("Banka Kodu")},
        {QStringLiteral("BANKA_ADI"), QStringLiteral("Banka Adı")},
        {QStringLiteral("HESAP_NO"), QStringLiteral("Hesap No")},
        {QStringLiteral("IBAN_NO"), QStringLiteral("İbn No")},
        {QStringLiteral("SUBE_ADI"), QStringLiteral("Şube")},
        {QStringLiteral("BAKIYE"), QStringLiteral("Bakiye"), dm->para_ondalik_format},
    });
    setModel(model);
    // BAKIYE is debit minus credit: sums of 500 and 200 give 300, while 200 and 500 give -300.
    // With both sums 0 the ledger decides: one movement is enough for 0, none leaves it null. The
    // sort function runs with the query, so a changed choice takes effect at the next one; 2 sorts
    // by name, anything else by code. The pxw_turk collation puts letters in Turkish order, with Ç
    // after C and before D.
    setSorgu(kKolonlar, QStringLiteral("from banka"), [this] {
        return Sorgu_SIRALA->currentData().toInt() == 2 ? QStringLiteral(" order by banka_adi collate pxw_turk")
                                                        : QStringLiteral(" order by banka_kodu collate pxw_turk");
    });
    sorguDugmesi(cxButton1);

    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addWidget(cxButton1, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(dugmeSatiri({cxButton7, cxButton36, cxButton2, cxButton3, cxButton4, cxButton24, cxButton26},
                                  cxButton5));
    resize(760, 480);
}

TFrm_Banka_Liste::~TFrm_Banka_Liste() = default;

void TFrm_Banka_Liste::FormShow()
{
    ListePenceresi::FormShow();
    // Fills the list as soon as it opens, after the base has done its own work on show.
    Sorgula();
}

void TFrm_Banka_Liste::cxButton1Click()
{
    Sorgula();
}

// Guards the actions that need a current row. On an empty list it shows the caller's text and
// returns false, and the caller must then stop before using currentId.
bool TFrm_Banka_Liste::found(const QString& refusal)
{
    if (hasRows())
        return true;
    qv::platform::dialogs().info(refusal, kBilgi, qv::platform::MessageIcon::Information);
    return false;
}

void TFrm_Banka_Liste::cxButton7Click()
{
    // No check is made here: a new account needs no current row, and Banka_Kart_Yeni tests the
    // right itself.
    Banka_Kart_Yeni(this);
}

void TFrm_Banka_Liste::cxButton36Click()
{
    // The right comes first, so a user without it is not told about missing records. The card's
    // opener checks the same right again, because it can be called from elsewhere.
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !found(QStringLiteral("Kayıt bulunamadı !")))
        return;
    Banka_Kart_Kopyala(this, currentId());
}

void TFrm_Banka_Liste::cxButton2Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    Banka_Kart_Duzenle(this, currentId());
}

void TFrm_Banka_Liste::cxButton3Click()
{
    // Viewing has a right of its own, INCELE, apart from the DEGISTIR that editing asks for.
    if (!qv::shell::checkRight(QStringLiteral("INCELE")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    Banka_Kart_Incele(this, currentId());
}

// Deletes the current account unless the ledger has movements for it. The lookup asks for one row
// only, as a single movement is enough to refuse.
void TFrm_Banka_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !found(QStringLiteral("Kayıt bulunumadı !")))
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    // Read before the delete, because the notice below still needs the id when the row is gone.
    const qint64 id = currentId();
    // Vouchers or payrolls another copy has not yet committed may still name it.
    if (!qv::accounts::hareketsizSil(id, QStringLiteral("Select first 1 1 from banka_HAREKET where  banka_ID = ?"),
                                     QStringLiteral(" delete from banka where ID =:PR_ID"),
                                     QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz.")))
        return;
    // Reached only when the delete went through, so a refused one causes no rereading elsewhere.
    qv::ui::bildir(qv::ui::Aile::Banka, id);
    // A lookup that is not open holds no rows to renew, so it is left closed.
    if (dm->Tbl_Banka_Lkp->isActive())
        dm->Tbl_Banka_Lkp->fullRefresh();
}

void TFrm_Banka_Liste::cxButton26Click()
{
    Excel_Aktar();
}

void TFrm_Banka_Liste::cxButton5Click()
{
    close();
}

// While the list is open a second call does nothing, and does not bring the window forward either.
// The new window is not assigned here: its constructor passes Frm_Banka_Liste to m_tek, and that
// pointer is what this test reads.
void Banka_Liste_Ac()
{
    if (Frm_Banka_Liste)
        return;
    auto* window = new TFrm_Banka_Liste(Frm_Ana_Form);
    window->show();
}
