/*
 * Edits one recipe and its lines in a modal window and lists the recipes in a modeless one. The
 * openers in qv::stock prepare the shared Tbl_Recete and Tbl_Recete_Satir first and build the
 * window only then, so the window works on datasets that are already open. Changes are posted into
 * Tr_Edit as they are made and become permanent only in bt_kaydetClick, while bt_iptalClick rolls
 * them back. Recete_Modu ties the two halves together: the opener sets it before the window shows,
 * the handlers test it, and FormClose clears it.
 */
#include "stock/recete.h"

#include "data/binder.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/fispenceresi.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "stock/belgesatiri.h"
#include "stock/stok_sec.h"
#include "stock/uretim_ortak.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");

// A null or unknown code gives empty text: null converts to 0, which falls through to the default
// case.
QString tipAdi(const QVariant& tipi)
{
    switch (tipi.toInt()) {
    case 1:
        return QStringLiteral("GİRDİ");
    case 2:
        return QStringLiteral("ÇIKTI");
    default:
        return {};
    }
}

} // namespace

TFrm_Recete::TFrm_Recete(QWidget* parent) : TUretimDiyalogu(parent, "Frm_Recete", QStringLiteral("Reçete Bilgileri"))
{
    TFrm_DataModule* dm = Frm_DataModule;

    ed_kodu = qv::platform::namedLineEdit(this, "ed_kodu");
    ed_aciklama = qv::platform::namedLineEdit(this, "ed_aciklama");
    ed_ozel_kod_1 = qv::platform::namedLineEdit(this, "ed_ozel_kod_1");
    ed_ozel_kod_2 = qv::platform::namedLineEdit(this, "ed_ozel_kod_2");
    ed_notlar = new QPlainTextEdit(this);
    ed_notlar->setObjectName(QStringLiteral("ed_notlar"));
    ed_notlar->setTabChangesFocus(true);
    // Only ties the fields to their columns; the recipe's values reach them with load() in
    // FormShow.
    m_binder = new qv::data::Binder(dm->Tbl_Recete, this);
    m_binder->bind(ed_kodu, QStringLiteral("KODU"));
    m_binder->bind(ed_aciklama, QStringLiteral("ACIKLAMA"));
    m_binder->bind(ed_ozel_kod_1, QStringLiteral("OZEL_KOD_1"));
    m_binder->bind(ed_ozel_kod_2, QStringLiteral("OZEL_KOD_2"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));

    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* satirlar = new qv::ui::KodluModel(dm->Tbl_Recete_Satir, this);
    auto* fire = new qv::platform::DisplayFormat(2, this);
    fire->setFormats(2, QStringLiteral(",0.00 %"), QStringLiteral("0.00"));
    satirlar->setColumns({
        {QStringLiteral("TIPI"), QStringLiteral("Tipi")},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), dm->miktar_ondalik_format, true},
        {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("FIRE"), QStringLiteral("Fire%"), fire, true},
        {QStringLiteral("OZEL_ALAN"), QStringLiteral("Özel Alan"), nullptr, true},
    });
    // The column holds the number, so a line stored with 1 reads GİRDİ in the grid.
    satirlar->metin(QStringLiteral("TIPI"), [](int, const QVariant& v) { return tipAdi(v); });
    cxGrid1->setModel(satirlar);
    // Quantities and waste are typed as the grid shows them.
    for (const char* alan : {"MIKTAR", "FIRE"})
        cxGrid1->setItemDelegateForColumn(satirlar->columnOf(QString::fromLatin1(alan)),
                                          new qv::stock::SayiDelegate(cxGrid1));
    // Has to follow setModel: a view gets a new selection model with each model it is given, and
    // the one bound earlier would no longer be in use.
    satirlar->bindSelection(cxGrid1->selectionModel());
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    bt_girdi = button("bt_girdi", QStringLiteral("Girdi Ekle"));
    bt_cikti = button("bt_cikti", QStringLiteral("Çıktı Ekle"));
    bt_satir_sil = button("bt_satir_sil", QStringLiteral("Satır Sil"));
    connect(bt_girdi, &QPushButton::clicked, this, &TFrm_Recete::bt_girdiClick);
    connect(bt_cikti, &QPushButton::clicked, this, &TFrm_Recete::bt_ciktiClick);
    connect(bt_satir_sil, &QPushButton::clicked, this, &TFrm_Recete::bt_satir_silClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Recete::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Recete::bt_iptalClick);

    m_tuslar->bind(QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), bt_satir_sil);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Reçete Kodu :"), ed_kodu);
    form->addRow(QStringLiteral("Açıklama :"), ed_aciklama);
    form->addRow(QStringLiteral("Özel Kod 1 :"), ed_ozel_kod_1);
    form->addRow(QStringLiteral("Özel Kod 2 :"), ed_ozel_kod_2);
    sekmeler = new QTabWidget(this);
    sekmeler->setObjectName(QStringLiteral("sekmeler"));
    auto* satirSekmesi = new QWidget(sekmeler);
    auto* satirDuzeni = new QVBoxLayout(satirSekmesi);
    auto* satirDugmeleri = new QHBoxLayout;
    for (QPushButton* b : {bt_girdi, bt_cikti, bt_satir_sil})
        satirDugmeleri->addWidget(b);
    satirDugmeleri->addStretch();
    satirDuzeni->addLayout(satirDugmeleri);
    satirDuzeni->addWidget(cxGrid1, 1);
    sekmeler->addTab(satirSekmesi, QStringLiteral("Reçete Satırları"));
    // The tab widget becomes the parent of the notes field, which was created as a child of the
    // dialog.
    sekmeler->addTab(ed_notlar, QStringLiteral("Notlar"));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kaydet);
    dugmeler->addWidget(bt_iptal);
    auto* duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addWidget(sekmeler, 1);
    duzen->addLayout(dugmeler);
    resize(760, 520);
}

TFrm_Recete::~TFrm_Recete()
{
    // Called while the object is still a TFrm_Recete; once the base destructor starts, virtual
    // calls no longer reach overrides such as FormClose.
    kapanisiBitir();
}

void TFrm_Recete::FormShow()
{
    // The mode is read once here, so an opener has to set it before the window is shown.
    const bool view = Recete_Modu == 3;
    for (QPushButton* b : {bt_girdi, bt_cikti, bt_satir_sil, bt_kaydet})
        b->setEnabled(!view);
    if (view)
        cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_binder->load();
    ed_kodu->setFocus();
}

// Both kinds of line take this one path; tur is 1 for an input and 2 for an output, the same codes
// tipAdi and satirSayisi use.
void TFrm_Recete::satirEkle(int tur)
{
    if (Frm_Stok_Sec || Recete_Modu == 3)
        return;
    DataSet* recete = Frm_DataModule->Tbl_Recete;
    // The lines name the recipe by its key: the row is posted first.
    if (recete->isEditing())
        recete->post();
    Stok_Sec_Ac(this, 12, tur);
    cxGrid1->setFocus();
    const int kolon = 0;
    // A negative recNo means there is no current line, as in a recipe that has none yet, and then
    // there is no row to select.
    if (Frm_DataModule->Tbl_Recete_Satir->recNo() >= 0)
        cxGrid1->setCurrentIndex(cxGrid1->model()->index(Frm_DataModule->Tbl_Recete_Satir->recNo(), kolon));
}

void TFrm_Recete::bt_satir_silClick()
{
    DataSet* satirlar = Frm_DataModule->Tbl_Recete_Satir;
    if (!satirlar->isActive() || Recete_Modu == 3)
        return;
    // Without a current line there is nothing to remove, so the user is told before any
    // confirmation is asked.
    if (satirlar->recNo() < 0) {
        qv::platform::dialogs().info(QStringLiteral("Silinecek kayıt bulunumadı !"), kBilgi);
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                                          QStringLiteral("Dikkat")))
        return;
    // The line goes only within Tr_Edit; "İptal" can still bring it back until the recipe is
    // saved.
    satirlar->remove();
}

// Asks the database through Tr_Edit instead of counting grid rows, since a transaction sees its
// own uncommitted rows. The recipe must already be posted: with a null ID the comparison matches
// nothing and the count is 0.
int TFrm_Recete::satirSayisi(int tipi) const
{
    TFrm_DataModule* dm = Frm_DataModule;
    return qv::data::selectValue(dm->IBDatabase, dm->Tr_Edit,
                                 QStringLiteral("select count(*) from recete_satir where tipi = ? and recete_id = ?"),
                                 {tipi, dm->Tbl_Recete->value(QStringLiteral("ID"))})
        .toInt();
}

// Both counts are checked before anything is posted, so a refused save leaves the window open and
// the edits as they were. With two inputs and no output, satirSayisi(1) gives 2 and passes,
// satirSayisi(2) gives 0 and the second message ends the save.
void TFrm_Recete::bt_kaydetClick()
{
    if (Recete_Modu == 3)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    if (satirSayisi(1) == 0) {
        qv::platform::dialogs().info(QStringLiteral("En az bir girdi girişi yapmalısınız !"), kBilgi);
        return;
    }
    if (satirSayisi(2) == 0) {
        qv::platform::dialogs().info(QStringLiteral("En az bir üretim girişi yapmalısınız !"), kBilgi);
        return;
    }
    // A value still in an edit buffer is not yet part of the transaction, so both datasets are
    // posted before the commit.
    for (DataSet* ds : {dm->Tbl_Recete_Satir, dm->Tbl_Recete})
        if (ds->isEditing())
            ds->post();
    // A retaining commit makes the work permanent but keeps the transaction's context, so the
    // datasets can stay open until FormClose closes them.
    dm->Tr_Edit->commitRetaining();
    // The list reads in Tr_List and cannot see the changes before Tr_Edit has committed, so the
    // refresh comes after. The recipe window can also be running without the list.
    if (Frm_Recete_Liste)
        Frm_Recete_Liste->Listeyi_Yenile();
    bitir(QDialog::Accepted);
}

// Rolling back undoes the posted rows too, so a recipe made by Recete_Yeni or Recete_Kopyala
// disappears completely. In view mode nothing was changed and the window just closes.
void TFrm_Recete::bt_iptalClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (Recete_Modu != 3) {
        // Open edits are dropped before the rollback, so no buffer is left holding values for rows
        // that the rollback takes away.
        for (DataSet* ds : {dm->Tbl_Recete_Satir, dm->Tbl_Recete})
            if (ds->isEditing())
                ds->cancel();
        if (dm->Tr_Edit->isActive())
            dm->Tr_Edit->rollbackRetaining();
    }
    bitir(QDialog::Rejected);
}

void TFrm_Recete::FormClose()
{
    TFrm_DataModule* dm = Frm_DataModule;
    dm->Tbl_Recete_Satir->close();
    dm->Tbl_Recete->close();
    // The datasets belong to the data module and outlive this window, so the lock set by
    // Recete_Incele is lifted here; otherwise the next recipe could not be edited. The mode is
    // tested before it is reset below.
    if (Recete_Modu == 3) {
        dm->Tbl_Recete->setCanModify(true);
        dm->Tbl_Recete_Satir->setCanModify(true);
    }
    Recete_Modu = 0;
}

namespace qv::stock {

namespace {

const QString kReceteSecimi = QStringLiteral("Select * from recete where  ID = :ID");

// The recipe and its lines opened on recipe `id` (none: an empty recipe).
void receteyiAc(const QVariant& id)
{
    TFrm_DataModule* dm = Frm_DataModule;
    // The lines close before the recipe and open after it, so they are never open without it. Both
    // are closed before the query and its parameter change.
    dm->Tbl_Recete_Satir->close();
    dm->Tbl_Recete->close();
    dm->Tbl_Recete->setSelectSql(kReceteSecimi);
    // Recete_Yeni passes an invalid QVariant, which becomes -1; a real key such as 7 goes through
    // unchanged.
    dm->Tbl_Recete->setParam(QStringLiteral("ID"), id.isValid() ? id : QVariant(-1));
    dm->Tbl_Recete->open();
    dm->Tbl_Recete_Satir->open();
}

// The recipe was deleted meanwhile (another copy of the program).
void receteyiKapat()
{
    Frm_DataModule->Tbl_Recete_Satir->close();
    Frm_DataModule->Tbl_Recete->close();
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
}

} // namespace

void Recete_Goster(QWidget* parent)
{
    auto* window = new TFrm_Recete(parent);
    qv::platform::runModal(*window);
}

void Recete_Yeni(QWidget* parent)
{
    // The datasets are shared, so preparing another recipe now would close them underneath the
    // window that is already open. The other openers refuse for the same reason.
    if (Frm_Recete)
        return;
    receteyiAc({});
    DataSet* recete = Frm_DataModule->Tbl_Recete;
    recete->append();
    // Posted at once so the recipe has a row in Tr_Edit for its lines to refer to and for
    // satirSayisi to count by.
    recete->post();
    Recete_Goster(parent);
}

void Recete_Kopyala(QWidget* parent, qint64 id)
{
    if (Frm_Recete)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    receteyiAc(id);
    DataSet* recete = dm->Tbl_Recete;
    // An empty result means the key no longer finds a recipe, so there is nothing to copy and no
    // window is built.
    if (recete->isEmpty()) {
        receteyiKapat();
        return;
    }
    // The source's lines as they stand, before the copy moves the recipe.
    struct Satir {
        QVariantList degerler;
    };
    // RECETE_ID is left out because each copied line gets the new recipe's key. The same list
    // drives reading and writing, so position i in degerler always belongs to kolonlar[i].
    const QStringList kolonlar = {QStringLiteral("STOK_ID"), QStringLiteral("TIPI"), QStringLiteral("GIRIS_CIKIS"),
                                  QStringLiteral("FIRE"), QStringLiteral("MIKTAR"), QStringLiteral("OZEL_ALAN")};
    QList<Satir> kaynak;
    DataSet* satirlar = dm->Tbl_Recete_Satir;
    for (int row = 0; row < satirlar->recordCount(); ++row) {
        Satir s;
        for (const QString& k : kolonlar)
            s.degerler << satirlar->valueAt(row, satirlar->fieldIndex(k));
        kaynak << s;
    }
    qv::data::insertCopy(*recete);
    recete->post();
    // From here Tbl_Recete stands on the copy, so its ID is the new key. A source with three lines
    // gives three posts, each setting RECETE_ID and the six saved columns.
    for (const Satir& s : kaynak) {
        satirlar->append();
        satirlar->fieldByName(QStringLiteral("RECETE_ID")).setValue(recete->value(QStringLiteral("ID")));
        for (int i = 0; i < kolonlar.size(); ++i)
            satirlar->fieldByName(kolonlar[i]).setValue(s.degerler[i]);
        satirlar->post();
    }
    // The copy carried STOK_ID but not the product code, name or unit that the grid shows, so the
    // lines are read again before the window opens.
    satirlar->fullRefresh();
    Recete_Goster(parent);
}

void Recete_Duzenle(QWidget* parent, qint64 id)
{
    if (Frm_Recete)
        return;
    receteyiAc(id);
    if (Frm_DataModule->Tbl_Recete->isEmpty()) {
        receteyiKapat();
        return;
    }
    // No mode is set here: 0, the value FormClose leaves behind, is the one that allows editing.
    Recete_Goster(parent);
}

void Recete_Incele(QWidget* parent, qint64 id)
{
    if (Frm_Recete)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    // Locked before the window exists, so the fields bound to these datasets have nothing they can
    // change.
    dm->Tbl_Recete->setCanModify(false);
    dm->Tbl_Recete_Satir->setCanModify(false);
    receteyiAc(id);
    Recete_Modu = 3;
    if (dm->Tbl_Recete->isEmpty()) {
        receteyiKapat();
        // The window was never built on this path, so its FormClose cannot undo the lock and the
        // mode; both are restored here.
        dm->Tbl_Recete->setCanModify(true);
        dm->Tbl_Recete_Satir->setCanModify(true);
        Recete_Modu = 0;
        return;
    }
    Recete_Goster(parent);
}

} // namespace qv::stock

TFrm_Recete_Liste::TFrm_Recete_Liste(QWidget* parent)
    : ListePenceresi(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                     {QString(), 0, QStringLiteral("Reçete Listesi"), {}, QStringLiteral("ID"), false})
    , Tbl_Recete_Liste(liste())
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setObjectName(QStringLiteral("Frm_Recete_Liste"));
    setWindowTitle(QStringLiteral("Reçete Listesi"));
    listeyiAdlandir(QStringLiteral("Tbl_Recete_Liste"));

    Sorgu_KODU = metinKriteri("Sorgu_KODU", 50, QStringLiteral("recete.kodu"));
    Sorgu_ACIKLAMA = metinKriteri("Sorgu_ACIKLAMA", 250, QStringLiteral("recete.aciklama"));
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    // The number is the item's data, which the ordering function below reads, so the captions can
    // change without affecting the sort.
    Sorgu_SIRALA->addItem(QStringLiteral("Koda Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Açıklamaya Göre"), 2);
    Sorgu_SIRALA->setCurrentIndex(0);

    auto* m = new qv::data::DataSetModel(Tbl_Recete_Liste, this);
    m->setColumns({
        {QStringLiteral("KODU"), QStringLiteral("Kodu")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
        {QStringLiteral("OZEL_KOD_1"), QStringLiteral("Özel Kod 1")},
        {QStringLiteral("NOTLAR"), QStringLiteral("Notlar")},
        {QStringLiteral("OZEL_KOD_2"), QStringLiteral("Özel Kod 2")},
    });
    setModel(m);
    // The order is passed as a function, so Sorgu_SIRALA is read when it is called and not now.
    // Data 2 sorts by description and anything else by code, with pxw_turk giving Turkish
    // alphabetical order.
    setSorgu(QStringLiteral("recete.*"), QStringLiteral("from recete"), [this] {
        return Sorgu_SIRALA->currentData().toInt() == 2 ? QStringLiteral(" order by recete.aciklama collate pxw_turk")
                                                        : QStringLiteral(" order by recete.kodu collate pxw_turk");
    });

    // The cast assigns only the KayitDugmeleri part of this object, filling in its button members.
    // It has to come before the lines below, which connect and lay out those buttons.
    static_cast<qv::stock::KayitDugmeleri&>(*this) = qv::stock::kayitDugmeleri(
        this, {qv::stock::Recete_Yeni, qv::stock::Recete_Kopyala, qv::stock::Recete_Duzenle,
               qv::stock::Recete_Incele, QStringLiteral("RECETE")});
    sorguDugmesi(cxButton1);

    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Kodu"), Sorgu_KODU);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Açıklama"), Sorgu_ACIKLAMA);
    kriterYeri(kriterler, 2, 0, QStringLiteral("Sıralama"), Sorgu_SIRALA);
    listeDuzeni({}, kriterler, {cxButton1}, {},
                dugmeSatiri({cxButton2, cxButton3, cxButton4, cxButton5, cxButton6, cxButton7}, cxButton8));
    resize(820, 560);
}

TFrm_Recete_Liste::~TFrm_Recete_Liste() = default;

void TFrm_Recete_Liste::FormClose()
{
    ListePenceresi::FormClose();
    kriterleriTemizle();
}

void Recete_Liste_Ac()
{
    if (Frm_Recete_Liste)
        return;
    // The main window becomes the parent and so owns the list; show() returns at once and leaves
    // the list open beside it.
    auto* window = new TFrm_Recete_Liste(Frm_Ana_Form);
    window->show();
}
