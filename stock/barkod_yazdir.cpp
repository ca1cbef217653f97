/*
 * Chooses products from a searchable list and collects them in a print queue, the BARKOD table,
 * from which the labels are printed. The first page runs the product query through the base list
 * dialog; the second edits the queue in place through the data module's shared Tbl_Barkod. Changes
 * to the queue are written under Tr_Edit1 and committed at once, after which the dataset and the
 * total line are read again. Because the queue lives in the database and its dataset in the data
 * module, it outlasts the window, and the free functions at the end work on it without the window
 * being open.
 */
#include "stock/barkod_yazdir.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/gridexport.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "shell/sablon.h"
#include "stock/stok_excel.h"
#include "stock/stok_kart.h"
#include "stock/stok_liste.h"
#include "ui/kolongenisligi.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");
const QString kUrunYok = QStringLiteral("Seçili ürün bulunamadı; silinmiş olabilir.");

// The queue's rows and the labels they print, over the rows the queue shows.
const QString kToplam = QStringLiteral(
    "select count(*), sum(barkod.BASIM_ADEDI) from barkod inner join stok on stok.id = barkod.stok_kart_id");

QFont baslikYazisi(QFont f)
{
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    return f;
}

// Commits the queue's changes but keeps the transaction going, so the dataset need not be closed
// and reopened after each one.
void kaydet()
{
    Frm_DataModule->Tr_Edit1->commitRetaining();
}

} // namespace

// Builds both pages and wires them. The order matters near the end: the queue is read last,
// because that also writes the total and so needs lbl_toplam to exist.
TFrm_Barkod_Yazdir::TFrm_Barkod_Yazdir(QWidget* parent)
    : ListeDiyalogu(parent, new DataSet(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List),
                    {QString(), 0, QStringLiteral("Ürünler"), {qv::ui::Aile::Stok}, QStringLiteral("ID"), false})
    , Tbl_Urun(listeyiAdlandir(QStringLiteral("Tbl_Urun")))
    , m_tek(Frm_Barkod_Yazdir)
{
    setObjectName(QStringLiteral("Frm_Barkod_Yazdir"));
    setWindowTitle(QStringLiteral("Barkod Yazdır"));
    TFrm_DataModule* dm = Frm_DataModule;

    // Typed texts are bound values under the Turkish contains-match.
    Sorgu_STOK_KODU = metinKriteri("Sorgu_STOK_KODU", 50, QStringLiteral("stok.BARKOD"));
    Sorgu_STOK_ADI = metinKriteri("Sorgu_STOK_ADI", 250, QStringLiteral("stok.STOK_ADI"));
    Sorgu_GRUP_ID = secimKriteri("Sorgu_GRUP_ID", QStringLiteral("stok.STOK_GRUP_ID"));
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Barkod Koduna  Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adına Göre"), 2);
    qv::stock::fillAnyLookup(Sorgu_GRUP_ID, dm->Tbl_Stok_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));

    setSorgu(QStringLiteral("stok.ID, stok.BARKOD, stok.STOK_ADI, stok.ALIS_FIYAT, stok.SATIS_FIYAT, "
                            "STOK_GRUP.PR_NAME, BIRIM.BIRIM"),
             QStringLiteral("from stok left outer join STOK_GRUP on (stok.STOK_GRUP_ID = STOK_GRUP.PR_ID) "
                            "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU)"),
             [this] {
                 // Given as a function rather than a fixed text, so the order is taken from the
                 // combo box when the query is put together. Item value 2 sorts by product name
                 // and everything else by barcode, both under the Turkish collation.
                 return Sorgu_SIRALA->currentData().toInt() == 2 ? QStringLiteral(" order by stok_adi collate pxw_turk")
                                                                 : QStringLiteral(" order by BARKOD collate pxw_turk");
             });
    const qv::platform::DisplayFormat* para = dm->para_ondalik_format;
    auto* urunler = new qv::data::DataSetModel(Tbl_Urun, this);
    urunler->setColumns({
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Kategori")},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), para},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), para},
    });
    setModel(urunler);
    qv::ui::kolonuSigdir(cxGrid1, urunler->columnOf(QStringLiteral("BARKOD")), {qv::ui::kEnUzunBarkod});

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton3 = button("cxButton3", QStringLiteral("Barkod Listesine\nSeçili Ürünü\nAktar >"));
    cxButton4 = button("cxButton4", QStringLiteral("Barkod Listesine\nTüm Ürünleri\nAktar >>"));
    cxButton7 = button("cxButton7", QStringLiteral("&Yeni"));
    cxButton36 = button("cxButton36", QStringLiteral("&Kopyala"));
    cxButton25 = button("cxButton25", QStringLiteral("&Düzenle"));
    cxButton13 = button("cxButton13", QStringLiteral("İ&ncele"));
    cxButton14 = button("cxButton14", QStringLiteral("&Sil"));
    cxButton5 = button("cxButton5", QStringLiteral("<< Excel'den Aktar"));
    cxButton6 = button("cxButton6", QStringLiteral("Excel'e Aktar >>"));
    cxButton8 = button("cxButton8", QStringLiteral("Barkod Etiket Yazdır"));
    cxButton9 = button("cxButton9", QStringLiteral("Seçili Ürünü Sil"));
    cxButton10 = button("cxButton10", QStringLiteral("Tüm Ürünleri Sil"));
    cxButton11 = button("cxButton11", QStringLiteral("Excel'e Aktar"));
    cxButton40 = button("cxButton40", QStringLiteral("KAPAT"));
    sorguDugmesi(cxButton2);

    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::cxButton4Click);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::cxButton8Click);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::cxButton9Click);
    connect(cxButton10, &QPushButton::clicked, this, &TFrm_Barkod_Yazdir::cxButton10Click);
    // The product commands go through the product card with its rights.
    connect(cxButton7, &QPushButton::clicked, this, [] {
        // Here and in the buttons below the right is tested first; a user without it gets no
        // message about a missing row, and the card is not opened.
        if (qv::shell::checkRight(QStringLiteral("EKLE")))
            Stok_Kart_Yeni();
    });
    connect(cxButton36, &QPushButton::clicked, this, [this] {
        if (qv::shell::checkRight(QStringLiteral("EKLE")) && bulundu(QStringLiteral("Kayıt bulunamadı !")))
            Stok_Kart_Kopyala(currentId());
    });
    connect(cxButton25, &QPushButton::clicked, this, [this] {
        if (qv::shell::checkRight(QStringLiteral("DEGISTIR")) && bulundu(QStringLiteral("Kayıt bulunumadı !")))
            Stok_Kart_Ac(currentId());
    });
    connect(cxButton13, &QPushButton::clicked, this, [this] {
        if (qv::shell::checkRight(QStringLiteral("INCELE")) && bulundu(QStringLiteral("Kayıt bulunumadı !")))
            Stok_Kart_Ac(currentId(), true);
    });
    // The deleted product's notice re-reads the result; its queue rows go
    // out of sight with it.
    connect(cxButton14, &QPushButton::clicked, this, [this] {
        // The conditions run from left to right: the right, then a row to act on, then the
        // deletion itself. The queue is read again only if the product was really deleted.
        if (qv::shell::checkRight(QStringLiteral("SIL")) && bulundu(QStringLiteral("Kayıt bulunumadı !"))
            && Stok_Kart_Sil(currentId()))
            kuyruguOku();
    });
    connect(cxButton5, &QPushButton::clicked, this, [this] { Stok_Excel_Ac(this); });
    connect(cxButton6, &QPushButton::clicked, this, [this] { Excel_Aktar(); });
    connect(cxButton11, &QPushButton::clicked, this,
            [this] { qv::data::exportGridToXlsx(*cxGrid2, QStringLiteral("Barkod Etiket Listesi")); });
    connect(cxButton40, &QPushButton::clicked, this, [this] { close(); });

    // The queue: counts and free texts edited in place, each committed as it
    // is posted.
    DataSet* kuyruk = dm->Tbl_Barkod;
    // The model sits on the data module's dataset, not on one owned by this window, so what is
    // edited here is seen by the other users of Tbl_Barkod too.
    m_kuyruk = new qv::data::DataSetModel(kuyruk, this);
    m_kuyruk->setColumns({
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("OZELALAN1"), QStringLiteral("Özel Alan 1"), nullptr, true},
        {QStringLiteral("OZELALAN2"), QStringLiteral("Özel Alan 2"), nullptr, true},
        {QStringLiteral("OZELALAN3"), QStringLiteral("Özel Alan 3"), nullptr, true},
        {QStringLiteral("BASIM_ADEDI"), QStringLiteral("Basım Adedi"), nullptr, true},
    });
    cxGrid2 = new QTableView(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    m_kuyrukSuzgec = new qv::data::DataSetFilterModel(m_kuyruk, this);
    // Lists every column index of the queue model, for instance 0 to 5 with the six columns above.
    // It is used at the start and again when the filter is cancelled, so a new column joins the
    // search by itself.
    const auto tumKolonlar = [this] {
        QList<int> k;
        for (int i = 0; i < m_kuyruk->columnCount(); ++i)
            k << i;
        return k;
    };
    m_kuyrukSuzgec->setMatchedColumns(tumKolonlar());
    m_kuyruk->showIn(cxGrid2, m_kuyrukSuzgec);
    qv::ui::kolonuSigdir(cxGrid2, m_kuyruk->columnOf(QStringLiteral("BARKOD")), {qv::ui::kEnUzunBarkod});
    // Enabling sorting sorts at once by the header's current column. Setting the indicator to -1
    // right after it brings back the order of the dataset.
    cxGrid2->setSortingEnabled(true);
    cxGrid2->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ed_filtre2 = qv::platform::namedLineEdit(this, "ed_filtre2");
    ed_filtre2->setPlaceholderText(QStringLiteral("Ara..."));
    connect(ed_filtre2, &QLineEdit::textChanged, m_kuyrukSuzgec, &qv::data::DataSetFilterModel::setFilterText);
    bt_kayit_ara = button("bt_kayit_ara", QStringLiteral("Kayıt Ara"));
    bt_filtre_iptal = button("bt_filtre_iptal", QStringLiteral("Filtreleme İptal"));
    bt_siralama_iptal = button("bt_siralama_iptal", QStringLiteral("Sıralama İptal"));
    // "Kayıt Ara" looks in the barcode alone, as the grid's filter cell
    // under "Barkod" would.
    connect(bt_kayit_ara, &QPushButton::clicked, this, [this] {
        // Clearing the box also empties the filter, through textChanged. The search then stays
        // limited to the barcode until "Filtreleme İptal" widens it again.
        ed_filtre2->clear();
        m_kuyrukSuzgec->setMatchedColumns({m_kuyruk->columnOf(QStringLiteral("BARKOD"))});
        ed_filtre2->setFocus();
    });
    connect(bt_filtre_iptal, &QPushButton::clicked, this, [this, tumKolonlar] {
        ed_filtre2->clear();
        m_kuyrukSuzgec->setMatchedColumns(tumKolonlar());
    });
    connect(bt_siralama_iptal, &QPushButton::clicked, this, [this] {
        // Column -1 returns the filter model to the dataset's own order; the header is set as well
        // so that no arrow stays behind.
        m_kuyrukSuzgec->sort(-1);
        cxGrid2->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    });
    cxGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    // Runs for each post of the shared dataset, including those made by Barkod_Kuyruguna_Ekle
    // while this window exists. Passing `this` as context ends the connection with the window; the
    // dataset lives on, and without it a later post would reach a destroyed label.
    connect(kuyruk, &DataSet::afterPost, this, [this] {
        kaydet();
        toplamiYaz();
    });
    lbl_toplam = new QLabel(this);
    lbl_toplam->setObjectName(QStringLiteral("lbl_toplam"));

    // Page "Ürün Listesi".
    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Barkod"), Sorgu_STOK_KODU);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Ürün Adı "), Sorgu_STOK_ADI);
    kriterYeri(kriterler, 0, 1, QStringLiteral("Kategori"), Sorgu_GRUP_ID);
    kriterYeri(kriterler, 1, 1, QStringLiteral("Sıralama"), Sorgu_SIRALA);
    auto* ust = new QHBoxLayout;
    ust->addLayout(kriterler, 1);
    ust->addWidget(cxButton2);
    auto* aktar = new QVBoxLayout;
    aktar->addStretch();
    aktar->addWidget(cxButton3);
    aktar->addWidget(cxButton4);
    aktar->addStretch();
    auto* orta = new QHBoxLayout;
    orta->addWidget(cxGrid1, 1);
    orta->addLayout(aktar);
    // Made without a parent, as is the second page; addTab below hands both to the tab widget,
    // which then owns them.
    auto* sayfa1 = new QWidget;
    auto* s1 = new QVBoxLayout(sayfa1);
    s1->addLayout(ust);
    s1->addLayout(orta, 1);
    s1->addLayout(dugmeSatiri({cxButton7, cxButton36, cxButton25, cxButton13, cxButton14, cxButton5, cxButton6}));

    // Page "Barkod Yazdır".
    auto* baslik2 = new QLabel(QStringLiteral("BARKOD ETİKET LİSTESİ"));
    baslik2->setFont(baslikYazisi(baslik2->font()));
    auto* sayfa2 = new QWidget;
    auto* s2 = new QVBoxLayout(sayfa2);
    s2->addWidget(baslik2);
    s2->addWidget(ed_filtre2);
    s2->addWidget(cxGrid2, 1);
    s2->addWidget(lbl_toplam);
    s2->addLayout(dugmeSatiri({cxButton8, cxButton9, cxButton10, bt_kayit_ara, bt_filtre_iptal, bt_siralama_iptal,
                               cxButton11}));

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->addTab(sayfa1, QStringLiteral("Ürün Listesi"));
    cxPageControl1->addTab(sayfa2, QStringLiteral("Barkod Yazdır"));

    auto* baslik = new QLabel(QStringLiteral("BARKOD YAZDIR"), this);
    baslik->setFont(baslikYazisi(baslik->font()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(baslik);
    layout->addWidget(cxPageControl1, 1);
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(cxButton40);
    layout->addLayout(alt);

    tuslar()->bind(QKeyCombination(Qt::CTRL | Qt::Key_P), [this] { cxButton8Click(); });
    Sorgu_SIRALA->setCurrentIndex(0);
    resize(900, 600);
    // The queue may already hold rows from an earlier session or from elsewhere in the program, so
    // it is shown from the start, before any product is queried.
    kuyruguOku();
    m_tek.tut(this);
}

TFrm_Barkod_Yazdir::~TFrm_Barkod_Yazdir() = default;

// Each showing begins on the product list, after the base class has done its own part.
void TFrm_Barkod_Yazdir::FormShow()
{
    ListeDiyalogu::FormShow();
    cxPageControl1->setCurrentIndex(0);
}

void TFrm_Barkod_Yazdir::FormClose()
{
    // An edit still open in the queue is kept, as leaving its row would.
    DataSet* kuyruk = Frm_DataModule->Tbl_Barkod;
    // Posting fires afterPost, which commits and rewrites the total, so this has to happen while
    // the window and its label still exist. The queue dataset itself is left open for its other
    // users.
    if (kuyruk->isEditing())
        kuyruk->post();
    kaydet();
    ListeDiyalogu::FormClose();
}

// Guards the commands that need a current product: true when the result has rows, otherwise the
// given message is shown and the caller stops.
bool TFrm_Barkod_Yazdir::bulundu(const QString& mesaj)
{
    if (hasRows())
        return true;
    qv::platform::dialogs().info(mesaj, kBilgi);
    return false;
}

// The way to bring the page in line with the table after any change: the dataset is opened on
// first use and fully re-read afterwards, and the total follows.
void TFrm_Barkod_Yazdir::kuyruguOku()
{
    DataSet* kuyruk = Frm_DataModule->Tbl_Barkod;
    if (kuyruk->isActive())
        kuyruk->fullRefresh();
    else
        kuyruk->open();
    toplamiYaz();
}

// Counts queue rows and adds up their label counts. Two rows with counts 5 and 1 give "Ürün: 2
// Etiket: 6", and a product queued twice counts as two. Rows whose product no longer exists drop
// out through the inner join. On an empty queue the count is 0 and the sum is null, which is shown
// as a number too.
void TFrm_Barkod_Yazdir::toplamiYaz()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // Uses the transaction the queue is written under, so the total includes changes just made
    // there.
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit1);
    st.setSql(kToplam);
    st.execute();
    lbl_toplam->setText(QStringLiteral("Ürün: %1    Etiket: %2")
                            .arg(st.field(0).value().toLongLong())
                            .arg(st.field(1).value().toLongLong()));
}

void TFrm_Barkod_Yazdir::cxButton2Click()
{
    Sorgula();
}

void TFrm_Barkod_Yazdir::cxButton3Click()
{
    if (!hasRows())
        return;
    // On success the row is already committed; kuyruguOku below is still needed for the total. On
    // failure the user has been told, and the product list is read again so the vanished row goes
    // away.
    if (!Barkod_Kuyruguna_Ekle(currentId())) {
        // Deleted elsewhere since the result was read.
        Listeyi_Yenile();
        return;
    }
    kuyruguOku();
}

// Unlike the single transfer this reports nothing: with an empty result it just returns. It does
// not look for products already queued, so pressing it twice asks for a second row for each.
void TFrm_Barkod_Yazdir::cxButton4Click()
{
    if (!hasRows())
        return;
    // Every product of the result, in one statement over the same
    // conditions and values the list was read with.
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kuyruk = dm->Tbl_Barkod;
    // An open edit is posted, not dropped, because its row stays in the queue and the re-read
    // below would otherwise run over unsaved input.
    if (kuyruk->isEditing())
        kuyruk->post();
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit1);
    // The source and the values both come from the last query run, not from what the criteria
    // boxes show now. If the list shows 40 products and a criterion was changed without querying
    // again, those 40 are still what is added, each with a count of 1. The text and the values
    // belong together and must be taken from the same query.
    st.setSql(QStringLiteral("insert into BARKOD (STOK_KART_ID, BASIM_ADEDI) select stok.ID, 1 ") + sonKaynak(), false);
    st.setParams(sonDegerler());
    st.execute();
    kaydet();
    kuyruguOku();
}

void TFrm_Barkod_Yazdir::cxButton8Click()
{
    // Sablon_Ac takes no argument, so the kind of template is passed through this global and must
    // be set before the call. The total is read again afterwards, since the queue may have changed
    // in the meantime.
    Sablon_Turu = 3;
    Sablon_Ac();
    toplamiYaz();
}

// Removes the queue's current row without asking. With no open or an empty queue it does nothing.
void TFrm_Barkod_Yazdir::cxButton9Click()
{
    DataSet* kuyruk = Frm_DataModule->Tbl_Barkod;
    if (!kuyruk->isActive() || kuyruk->isEmpty())
        return;
    // The edit is cancelled rather than posted: the row is about to go, and posting would first
    // store and commit values nobody needs.
    if (kuyruk->isEditing())
        kuyruk->cancel();
    kuyruk->remove();
    kaydet();
    kuyruguOku();
}

// Empties the table with one statement instead of removing rows through the dataset. The search
// box has no influence: rows hidden by the filter go too, as do rows whose product no longer
// exists.
void TFrm_Barkod_Yazdir::cxButton10Click()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kuyruk = dm->Tbl_Barkod;
    if (!kuyruk->isActive() || kuyruk->isEmpty())
        return;
    if (kuyruk->isEditing())
        kuyruk->cancel();
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit1);
    st.setSql(QStringLiteral("delete from BARKOD"));
    st.execute();
    kaydet();
    kuyruguOku();
}

// Opens the window through the shared single-window pointer; without a parent the main form takes
// that place.
void Barkod_Yazdir_Ac(QWidget* parent)
{
    qv::ui::tekModalAc(Frm_Barkod_Yazdir, parent ? parent : static_cast<QWidget*>(Frm_Ana_Form));
}

// Queues one product with a count of 1 and returns whether it was added. It works without the
// print window, and so does not write the total itself; a caller that shows one must do that
// afterwards.
bool Barkod_Kuyruguna_Ekle(qint64 stokId)
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kuyruk = dm->Tbl_Barkod;
    // Needed even when nobody looks at the queue, because the dataset is refreshed at the end.
    TFrm_DataModule::ensureOpen(kuyruk);
    if (kuyruk->isEditing())
        kuyruk->post();
    // A row for a product that is gone would never show, yet stay: the
    // product is looked for in the same statement that writes the row.
    qv::data::Statement st(dm->IBDatabase, dm->Tr_Edit1);
    st.setSql(QStringLiteral("insert into BARKOD (STOK_KART_ID, BASIM_ADEDI) select ID, 1 from STOK where ID = ?"),
              false);
    st.setParams({stokId});
    st.execute();
    // One row means the product exists and was queued; zero means STOK has no such ID. The count
    // is taken before the statement is closed. In the second case nothing was written, so the
    // function leaves without a commit.
    const bool eklendi = st.rowsAffected() == 1;
    st.close();
    if (!eklendi) {
        qv::platform::dialogs().info(kUrunYok, kBilgi);
        return false;
    }
    kaydet();
    kuyruk->fullRefresh();
    return true;
}

// Prints the queue with a template, or opens that template in the designer. When printing, a
// template that cannot be loaded ends the call before anything is bound or committed. When
// designing, that check is skipped and the designer gets the file name itself; the result is then
// true whatever was done there.
bool Barkod_Etiket_Yazdir(const QString& sablonDosyasi, bool tasarla, QWidget* parent)
{
    TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
    if (!tasarla && !rm->loadReport(sablonDosyasi))
        return false;
    // Both paths need this binding, so it stands ahead of the branch. The commit after it puts
    // pending changes to the queue into the database before the report or the designer starts.
    Barkod_Slotlarini_Bagla();
    kaydet();
    if (tasarla) {
        rm->designReport(sablonDosyasi, parent);
        return true;
    }
    return rm->showReport(parent);
}
