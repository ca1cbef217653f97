/*
 * Edits one production order in a modal window and lists the orders in a second, non-modal one.
 * The openers near the end put the shared Tbl_Uretim_Emri on a row and set or rely on
 * Uretim_Emri_Modu (1 new, 0 edit or copy, 3 view) before the window is built; FormClose closes
 * the dataset and returns the mode to 0. While the window is open, changes are posted but left
 * uncommitted in Tr_Edit, so bt_iptalClick can undo them. bt_kaydetClick commits them and, for a
 * new order, then writes the number counter through Tr_Edit1.
 */
#include "stock/uretim_emri.h"

#include "accounts/accountsui.h"
#include "accounts/cari_kart.h"
#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/fispenceresi.h"
#include "shell/mainform.h"
#include "shell/numbering.h"
#include "shell/rights.h"
#include "stock/belgesatiri.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");
const QString kEmirSecimi = QStringLiteral("Select * from uretim_emri where  ID = :ID");

} // namespace

TFrm_Uretim_Emri::TFrm_Uretim_Emri(QWidget* parent)
    : TUretimDiyalogu(parent, "Frm_Uretim_Emri", QStringLiteral("Üretim Emri Bilgileri"))
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* emir = dm->Tbl_Uretim_Emri;

    Tbl_Recete = qv::stock::lookupDataSet(this, "Tbl_Recete", QStringLiteral("select id, kodu, aciklama from recete"));
    Tbl_Depo = qv::stock::lookupDataSet(this, "Tbl_Depo", QStringLiteral("select * from depo"));
    // The requirements: the on-hand of every line read at one moment, in a
    // snapshot, for the order as it is typed (its recipe, quantity and
    // warehouses are handed over, not read back from its row).
    Tbl_Uretim_Detay = new DataSet(dm->IBDatabase, dm->Tr_Edit, this);
    Tbl_Uretim_Detay->setObjectName(QStringLiteral("Tbl_Uretim_Detay"));
    Tbl_Uretim_Detay->setSelectSql(
        QStringLiteral("select * from SP_URETIM_GEREKSINIM (:RECETE, :MIKTAR, :GIRDI_DEPO, :CIKTI_DEPO) "));
    Tbl_Uretim_Detay->setCanModify(false);
    Tbl_Uretim_Detay->setReadsInSnapshot(true);

    ed_parti_no = qv::platform::namedLineEdit(this, "ed_parti_no");
    ed_tarih = qv::platform::optionalDateEdit(this, "ed_tarih");
    ed_cari = qv::accounts::cariKutusu(this, "ed_cari");
    bt_yeni_cari = qv::platform::namedButton(this, "bt_yeni_cari", QStringLiteral("+"));
    ed_recete = qv::platform::namedComboBox(this, "ed_recete");
    ed_miktar = qv::platform::namedLineEdit(this, "ed_miktar");
    qv::stock::setDecimalValidator(ed_miktar, false);
    ed_durumu = qv::platform::namedComboBox(this, "ed_durumu");
    qv::stock::durumlariDoldur(ed_durumu);
    ed_cikis_depo = qv::platform::namedComboBox(this, "ed_cikis_depo");
    ed_giris_depo = qv::platform::namedComboBox(this, "ed_giris_depo");
    ed_baslama = qv::platform::optionalDateEdit(this, "ed_baslama");
    ed_bitis = qv::platform::optionalDateEdit(this, "ed_bitis");
    ed_teslim = qv::platform::optionalDateEdit(this, "ed_teslim");
    ed_ozel_kod_1 = qv::platform::namedLineEdit(this, "ed_ozel_kod_1");
    ed_ozel_kod_2 = qv::platform::namedLineEdit(this, "ed_ozel_kod_2");
    ed_ozel_kod_3 = qv::platform::namedLineEdit(this, "ed_ozel_kod_3");
    ed_notlar = new QPlainTextEdit(this);
    ed_notlar->setObjectName(QStringLiteral("ed_notlar"));
    ed_notlar->setTabChangesFocus(true);
    for (QComboBox* c : std::initializer_list<QComboBox*>{ed_cari, ed_recete, ed_cikis_depo, ed_giris_depo})
        qv::accounts::clearWithDelete(c);

    m_binder = new qv::data::Binder(emir, this);
    m_binder->bind(ed_parti_no, QStringLiteral("PARTI_NO"));
    m_binder->bind(ed_tarih, QStringLiteral("TARIH"));
    m_binder->bindKey(ed_cari, QStringLiteral("CARI_ID"), [this](const QVariant& id) { ed_cari->sun(id); });
    m_binder->bind(ed_recete, QStringLiteral("RECETE_ID"));
    m_binder->bind(ed_miktar, QStringLiteral("MIKTAR"), dm->miktar_ondalik_format);
    m_binder->bind(ed_durumu, QStringLiteral("DURUMU"));
    m_binder->bind(ed_cikis_depo, QStringLiteral("CIKIS_DEPO"));
    m_binder->bind(ed_giris_depo, QStringLiteral("GIRIS_DEPO"));
    m_binder->bind(ed_baslama, QStringLiteral("BASLAMA"));
    m_binder->bind(ed_bitis, QStringLiteral("BITIS"));
    m_binder->bind(ed_teslim, QStringLiteral("TESLIM"));
    m_binder->bind(ed_ozel_kod_1, QStringLiteral("OZEL_KOD_1"));
    m_binder->bind(ed_ozel_kod_2, QStringLiteral("OZEL_KOD_2"));
    m_binder->bind(ed_ozel_kod_3, QStringLiteral("OZEL_KOD_3"));
    m_binder->bind(ed_notlar, QStringLiteral("NOTLAR"));
    // activated fires only on the user's own choice, so loading the order into the boxes does not
    // post it through ed_durumuChange.
    connect(ed_durumu, &QComboBox::activated, this, &TFrm_Uretim_Emri::ed_durumuChange);

    grid_detay = new QTableView(this);
    grid_detay->setObjectName(QStringLiteral("grid_detay"));
    auto* detay = new qv::ui::KodluModel(Tbl_Uretim_Detay, this);
    const qv::platform::DisplayFormat* miktar = dm->miktar_ondalik_format;
    detay->setColumns({
        {QStringLiteral("OP_TIPI"), QStringLiteral("Tipi")},
        {QStringLiteral("OP_STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("OP_STOK_KODU"), QStringLiteral("Ürün Kodu")},
        {QStringLiteral("OP_MIKTAR"), QStringLiteral("Miktar"), miktar},
        {QStringLiteral("OP_BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("OP_FIRE_ORAN"), QStringLiteral("Fire%"), miktar},
        {QStringLiteral("OP_OZEL_ALAN"), QStringLiteral("Özel Alan")},
        {QStringLiteral("OP_FIRELI_MIKTAR"), QStringLiteral("Fireli Miktar"), miktar},
        {QStringLiteral("OP_MEVCUT"), QStringLiteral("Mevcut"), miktar},
        {QStringLiteral("OP_EKSIK"), QStringLiteral("Eksik Miktar"), miktar},
    });
    detay->metin(QStringLiteral("OP_TIPI"), [](int, const QVariant& v) {
        return v.toInt() == 1 ? QStringLiteral("GİRDİ") : v.toInt() == 2 ? QStringLiteral("ÇIKTI") : QString();
    });
    detay->showIn(grid_detay);

    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Uretim_Emri::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Uretim_Emri::bt_iptalClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, &TFrm_Uretim_Emri::bt_yeni_cariClick);

    sekmeler = new QTabWidget(this);
    sekmeler->setObjectName(QStringLiteral("sekmeler"));
    tab_genel = new QWidget(sekmeler);
    tab_genel->setObjectName(QStringLiteral("tab_genel"));
    auto* sol = new QFormLayout;
    sol->addRow(QStringLiteral("Üretim Emri :"), ed_parti_no);
    sol->addRow(QStringLiteral("Tarih :"), ed_tarih);
    auto* cari = new QHBoxLayout;
    cari->addWidget(ed_cari, 1);
    cari->addWidget(bt_yeni_cari);
    sol->addRow(QStringLiteral("Cari Hesap :"), cari);
    sol->addRow(QStringLiteral("Reçete :"), ed_recete);
    sol->addRow(QStringLiteral("Miktar :"), ed_miktar);
    sol->addRow(QStringLiteral("Durumu :"), ed_durumu);
    sol->addRow(QStringLiteral("Girdi Depo :"), ed_cikis_depo);
    sol->addRow(QStringLiteral("Çıktı Depo :"), ed_giris_depo);
    auto* sag = new QFormLayout;
    sag->addRow(QStringLiteral("Başlama :"), ed_baslama);
    sag->addRow(QStringLiteral("Bitiş :"), ed_bitis);
    sag->addRow(QStringLiteral("Teslim :"), ed_teslim);
    sag->addRow(QStringLiteral("Özel Kod 1 :"), ed_ozel_kod_1);
    sag->addRow(QStringLiteral("Özel Kod 2 :"), ed_ozel_kod_2);
    sag->addRow(QStringLiteral("Özel Kod 3 :"), ed_ozel_kod_3);
    auto* genel = new QGridLayout(tab_genel);
    genel->addLayout(sol, 0, 0);
    genel->addLayout(sag, 0, 1);
    genel->addWidget(new QLabel(QStringLiteral(" Notlar "), tab_genel), 1, 0, 1, 2);
    genel->addWidget(ed_notlar, 2, 0, 1, 2);
    sekmeler->addTab(tab_genel, QStringLiteral("Genel Bilgiler"));
    tab_detay = new QWidget(sekmeler);
    tab_detay->setObjectName(QStringLiteral("tab_detay"));
    (new QVBoxLayout(tab_detay))->addWidget(grid_detay);
    sekmeler->addTab(tab_detay, QStringLiteral("Üretim Detay Bilgiler"));
    // The requirements are read anew at each switch to the tab, so changes made on the general tab
    // since the last visit are taken in. Comparing the widget instead of the index keeps this
    // working if the tabs are reordered.
    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        if (sekmeler->widget(i) == tab_detay)
            tab_detayShow();
    });
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kaydet);
    dugmeler->addWidget(bt_iptal);
    auto* duzen = new QVBoxLayout(this);
    duzen->addWidget(sekmeler, 1);
    duzen->addLayout(dugmeler);
    resize(820, 520);
}

TFrm_Uretim_Emri::~TFrm_Uretim_Emri()
{
    kapanisiBitir();
}

// Fills the boxes before the binder loads: a recipe or warehouse key from the order can be shown
// only once its row is in the box. Both warehouse boxes draw on the same dataset.
void TFrm_Uretim_Emri::lookuplariDoldur()
{
    for (DataSet* ds : {Tbl_Recete, Tbl_Depo})
        ds->open();
    qv::accounts::fillLookup(ed_recete, Tbl_Recete, QStringLiteral("ACIKLAMA"));
    qv::accounts::fillLookup(ed_cikis_depo, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    qv::accounts::fillLookup(ed_giris_depo, Tbl_Depo, QStringLiteral("DEPO_ADI"));
    m_binder->load();
}

void TFrm_Uretim_Emri::FormShow()
{
    lookuplariDoldur();
    bt_kaydet->setEnabled(Uretim_Emri_Modu != 3);
    Durum_Kontrol();
    ed_parti_no->setFocus();
}

// Enables the editors by the status held in the row, not by what the box shows. With 1 or 4
// everything is open; 2 locks the general fields but leaves the two dates, so ed_miktar is
// disabled while ed_bitis is not; 3 locks ed_bitis and ed_teslim as well. A null status is read as
// 0 and, like any other unlisted one, changes nothing. The status box itself is not touched, so an
// order at 2 can still be moved on.
void TFrm_Uretim_Emri::Durum_Kontrol()
{
    const QVariant durum = Frm_DataModule->Tbl_Uretim_Emri->value(QStringLiteral("DURUMU"));
    bool genel = true;
    bool tarihler = true;
    switch (durum.isNull() ? 0 : durum.toInt()) {
    case 1:
    case 4:
        break;
    case 2:
        genel = false;
        break;
    case 3:
        genel = false;
        tarihler = false;
        break;
    default:
        return;
    }
    for (QWidget* w : QList<QWidget*>{ed_parti_no, ed_tarih, ed_cari, bt_yeni_cari, ed_recete, ed_miktar,
                                      ed_cikis_depo, ed_giris_depo, ed_baslama, ed_ozel_kod_1, ed_ozel_kod_2,
                                      ed_ozel_kod_3, ed_notlar})
        w->setEnabled(genel);
    ed_bitis->setEnabled(tarihler);
    ed_teslim->setEnabled(tarihler);
}

void TFrm_Uretim_Emri::ed_durumuChange()
{
    DataSet* emir = Frm_DataModule->Tbl_Uretim_Emri;
    if (Uretim_Emri_Modu == 3 || !emir->isActive())
        return;
    // Posted at once, so the editors follow the status.
    if (!emir->isEditing())
        emir->edit();
    emir->post();
    // The refresh reads the row back as the database stored it; edit() then reopens it so that
    // typing can go on, and Durum_Kontrol works from the stored status. Nothing is committed, so
    // "İptal" still undoes the change.
    emir->refresh();
    emir->edit();
    Durum_Kontrol();
}

void TFrm_Uretim_Emri::bt_yeni_cariClick()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    // The new account is offered in the box, not put into the order.
    if (Cari_Kart_Yeni(this))
        qv::accounts::yeniCariyiSun(ed_cari);
}

void TFrm_Uretim_Emri::tab_detayShow()
{
    DataSet* emir = Frm_DataModule->Tbl_Uretim_Emri;
    // Closed before the checks, so an order without a recipe shows an empty grid rather than the
    // last recipe's lines.
    Tbl_Uretim_Detay->close();
    if (!emir->isActive() || emir->value(QStringLiteral("RECETE_ID")).isNull())
        return;
    // What is typed counts: the order is posted (not committed) first.
    if (emir->isEditing() && Uretim_Emri_Modu != 3) {
        emir->post();
        emir->edit();
    }
    // Inputs are taken from the warehouse goods leave and outputs go to the one they enter: an
    // order with recipe 5, quantity 10, CIKIS_DEPO 1 and GIRIS_DEPO 2 asks for RECETE 5, MIKTAR
    // 10, GIRDI_DEPO 1 and CIKTI_DEPO 2.
    for (const auto& [param, kolon] : {std::pair{"RECETE", "RECETE_ID"}, {"MIKTAR", "MIKTAR"},
                                       {"GIRDI_DEPO", "CIKIS_DEPO"}, {"CIKTI_DEPO", "GIRIS_DEPO"}})
        Tbl_Uretim_Detay->setParam(QString::fromLatin1(param), emir->value(QString::fromLatin1(kolon)));
    Tbl_Uretim_Detay->open();
}

void TFrm_Uretim_Emri::bt_kaydetClick()
{
    if (Uretim_Emri_Modu == 3)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* emir = dm->Tbl_Uretim_Emri;
    // An editor that still has the focus may hold text not yet in the row; flushing it first lets
    // the checks below see it.
    m_binder->flush();
    if (emir->value(QStringLiteral("RECETE_ID")).isNull()) {
        qv::platform::dialogs().info(QStringLiteral("Reçete seçiniz."), kBilgi);
        ed_recete->setFocus();
        return;
    }
    const qv::data::Field miktar = emir->fieldByName(QStringLiteral("MIKTAR"));
    // A default Numeric is the lower bound and is itself refused, so a quantity has to be strictly
    // above it; a null is caught first because it has no value to compare.
    if (miktar.isNull() || !(qv::data::Numeric() < miktar.asNumeric())) {
        qv::platform::dialogs().info(QStringLiteral("Miktar girişi yapınız."), kBilgi);
        ed_miktar->setFocus();
        return;
    }
    if (emir->isEditing())
        emir->post();
    dm->Tr_Edit->commitRetaining();
    // The number is taken only now that the order is saved.
    const QString no = Yeni_No.at(8);
    // Only a new order moves the counter, and only if it kept a number: a PARTI_NO of spaces trims
    // to nothing and leaves the counter alone. Edited and copied orders run in mode 0 and skip
    // this.
    if (Uretim_Emri_Modu == 1 && !emir->value(QStringLiteral("PARTI_NO")).toString().trimmed().isEmpty()
        && !no.isEmpty()) {
        Sayac_Yaz(dm->Tbl_Tanimlar, QStringLiteral("URETIM_NO"), no);
        dm->Tr_Edit1->commitRetaining();
        dm->Tbl_Tanimlar->refresh();
    }
    if (Frm_Uretim_Emri_Liste)
        Frm_Uretim_Emri_Liste->Listeyi_Yenile();
    bitir(QDialog::Accepted);
}

void TFrm_Uretim_Emri::bt_iptalClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    // View mode has nothing to undo. Otherwise cancel() drops the edit in progress, and the
    // rollback takes back the posts made by Uretim_Emri_Yeni, the status change and the
    // requirements tab; without it a new order's row would stay in the transaction and go out with
    // the next commit.
    if (Uretim_Emri_Modu != 3) {
        DataSet* emir = dm->Tbl_Uretim_Emri;
        if (emir->isEditing())
            emir->cancel();
        if (dm->Tr_Edit->isActive())
            dm->Tr_Edit->rollbackRetaining();
        // A counter the numbering seeded for this order goes back as well:
        // the counter stays as it was.
        if (Uretim_Emri_Modu == 1) {
            DataSet* t = dm->Tbl_Tanimlar;
            if (t->isEditing())
                t->cancel();
            if (dm->Tr_Edit1->isActive())
                dm->Tr_Edit1->rollbackRetaining();
            if (t->isActive())
                t->refresh();
        }
    }
    bitir(QDialog::Rejected);
}

void TFrm_Uretim_Emri::FormClose()
{
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_Uretim_Detay->close();
    for (DataSet* ds : {Tbl_Recete, Tbl_Depo})
        ds->close();
    dm->Tbl_Uretim_Emri->close();
    // The mode is cleared only after this test, which still needs it: viewing an order made the
    // shared dataset read-only, and without the reset the next order could not be edited.
    // Uretim_Emri_Duzenle does not set the mode and counts on the 0 left here.
    if (Uretim_Emri_Modu == 3)
        dm->Tbl_Uretim_Emri->setCanModify(true);
    Uretim_Emri_Modu = 0;
}

namespace qv::stock {

namespace {

// The order window's dataset on order `id` (none: no order).
bool emriAc(const QVariant& id)
{
    // Without a valid id the query asks for ID -1 and the result is true even with no row, which
    // gives Uretim_Emri_Yeni an open dataset to append to. A valid id that finds no row closes the
    // dataset again, tells the user and returns false, so the callers must stop there.
    DataSet* emir = Frm_DataModule->Tbl_Uretim_Emri;
    emir->close();
    emir->setSelectSql(kEmirSecimi);
    emir->setParam(QStringLiteral("ID"), id.isValid() ? id : QVariant(-1));
    emir->open();
    if (!id.isValid() || !emir->isEmpty())
        return true;
    emir->close();
    qv::platform::dialogs().info(QStringLiteral("Kayıt bulunamadı !"), kBilgi);
    return false;
}

// FormShow reads the mode and the order's row, so both have to be set before this is called.
void goster(QWidget* parent)
{
    auto* window = new TFrm_Uretim_Emri(parent);
    qv::platform::runModal(*window);
}

} // namespace

void Uretim_Emri_Yeni(QWidget* parent)
{
    if (Frm_Uretim_Emri)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    emriAc({});
    DataSet* emir = dm->Tbl_Uretim_Emri;
    // The row is posted empty first, then filled and posted again, all without a commit, so
    // "İptal" removes it entirely. Each post is followed by edit(), so the window opens on a row
    // that is being edited.
    emir->append();
    emir->post();
    emir->edit();
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    const QVariant depo = dm->Tbl_Tanimlar->value(QStringLiteral("DEPO_ID"));
    emir->fieldByName(QStringLiteral("CIKIS_DEPO")).setValue(depo);
    emir->fieldByName(QStringLiteral("GIRIS_DEPO")).setValue(depo);
    Uretim_Emri_Modu = 1;
    // Fis_No() takes no argument, so No_Turu has to be set before the call; bt_kaydetClick reads
    // Yeni_No at the same index, 8, and the two must stay equal.
    No_Turu = 8;
    emir->fieldByName(QStringLiteral("PARTI_NO")).setValue(dm->Fis_No());
    emir->post();
    emir->edit();
    goster(parent);
}

void Uretim_Emri_Kopyala(QWidget* parent, qint64 id)
{
    // The test for an open window has to come first: emriAc closes the shared dataset and would
    // pull the order from under that window.
    if (Frm_Uretim_Emri || !emriAc(id))
        return;
    DataSet* emir = Frm_DataModule->Tbl_Uretim_Emri;
    qv::data::insertCopy(*emir);
    emir->post();
    emir->edit();
    Uretim_Emri_Modu = 0;
    goster(parent);
}

void Uretim_Emri_Duzenle(QWidget* parent, qint64 id)
{
    if (Frm_Uretim_Emri || !emriAc(id))
        return;
    DataSet* emir = Frm_DataModule->Tbl_Uretim_Emri;
    // A finished order is not opened for editing.
    if (emir->value(QStringLiteral("DURUMU")).toInt() == 3) {
        emir->close();
        return;
    }
    emir->edit();
    goster(parent);
}

void Uretim_Emri_Incele(QWidget* parent, qint64 id)
{
    if (Frm_Uretim_Emri)
        return;
    DataSet* emir = Frm_DataModule->Tbl_Uretim_Emri;
    // Set before emriAc opens the dataset, and undone right here if the order is not found, since
    // no window then runs whose FormClose would do it.
    emir->setCanModify(false);
    if (!emriAc(id)) {
        emir->setCanModify(true);
        return;
    }
    Uretim_Emri_Modu = 3;
    goster(parent);
}

} // namespace qv::stock

TFrm_Uretim_Emri_Liste::TFrm_Uretim_Emri_Liste(QWidget* parent)
    : TUretimListesi(parent, QStringLiteral("Üretim Emri Listesi"), {true, true, true, false})
    , Tbl_Uretim_Emri_Liste(liste())
{
    setObjectName(QStringLiteral("Frm_Uretim_Emri_Liste"));
    listeyiAdlandir(QStringLiteral("Tbl_Uretim_Emri_Liste"));

    auto* m = new qv::ui::KodluModel(Tbl_Uretim_Emri_Liste, this);
    m->setColumns({
        {QStringLiteral("PARTI_NO"), QStringLiteral("Üretim Emri")},
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Reçete Adı")},
        {QStringLiteral("KODU"), QStringLiteral("Reçete Kodu")},
        {QStringLiteral("TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("DURUMU"), QStringLiteral("Durumu")},
        {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), Frm_DataModule->miktar_ondalik_format},
    });
    m->metin(QStringLiteral("DURUMU"), [](int, const QVariant& v) { return qv::stock::uretimDurumAdi(v); });
    setModel(m);
    // Left joins keep an order in the list when it has no recipe or account. The id in the sort
    // settles the sequence among rows of the same date, so two orders of one day appear by
    // ascending id.
    setSorgu(QStringLiteral("uretim_emri.id, uretim_emri.parti_no, uretim_emri.tarih, uretim_emri.durumu, "
                            "uretim_emri.miktar, recete.kodu, recete.aciklama, cari.unvani"),
             QStringLiteral("from uretim_emri left join recete on (uretim_emri.recete_id = recete.id) "
                            "left join cari on (uretim_emri.cari_id = cari.id)"),
             [] { return QStringLiteral(" order by uretim_emri.tarih, uretim_emri.id"); });

    // Only the KayitDugmeleri part of this object is assigned, with the openers given by position:
    // new, copy, edit, view. It comes before the layout below, which places the buttons.
    static_cast<qv::stock::KayitDugmeleri&>(*this) = qv::stock::kayitDugmeleri(
        this, {qv::stock::Uretim_Emri_Yeni, qv::stock::Uretim_Emri_Kopyala, qv::stock::Uretim_Emri_Duzenle,
               qv::stock::Uretim_Emri_Incele, QStringLiteral("URETIM_EMRI")});
    sorguDugmesi(cxButton1);

    listeDuzeni({}, kriterIzgarasi(), {cxButton1}, {},
                dugmeSatiri({cxButton2, cxButton3, cxButton4, cxButton5, cxButton6, cxButton7}, cxButton8));
    resize(980, 600);
}

TFrm_Uretim_Emri_Liste::~TFrm_Uretim_Emri_Liste() = default;

void Uretim_Emri_Liste_Ac()
{
    // An open list is left as it is. The window is shown without blocking, and bt_kaydetClick
    // refreshes it through this same pointer after an order is saved.
    if (Frm_Uretim_Emri_Liste)
        return;
    auto* window = new TFrm_Uretim_Emri_Liste(Frm_Ana_Form);
    window->show();
}
