/*
 * Enters, edits, shows and prints payrolls of cheques and notes, driven by one table of payroll
 * kinds that decides the menus, the party, the cards on offer and the print template. An opener
 * prepares the header row in the data module's shared datasets, sets Cs_Bordro_Modu (1 new, 0
 * edit, 3 view only) and runs the window modally. Lines come from a picker of existing cards or
 * from a newly made card. Everything is posted inside Tr_Edit as the user works, so saving is a
 * commit and cancelling is a rollback of that transaction. Because the datasets and mode are
 * shared, one payroll window may be open at a time.
 */
#include "accounts/cs_bordro.h"

#include "accounts/accountsui.h"
#include "accounts/banka_kart.h"
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "accounts/cs_kart.h"
#include "data/binder.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/combofill.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/sablon.h"
#include "ui/bildirimler.h"
#include "ui/listepenceresi.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace qv::accounts {

// The values of a row are, in order, tur, baslik, menu, tip, tip2, parti, secim and sablon. Kind
// 145, for example, has tip 5, no tip2, a bank as party (2), selection 1 in csSecimKosulu and
// template 7. A parti of 1 means an account and 0 means no party. The order of the rows is the
// order of the menu. The list is static, so the pointers csBordroTuru returns stay valid.
const QList<CsBordroTuru>& csBordroTurleri()
{
    static const QList<CsBordroTuru> turler = {
        {141, "ÇEK GİRİŞ", "Çek Giriş", 1, 0, 1, 0, 5},
        {142, "SENET GİRİŞ", "Senet Giriş", 2, 0, 1, 0, 5},
        {143, "ÇEK ÇIKIŞ (CARİ HESAP)", "Çek Çıkış (Cari Hesaba)", 3, 0, 1, 1, 6},
        {144, "SENET ÇIKIŞ (CARİ HESAP)", "Senet Çıkış (Cari Hesaba)", 4, 0, 1, 2, 6},
        {145, "ÇEK ÇIKIŞ (BANKA TAHSİL)", "Çek Çıkış (Banka Tahsil)", 5, 0, 2, 1, 7},
        {146, "SENET ÇIKIŞ (BANKA TAHSİL)", "Senet Çıkış (Banka Tahsil)", 6, 0, 2, 2, 7},
        {147, "ÇEK ÇIKIŞ (BANKA TEMİNAT)", "Çek Çıkış (Banka Teminat)", 7, 0, 2, 1, 7},
        {148, "SENET ÇIKIŞ (BANKA TEMİNAT)", "Senet Çıkış (Banka Teminat)", 8, 0, 2, 2, 7},
        {149, "MÜŞTERİ ÇEKİ (MÜŞTERİYE İADE)", "Müşteriye İade", 9, 1, 0, 11, 8},
        {1410, "MÜŞTERİ ÇEKİ (PORTFÖYDEN TAHSİL)", "Portföyden Tahsil", 9, 2, 0, 1, 8},
        {1411, "MÜŞTERİ ÇEKİ (BANKADA TAHSİL)", "Bankada Tahsil", 9, 3, 0, 4, 8},
        {1412, "MÜŞTERİ ÇEKİ (PORTFÖYDE KARŞILIKSIZ)", "Portföyde Karşılıksız", 9, 4, 0, 1, 8},
        {1413, "MÜŞTERİ ÇEKİ (BANKADA KARŞILIKSIZ)", "Bankada Karşılıksız", 9, 5, 0, 4, 8},
        {1414, "MÜŞTERİ ÇEKİ (SATICIDAN PORTFÖYE İADE)", "Satıcıdan Portföye İade", 9, 6, 0, 3, 8},
        {1415, "MÜŞTERİ ÇEKİ (BANKADAN PORTFÖYE İADE)", "Bankadan Portföye İade", 9, 7, 0, 4, 8},
        {1416, "MÜŞTERİ ÇEKİ (SATICIDAN KARŞILIKSIZ İADE)", "Satıcıdan Karşılıksız İade", 9, 8, 0, 3, 8},
        {1417, "MÜŞTERİ ÇEKİ (TAHSİL EDİLEMİYOR)", "Tahsil Edilemiyor", 9, 9, 0, 12, 8},
        {1418, "MÜŞTERİ SENEDİ (MÜŞTERİYE İADE)", "Müşteriye İade", 10, 1, 0, 13, 8},
        {1419, "MÜŞTERİ SENEDİ (PORTFÖYDEN TAHSİL)", "Portföyden Tahsil", 10, 2, 0, 2, 8},
        {1420, "MÜŞTERİ SENEDİ (BANKADA TAHSİL)", "Bankada Tahsil", 10, 3, 0, 6, 8},
        {1421, "MÜŞTERİ SENEDİ (PORTFÖYDE PROTESTOLU)", "Portföyde Protestolu", 10, 4, 0, 2, 8},
        {1422, "MÜŞTERİ SENEDİ (BANKADA PROTESTOLU)", "Bankada Protestolu", 10, 5, 0, 6, 8},
        {1423, "MÜŞTERİ SENEDİ (SATICIDAN PORTFÖYE İADE)", "Satıcıdan Portföye İade", 10, 6, 0, 5, 8},
        {1424, "MÜŞTERİ SENEDİ (BANKADAN PORTFÖYE İADE)", "Bankadan Portföye İade", 10, 7, 0, 6, 8},
        {1425, "MÜŞTERİ SENEDİ (SATICIDAN PROTESTOLU İADE)", "Satıcıdan Protestolu İade", 10, 8, 0, 5, 8},
        {1426, "MÜŞTERİ SENEDİ (TAHSİL EDİLEMİYOR)", "Tahsil Edilemiyor", 10, 9, 0, 14, 8},
        {1427, "KENDİ ÇEKİMİZ (SATICIDAN İADE)", "Satıcıdan İade", 11, 1, 0, 7, 8},
        {1428, "KENDİ ÇEKİMİZ (ELEN ÖDEME)", "Elden Ödeme", 11, 2, 0, 7, 8},
        {1429, "KENDİ ÇEKİMİZ (BANKADAN ÖDEME)", "Bankadan Ödeme", 11, 3, 0, 7, 8},
        {1430, "BORÇ SENEDİMİZ (SATICIDAN İADE)", "Satıcıdan İade", 12, 1, 0, 8, 8},
        {1431, "BORÇ SENEDİMİZ (SATICIYA ÖDEME)", "Satıcıya Ödeme", 12, 2, 0, 8, 8},
        {1432, "BORÇ SENEDİMİZ (SATICIDA PROTESTOLU)", "Satıcıda Protestolu", 12, 3, 0, 9, 8},
        {1433, "BORÇ SENEDİMİZ (ÖDENEMİYOR)", "Ödenemiyor", 12, 4, 0, 10, 8},
    };
    return turler;
}

// Returns null for a number that is not in the table, so callers have to test the result before
// using it.
const CsBordroTuru* csBordroTuru(int tur)
{
    for (const CsBordroTuru& t : csBordroTurleri())
        if (t.tur == tur)
            return &t;
    return nullptr;
}

// Turns the table into menu entries, keeping its order. Only kind 142 gets the ayrac flag.
QList<FisTuru> csBordroMenusu()
{
    QList<FisTuru> out;
    for (const CsBordroTuru& t : csBordroTurleri()) {
        FisTuru f;
        f.tipi = t.tur;
        f.baslik = QString::fromUtf8(t.baslik);
        f.menu = QString::fromUtf8(t.menu);
        f.ayrac = t.tur == 142;
        out << f;
    }
    return out;
}

// Names the submenu a kind belongs to, decided by its tip. Kinds 141 to 148 have a tip from 1 to 8
// and are left out of the result. The submenu is also what tells equal captions apart: 149 and
// 1418 both read "Müşteriye İade", one for cheques and one for notes.
QHash<int, QString> csBordroAltMenuleri()
{
    QHash<int, QString> out;
    for (const CsBordroTuru& t : csBordroTurleri()) {
        switch (t.tip) {
        case 9: out.insert(t.tur, QStringLiteral("İşlem Bordrosu (Müşteri Çeki)")); break;
        case 10: out.insert(t.tur, QStringLiteral("İşlem Bordrosu (Müşteri Senedi)")); break;
        case 11: out.insert(t.tur, QStringLiteral("İşlem Bordrosu (Kendi Çekimiz)")); break;
        case 12: out.insert(t.tur, QStringLiteral("İşlem Bordrosu (Borç Senedimiz)")); break;
        default: break;
        }
    }
    return out;
}

// Gives the condition that limits the picker to cards a payroll kind may take. Kind 1411 has secim
// 4, which yields tip 1 with durum 5 or 6. The text begins with " and" because it is appended to
// an existing where clause, and it holds no parameters, so it does not shift the positional ones.
QString csSecimKosulu(int mod)
{
    static const char* const kosullar[] = {
        nullptr,
        " and tip = 1 and durum in(1,14,15)",
        " and tip = 2 and durum in(1,14,15)",
        " and tip = 1 and durum = 2",
        " and tip = 1 and durum in(5,6)",
        " and tip = 2 and durum = 2",
        " and tip = 2 and durum in(5,6)",
        " and tip = 3 and durum = 3",
        " and tip = 4 and durum in(4,22)",
        " and tip = 4 and durum = 4",
        " and tip = 4 and durum = 22",
        " and tip = 1 and durum in(1,12,13,14,15,16,17)",
        " and tip = 1 and durum in(12,13,16)",
        " and tip = 2 and durum in(1,14,15,17,18,19,20)",
        " and tip = 2 and durum in(18,19,20)",
    };
    // Entry 0 is a placeholder that lets mod serve as the index. A number outside 1 to 14 gives an
    // empty text, which means no restriction at all; a new entry needs this upper bound raised
    // too.
    return mod >= 1 && mod <= 14 ? QString::fromLatin1(kosullar[mod]) : QString();
}

// Asks the database function about one payroll line inside Tr_Edit, so the work of this payroll
// that is not yet committed is taken into account. Any answer other than 1, including null, counts
// as false.
bool csSatirSonrasiVar(const QVariant& satir)
{
    TFrm_DataModule* dm = Frm_DataModule;
    return qv::data::selectValue(dm->IBDatabase, dm->Tr_Edit,
                                 QStringLiteral("select CS_SATIR_SONRASI_VAR(?) from RDB$DATABASE"), {satir})
               .toInt()
           == 1;
}

// The same kind of question for a whole payroll. The caller supplies the transaction and thereby
// decides which uncommitted changes are seen.
bool csBordroSonrasiVar(data::Transaction* tr, const QVariant& bordro)
{
    return qv::data::selectValue(Frm_DataModule->IBDatabase, tr,
                                 QStringLiteral("select CS_BORDRO_SONRASI_VAR(?) from RDB$DATABASE"), {bordro})
               .toInt()
           == 1;
}

QStringList csBorclular(data::Database* db, data::Transaction* tr)
{
    // One reader serves both branches below; they differ in the transaction and the statement they
    // pass.
    const auto oku = [db](data::Transaction* t, const QString& sql) {
        data::Statement st(db, t);
        st.setSql(sql);
        QStringList out;
        for (st.execute(); !st.eof(); st.next())
            out << st.field(0).asString();
        return out;
    };
    // Rows `tr` wrote and has not committed are seen by `tr` alone: while
    // there are any (a debtor typed in this payroll), the papers are read as
    // `tr` sees them.
    if (data::selectValue(db, tr,
                          QStringLiteral("select first 1 1 from CEKSENET_BORCLU where TX_NO = current_transaction"))
            .isValid())
        return oku(tr, QStringLiteral("select distinct BORCLU from CEKSENET"));
    // Sorting every paper for its debtor took the time of a read of the
    // whole portfolio: the kept list holds each debtor once, its rows summed
    // in a snapshot, so a fold committing meanwhile is counted once. Texts
    // the database counts as one (trailing blanks) are listed once, as the
    // papers' distinct debtors were.
    data::SnapshotRead anlik(db);
    // A debtor's rows are summed, and one whose sum is not above zero drops out: rows of 2 and -2
    // leave nothing to list. Grouping by length as well keeps "ABC" and "ABC " apart while
    // summing, and the outer grouping then lists them once. The list is built completely before
    // the snapshot object goes out of scope.
    return oku(anlik.transaction(),
               QStringLiteral("select BORCLU from (select BORCLU from CEKSENET_BORCLU "
                              "group by BORCLU, octet_length(BORCLU) having sum(SAYI) > 0) "
                              "group by BORCLU order by BORCLU"));
}

} // namespace qv::accounts

namespace {

// Columns of the payroll's line grid. They are card fields, so the line dataset's query has to
// deliver them along with the line.
QList<qv::data::DataSetModel::Column> kartKolonlari()
{
    return {{QStringLiteral("PORTFOYNO"), QStringLiteral("Portföy No")},
            {QStringLiteral("VADE"), QStringLiteral("Vade Tarihi")},
            {QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1")},
            {QStringLiteral("ODEMEYERI"), QStringLiteral("Ödeme Yeri")},
            {QStringLiteral("BORCLU"), QStringLiteral("Borçlu")},
            {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), Frm_DataModule->para_ondalik_format}};
}

// Builds a read-only grid in which one whole row is selected at a time, which suits buttons that
// act on the dataset's single current row. The parent owns the grid.
QTableView* izgara(QWidget* parent, const char* ad, qv::data::DataSetModel* model)
{
    auto* v = new QTableView(parent);
    v->setObjectName(QString::fromLatin1(ad));
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model->showIn(v);
    return v;
}

// The line dataset's current card, for the line buttons.
QVariant satirKarti()
{
    DataSet* s = Frm_DataModule->Tbl_Cs_Bordro_Satir;
    // Without a line the result is an invalid variant, while a line without a card gives a null
    // one. Callers therefore test both isValid and isNull.
    return s->isActive() && !s->isEmpty() ? s->value(QStringLiteral("CEKSENET_ID")) : QVariant();
}

} // namespace

/* ------------------------------------------------------------------ picker */

TFrm_Cs_Sec::TFrm_Cs_Sec(QWidget* parent)
    : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Cs_Sec"));
    setWindowTitle(QStringLiteral("Çek/Senet Seçim"));
    // The window is created with new and deleted nowhere in this code; closing it frees it. It
    // must not be used after runModal returns.
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;
    // In the payroll's transaction: it sees the lines and states not yet saved.
    Tbl_Sec = new DataSet(dm->IBDatabase, dm->Tr_Edit, this);
    Tbl_Sec->setObjectName(QStringLiteral("Tbl_Sec"));

    ed_fvade = qv::platform::optionalDateEdit(this, "ed_fvade");
    ed_evade = qv::platform::optionalDateEdit(this, "ed_evade");
    cb_borclu = qv::platform::namedComboBox(this, "cb_borclu");
    cb_borclu->setEditable(true);
    bt_bul = qv::platform::namedButton(this, "bt_bul", QStringLiteral("Kayıt &Bul"));
    bt_aktar = qv::platform::namedButton(this, "bt_aktar", QStringLiteral("<< Kayıt &Aktar"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("&Kapat"));
    connect(bt_bul, &QPushButton::clicked, this, &TFrm_Cs_Sec::bt_bulClick);
    connect(bt_aktar, &QPushButton::clicked, this, &TFrm_Cs_Sec::bt_aktarClick);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* model = new qv::ui::KodluModel(Tbl_Sec, this);
    m_model = model;
    model->setColumns({{QStringLiteral("PORTFOYNO"), QStringLiteral("Portföy no")},
                       {QStringLiteral("VADE"), QStringLiteral("Vade Tarihi")},
                       {QStringLiteral("OZELKOD1"), QStringLiteral("Özel Kod 1")},
                       {QStringLiteral("BORCLU"), QStringLiteral("Borçlu")},
                       {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), dm->para_ondalik_format},
                       {QStringLiteral("DURUM"), QStringLiteral("Durum")},
                       {QStringLiteral("DEVIR"), QStringLiteral("Devir")},
                       {QStringLiteral("SERINO"), QStringLiteral("Seri No")},
                       {QStringLiteral("ODEMEYERI"), QStringLiteral("Ödeme Yeri")}});
    // The grid shows words for these two columns, while the dataset keeps the numbers. A DEVIR
    // other than 1 is shown as blank.
    model->metin(QStringLiteral("DURUM"), [](int, const QVariant& v) { return qv::accounts::csDurumAdi(v.toInt()); });
    model->metin(QStringLiteral("DEVIR"), [](int, const QVariant& v) { return v.toInt() == 1 ? QStringLiteral("✓") : QString(); });
    Grid = izgara(this, "Grid", model);
    // Column 8, counted from zero, is ODEMEYERI, the last in the list above. A column inserted
    // before it moves this index.
    Grid->setColumnHidden(8, true);
    connect(Grid, &QTableView::doubleClicked, this, &TFrm_Cs_Sec::bt_aktarClick);

    auto* kriter = new QHBoxLayout;
    kriter->addWidget(new QLabel(QStringLiteral("Vade Tarihi"), this));
    kriter->addWidget(ed_fvade);
    kriter->addWidget(ed_evade);
    kriter->addWidget(new QLabel(QStringLiteral("Borçlu"), this));
    kriter->addWidget(cb_borclu, 1);
    kriter->addWidget(bt_bul);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(bt_aktar);
    dugmeler->addStretch();
    dugmeler->addWidget(bt_kapat);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kriter);
    layout->addWidget(Grid, 1);
    layout->addLayout(dugmeler);
    resize(820, 480);

    auto* keys = new qv::platform::WindowKeys(this);
    keys->setPickList(Grid, [this] { bt_aktarClick(); });
    m_tek.tut(this);
}

TFrm_Cs_Sec::~TFrm_Cs_Sec() = default;

void TFrm_Cs_Sec::FormShow()
{
    // The box reads the debtors when it is first opened or typed into, not
    // at each opening.
    qv::platform::fillOnFirstUse(cb_borclu, [this] {
        cb_borclu->addItems(qv::accounts::csBorclular(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit));
    });
    // An editable box keeps its own text apart from the selection, so both are cleared. The search
    // below then starts without a debtor.
    cb_borclu->setCurrentIndex(-1);
    cb_borclu->setEditText(QString());
    bt_bulClick();
}

// Builds the query from the due dates, the debtor text and the condition of Cs_Sec_Turu, and
// reopens the result. What the user typed travels as parameters, not as part of the statement.
void TFrm_Cs_Sec::bt_bulClick()
{
    qv::data::Criteria c;
    c.between(QStringLiteral("vade"), qv::platform::optionalDate(ed_fvade), qv::platform::optionalDate(ed_evade));
    c.contains(QStringLiteral("borclu"), cb_borclu->currentText().trimmed());
    // Read down the index of due dates and keys as the grid asks for rows:
    // the first screen reads the first cards alone, whatever the portfolio.
    Tbl_Sec->close();
    // The criteria's placeholders are the only ones in the statement, so their values can be
    // handed over in the order the criteria collected them. Ordering by id after vade gives cards
    // with the same due date a fixed order.
    Tbl_Sec->setSelectSql(QStringLiteral("SELECT CEKSENET.* from CEKSENET where 1=1") + c.andClause()
                          + qv::accounts::csSecimKosulu(Cs_Sec_Turu) + QStringLiteral(" order by vade,id "));
    Tbl_Sec->setPositionalParams(c.values());
    Tbl_Sec->open();
}

// Adds the current card to the payroll as a posted line and keeps the window open for the next
// one. The line takes the header's ID, which is why the header has to be posted before the picker
// opens. Searching again in the same transaction removes the card from the list once its durum no
// longer meets the condition.
void TFrm_Cs_Sec::bt_aktarClick()
{
    if (!Tbl_Sec->isActive() || Tbl_Sec->isEmpty())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* satir = dm->Tbl_Cs_Bordro_Satir;
    TFrm_DataModule::ensureOpen(satir);
    satir->append();
    satir->fieldByName(QStringLiteral("BORDRO_ID")).setValue(dm->Tbl_Cs_Bordro->value(QStringLiteral("ID")));
    satir->fieldByName(QStringLiteral("CEKSENET_ID")).setValue(Tbl_Sec->value(QStringLiteral("ID")));
    satir->post();
    bt_bulClick();
}

/* ----------------------------------------------------------------- payroll */

TFrm_Cs_Bordro::TFrm_Cs_Bordro(QWidget* parent)
    : ButonlaKapanan(parent)
{
    setObjectName(QStringLiteral("Frm_Cs_Bordro"));
    setWindowTitle(QStringLiteral("Çek/Senet Bordrosu"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;
    // Header and line datasets belong to the data module and outlive the window. FormClose closes
    // them and puts back what was changed on them, but does not delete them.
    m_baslik = dm->Tbl_Cs_Bordro;
    m_satir = dm->Tbl_Cs_Bordro_Satir;
    m_binder = new qv::data::Binder(m_baslik, this);
    using qv::platform::namedLineEdit;

    // Creates an editor named after its column and binds it to the header row: "BORDRONO" becomes
    // DB_BORDRONO.
    auto metin = [this](const char* kolon, const qv::platform::DisplayFormat* bicim = nullptr) {
        QLineEdit* e = namedLineEdit(this, (QByteArray("DB_") + kolon).constData());
        m_binder->bind(e, QString::fromLatin1(kolon), bicim);
        return e;
    };
    auto etiket = [this](const char* ad) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(ad));
        return l;
    };
    lbl_tur = etiket("lbl_tur");
    DB_BORDRONO = metin("BORDRONO");
    DB_TARIH = qv::platform::optionalDateEdit(this, "DB_TARIH");
    m_binder->bind(DB_TARIH, QStringLiteral("TARIH"));
    DB_OZELKOD = metin("OZELKOD");
    DB_ACIKLAMA = metin("ACIKLAMA");
    lbl_parti = etiket("lbl_parti");
    cb_parti = qv::accounts::cariKutusu(this, "cb_parti");
    bt_sec = qv::platform::namedButton(this, "bt_sec", QStringLiteral("Seç"));
    bt_yeni_kayit = qv::platform::namedButton(this, "bt_yeni_kayit", QStringLiteral("..."));
    DB_VADE_ORANI = metin("VADE_ORANI");
    DB_OZEL_ALAN1 = metin("OZEL_ALAN1");
    DB_OZEL_ALAN2 = metin("OZEL_ALAN2");
    DB_OZEL_ALAN3 = metin("OZEL_ALAN3");
    lbl_tutar = etiket("lbl_tutar");
    lbl_satir = etiket("lbl_satir");
    lbl_ort_vade = etiket("lbl_ort_vade");
    lbl_ort_gun = etiket("lbl_ort_gun");
    lbl_vade_farki = etiket("lbl_vade_farki");

    // These post at once; the free code and description go with the next post.
    for (QLineEdit* e : {DB_BORDRONO, DB_VADE_ORANI, DB_OZEL_ALAN1, DB_OZEL_ALAN2, DB_OZEL_ALAN3})
        connect(e, &QLineEdit::editingFinished, this, &TFrm_Cs_Bordro::basligiGonder);
    connect(DB_TARIH, &QDateEdit::editingFinished, this, &TFrm_Cs_Bordro::basligiGonder);
    // The activated signal comes from a choice by the user, not from code that sets the box, so
    // goster can show the party without writing it back. The key goes to CARI_ID or BANKA_ID
    // according to the kind's parti.
    connect(cb_parti, &QComboBox::activated, this, [this] {
        const auto* t = turu();
        if (!t || !t->parti)
            return;
        if (!m_baslik->isEditing())
            m_baslik->edit();
        m_baslik->fieldByName(t->parti == 1 ? QStringLiteral("CARI_ID") : QStringLiteral("BANKA_ID"))
            .setValue(qv::accounts::lookupKey(cb_parti));
        basligiGonder();
    });
    connect(bt_sec, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_secClick);
    connect(bt_yeni_kayit, &QPushButton::clicked, this, [this] {
        const auto* t = turu();
        if (!t || !t->parti)
            return;
        // A new account is offered in the box, not put into the payroll.
        if (t->parti == 1) {
            if (Cari_Kart_Yeni(this))
                qv::accounts::yeniCariyiSun(cb_parti);
        } else
            Banka_Kart_Yeni(this);
        goster();
    });

    m_model = new qv::data::DataSetModel(m_satir, this);
    m_model->setColumns(kartKolonlari());
    Grid_Satir = izgara(this, "Grid_Satir", m_model);
    // The party lock depends on whether there are lines, so it is worked out again whenever the
    // lines change; deleting the last line opens the party box again.
    for (auto sinyal : {&DataSet::currentChanged, &DataSet::resetDone, &DataSet::afterDelete, &DataSet::afterPost})
        connect(m_satir, sinyal, this, &TFrm_Cs_Bordro::partiKilidi);
    lbl_satir_sayisi = etiket("lbl_satir_sayisi");
    lbl_satir_toplam = etiket("lbl_satir_toplam");
    lbl_satir_toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The change of the current line is left out here on purpose of cost: the footer runs a query,
    // and moving through the grid does not alter its count or sum.
    for (auto sinyal : {&DataSet::resetDone, &DataSet::afterDelete, &DataSet::afterPost})
        connect(m_satir, sinyal, this, &TFrm_Cs_Bordro::satirAltBilgisi);

    auto dugme = [this](const char* ad, const QString& yazi) { return qv::platform::namedButton(this, ad, yazi); };
    bt_ekle = dugme("bt_ekle", QStringLiteral("Kayıt &Ekle"));
    bt_sil = dugme("bt_sil", QStringLiteral("Kayıt &Sil"));
    bt_duzenle = dugme("bt_duzenle", QStringLiteral("&Düzenle"));
    bt_kopya = dugme("bt_kopya", QStringLiteral("&Kopyala"));
    bt_kaydet = dugme("bt_kaydet", QStringLiteral("Kaydet"));
    bt_iptal = dugme("bt_iptal", QStringLiteral("İptal"));
    bt_yazdir = dugme("bt_yazdir", QStringLiteral("Yazdır"));
    connect(bt_ekle, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_ekleClick);
    connect(bt_sil, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_silClick);
    connect(bt_duzenle, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_duzenleClick);
    connect(bt_kopya, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_kopyaClick);
    connect(bt_kaydet, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_kaydetClick);
    connect(bt_iptal, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_iptalClick);
    connect(bt_yazdir, &QPushButton::clicked, this, &TFrm_Cs_Bordro::bt_yazdirClick);

    auto* ust = new QGridLayout;
    ust->addWidget(lbl_tur, 0, 0, 1, 4);
    // Places a caption in the given column and its editor in the next one, so the two halves of
    // the form start at columns 0 and 2.
    auto satir = [ust, this](int r, int c, const QString& baslik, QWidget* w) {
        ust->addWidget(new QLabel(baslik, this), r, c);
        ust->addWidget(w, r, c + 1);
    };
    satir(1, 0, QStringLiteral("Bordro No :"), DB_BORDRONO);
    satir(2, 0, QStringLiteral("Tarih :"), DB_TARIH);
    satir(3, 0, QStringLiteral("Özel Kod :"), DB_OZELKOD);
    satir(4, 0, QStringLiteral("Açıklama :"), DB_ACIKLAMA);
    ust->addWidget(lbl_parti, 5, 0);
    auto* parti = new QHBoxLayout;
    parti->addWidget(cb_parti, 1);
    parti->addWidget(bt_sec);
    parti->addWidget(bt_yeni_kayit);
    ust->addLayout(parti, 5, 1);
    satir(1, 2, QStringLiteral("Yıllık Oran :"), DB_VADE_ORANI);
    satir(2, 2, QStringLiteral("Özel Alan :"), DB_OZEL_ALAN1);
    satir(3, 2, QStringLiteral("Özel Alan :"), DB_OZEL_ALAN2);
    satir(4, 2, QStringLiteral("Özel Alan :"), DB_OZEL_ALAN3);
    auto* toplam = new QHBoxLayout;
    for (auto [baslik, l] : {std::pair{"Bordro Tutar :", lbl_tutar}, {"Satır :", lbl_satir},
                             {"Ort. Vade :", lbl_ort_vade}, {"Ort. Gün :", lbl_ort_gun}, {"Vade Farkı :", lbl_vade_farki}}) {
        toplam->addWidget(new QLabel(QString::fromUtf8(baslik), this));
        toplam->addWidget(l);
    }
    toplam->addStretch();
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {bt_ekle, bt_sil, bt_duzenle, bt_kopya})
        dugmeler->addWidget(b);
    dugmeler->addStretch();
    for (QPushButton* b : {bt_yazdir, bt_kaydet, bt_iptal})
        dugmeler->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(ust);
    layout->addWidget(Grid_Satir, 1);
    auto* satirAlti = new QHBoxLayout;
    satirAlti->addWidget(lbl_satir_sayisi);
    satirAlti->addStretch();
    satirAlti->addWidget(lbl_satir_toplam);
    layout->addLayout(satirAlti);
    layout->addLayout(toplam);
    layout->addLayout(dugmeler);
    resize(900, 600);

    auto* keys = new qv::platform::WindowKeys(this);
    keys->setEnterMovesFocus(true);
    keys->bind(Qt::Key_F2, bt_kaydet);
    keys->bind(Qt::Key_F3, bt_iptal);
    keys->bind(Qt::CTRL | Qt::Key_P, bt_yazdir);
    m_tek.tut(this);
}

TFrm_Cs_Bordro::~TFrm_Cs_Bordro() = default;

// Reads the kind from the header row, so the header must be open on a payroll before the window
// uses this.
int TFrm_Cs_Bordro::tur() const
{
    return m_baslik->fieldByName(QStringLiteral("TUR")).asInt();
}

const qv::accounts::CsBordroTuru* TFrm_Cs_Bordro::turu() const
{
    return qv::accounts::csBordroTuru(tur());
}

// Fits the window to the payroll's kind, which is known only from the header row the opener
// prepared. An unknown kind is treated like one without a party: the heading stays empty and the
// party controls are hidden.
void TFrm_Cs_Bordro::FormShow()
{
    TFrm_DataModule* dm = Frm_DataModule;
    const auto* t = turu();
    const int parti = t ? t->parti : 0;
    lbl_tur->setText(t ? QString::fromUtf8(t->baslik) : QString());
    if (parti == 1) {
        lbl_parti->setText(QStringLiteral("Cari Hesap :"));
    } else if (parti == 2) {
        TFrm_DataModule::ensureOpen(dm->Tbl_Banka_Lkp);
        qv::accounts::lookupAramasi(cb_parti, dm->Tbl_Banka_Lkp, QStringLiteral("BANKA_ADI"));
        lbl_parti->setText(QStringLiteral("Banka :"));
        // The button opens the account picker, which has no use when the party is a bank.
        bt_sec->hide();
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{lbl_parti, cb_parti, bt_sec, bt_yeni_kayit})
            w->hide();
    }
    // On these two kinds a line can be an existing customer card passed on or a new card of our
    // own, so the add button gets a menu for the two ways. That menu's existence is what
    // bt_ekleClick tests.
    if (t && (t->tur == 143 || t->tur == 144)) {
        pm_ekle = new QMenu(bt_ekle);
        pm_ekle->setObjectName(QStringLiteral("pm_ekle"));
        QAction* ciro = pm_ekle->addAction(QStringLiteral("Ciro"));
        ciro->setObjectName(t->tur == 143 ? QStringLiteral("pm_ciro_cek") : QStringLiteral("pm_ciro_senet"));
        QAction* kendi = pm_ekle->addAction(t->tur == 143 ? QStringLiteral("Kendi Çekimiz") : QStringLiteral("Borç Senedimiz"));
        kendi->setObjectName(t->tur == 143 ? QStringLiteral("pm_kendi_cekimiz") : QStringLiteral("pm_kendi_senedimiz"));
        connect(ciro, &QAction::triggered, this, &TFrm_Cs_Bordro::pm_ciroClick);
        connect(kendi, &QAction::triggered, this, &TFrm_Cs_Bordro::pm_kendiClick);
        bt_ekle->setMenu(pm_ekle);
    }
    TFrm_DataModule::ensureOpen(m_satir);
    goster();
    DB_BORDRONO->setFocus();
    // In view mode the cancel button stays enabled as the way out, and editing a card is reached
    // by no button. The text editors are not disabled here; basligiGonder simply posts nothing in
    // this mode.
    if (Cs_Bordro_Modu == 3) {
        for (QPushButton* b : {bt_ekle, bt_sil, bt_kaydet, bt_duzenle, bt_yazdir})
            b->setEnabled(false);
        bt_kopya->setEnabled(false);
    }
}

// Brings the whole window in line with the header row: editors, party box, totals, lock and
// footer. It loads from the row, so text still only in the editors must be flushed first, as
// basligiGonder does. It posts nothing itself.
void TFrm_Cs_Bordro::goster()
{
    m_binder->load();
    const auto* t = turu();
    if (t && t->parti) {
        const QVariant id = m_baslik->value(t->parti == 1 ? QStringLiteral("CARI_ID") : QStringLiteral("BANKA_ID"));
        cb_parti->sec(id);
    }
    const auto* para = Frm_DataModule->para_ondalik_format;
    // The amount is formatted from its units and scale as stored, without a detour through
    // floating point.
    auto tutar = [this, para](const char* kolon) {
        const qv::data::Numeric n = m_baslik->fieldByName(QString::fromLatin1(kolon)).asNumeric();
        return para->format(n.units(), n.scale());
    };
    lbl_tutar->setText(tutar("TUTAR"));
    lbl_satir->setText(QString::number(m_baslik->fieldByName(QStringLiteral("CS_SAYI")).asInt()));
    lbl_ort_vade->setText(m_baslik->fieldByName(QStringLiteral("ORT_VADE")).asDate().toString(qv::platform::kDateFormat));
    lbl_ort_gun->setText(QString::number(m_baslik->fieldByName(QStringLiteral("ORT_GUN")).asInt()));
    lbl_vade_farki->setText(tutar("VADE_FARKI"));
    partiKilidi();
    satirAltBilgisi();
}

// Runs its own query instead of adding up grid rows, so the result does not depend on how many
// rows the grid has fetched.
void TFrm_Cs_Bordro::satirAltBilgisi()
{
    // The database's count and sum of the payroll's lines as posted so far.
    qint64 adet = 0;
    QString toplam;
    // The lines' signals can arrive while the header is closed or has no current row. There is
    // then no payroll to count, and the footer shows zero lines and no sum.
    const QVariant id = m_baslik->isActive() && m_baslik->recNo() >= 0 ? m_baslik->value(QStringLiteral("ID")) : QVariant();
    if (!id.isNull() && id.isValid()) {
        // Uses the lines' own transaction; another one would miss lines that are posted but not
        // committed.
        qv::data::Statement s(m_satir->database(), m_satir->transaction());
        s.setSql(QStringLiteral("select count(*), sum(ceksenet.tutar) from csbordrodetay "
                                "join ceksenet on (ceksenet.id = csbordrodetay.ceksenet_id) "
                                "where csbordrodetay.bordro_id = ?"),
                 false);
        s.setParams({id});
        s.execute();
        if (!s.eof()) {
            adet = s.field(0).asInteger();
            // Over no rows count(*) is 0 but sum() is null, so an empty payroll shows a blank sum.
            // Lines of 100, 250 and 50 show a count of 3 and a sum of 400.
            if (!s.field(1).isNull()) {
                const qv::data::Numeric n = s.field(1).asNumeric();
                toplam = Frm_DataModule->para_ondalik_format->format(n.units(), n.scale()).trimmed();
            }
        }
    }
    lbl_satir_sayisi->setText(QStringLiteral("Toplam Satır: ") + qv::platform::formatPicture(QStringLiteral(",0"), adet, 0));
    lbl_satir_toplam->setText(toplam);
}

void TFrm_Cs_Bordro::partiKilidi()
{
    // The party is chosen only while the payroll has no line.
    const bool bos = !m_satir->isActive() || m_satir->isEmpty();
    // Both conditions are needed: a payroll opened only for viewing may have no lines, yet its
    // party must stay locked. bt_secClick relies on this state by checking whether the box is
    // enabled.
    const bool acik = bos && Cs_Bordro_Modu != 3;
    for (QWidget* w : std::initializer_list<QWidget*>{cb_parti, bt_sec, bt_yeni_kayit})
        w->setEnabled(acik);
}

// Moves the editors' content into the header row, posts it and shows the row again. Posting stays
// inside Tr_Edit, so cancelling can still undo it. The row is put back into edit at once, ready
// for further typing.
void TFrm_Cs_Bordro::basligiGonder()
{
    // An editor left as the window closes posts nothing.
    if (Cs_Bordro_Modu == 3 || kapaniyor() || !m_baslik->isActive())
        return;
    m_binder->flush();
    if (!m_baslik->isEditing())
        m_baslik->edit();
    m_baslik->post();
    m_baslik->edit();
    goster();
}

// Makes sure the header names a party before a line is added; otherwise it shows the message and
// moves the focus to the party box. It reads BANKA_ID for parti 2 and CARI_ID for anything else,
// so it is meant for kinds that do have a party.
bool TFrm_Cs_Bordro::partiVar(const QString& mesaj)
{
    const auto* t = turu();
    const QString kolon = t && t->parti == 2 ? QStringLiteral("BANKA_ID") : QStringLiteral("CARI_ID");
    if (!m_baslik->fieldByName(kolon).isNull())
        return true;
    qv::platform::dialogs().info(mesaj, QStringLiteral("Bilgi"));
    cb_parti->setFocus();
    return false;
}

// Chooses how a line is added. Kinds with a menu open it and stop. The remaining kinds with an
// account as party are 141 and 142, which make a new card of tip 1 or 2. Bank kinds need a bank
// first, and kinds without a party go straight to the picker. Kind 145, for example, asks for the
// bank and then calls secimAc(1), which offers cards of tip 1 with durum 1, 14 or 15.
void TFrm_Cs_Bordro::bt_ekleClick()
{
    const auto* t = turu();
    if (!t || Cs_Bordro_Modu == 3)
        return;
    if (pm_ekle) {
        menuyuAc(bt_ekle, pm_ekle);
        return;
    }
    // Posting first stores the party just chosen, which partiVar checks and a new card copies its
    // debtor from.
    basligiGonder();
    if (t->parti == 1) {
        if (partiVar(QStringLiteral("Cari Hesap Seçiniz.")))
            yeniKart(t->tur == 141 ? 1 : 2);
        return;
    }
    if (t->parti == 2 && !partiVar(QStringLiteral("Banka Seçiniz.")))
        return;
    secimAc(t->secim);
}

// Passes on a customer's card: selection 1 offers cheques for kind 143, and selection 2 offers
// notes for 144.
void TFrm_Cs_Bordro::pm_ciroClick()
{
    basligiGonder();
    if (partiVar(QStringLiteral("Cari Hesap Seçiniz.")))
        secimAc(tur() == 143 ? 1 : 2);
}

// Makes a card of our own instead, with tip 3 for kind 143 and tip 4 for 144. yeniKart then fills
// in the debtor through Cs_Kart_Firma_Borclu.
void TFrm_Cs_Bordro::pm_kendiClick()
{
    basligiGonder();
    if (partiVar(QStringLiteral("Cari Hesap Seçiniz.")))
        yeniKart(tur() == 143 ? 3 : 4);
}

void TFrm_Cs_Bordro::secimAc(int mod)
{
    if (Frm_Cs_Sec)
        return;
    // Set before the window is shown, because its FormShow searches at once with this number.
    Cs_Sec_Turu = mod;
    qv::platform::runModal(*new TFrm_Cs_Sec(this));
    goster();
}

// Creates a card, either blank with the given tip or as a copy, posts it and opens the card window
// on it. For a copy, tip is not used: the tip comes with the copied row.
void TFrm_Cs_Bordro::yeniKart(int tip, DataSet* kaynak)
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* kart = dm->Tbl_Cs_Kart;
    const QString portfoy = Cs_Portfoy_No();
    if (kaynak) {
        // The copy is made from the current row of Tbl_Cs_Kart, so the caller must have opened
        // that dataset on the card to be copied. The kaynak argument only selects this branch.
        qv::data::insertCopy(*kart);
        // These columns tie the source card to its own parties and carry-over. Left in place, they
        // would give the new card a past it does not have, so it starts without them, with DEVIR 0
        // and DURUM 1.
        for (const char* kolon : {"B_CARI_ID", "I_CARI_ID", "I_BANKA_ID", "DEVIRDURUM", "DEVIR_B_CARI_ID",
                                  "DEVIR_I_CARI_ID", "DEVIR_I_BANKA_ID"})
            kart->fieldByName(QString::fromLatin1(kolon)).setValue(QVariant());
        kart->fieldByName(QStringLiteral("DEVIR")).setValue(0);
        kart->fieldByName(QStringLiteral("DURUM")).setValue(1);
    } else {
        kart->close();
        // The key -1 opens the dataset on no card, so the append below starts from an empty
        // result.
        kart->setParam(QStringLiteral("ID"), -1);
        kart->open();
        kart->append();
        kart->fieldByName(QStringLiteral("TANZIMTARIHI")).setValue(QDate::currentDate());
        kart->fieldByName(QStringLiteral("TIP")).setValue(tip);
        // Customer cards of tip 1 and 2 start in durum 1, while our own start in the durum equal
        // to their tip: tip 3 in 3, tip 4 in 4. The conditions in csSecimKosulu search for the
        // same numbers.
        kart->fieldByName(QStringLiteral("DURUM")).setValue(tip <= 2 ? 1 : tip);
        // On a customer's paper the debtor defaults to the payroll's account, taken from the
        // header. Trimming removes the joining blank when one half of the address is empty.
        if (tip <= 2) {
            const QString adres = m_baslik->value(QStringLiteral("ADRES")).toString() + u' '
                                  + m_baslik->value(QStringLiteral("ADRES_DEVAMI")).toString();
            kart->fieldByName(QStringLiteral("BORCLU")).setValue(m_baslik->value(QStringLiteral("UNVANI")));
            kart->fieldByName(QStringLiteral("BORCLUADRES")).setValue(adres.trimmed());
        } else {
            Cs_Kart_Firma_Borclu(kart);
        }
    }
    // Set after both branches, so that a copy also gets the number fetched above instead of
    // keeping its source's.
    kart->fieldByName(QStringLiteral("PORTFOYNO")).setValue(portfoy);
    // The card is posted before its window opens, so it already exists in the transaction, and is
    // then put back into edit for the user. The globals below have to be set before Cs_Kart_Goster
    // is called.
    kart->post();
    kart->edit();
    Cs_Kart_Modu = 0;
    Cs_Kart_Satir_Ekle = 1;
    Cs_Kart_Seri_Goster = 1;
    Cs_Kart_Goster(this);
    goster();
}

// Removes the current line after checking for later transactions and asking the user. The steps
// build on each other: the line goes first, then the card if nothing else keeps it, and finally
// the header is read again for its new totals.
void TFrm_Cs_Bordro::bt_silClick()
{
    if (Cs_Bordro_Modu == 3)
        return;
    auto& d = qv::platform::dialogs();
    // Read before the deletion, because afterwards the dataset stands on another line or on none,
    // and the card's key would be lost.
    const QVariant kart = satirKarti();
    if (!kart.isValid() || kart.isNull()) {
        d.info(QStringLiteral("Silinecek kayıt bulunumadı !"), QStringLiteral("Bilgi"));
        return;
    }
    if (qv::accounts::csSatirSonrasiVar(m_satir->value(QStringLiteral("ID")))) {
        d.info(QStringLiteral("Çek/Senet işlem görmüş silinemez !"), QStringLiteral("Bilgi"));
        return;
    }
    if (!d.question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), QStringLiteral("Dikkat")))
        return;
    // The database holds the rule too, against a later payroll another copy
    // committed after the look above.
    if (!Kurala_Uyarak_Sil([this] { m_satir->remove(); }))
        return;
    // A card this line brought in and nothing else keeps goes with it.
    if (Cs_Kart_Artigi_Sil(kart))
        Frm_DataModule->Tbl_Cs_Kart->close();
    // The database empties the totals with the last line; the header shows them.
    m_binder->flush();
    // Changes still pending in the header are posted before the refresh, which reads the row from
    // the database again. After that the row goes back into edit, as the rest of the window
    // expects.
    if (m_baslik->isEditing())
        m_baslik->post();
    m_baslik->refresh();
    m_baslik->edit();
    goster();
}

// Opens the current line's card. This also works in view mode, where the card is not put into edit
// and its window gets mode 3 instead of 2.
void TFrm_Cs_Bordro::bt_duzenleClick()
{
    const QVariant kart = satirKarti();
    if (!kart.isValid() || kart.isNull()) {
        qv::platform::dialogs().info(QStringLiteral("Kayıt bulunumadı !"), QStringLiteral("Bilgi"));
        return;
    }
    DataSet* k = Frm_DataModule->Tbl_Cs_Kart;
    k->close();
    k->setParam(QStringLiteral("ID"), kart);
    k->open();
    if (Cs_Bordro_Modu == 3) {
        Cs_Kart_Modu = 3;
    } else {
        k->edit();
        Cs_Kart_Modu = 2;
    }
    Cs_Kart_Goster(this);
    // The card's new amount or due date reaches the line and the totals.
    m_satir->refresh();
    m_baslik->refresh();
    if (Cs_Bordro_Modu != 3)
        m_baslik->edit();
    goster();
}

// Copies the current line's card, offered only on the two kinds that take in new cards, 141 and
// 142. It opens the card dataset on the source first, since yeniKart copies that dataset's current
// row.
void TFrm_Cs_Bordro::bt_kopyaClick()
{
    const int t = tur();
    const QVariant kart = satirKarti();
    if ((t != 141 && t != 142) || !kart.isValid() || kart.isNull() || Cs_Bordro_Modu == 3)
        return;
    DataSet* k = Frm_DataModule->Tbl_Cs_Kart;
    k->close();
    k->setParam(QStringLiteral("ID"), kart);
    k->open();
    yeniKart(t == 141 ? 1 : 2, k);
}

// Does nothing once the party box is locked, which is the case as soon as the payroll has a line.
void TFrm_Cs_Bordro::bt_secClick()
{
    if (Frm_Cari_Sec || Cs_Bordro_Modu == 3 || !cb_parti->isEnabled())
        return;
    // The account is taken by its key: two accounts may share a title.
    if (!Cari_Sec_Ac(this) || Secilen_Cari_Id.isEmpty())
        return;
    if (!m_baslik->isEditing())
        m_baslik->edit();
    // The key is written to the row directly. The party box is not bound to the binder, so the
    // flush in basligiGonder does not overwrite it, and goster then shows the new account in the
    // box.
    m_baslik->fieldByName(QStringLiteral("CARI_ID")).setValue(Secilen_Cari_Id.toLongLong());
    basligiGonder();
}

// Posts the header before printing, so that what was just typed is in the row. The template number
// comes from the kind's table row: 141 gives 5, 143 gives 6, 145 gives 7 and 149 gives 8.
void TFrm_Cs_Bordro::bt_yazdirClick()
{
    const auto* t = turu();
    if (!t || !bt_yazdir->isEnabled())
        return;
    basligiGonder();
    Sablon_Turu = t->sablon;
    Sablon_Ac();
}

// Saves in a fixed order: header, counters, commit, notice to other windows, close. The notice
// follows the commit because readers in other transactions cannot see the payroll before it.
void TFrm_Cs_Bordro::bt_kaydetClick()
{
    if (Cs_Bordro_Modu == 3 || !bt_kaydet->isEnabled())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    m_binder->flush();
    if (m_baslik->isEditing())
        m_baslik->post();
    // The counter gets the number proposed at creation, whatever was typed.
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    // Only a new payroll moves the counter; saving an old one again must not set it back. Index 5
    // is the No_Turu under which Cs_Bordro_Yeni asked for the number.
    if (Cs_Bordro_Modu == 1) {
        dm->Tbl_Tanimlar->edit();
        dm->Tbl_Tanimlar->fieldByName(QStringLiteral("BORDRONO")).setValue(Yeni_No[5]);
        dm->Tbl_Tanimlar->post();
    }
    // With it the portfolio counter the new cards of this payroll wrote.
    dm->ayarSatiriniKaydet(dm->Tbl_Tanimlar);
    // The retaining form keeps the transaction's context alive, so the header's ID can still be
    // read for the notice below.
    dm->Tr_Edit->commitRetaining();
    qv::ui::bildir(qv::ui::Aile::CekSenet, m_baslik->value(QStringLiteral("ID")).toLongLong());
    kapat();
}

// Drops everything done since the last commit and closes. In view mode there is nothing to undo,
// so it only closes.
void TFrm_Cs_Bordro::bt_iptalClick()
{
    if (!bt_iptal->isEnabled())
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    if (Cs_Bordro_Modu != 3) {
        // The counters as they were, then the header, its lines and the
        // cards made in it.
        TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
        dm->ayarSatiriniIptal(dm->Tbl_Tanimlar);
        m_satir->cancel();
        // Changes not yet posted exist only in the datasets, where a rollback does not reach them.
        // They are cancelled first, and the rollback then removes what had been posted.
        m_baslik->cancel();
        dm->Tr_Edit->rollbackRetaining();
    }
    kapat();
}

void TFrm_Cs_Bordro::FormClose()
{
    if (!Frm_DataModule)
        return;
    m_satir->close();
    m_baslik->close();
    Frm_DataModule->Tbl_Cs_Kart->close();
    // View mode had made the shared datasets read-only. They are released here, or the next
    // payroll opened for editing could not be changed. The mode is reset last because this test
    // still needs it.
    if (Cs_Bordro_Modu == 3) {
        m_baslik->setCanModify(true);
        m_satir->setCanModify(true);
    }
    Cs_Bordro_Modu = 0;
}

/* ----------------------------------------------------------------- openers */

namespace {

// The header dataset on that one payroll (none: -1 for a new one).
bool bordroyuAc(qint64 id)
{
    DataSet* b = Frm_DataModule->Tbl_Cs_Bordro;
    b->close();
    b->setParam(QStringLiteral("BID"), id);
    b->open();
    // A new payroll is opened with -1 and expected to find nothing, so that counts as success. For
    // a real key an empty result means there is no such payroll.
    return id < 0 || !b->isEmpty();
}

// The true it returns means that the window was shown, not that the payroll was saved.
bool calistir(QWidget* parent)
{
    qv::platform::runModal(*new TFrm_Cs_Bordro(parent));
    return true;
}

} // namespace

// Creates the header row with its defaults and opens the window on it. The row is posted before
// the window appears so that lines can refer to it; it is not committed, so cancelling removes it
// again.
bool Cs_Bordro_Yeni(QWidget* parent, int tur)
{
    const auto* t = qv::accounts::csBordroTuru(tur);
    if (Frm_Cs_Bordro || !t)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    bordroyuAc(-1);
    DataSet* b = dm->Tbl_Cs_Bordro;
    b->append();
    b->fieldByName(QStringLiteral("TUR")).setValue(tur);
    b->fieldByName(QStringLiteral("TARIH")).setValue(QDate::currentDate());
    b->fieldByName(QStringLiteral("VADE_ORANI")).setValue(dm->Tbl_Tanimlar->value(QStringLiteral("FAIZ_ORAN")));
    // Tells Fis_No which number series to use, so it has to be set before the call.
    No_Turu = 5;
    b->fieldByName(QStringLiteral("BORDRONO")).setValue(dm->Fis_No());
    b->fieldByName(QStringLiteral("TIP")).setValue(t->tip);
    // A tip2 of 0 in the table means none and is stored as null. Kind 141 gets TIP 1 and a null
    // TIP2, while 1411 gets TIP 9 and TIP2 3.
    b->fieldByName(QStringLiteral("TIP2")).setValue(t->tip2 ? QVariant(t->tip2) : QVariant());
    b->post();
    b->edit();
    Cs_Bordro_Modu = 1;
    return calistir(parent);
}

bool Cs_Bordro_Duzenle(QWidget* parent, qint64 id)
{
    // The order of the two tests matters: bordroyuAc reopens the shared header dataset, which must
    // not happen underneath a window that is already open.
    if (Frm_Cs_Bordro || !bordroyuAc(id))
        return false;
    Frm_DataModule->Tbl_Cs_Bordro->edit();
    Cs_Bordro_Modu = 0;
    return calistir(parent);
}

// Opens a payroll for viewing. The datasets are locked before the header is opened; if the payroll
// is not found, they are unlocked here, because no window will follow whose FormClose would do it.
bool Cs_Bordro_Incele(QWidget* parent, qint64 id)
{
    if (Frm_Cs_Bordro)
        return false;
    TFrm_DataModule* dm = Frm_DataModule;
    dm->Tbl_Cs_Bordro->setCanModify(false);
    dm->Tbl_Cs_Bordro_Satir->setCanModify(false);
    if (!bordroyuAc(id)) {
        dm->Tbl_Cs_Bordro->setCanModify(true);
        dm->Tbl_Cs_Bordro_Satir->setCanModify(true);
        return false;
    }
    Cs_Bordro_Modu = 3;
    return calistir(parent);
}
