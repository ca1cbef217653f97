/*
 * Shows the CEKSENET rows of the kind picked in a tree, with a count and a sum, and passes the
 * current row on to other windows. A change of node runs the query again, and the criteria then
 * ask the tree for its kind. Editing and viewing load the row into the shared Tbl_Cs_Kart, whose
 * DEVIR field decides between the opening card window and the ordinary one. Both windows read
 * their mode from global variables, so these are set before the modal call. The row actions check
 * the user's right first, then that a row exists.
 */
#include "accounts/cs_liste.h"

#include "accounts/accountsui.h"
#include "accounts/cs_kart.h"
#include "accounts/cs_tarihce.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "ui/bildirimler.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using qv::data::DataSet;

TFrm_Cs_Liste::TFrm_Cs_Liste(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     Tanim{QStringLiteral("CsListe"), 0, QStringLiteral("Çek-Senet Kartları"), {qv::ui::Aile::CekSenet}})
    , Tbl_Cs_Liste(liste())
    , m_tek(Frm_Cs_Liste, this)
{
    setObjectName(QStringLiteral("Frm_Cs_Liste"));
    setWindowTitle(QStringLiteral("Çek/Senet Kartları"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    listeyiAdlandir(QStringLiteral("Tbl_Cs_Liste"));

    cxTreeList1 = new QTreeWidget(this);
    cxTreeList1->setObjectName(QStringLiteral("cxTreeList1"));
    cxTreeList1->setHeaderHidden(true);
    cxTreeList1->setMaximumWidth(200);
    // Each node carries its kind code in Qt::UserRole, which secilenTip() reads back, so captions
    // can change without touching the query. Code 0 has its own caption because it stands for no
    // single kind.
    for (int tip = 0; tip <= 4; ++tip) {
        auto* dugum = new QTreeWidgetItem(cxTreeList1, {tip == 0 ? QStringLiteral("Çek/Senet Tümü")
                                                                 : qv::accounts::csTipAdi(tip)});
        dugum->setData(0, Qt::UserRole, tip);
    }
    // Selected before the signal is connected: otherwise Sorgula() would run here, ahead of the
    // query, the model and the filter box set up further down.
    cxTreeList1->setCurrentItem(cxTreeList1->topLevelItem(0));
    connect(cxTreeList1, &QTreeWidget::currentItemChanged, this, [this] { Sorgula(); });
    cxTreeList1->installEventFilter(this);
    // The lambda asks the tree at the time it is called, so it follows the selection without being
    // registered again. Node 3 gives the value 3; node 0 gives an empty QVariant instead of 0,
    // since the kinds run from 1 to 4 and no card would match 0.
    kriter([this](qv::data::Criteria& c) {
        const int tip = secilenTip();
        c.equals(QStringLiteral("ceksenet.tip"), tip > 0 ? QVariant(tip) : QVariant());
    });
    // Down the (VADE, ID) index: the first screen comes before the rest.
    setSorgu(QStringLiteral("ceksenet.*, cari.unvani as borclu_cari, banka.banka_adi as ilgili_banka, "
                            "cari1.unvani as ilgili_cari"),
             QStringLiteral("from ceksenet left join cari on (ceksenet.b_cari_id = cari.id) "
                            "left join banka on (ceksenet.i_banka_id = banka.id) "
                            "left join cari cari1 on (ceksenet.i_cari_id = cari1.id)"),
             [] { return QStringLiteral(" order by ceksenet.vade, ceksenet.id"); },
             QStringLiteral("from ceksenet"));
    toplamlarEkrandanSonra();

    const auto* para = Frm_DataModule->para_ondalik_format;
    auto* model = new qv::ui::KodluModel(Tbl_Cs_Liste, this);
    model->setColumns({
        {QStringLiteral("DURUM"), QStringLiteral("Durum")},
        {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), para},
        {QStringLiteral("ILGILI_CARI"), QStringLiteral("İlgili Hesap")},
        {QStringLiteral("BORCLU"), QStringLiteral("Borçlu")},
        {QStringLiteral("DEVIR"), QStringLiteral("Devir")},
        {QStringLiteral("PORTFOYNO"), QStringLiteral("Portföy No")},
        {QStringLiteral("TANZIMTARIHI"), QStringLiteral("Tanzim Tarihi")},
        {QStringLiteral("VADE"), QStringLiteral("Vade Tarihi")},
        {QStringLiteral("SERINO"), QStringLiteral("Seri No")},
        {QStringLiteral("ILGILI_BANKA"), QStringLiteral("İlgili Banka")},
        {QStringLiteral("BORCLU_CARI"), QStringLiteral("Borçlu Hesap")},
        {QStringLiteral("ODEMEYERI"), QStringLiteral("Ödeme Yeri")},
        {QStringLiteral("MUHABIRSUBE"), QStringLiteral("Muhabir Şube")},
        {QStringLiteral("BORCLUADRES"), QStringLiteral("Borçlu Adres")},
        {QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1")},
        {QStringLiteral("OZELKOD2"), QStringLiteral("Özel Kod 2")},
        {QStringLiteral("BANKAADI"), QStringLiteral("Banka")},
        {QStringLiteral("BANKASUBE"), QStringLiteral("Banka Şube")},
        {QStringLiteral("BANKAHESAPNO"), QStringLiteral("Hesap No")},
        {QStringLiteral("KEFIL"), QStringLiteral("Kefil")},
        {QStringLiteral("KEFILADRES"), QStringLiteral("Kefil Adres")},
        {QStringLiteral("NOTLAR"), QStringLiteral("Notlar")},
        {QStringLiteral("TIP"), QStringLiteral("Çek/Senet")},
    });
    // The cells hold number codes; these functions change only the text shown for them.
    model->metin(QStringLiteral("DURUM"), [](int, const QVariant& v) { return qv::accounts::csDurumAdi(v.toInt()); });
    model->metin(QStringLiteral("TIP"), [](int, const QVariant& v) { return qv::accounts::csTipAdi(v.toInt()); });
    // A null DEVIR converts to 0 and so shows blank, just like a stored 0.
    model->metin(QStringLiteral("DEVIR"), [](int, const QVariant& v) {
        return v.toInt() != 0 ? QStringLiteral("✓") : QString();
    }, Qt::AlignHCenter);
    setModel(model);
    adKolonlari({QStringLiteral("BORCLU"), QStringLiteral("ILGILI_CARI")});

    ed_filtre = filtreKutusu("ed_filtre");
    lbl_kayit_sayisi = altEtiket("lbl_kayit_sayisi");
    lbl_tutar = altEtiket("lbl_tutar");
    // A count has no decimals, so its units are enough; the amount below also passes its scale for
    // the formatter to place the decimals.
    kayitSayisi(lbl_kayit_sayisi, [](const qv::data::Numeric& n) { return QString::number(n.units()); });
    toplam(QStringLiteral("ceksenet.tutar"), QStringLiteral("TUTAR"), lbl_tutar,
           [para](const qv::data::Numeric& n) { return para->format(n.units(), n.scale()); });

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_devir = button("bt_devir", QStringLiteral("De&vir"));
    pm_devir = new QMenu(bt_devir);
    pm_devir->setObjectName(QStringLiteral("pm_devir"));
    // The kind is captured by value because the loop variable is long gone when the menu entry is
    // triggered.
    for (int tip = 1; tip <= 4; ++tip) {
        QAction* a = pm_devir->addAction(qv::accounts::csTipAdi(tip));
        a->setObjectName(QStringLiteral("act_devir%1").arg(tip));
        connect(a, &QAction::triggered, this, [this, tip] { devirClick(tip); });
    }
    bt_devir->setMenu(pm_devir);
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton3 = button("cxButton3", QStringLiteral("İ&ncele"));
    cxButton4 = button("cxButton4", QStringLiteral("&Sil"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e &Aktar >>"));
    bt_filtre = button("bt_filtre", QStringLiteral("Kayıt &Ara/Filtrele"));
    bt_filtre_iptal = button("bt_filtre_iptal", QStringLiteral("&Filtre İptal"));
    bt_tarihce = button("bt_tarihce", QStringLiteral("&Tarihçe"));
    bt_kapat = button("bt_kapat", QStringLiteral("KAPAT"));
    connect(cxButton25, &QPushButton::clicked, this, &TFrm_Cs_Liste::cxButton25Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Cs_Liste::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Cs_Liste::cxButton4Click);
    connect(cxButton26, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    // Both filter buttons empty the box; this one also puts the cursor in it, ready for typing.
    connect(bt_filtre, &QPushButton::clicked, this, [this] {
        ed_filtre->clear();
        ed_filtre->setFocus();
    });
    connect(bt_filtre_iptal, &QPushButton::clicked, ed_filtre, &QLineEdit::clear);
    connect(bt_tarihce, &QPushButton::clicked, this, &TFrm_Cs_Liste::bt_tarihceClick);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the grid goes through the same handler as the edit button, and so through the same
    // right and row checks.
    gridEnter([this] { cxButton25Click(); });

    listeDuzeni({}, new QGridLayout, {}, {lbl_kayit_sayisi, lbl_tutar},
                dugmeSatiri({bt_devir, cxButton25, cxButton3, cxButton4, cxButton26, bt_filtre, bt_filtre_iptal,
                             bt_tarihce},
                            bt_kapat),
                cxTreeList1);
}

TFrm_Cs_Liste::~TFrm_Cs_Liste() = default;

// With no current node the answer is 0, the same as for the node that lists all kinds.
int TFrm_Cs_Liste::secilenTip() const
{
    const QTreeWidgetItem* dugum = cxTreeList1->currentItem();
    return dugum ? dugum->data(0, Qt::UserRole).toInt() : 0;
}

void TFrm_Cs_Liste::FormShow()
{
    ListePenceresi::FormShow();
    // Issue 36's rule for every "new" button: only the exact text "True".
    bt_devir->setEnabled(qv::shell::hasRight(QStringLiteral("EKLE")));
    // The constructor only prepares the query; the rows are asked for here, after the base class
    // has done its part of the showing.
    Sorgula();
}

bool TFrm_Cs_Liste::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the tree starts the kinds afresh, without the grid's filter.
    if (watched == cxTreeList1 && event->type() == QEvent::FocusIn)
        ed_filtre->clear();
    // The event goes on to the base class even after the filter is cleared, so the tree still gets
    // its focus.
    return ListePenceresi::eventFilter(watched, event);
}

bool TFrm_Cs_Liste::satirVar()
{
    if (hasRows())
        return true;
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
    return false;
}

// Needs a current row, so callers run satirVar() first. The dataset is closed before its ID
// changes and is left open on the card, because the card windows work on Tbl_Cs_Kart as they find
// it.
bool TFrm_Cs_Liste::kartiYukle()
{
    DataSet* kart = Frm_DataModule->Tbl_Cs_Kart;
    kart->close();
    kart->setParam(QStringLiteral("ID"), currentId());
    kart->open();
    return kart->fieldByName(QStringLiteral("DEVIR")).asInt() != 0;
}

void TFrm_Cs_Liste::cxButton25Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !satirVar())
        return;
    const qint64 id = currentId();
    if (kartiYukle()) {
        // Counts the payroll lines that name this card. Two lines give 2 > 0 and mode 2; no line
        // gives mode 0, where the card is freely editable.
        const bool bordroda = qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit,
                                                    QStringLiteral("select count(*) from CSBORDRODETAY "
                                                                   "where CEKSENET_ID = ?"),
                                                    {id})
                                  .toInt()
                              > 0;
        Devir_Cs_Modu = bordroda ? 2 : 0;
        Devir_Cs_Kart_Goster(this);
        return;
    }
    // Set before the call, which is modal and returns only once the card window is done.
    Cs_Kart_Listeden = 1;
    Cs_Kart_Modu = 4;
    Cs_Kart_Goster(this);
}

void TFrm_Cs_Liste::cxButton3Click()
{
    if (!qv::shell::checkRight(QStringLiteral("INCELE")) || !satirVar())
        return;
    DataSet* kart = Frm_DataModule->Tbl_Cs_Kart;
    // Tbl_Cs_Kart is shared with editing and with new opening cards, so the lock must be lifted
    // again at the end. A return added between the two calls would have to lift it as well.
    kart->setCanModify(false);
    if (kartiYukle()) {
        Devir_Cs_Modu = 3;
        Devir_Cs_Kart_Goster(this);
    } else {
        Cs_Kart_Modu = 3;
        Cs_Kart_Goster(this);
    }
    kart->setCanModify(true);
}

void TFrm_Cs_Liste::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("SIL")) || !satirVar())
        return;
    // Kept in a variable because the notice after the deletion still needs it.
    const qint64 id = currentId();
    // A payroll line of any payroll, this copy's or another's, keeps the card.
    const QString hareket = QStringLiteral("Hareket gören kayıt silinemez !\nÖncelikle hareketleri siliniz.");
    // The first statement looks for a payroll line and the second deletes the card. On a false
    // answer the handler stops, so no notice goes out for a card that is still there.
    if (!qv::accounts::hareketsizSil(id, QStringLiteral("Select first 1 1 from CSBORDRODETAY where CEKSENET_ID = ?"),
                                     QStringLiteral(" delete from CEKSENET where ID =:PR_ID"), hareket))
        return;
    // Names the same family this list is registered with in its constructor.
    qv::ui::bildir(qv::ui::Aile::CekSenet, id);
}

void TFrm_Cs_Liste::devirClick(int tip)
{
    // Tests the right without a message, unlike the other buttons; FormShow() has already disabled
    // the button for users who lack it. The range check guards calls that don't come from the
    // menu.
    if (!qv::shell::hasRight(QStringLiteral("EKLE")) || tip < 1 || tip > 4)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kart = dm->Tbl_Cs_Kart;
    kart->close();
    // Opened on ID -1 instead of a listed card, so that the new row is appended apart from the
    // list's current one.
    kart->setParam(QStringLiteral("ID"), -1);
    kart->open();
    kart->append();
    kart->fieldByName(QStringLiteral("TANZIMTARIHI")).setValue(QDate::currentDate());
    kart->fieldByName(QStringLiteral("DEVIR")).setValue(1);
    kart->fieldByName(QStringLiteral("TIP")).setValue(tip);
    // Customer papers, kinds 1 and 2, both start in state 1; own papers start in the state
    // numbered like their kind, so 3 gives 3 and 4 gives 4. The opening state and the current
    // state begin equal.
    const int durum = tip <= 2 ? 1 : tip;
    kart->fieldByName(QStringLiteral("DEVIRDURUM")).setValue(durum);
    kart->fieldByName(QStringLiteral("DURUM")).setValue(durum);
    if (tip >= 3)
        Cs_Kart_Firma_Borclu(kart);
    // Called without a card to except, as the new row is not posted yet and holds no number of its
    // own.
    kart->fieldByName(QStringLiteral("PORTFOYNO")).setValue(Cs_Portfoy_No());
    // Posted first, then put back in edit, so the window opens on a row that already exists and
    // can be changed at once.
    kart->post();
    kart->edit();
    Devir_Cs_Modu = 0;
    Devir_Cs_Yeni = 1;
    Devir_Cs_Kart_Goster(this);
}

void TFrm_Cs_Liste::bt_tarihceClick()
{
    // An empty list is no obstacle here: the history opens with 0 in place of a card's ID, and
    // satirVar() is not asked.
    Cs_Tarihce_Ac(this, hasRows() ? currentId() : 0);
}

void Cs_Liste_Ac()
{
    if (Frm_Cs_Liste)
        return;
    // The pointer is not kept here: the main form is the parent, and the test above relies on
    // Frm_Cs_Liste, which the window's m_tek member is tied to.
    auto* window = new TFrm_Cs_Liste(Frm_Ana_Form);
    window->show();
}
