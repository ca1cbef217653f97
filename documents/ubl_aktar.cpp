/*
 * Turns a UBL-XML invoice file into an invoice in the database. Two hooks set at the end start it,
 * one for a file the user picks and one for a downloaded document. Both leave source, file,
 * direction and type in shared mode variables that the import form reads, so these must be set
 * before the form opens. The form parses the file, matches the sender to an account and each line
 * to a product, then writes header and lines under a savepoint and hands them to the invoice form.
 * New product matches are then stored per account, so the next import of the same products finds
 * them, and closing puts the mode variables back.
 */
#include "documents/ubl_aktar.h"

#include "accounts/cari_kart.h"
#include "accounts/cari_liste.h"
#include "accounts/cari_sec.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/dberror.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/fatura.h"
#include "documents/fatura_liste.h"
#include "edocs/ebelge_kancalar.h"
#include "edocs/gib_sorgu.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/rights.h"
#include "stock/stok_kart.h"
#include "stock/stok_sec.h"
#include "ui/dugmesutunu.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;
using qv::data::Statement;
using qv::edocs::UblBaslik;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");
const QString kDikkat = QStringLiteral("Dikkat");

// Text from the file written into a column: cut to what the column holds,
// so a long title from a sender never stops the import half way.
void metinYaz(DataSet* ds, const QString& kolon, const QString& deger)
{
    auto alan = ds->fieldByName(kolon);
    // A length of zero or less counts as no limit and the text goes in whole. With a length of 5,
    // "ABCDEFG" is written as "ABCDE".
    const int uzunluk = alan.def().length;
    alan.setValue(uzunluk > 0 ? deger.left(uzunluk) : deger);
}

// Several columns at once, each as metinYaz writes it.
void metinlerYaz(DataSet* ds, std::initializer_list<std::pair<const char*, QString>> degerler)
{
    for (const auto& [kolon, deger] : degerler)
        metinYaz(ds, QString::fromLatin1(kolon), deger);
}

// A missing number becomes an empty QVariant instead of zero, so a rate the file does not give
// stays apart from a rate of 0.
QVariant sayiDegeri(const std::optional<Numeric>& n)
{
    return n ? QVariant::fromValue(*n) : QVariant();
}

// False for a missing number as well as for zero and below, so callers can test and write in one
// step.
bool sifirdanBuyuk(const std::optional<Numeric>& n)
{
    return n && Numeric() < *n;
}

// The lines of the import as its grid shows them; unmatched lines in red.
class SatirModeli : public QAbstractTableModel {
public:
    // Keeps a reference to the form's own list, not a copy: the list must outlive the model, and
    // the model does not notice changes by itself. Whoever changes the list calls yenile or
    // satirDegisti afterwards.
    SatirModeli(const QList<UblAktarSatiri>& satirlar, QObject* parent)
        : QAbstractTableModel(parent)
        , m_satirlar(satirlar)
    {
    }

    // For changes that touch the whole list, such as a fresh read or a new round of matching. The
    // view reads rows and row count again and drops its selection.
    void yenile()
    {
        beginResetModel();
        endResetModel();
    }
    // One match changes the tick, the code, the name and the colour together, so the whole row is
    // announced and not a single cell.
    void satirDegisti(int satir) { emit dataChanged(index(satir, 0), index(satir, TFrm_EFAktar::kSutunSayisi - 1)); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_satirlar.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : TFrm_EFAktar::kSutunSayisi;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_satirlar.size())
            return {};
        const UblAktarSatiri& s = m_satirlar.at(index.row());
        // The match id decides the colour, not the match texts; an empty answer leaves the view
        // its normal colour.
        if (role == Qt::ForegroundRole)
            return s.eslestir_stok_id ? QVariant() : QVariant(QBrush(Qt::red));
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case TFrm_EFAktar::kIsaret: return s.eslestir_stok_id ? QStringLiteral("✔") : QString();
        case TFrm_EFAktar::kKod: return s.stok_kodu;
        case TFrm_EFAktar::kAd: return s.stok_adi;
        case TFrm_EFAktar::kEsKod: return s.eslestir_kod;
        case TFrm_EFAktar::kEsAd: return s.eslestir_stok;
        // The two button columns end up here: they have no text of their own, their delegates are
        // set in the form's constructor.
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // Titles are picked by position, so their order must follow the column constants used in
        // data(). A section past the end gets an empty title.
        static const QStringList basliklar = {QString(),
                                              QStringLiteral("Ürün Kodu"),
                                              QStringLiteral("Ürün Açıklama"),
                                              QStringLiteral("Eşleştirme Kod"),
                                              QStringLiteral("Eşleştirme Açıklama"),
                                              QStringLiteral("Yeni Kart Aç"),
                                              QStringLiteral("Stok Seç")};
        return basliklar.value(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    const QList<UblAktarSatiri>& m_satirlar;
};

// The direction of the invoice the import makes.
int yeniYon()
{
    // Has to agree with the GIRIS_CIKIS that faturayiKur writes, or the search for an already
    // saved invoice would look in the wrong direction. A picked file (source 2) takes the
    // direction chosen in the dialog, any other source is 1.
    return Aktarim_Kaynagi == 2 ? Aktar_Giris_Cikis : 1;
}

// The invoice already saved from this document: its ETTN, or its number
// from the same counterparty (the matched account, or an account or invoice
// with its tax number) in the same direction.
struct KayitliFatura {
    qint64 id = 0;
    QString no;
    QDate tarih;
    QString cari;
};

// Builds the condition from what the document offers: the ETTN, the number with its party, or both
// joined by "or". Values are collected in the order of the question marks. ETTN "ab-1", number
// "F5", direction 1, account 7 and tax number "123" bind as AB-1, F5, 1, 7, 123, 123.
std::optional<KayitliFatura> kayitliFatura(const UblBaslik& b, std::optional<qint64> cariId)
{
    QStringList kosullar;
    QVariantList degerler;
    const QString ettn = b.ettn.trimmed();
    if (!ettn.isEmpty()) {
        // A UUID in any case, as the database's rule compares it (on its index).
        kosullar << QStringLiteral("upper(trim(f.EF_UUID)) = ?");
        degerler << ettn.toUpper();
    }
    const QString no = b.fatura_no.trimmed();
    const QString vn = b.vn.trimmed();
    // A number by itself proves nothing, since two suppliers may use the same one. Without an
    // account and without a tax number this condition is left out.
    if (!no.isEmpty() && (cariId || !vn.isEmpty())) {
        QStringList taraf;
        QVariantList tarafDegerleri;
        if (cariId) {
            taraf << QStringLiteral("f.CARI_ID = ?");
            tarafDegerleri << *cariId;
        }
        if (!vn.isEmpty()) {
            taraf << QStringLiteral("f.VERGI_NO = ?") << QStringLiteral("c.VERGI_NO = ?");
            tarafDegerleri << vn << vn;
        }
        kosullar << QStringLiteral("(f.EVRAK_NO = ? and f.GIRIS_CIKIS = ? and (%1))").arg(taraf.join(QStringLiteral(" or ")));
        // A list streamed into a list is appended value by value, so the party's values land flat
        // behind number and direction, as the placeholders expect.
        degerler << no << yeniYon() << tarafDegerleri;
    }
    // With neither an ETTN nor a number with a party there is nothing to ask, and the SQL below
    // would end in an empty "where".
    if (kosullar.isEmpty())
        return std::nullopt;
    // Read apart from the documents' transaction: what others saved counts.
    qv::data::Transaction tr(Frm_DataModule->IBDatabase);
    Statement q(Frm_DataModule->IBDatabase, &tr);
    // The name shown falls from the account's title to the invoice's title to first name and
    // surname; nullif turns a blank title into null so that it does not stop the fall. The left
    // join keeps invoices without an account in the search. Of several hits the lowest ID is
    // taken.
    q.setSql(QStringLiteral("select first 1 f.ID, f.EVRAK_NO, f.TARIH, coalesce(nullif(trim(c.UNVANI), ''), "
                            "nullif(trim(f.UNVANI), ''), trim(coalesce(c.ADI, '') || ' ' || coalesce(c.SOYADI, ''))) "
                            "from FATURA f left join CARI c on c.ID = f.CARI_ID where ")
                 + kosullar.join(QStringLiteral(" or ")) + QStringLiteral(" order by f.ID"),
             false);
    q.setParams(degerler);
    q.execute();
    if (q.eof())
        return std::nullopt;
    KayitliFatura k;
    // Fields are read by position and must follow the order of the select list.
    k.id = q.field(0).asInteger();
    k.no = q.field(1).asString();
    k.tarih = q.field(2).asDate();
    k.cari = q.field(3).asString();
    return k;
}

// What the database's rule says when it refuses a second invoice of one
// ETTN (E_FATURA_ETTN_KAYITLI), and the first line of the early look's.
const QString kKayitli = QStringLiteral("Bu fatura daha önce kaydedilmiş; ikinci kez kaydedilmez.");

bool ettnKuraliReddetti(const qv::data::DbError& e)
{
    // The refusal is recognised by its full text, so kKayitli must stay equal to the database's
    // message letter for letter. Any other refusal by a rule is not taken for a duplicate.
    return e.isRuleRefusal() && e.userMessage() == kKayitli;
}

// Says which invoice the document already is and offers to open it; true
// when there is one (nothing is then to be made).
bool kayitliysaSoyle(QWidget* parent, const UblBaslik& b, std::optional<qint64> cariId)
{
    // The account may still be unknown; the search then rests on the ETTN and on the number with
    // the tax number.
    const std::optional<KayitliFatura> k = kayitliFatura(b, cariId);
    if (!k)
        return false;
    const QString metin = kKayitli
                          + QStringLiteral("\nFatura No: %1\nTarih: %2\nCari: %3\n\n"
                                           "Kayıtlı faturayı açmak ister misiniz?")
                                .arg(k->no, qv::platform::formatDate(k->tarih), k->cari);
    // The answer only decides whether the saved invoice is opened. True is returned either way,
    // which is what stops the callers from making a second one.
    if (qv::platform::dialogs().question(metin, kBilgi))
        Fatura_Incele(parent, k->id);
    return true;
}

// What the import's close gives back: a downloaded file goes, the modes
// return to -1.
void aktarimiBitir()
{
    // The source is tested before it is reset below: a file the user picked (source 2) is their
    // own and stays on disk, a downloaded one is deleted. Once the source is -1 this difference is
    // gone, so the order matters.
    if (Aktarim_Kaynagi != 2 && !Aktar_Dosya.isEmpty()) {
        if (QFile::exists(Aktar_Dosya))
            QFile::remove(Aktar_Dosya);
        Aktar_Dosya.clear();
    }
    Aktarim_Kaynagi = -1;
    Aktar_Giris_Cikis = -1;
    Taraf_Dugumu = -1;
    Aktar_Fatura_Tipi = -1;
    Aktar_Tipi = -1;
    Dosya_Secildi = -1;
}

Qt::WindowFlags bayraklar()
{
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

} // namespace

// ---- the choice dialog ------------------------------------------------------

TFrm_ubl_xml_secim::TFrm_ubl_xml_secim(QWidget* parent)
    : DialogPencere(parent, bayraklar())
{
    setObjectName(QStringLiteral("Frm_ubl_xml_secim"));
    setWindowTitle(QStringLiteral("Ubl-Xml Fatura Aktarım"));
    // The dialog object goes with its close, so the choice is left in the shared mode variables
    // and not in members that a caller would read afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    // Radio buttons exclude each other within one parent. The two group boxes therefore keep the
    // document type and the invoice kind as independent choices.
    rg_fatura_tipi = new QGroupBox(QStringLiteral("  Fatura Tipi Seçiniz ...  "), this);
    rg_fatura_tipi->setObjectName(QStringLiteral("rg_fatura_tipi"));
    rb_efatura = new QRadioButton(QStringLiteral("E-Fatura"), rg_fatura_tipi);
    rb_efatura->setObjectName(QStringLiteral("rb_efatura"));
    rb_earsiv = new QRadioButton(QStringLiteral("E-Arşiv Fatura"), rg_fatura_tipi);
    rb_earsiv->setObjectName(QStringLiteral("rb_earsiv"));
    auto* tip = new QVBoxLayout(rg_fatura_tipi);
    tip->addWidget(rb_efatura);
    tip->addWidget(rb_earsiv);

    rg_fatura_turu = new QGroupBox(QStringLiteral("  Fatura Türünü Seçiniz ...  "), this);
    rg_fatura_turu->setObjectName(QStringLiteral("rg_fatura_turu"));
    auto* tur = new QVBoxLayout(rg_fatura_turu);
    int n = 0;
    // The order of these titles is also the index into the table in bt_aktarClick; moving or
    // adding one means changing that table as well. The buttons are named rb_tur1 to rb_tur4.
    for (const QString& ad : {QStringLiteral("Alış Faturası"), QStringLiteral("Alış İade Faturası"),
                              QStringLiteral("Satış Faturası"), QStringLiteral("Satış İade Faturası")}) {
        auto* rb = new QRadioButton(ad, rg_fatura_turu);
        rb->setObjectName(QStringLiteral("rb_tur%1").arg(++n));
        tur->addWidget(rb);
        rb_turler << rb;
    }

    bt_aktar = qv::platform::namedButton(this, "bt_aktar", QStringLiteral("Ubl-Xml Fatura Aktar"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(bt_iptal);
    dugmeler->addWidget(bt_aktar);
    auto* kok = new QVBoxLayout(this);
    auto* gruplar = new QHBoxLayout;
    gruplar->addWidget(rg_fatura_tipi);
    gruplar->addWidget(rg_fatura_turu);
    kok->addLayout(gruplar);
    kok->addLayout(dugmeler);

    connect(bt_aktar, &QPushButton::clicked, this, &TFrm_ubl_xml_secim::bt_aktarClick);
    // Cancelling writes no mode variable, so Dosya_Secildi keeps the -1 set before the dialog and
    // no import starts.
    connect(bt_iptal, &QPushButton::clicked, this, &QDialog::reject);
}

TFrm_ubl_xml_secim::~TFrm_ubl_xml_secim() = default;

void TFrm_ubl_xml_secim::FormShow()
{
    // One button in each group is checked from the start, so bt_aktarClick finds a definite choice
    // even if the user touches nothing.
    rb_efatura->setChecked(true);
    rb_turler.first()->setChecked(true);
    rb_efatura->setFocus();
}

void TFrm_ubl_xml_secim::bt_aktarClick()
{
    const QString dosya = qv::platform::choosers().openFileName(windowTitle(), QString(),
                                                                QStringLiteral("Xml Dosyası (*.xml)|*.xml"));
    if (!dosya.isEmpty()) {
        // Kind, direction and the party read, by invoice kind.
        struct Tur {
            int tipi;
            int girisCikis;
            int taraf;
        };
        // Indexed by the order of the radio buttons. The third, "Satış Faturası", gives type 74,
        // direction 2 and party 2; the fourth, its return, gives 75, 1 and 1, because the goods
        // come back in.
        static const Tur turler[] = {{70, 1, 1}, {71, 2, 2}, {74, 2, 2}, {75, 1, 1}};
        // Falls back to the first kind should no button be checked.
        int secili = 0;
        for (int i = 0; i < rb_turler.size(); ++i)
            if (rb_turler[i]->isChecked())
                secili = i;
        Aktar_Dosya = dosya;
        // Written to EF_FATURA_TIPI later on: 3 for E-Arşiv, 1 for E-Fatura. faturayiKur also
        // marks the party as an e-invoice user only for 1.
        Aktar_Fatura_Tipi = rb_earsiv->isChecked() ? 3 : 1;
        Aktar_Tipi = turler[secili].tipi;
        Aktar_Giris_Cikis = turler[secili].girisCikis;
        Taraf_Dugumu = turler[secili].taraf;
        // Only this tells the opener that a file was picked and that the other values belong to
        // it.
        Dosya_Secildi = 1;
    }
    // The dialog closes even when the file chooser was cancelled. Dosya_Secildi is then still -1
    // and the opener stops there.
    accept();
}

// ---- the import form --------------------------------------------------------

TFrm_EFAktar::TFrm_EFAktar(QWidget* parent)
    : DialogPencere(parent, bayraklar())
{
    setObjectName(QStringLiteral("Frm_EFAktar"));
    setWindowTitle(QStringLiteral("EFatura İçeriye Aktar"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(980, 600);

    auto etiket = [this](const char* ad) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(ad));
        return l;
    };
    lbl_unvan = etiket("lbl_unvan");
    lbl_cari = etiket("lbl_cari");
    lbl_vn = etiket("lbl_vn");
    auto dugme = [this](const char* ad, const QString& yazi) { return qv::platform::namedButton(this, ad, yazi); };
    bt_cari_sec = dugme("bt_cari_sec", QStringLiteral("Cari Eşleştir (Seç)"));
    bt_yeni_cari = dugme("bt_yeni_cari", QStringLiteral("Yeni Cari Oluştur"));
    bt_cari_liste = dugme("bt_cari_liste", QStringLiteral("Cari Hesap Listesi"));
    bt_aktar = dugme("bt_aktar", QStringLiteral("Fatura Aktar"));
    bt_kapat = dugme("bt_kapat", QStringLiteral("Kapat"));

    sekmeler = new QTabWidget(this);
    sekmeler->setObjectName(QStringLiteral("sekmeler"));
    tab_satirlar = new QWidget(sekmeler);
    tab_satirlar->setObjectName(QStringLiteral("tab_satirlar"));
    tab_eslesmeler = new QWidget(sekmeler);
    tab_eslesmeler->setObjectName(QStringLiteral("tab_eslesmeler"));
    sekmeler->addTab(tab_satirlar, QStringLiteral("Aktarılacak Fatura Satırları"));
    sekmeler->addTab(tab_eslesmeler, QStringLiteral("Cariye ait eşleştirilen ürünler (Silme İşlemi)"));

    grid_satirlar = new QTableView(tab_satirlar);
    grid_satirlar->setObjectName(QStringLiteral("grid_satirlar"));
    // The model looks straight into m_satirlar, which is still empty here; oku fills it and then
    // resets the model.
    m_model = new SatirModeli(m_satirlar, this);
    grid_satirlar->setModel(m_model);
    grid_satirlar->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_satirlar->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_satirlar->verticalHeader()->hide();
    grid_satirlar->horizontalHeader()->setSectionResizeMode(kAd, QHeaderView::Stretch);
    grid_satirlar->horizontalHeader()->setSectionResizeMode(kEsAd, QHeaderView::Stretch);
    // A view does not take ownership of its column delegates, so both get the form as parent and
    // go with it.
    auto* yeniKart = new qv::ui::DugmeSutunu(QStringLiteral("Yeni Stok Oluştur"), this);
    auto* stokSec = new qv::ui::DugmeSutunu(QStringLiteral("EŞLEŞTİR"), this);
    grid_satirlar->setItemDelegateForColumn(kYeniKart, yeniKart);
    grid_satirlar->setItemDelegateForColumn(kStokSec, stokSec);
    grid_satirlar->setColumnWidth(kIsaret, 28);
    grid_satirlar->setColumnWidth(kYeniKart, 130);
    grid_satirlar->setColumnWidth(kStokSec, 100);
    // The delegates report the row that was clicked, and the handlers check that row against the
    // list before using it.
    connect(yeniKart, &qv::ui::DugmeSutunu::tiklandi, this, &TFrm_EFAktar::yeniStokClick);
    connect(stokSec, &qv::ui::DugmeSutunu::tiklandi, this, &TFrm_EFAktar::eslestirClick);
    lbl_satir_sayisi = new QLabel(tab_satirlar);
    lbl_satir_sayisi->setObjectName(QStringLiteral("lbl_satir_sayisi"));
    auto* satirlarDuzeni = new QVBoxLayout(tab_satirlar);
    satirlarDuzeni->addWidget(grid_satirlar, 1);
    satirlarDuzeni->addWidget(lbl_satir_sayisi);

    grid_eslesmeler = new QTableView(tab_eslesmeler);
    grid_eslesmeler->setObjectName(QStringLiteral("grid_eslesmeler"));
    bt_secimi_sil = qv::platform::namedButton(tab_eslesmeler, "bt_secimi_sil", QStringLiteral("Seçimi Sil"));
    bt_tumunu_sil =
        qv::platform::namedButton(tab_eslesmeler, "bt_tumunu_sil", QStringLiteral("Tüm Eşleştirmeleri Sil"));
    auto* eslesmeDugmeleri = new QHBoxLayout;
    eslesmeDugmeleri->addWidget(bt_secimi_sil);
    eslesmeDugmeleri->addWidget(bt_tumunu_sil);
    eslesmeDugmeleri->addStretch(1);
    auto* eslesmeDuzeni = new QVBoxLayout(tab_eslesmeler);
    eslesmeDuzeni->addWidget(grid_eslesmeler, 1);
    eslesmeDuzeni->addLayout(eslesmeDugmeleri);

    auto* ust = new QHBoxLayout;
    auto* etiketler = new QVBoxLayout;
    etiketler->addWidget(lbl_unvan);
    etiketler->addWidget(lbl_cari);
    etiketler->addWidget(lbl_vn);
    ust->addLayout(etiketler, 1);
    ust->addWidget(bt_cari_sec);
    ust->addWidget(bt_yeni_cari);
    ust->addWidget(bt_cari_liste);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    alt->addWidget(bt_kapat);
    alt->addWidget(bt_aktar);
    auto* kok = new QVBoxLayout(this);
    kok->addLayout(ust);
    kok->addWidget(sekmeler, 1);
    kok->addLayout(alt);

    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_EFAktar::bt_cari_secClick);
    connect(bt_yeni_cari, &QPushButton::clicked, this, &TFrm_EFAktar::bt_yeni_cariClick);
    connect(bt_cari_liste, &QPushButton::clicked, this, &TFrm_EFAktar::bt_cari_listeClick);
    connect(bt_aktar, &QPushButton::clicked, this, &TFrm_EFAktar::bt_aktarClick);
    connect(bt_kapat, &QPushButton::clicked, this, &TFrm_EFAktar::bt_kapatClick);
    connect(bt_secimi_sil, &QPushButton::clicked, this, &TFrm_EFAktar::bt_secimi_silClick);
    connect(bt_tumunu_sil, &QPushButton::clicked, this, &TFrm_EFAktar::bt_tumunu_silClick);
    // The stored matches are loaded each time their tab comes up, not once, so the list follows an
    // account changed in the meantime and the matches deleted or learned.
    connect(sekmeler, &QTabWidget::currentChanged, this, [this](int i) {
        if (sekmeler->widget(i) == tab_eslesmeler)
            eslesmeleriGoster();
    });
}

TFrm_EFAktar::~TFrm_EFAktar()
{
    // Called from this class's own destructor, where a virtual call still reaches this class; from
    // the base class's destructor it no longer would.
    kapanisiBitir();
}

// The order is fixed: reading gives the tax number, the tax number finds the account, and the
// account is needed to look up the product matches. The lines are fresh, so there are no older
// matches to clear, hence false.
void TFrm_EFAktar::FormShow()
{
    // Cleared so that a 1 left by an earlier invoice is not taken for the result of this import.
    Fatura_Kaydedildi = 0;
    sekmeler->setCurrentWidget(tab_satirlar);
    oku();
    cariyiBul();
    satirlariEslestir(false);
}

void TFrm_EFAktar::oku()
{
    // Emptied before reading: after a failed read the form stands with no header and no lines, and
    // bt_aktarClick then refuses to make an invoice.
    m_baslik = {};
    m_satirlar.clear();
    try {
        const qv::edocs::UblFatura f = qv::edocs::Ubl_Oku(Aktar_Dosya, Taraf_Dugumu);
        m_baslik = f.baslik;
        for (const qv::edocs::UblSatir& s : f.satirlar) {
            UblAktarSatiri a;
            // Copies only the part that comes from the file; the match fields that UblAktarSatiri
            // adds keep their initial values.
            static_cast<qv::edocs::UblSatir&>(a) = s;
            m_satirlar << a;
        }
        // Set only once the whole file has been read. It keeps the "no lines" message below from
        // following the error message of a file that could not be read.
        m_okundu = true;
    } catch (const qv::edocs::UblHatasi& e) {
        qv::platform::dialogs().info(e.mesaj(), QString(), qv::platform::MessageIcon::None);
    }
    // Needed on both paths, since the list was emptied even when reading failed.
    static_cast<SatirModeli*>(m_model)->yenile();
    lbl_satir_sayisi->setText(QStringLiteral("Satır sayısı: %1").arg(m_satirlar.size()));
    if (m_okundu && m_satirlar.isEmpty())
        qv::platform::dialogs().info(QStringLiteral("Faturada aktarılacak satır bulunamadı."), kBilgi);
}

void TFrm_EFAktar::cariyiBul()
{
    // Forgotten first, so that a document with no matching account does not keep an earlier one.
    m_cariId.reset();
    m_cari.clear();
    // A file without a tax number matches no account: an empty number
    // would pick any account whose number was left empty.
    if (!m_baslik.vn.isEmpty()) {
        Statement q(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        q.setSql(QStringLiteral("select id,unvani,vergi_no from CARI \nwhere 1=1 \nAND vergi_no=:P1 "));
        q.setParam(QStringLiteral("P1"), m_baslik.vn);
        q.execute();
        // Only the first row is used; if several accounts share the tax number, the query sets no
        // order among them.
        if (!q.eof()) {
            m_cari = q.value(QStringLiteral("UNVANI")).toString();
            m_cariId = q.value(QStringLiteral("ID")).toLongLong();
        }
    }
    // Runs with or without a hit, because the form has to show the lack of an account too.
    cariDurumu();
}

// Brings the form in line with m_cariId and has to follow every change of it. Product matches are
// stored per account, so without one the matching buttons are hidden and the tab of stored matches
// cannot be opened.
void TFrm_EFAktar::cariDurumu()
{
    const bool var = m_cariId.has_value();
    sekmeler->setTabEnabled(sekmeler->indexOf(tab_eslesmeler), var);
    grid_satirlar->setColumnHidden(kYeniKart, !var);
    grid_satirlar->setColumnHidden(kStokSec, !var);
    basligiGoster();
}

void TFrm_EFAktar::basligiGoster()
{
    lbl_unvan->setText(QStringLiteral("Fatura Adı/Ünvanı :") + m_baslik.adi_unvan);
    lbl_cari->setText(QStringLiteral("Eşleştirilen Cari : ") + m_cari);
    lbl_vn->setText(m_baslik.vn);
}

// Looks up each line among the account's stored matches. The mark yeni_stok says what ogren does
// later: 1 means a match still to be stored, 2 means it came from the table. secimSonrasi is true
// after the user has changed the account, when the lines may still carry the previous account's
// products.
void TFrm_EFAktar::satirlariEslestir(bool secimSonrasi)
{
    // Set back to 1 even when there is no account, so that a line matched later by hand counts as
    // new.
    for (UblAktarSatiri& s : m_satirlar)
        s.yeni_stok = 1;
    if (m_cariId) {
        // Both statements are set up once and run again for each line with new parameters.
        Statement kodla(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        kodla.setSql(QStringLiteral("select * from EF_CARI_STOK \nwhere 1=1 \nAND CARI_KART_ID=:P1 \nAND KAYNAK_STOK_KODU=:P2 "));
        Statement adla(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        adla.setSql(QStringLiteral("select * from EF_CARI_STOK \nwhere 1=1 \nAND CARI_KART_ID=:P1 \nAND KAYNAK_STOK_ADI=:P3 "));
        for (UblAktarSatiri& s : m_satirlar) {
            // A line with neither a code nor a name has nothing to be known by.
            Statement* q = nullptr;
            // The code goes before the name, and the name is tried only if the line has no code. A
            // line with code "A1" and name "Kalem" is looked up by "A1" alone, even if "Kalem" is
            // stored.
            if (!s.stok_kodu.isEmpty()) {
                q = &kodla;
                q->setParam(QStringLiteral("P2"), s.stok_kodu);
            } else if (!s.stok_adi.isEmpty()) {
                q = &adla;
                q->setParam(QStringLiteral("P3"), s.stok_adi);
            }
            bool bulundu = false;
            if (q) {
                q->setParam(QStringLiteral("P1"), *m_cariId);
                q->execute();
                bulundu = !q->eof();
                if (bulundu) {
                    s.eslestir_stok = q->value(QStringLiteral("HEDEF_STOK_ADI")).toString();
                    s.eslestir_stok_id = q->value(QStringLiteral("STOK_KART_ID")).toLongLong();
                    s.eslestir_kod = q->value(QStringLiteral("HEDEF_STOK_KODU")).toString();
                    s.yeni_stok = 2;
                }
                // Closed after each line, because the same statement is run again for a later one.
                q->close();
            }
            // A product that was right for the previous account must not stay on the line for the
            // new one. Cleared, the line turns red and holds up the import until it is matched.
            if (!bulundu && secimSonrasi) {
                s.eslestir_stok.clear();
                s.eslestir_stok_id.reset();
                s.eslestir_kod.clear();
            }
        }
    }
    // Reset even without an account, as the marks and matches were changed behind the model's
    // back.
    static_cast<SatirModeli*>(m_model)->yenile();
}

void TFrm_EFAktar::bt_cari_secClick()
{
    if (Frm_Cari_Sec)
        return;
    Cari_Sec_Ac(this);
    // An empty title means nothing was picked; the account and all matches stay as they were.
    if (Secilen_Cari_Unvan.isEmpty())
        return;
    m_cari = Secilen_Cari_Unvan;
    m_cariId = Secilen_Cari_Id.toLongLong();
    cariDurumu();
    sekmeler->setCurrentWidget(tab_satirlar);
    // True, because the lines may hold products matched under the account that was just replaced.
    satirlariEslestir(true);
}

void TFrm_EFAktar::bt_yeni_cariClick()
{
    // Making an account is adding a card.
    if (Frm_Cari_Kart || !qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    const UblBaslik& b = m_baslik;
    DataSet* ds = Frm_DataModule->Tbl_Cari_Kart;
    ds->close();
    ds->setSelectSql(QStringLiteral("Select * from CARI "));
    ds->open();
    ds->insert();
    metinYaz(ds, QStringLiteral("VERGI_NO"), b.vn);
    // Without a combined name the file's separate first name and surname are used. Otherwise
    // gibAdSoyad gets both from the name and the tax number, and the full name is kept as title.
    if (b.adi_unvan.isEmpty()) {
        metinYaz(ds, QStringLiteral("ADI"), b.adi);
        metinYaz(ds, QStringLiteral("SOYADI"), b.soyadi);
    } else {
        const GibAdSoyad ad = gibAdSoyad(b.adi_unvan, b.vn);
        metinYaz(ds, QStringLiteral("ADI"), ad.adi);
        metinYaz(ds, QStringLiteral("SOYADI"), ad.soyadi);
        metinYaz(ds, QStringLiteral("UNVANI"), b.adi_unvan);
    }
    // The card has one address field here, so the door number is appended to it: "Gül Sok." with
    // "5" becomes "Gül Sok. NO:5". The invoice header keeps the two apart.
    metinlerYaz(ds, {{"VERGI_DAIRESI", b.vd},
                     {"SEHIR", b.il},
                     {"ILCE", b.ilce},
                     {"ADRES", b.kapino.isEmpty() ? b.adres : b.adres + QStringLiteral(" NO:") + b.kapino},
                     {"TELEFON_1", b.tel},
                     {"I_FAKS", b.fax},
                     {"I_EPOSTA", b.email},
                     {"I_WEB", b.web}});
    ds->fieldByName(QStringLiteral("EF_KULLANICISI")).setValue(QStringLiteral("False"));
    // Posted and put back in edit, so the card opens on a row that already exists and can be
    // changed at once.
    ds->post();
    ds->edit();
    qv::platform::dialogs().info(QStringLiteral("GİB Kullanıcı Sorgula bölümünden sorgulama yapınız ..."), kBilgi);
    // Cleared before the card opens: only a 1 set after this point means that this card was saved.
    // Otherwise the form keeps the account it had.
    Cari_Kaydedildi = 0;
    Cari_Kart_Goster(this);
    if (Cari_Kaydedildi != 1)
        return;
    m_cariId = Kaydedilen_Cari_Id;
    m_cari = Kaydedilen_Cari_Unvan;
    cariDurumu();
}

void TFrm_EFAktar::bt_cari_listeClick()
{
    Cari_Liste_Ac();
}

void TFrm_EFAktar::eslestirClick(int satir)
{
    // The row comes from a click in the grid, so it is checked against the list, and a second
    // product picker is not opened over a first.
    if (Frm_Stok_Sec || satir < 0 || satir >= m_satirlar.size())
        return;
    // Cleared first, so that a product picked earlier is not taken for a new choice when the user
    // leaves the picker without one.
    Secilen_Stok_Adi.clear();
    Stok_Sec_Ac(this, 6);
    if (Secilen_Stok_Adi.isEmpty())
        return;
    urunuEsle(satir, Secilen_Stok_Id, Secilen_Stok_Kodu, Secilen_Stok_Adi);
}

// The common end of picking a product and of making a new one: it puts the product on the line and
// redraws that row alone.
void TFrm_EFAktar::urunuEsle(int satir, const QString& id, const QString& kod, const QString& ad)
{
    // The learning mark stays: a learned line matched again by hand uses
    // the new product here and leaves what was learned alone.
    UblAktarSatiri& s = m_satirlar[satir];
    s.eslestir_stok = ad;
    s.eslestir_kod = kod;
    s.eslestir_stok_id = id.toLongLong();
    static_cast<SatirModeli*>(m_model)->satirDegisti(satir);
}

void TFrm_EFAktar::yeniStokClick(int satir)
{
    if (Frm_Stok_Kart || satir < 0 || satir >= m_satirlar.size() || !qv::shell::checkRight(QStringLiteral("EKLE")))
        return;
    // The lambda below refers to this copy, which must therefore live until Stok_Kart_Yeni has
    // returned.
    const UblAktarSatiri s = m_satirlar.at(satir);
    // Empty after the call means no card was saved, and the line stays unmatched or keeps the
    // match it had.
    Kaydedilen_Stok_Adi.clear();
    // Fills the new card from the document's line, so the user only completes it. Texts are cut to
    // their columns, and a missing VAT rate is passed on as empty, not as 0.
    Stok_Kart_Yeni([&s](DataSet& ds) {
        metinlerYaz(&ds, {{"STOK_KODU", s.stok_kodu},
                          {"STOK_ADI", s.stok_adi},
                          {"BIRIM", s.birim},
                          {"MARKA", s.marka},
                          {"MODEL", s.model}});
        ds.fieldByName(QStringLiteral("KDV")).setValue(sayiDegeri(s.kdv_oran));
    });
    if (Kaydedilen_Stok_Adi.isEmpty())
        return;
    urunuEsle(satir, Kaydedilen_Stok_Id, Kaydedilen_Stok_Kodu, Kaydedilen_Stok_Adi);
}

void TFrm_EFAktar::eslesmeleriGoster()
{
    DataSet* ds = Frm_DataModule->Tbl_EFCariStok;
    // Closed first, because the query text and the account are about to change.
    ds->close();
    ds->setSelectSql(QStringLiteral("select * from EF_CARI_STOK where cari_kart_id=:p1"));
    // Without an account the parameter is null. In SQL a comparison with null is never true, so
    // the list comes out empty instead of showing other accounts' matches.
    ds->setParam(QStringLiteral("p1"), m_cariId ? QVariant(*m_cariId) : QVariant());
    ds->open();
    // The model is tied to the shared dataset and made on the first visit only; later visits just
    // open the dataset again.
    if (!m_eslesmeModel) {
        m_eslesmeModel = new qv::data::DataSetModel(ds, this);
        m_eslesmeModel->setColumns({{QStringLiteral("KAYNAK_STOK_KODU"), QStringLiteral("Ürün Kodu")},
                                    {QStringLiteral("KAYNAK_STOK_ADI"), QStringLiteral("Açıklama")},
                                    {QStringLiteral("HEDEF_STOK_KODU"), QStringLiteral("Eşleştirme Kod")},
                                    {QStringLiteral("HEDEF_STOK_ADI"), QStringLiteral("Eşleştirme Açıklama")}});
        m_eslesmeModel->showIn(grid_eslesmeler);
    }
}

void TFrm_EFAktar::bt_secimi_silClick()
{
    DataSet* ds = Frm_DataModule->Tbl_EFCariStok;
    // Needs an open dataset with a current row. recNo is below zero when there is none, and remove
    // would have nothing to work on.
    if (!ds->isActive() || ds->isEmpty() || ds->recNo() < 0)
        return;
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"), kDikkat,
                                          qv::platform::MessageIcon::Warning))
        return;
    ds->remove();
    // Makes the deletion lasting while the transaction goes on, so the open list stays usable.
    ds->transaction()->commitRetaining();
}

void TFrm_EFAktar::bt_tumunu_silClick()
{
    DataSet* ds = Frm_DataModule->Tbl_EFCariStok;
    if (!ds->isActive() || ds->isEmpty())
        return;
    if (!qv::platform::dialogs().question(QStringLiteral("Kayıtların tümünü silmek istiyor musunuz ?"), kDikkat,
                                          qv::platform::MessageIcon::Warning))
        return;
    // The rows listed (this account's), one by one.
    while (ds->recordCount() > 0) {
        // Going back to the first row each round makes the loop independent of where the cursor
        // lands after a removal. The loop ends when no row is left, and the one commit after it
        // covers them all.
        ds->first();
        ds->remove();
    }
    // Committed once after the last row, so the deletions become lasting together.
    ds->transaction()->commitRetaining();
}

void TFrm_EFAktar::bt_aktarClick()
{
    // A file that gave no line makes no invoice.
    if (m_satirlar.isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Faturada aktarılacak satır bulunamadı."), kBilgi);
        return;
    }
    // Missing products and a missing account are both checked before anything is said, so the user
    // hears of both in one go. Past this point each line has a product and m_cariId is set, which
    // faturayiKur and ogren rely on.
    bool eksikStok = false;
    for (const UblAktarSatiri& s : m_satirlar)
        if (!s.eslestir_stok_id)
            eksikStok = true;
    if (eksikStok || !m_cariId) {
        if (eksikStok)
            qv::platform::dialogs().info(QStringLiteral("Stok eşleştirmeyi kontrol ediniz."), kBilgi);
        if (!m_cariId)
            qv::platform::dialogs().info(QStringLiteral("Cari eşleştirmeyi kontrol ediniz."), kBilgi);
        return;
    }
    // No invoice is made while an invoice form is open: the import ends here, before faturayiKur
    // touches the shared invoice datasets.
    if (Frm_Fatura) {
        close();
        return;
    }
    // The account matched by hand may name the number's supplier, and
    // another copy of the program may have saved it meanwhile.
    if (kayitliysaSoyle(this, m_baslik, m_cariId)) {
        close();
        return;
    }
    try {
        faturayiKur();
    } catch (const qv::data::DbError& e) {
        // Only the database's refusal of a repeated ETTN is answered here. Every other error goes
        // on to the caller, after faturayiKur has taken its own writes back.
        if (!ettnKuraliReddetti(e))
            throw;
        // Another copy saved it, or is saving it now: nothing of this one
        // was kept, and the form stays for another try.
        if (kayitliysaSoyle(this, m_baslik, m_cariId))
            close();
        else
            qv::platform::dialogs().info(kKayitli, kBilgi);
        // Returns before the invoice form, as there is no invoice to show.
        return;
    }
    {
        // Shown as an existing invoice: its save commits, its cancel takes
        // the import back.
        Fatura_Modu = 0;
        // The inner block ends the invoice form's life before the matches are stored and this form
        // closes.
        TFrm_Fatura w(this);
        qv::platform::runModal(w);
    }
    // Comes after the invoice form whatever was done there: the matches belong to the account and
    // its products, not to this one invoice.
    ogren();
    close();
}

// Writes the header in two steps, then the lines, and leaves the header in edit for the invoice
// form. Nothing is committed here. On any failure everything since the savepoint is undone and the
// error passed on. Expects a matched account and a product on each line, as bt_aktarClick has
// checked.
void TFrm_EFAktar::faturayiKur()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = dm->Tbl_Fatura;
    DataSet* l = dm->Tbl_Fatura_Satir;
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    // The warehouse from the settings table; the file's lines bring none, so each of them gets
    // this one.
    const QVariant depo = dm->Tbl_Tanimlar->value(QStringLiteral("DEPO_ID"));
    const UblBaslik& b = m_baslik;
    const bool indirilen = Aktarim_Kaynagi != 2;
    // The document transaction is shared: a failure takes back only what
    // the import wrote.
    auto sql = [dm](const QString& metin) {
        Statement st(dm->IBDatabase, dm->Tr_Edit);
        st.setSql(metin);
        st.execute();
    };
    // Set before the first insert, so that a rollback to it covers header and lines but leaves
    // earlier work in the shared transaction alone.
    sql(QStringLiteral("SAVEPOINT EF_AKTAR"));
    try {
        h->insert();
        if (indirilen) {
            h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(1);
            // A downloaded document comes from the other party, so it is always incoming: their
            // return ("IADE") becomes 75, anything else 70. For a picked file, type and direction
            // come from the dialog.
            h->fieldByName(QStringLiteral("TIPI")).setValue(b.fatura_turu == u"IADE" ? 75 : 70);
        } else {
            h->fieldByName(QStringLiteral("GIRIS_CIKIS")).setValue(Aktar_Giris_Cikis);
            h->fieldByName(QStringLiteral("TIPI")).setValue(Aktar_Tipi);
        }
        // A date the file does not give, or that could not be read, is passed as empty and not as
        // an invalid date.
        h->fieldByName(QStringLiteral("TARIH")).setValue(b.tarih.isValid() ? QVariant(b.tarih) : QVariant());
        // The time of the import, not one taken from the document.
        h->fieldByName(QStringLiteral("SAAT")).setValue(QTime::currentTime());
        h->fieldByName(QStringLiteral("CARI_ID")).setValue(*m_cariId);
        // The database copies the account into the header here.
        h->post();
        // The party's details are written in this second step so that they come after the account
        // was copied in. Written before the first post, the copy could replace them with the
        // account's own.
        h->edit();
        metinYaz(h, QStringLiteral("EF_SENARYO"), b.senaryo);
        // A downloaded document counts as E-Fatura (1); for a picked file the dialog's choice of 1
        // or 3 applies.
        const int efTipi = indirilen ? 1 : Aktar_Fatura_Tipi;
        h->fieldByName(QStringLiteral("EF_FATURA_TIPI")).setValue(QString::number(efTipi));
        h->fieldByName(QStringLiteral("EF_KULLANICISI")).setValue(efTipi == 1 ? QStringLiteral("True") : QStringLiteral("False"));
        h->fieldByName(QStringLiteral("NOTLAR")).setValue(b.notlar);
        h->fieldByName(QStringLiteral("EF_GONDERIM_DURUM")).setValue(3);
        // The party as the document names it.
        const GibAdSoyad ad = gibAdSoyad(b.adi_unvan, b.vn);
        metinlerYaz(h, {{"EF_FATURA_TURU", b.fatura_turu},
                        {"EVRAK_NO", b.fatura_no},
                        {"EF_UUID", b.ettn},
                        {"VERGI_NO", b.vn},
                        {"ADI", ad.adi},
                        {"SOYADI", ad.soyadi},
                        {"UNVANI", b.adi_unvan},
                        {"TELEFON", b.tel},
                        {"FAKS", b.fax},
                        {"EPOSTA", b.email},
                        {"WEB", b.web},
                        {"ILCE", b.ilce},
                        {"IL", b.il},
                        {"ADRES", b.adres},
                        {"ADRES_DEVAMI", b.kapino},
                        {"VERGI_DAIRESI", b.vd}});
        // Put in edit again once the lines are in and it is read back.
        h->post();

        // Read after the post, when the header row exists; each line refers to it by this value.
        const qint64 id = h->fieldByName(QStringLiteral("ID")).asInteger();
        QVariantMap ortak;
        // Taken from the posted header and not from the file, so the lines carry the same values
        // as the header, including STOK_ISLE and the OZEL_ALAN fields, which this method never
        // sets itself.
        for (const char* k : {"GIRIS_CIKIS", "TARIH", "CARI_ID", "EVRAK_NO", "TIPI", "STOK_ISLE", "OZEL_ALAN1",
                              "OZEL_ALAN2", "OZEL_ALAN3"})
            ortak.insert(QString::fromLatin1(k), h->value(QString::fromLatin1(k)));
        // The header is read back once, after the last line, not after each.
        l->setRefreshMasterOnPost(false);
        // Restores the setting when the block is left, by an exception too. The object is
        // destroyed before the catch block runs, so the cleanup there already works with the usual
        // behaviour.
        struct Geri {
            DataSet* l;
            ~Geri() { l->setRefreshMasterOnPost(true); }
        } geri{l};
        for (const UblAktarSatiri& s : m_satirlar) {
            // Every input is written before the one post: a value written
            // wins over the product's, so a second post would change nothing.
            l->insert();
            l->fieldByName(QStringLiteral("FATURA_ID")).setValue(id);
            for (auto it = ortak.cbegin(); it != ortak.cend(); ++it)
                l->fieldByName(it.key()).setValue(it.value());
            // Read without a test, because bt_aktarClick lets no line through that has no product.
            l->fieldByName(QStringLiteral("STOK_ID")).setValue(*s.eslestir_stok_id);
            l->fieldByName(QStringLiteral("MIKTAR")).setValue(sayiDegeri(s.miktar));
            l->fieldByName(QStringLiteral("DEPO_ID")).setValue(depo);
            l->fieldByName(QStringLiteral("FIYAT")).setValue(sayiDegeri(s.birim_fiyat));
            // UBL prices exclude VAT, whatever the product's own price does.
            l->fieldByName(QStringLiteral("KDV_DURUM")).setValue(1);
            // Discounts and withholding are written only when above zero; a missing or zero rate
            // leaves the column untouched.
            if (sifirdanBuyuk(s.iskonto_oran))
                l->fieldByName(QStringLiteral("ISKONTO_ORANI")).setValue(sayiDegeri(s.iskonto_oran));
            if (sifirdanBuyuk(s.iskonto_oran2))
                l->fieldByName(QStringLiteral("ALT_ISK")).setValue(sayiDegeri(s.iskonto_oran2));
            // Unlike the discounts, a VAT rate of 0 is written, since it is a real rate. If the
            // file says 0 and the product's card says 20, the line must get 0; only a missing or
            // negative rate leaves the column alone.
            if (s.kdv_oran && !(*s.kdv_oran < Numeric()))
                l->fieldByName(QStringLiteral("KDV_ORANI")).setValue(sayiDegeri(s.kdv_oran));
            if (sifirdanBuyuk(s.tevkifat_oran))
                l->fieldByName(QStringLiteral("TEVKIFAT_ORAN")).setValue(sayiDegeri(s.tevkifat_oran));
            metinlerYaz(l, {{"TEVKIFAT_KODU", s.tevkifat_kodu}, {"KDV_ISTISNA_KODU", s.istisna_kodu}, {"ACIKLAMA", s.not_}});
            l->post();
        }
        h->refresh();
        // Reads the lines again, so the invoice form shows them as the database holds them after
        // the last post.
        l->fullRefresh();
        h->edit();
    } catch (...) {
        // Nothing of a half-made invoice may reach a later save.
        if (l->isEditing())
            l->cancel();
        if (h->isEditing())
            h->cancel();
        // Open edits are cancelled first, so that no dataset still holds a pending row when the
        // database goes back to the savepoint.
        sql(QStringLiteral("ROLLBACK TO SAVEPOINT EF_AKTAR"));
        // The dataset still shows the header that was just undone; reading it again brings it back
        // in line with the database.
        h->fullRefresh();
        // Passed on so that bt_aktarClick can tell a repeated ETTN from other errors.
        throw;
    }
}

// Stores the matches made by hand, so that satirlariEslestir finds them at the account's next
// import. With marks 2, 1 and 1 on three matched lines, two rows are added and committed once.
void TFrm_EFAktar::ogren()
{
    DataSet* ds = Frm_DataModule->Tbl_EFCariStok;
    bool yazildi = false;
    for (const UblAktarSatiri& s : m_satirlar) {
        // Mark 2 means the match came from the table and is not stored a second time.
        if (s.yeni_stok != 1 || !s.eslestir_stok_id)
            continue;
        // The dataset is opened only when the first row is due; with nothing to learn neither it
        // nor the transaction is touched.
        if (!yazildi) {
            TFrm_DataModule::ensureOpen(ds);
            yazildi = true;
        }
        ds->insert();
        ds->fieldByName(QStringLiteral("CARI_KART_ID")).setValue(*m_cariId);
        ds->fieldByName(QStringLiteral("STOK_KART_ID")).setValue(*s.eslestir_stok_id);
        // The KAYNAK columns hold the sender's own code and name, by which later lines are
        // recognised; the HEDEF columns hold the product chosen here.
        metinlerYaz(ds, {{"HEDEF_STOK_KODU", s.eslestir_kod},
                         {"HEDEF_STOK_ADI", s.eslestir_stok},
                         {"KAYNAK_STOK_KODU", s.stok_kodu},
                         {"KAYNAK_STOK_ADI", s.stok_adi}});
        ds->post();
    }
    if (yazildi)
        ds->transaction()->commitRetaining();
}

void TFrm_EFAktar::bt_kapatClick()
{
    close();
}

void TFrm_EFAktar::FormClose()
{
    aktarimiBitir();
}

// ---- openers ----------------------------------------------------------------

void Ubl_Xml_Secim_Goster(QWidget* parent)
{
    qv::ui::tekModalAc(Frm_ubl_xml_secim, parent);
}

// Expects the caller to have set the source, the file and the party. Returns at once while an
// import form is open.
void EFAktar_Goster(QWidget* parent)
{
    if (Frm_EFAktar)
        return;
    // A document already saved is said at once, before anything is matched.
    try {
        // Read here for the header alone; the form reads the file again for itself. The account is
        // not known yet, so this first look goes by the ETTN and by the number with the tax
        // number, and bt_aktarClick looks again once there is an account.
        const qv::edocs::UblFatura f = qv::edocs::Ubl_Oku(Aktar_Dosya, Taraf_Dugumu);
        if (kayitliysaSoyle(parent, f.baslik, std::nullopt)) {
            // The form never opens on this path, so its close cannot give back the modes or delete
            // a downloaded file; it is done here.
            aktarimiBitir();
            return;
        }
    } catch (const qv::edocs::UblHatasi&) {
        // The form says why the file cannot be read.
    }
    qv::ui::tekModalAc(Frm_EFAktar, parent);
}

// Fills the two hooks through which the invoice list and the incoming e-documents start an import.
// It has to run before either is used.
void registerUblAktar()
{
    Fatura_Liste_Ubl_Aktar = [](TFrm_Fatura_Liste& liste) {
        // Reset before the dialog, so that a choice from an earlier import does not count when
        // this one is cancelled.
        Dosya_Secildi = -1;
        Ubl_Xml_Secim_Goster(&liste);
        if (Dosya_Secildi != 1)
            return;
        // Set only after a file was picked. Source 2 makes the import use the dialog's type and
        // direction and leave the file on disk.
        Aktarim_Kaynagi = 2;
        EFAktar_Goster(&liste);
    };
    qv::edocs::Gelen_Fatura_Aktar = [](QWidget* parent, const QString& dosya) {
        // The import makes an invoice: the right to add one.
        if (!qv::shell::checkRight(QStringLiteral("EKLE"))) {
            // The import's close normally deletes the downloaded file; without the right to add,
            // no import starts, so it is deleted here.
            QFile::remove(dosya);
            return false;
        }
        Aktarim_Kaynagi = 1;
        Aktar_Dosya = dosya;
        Taraf_Dugumu = 1;
        // Cleared here as well as in FormShow, because a document found to be saved already ends
        // before the form is shown. An old 1 would then be returned as success.
        Fatura_Kaydedildi = 0;
        EFAktar_Goster(parent);
        // True only if an invoice was saved during this call; a cancelled, refused or repeated
        // import gives false.
        return Fatura_Kaydedildi == 1;
    };
}
