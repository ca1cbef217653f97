/*
 * Lists the integrator's received and sent documents in one window class that serves five kinds,
 * numbered 1 to 5. A load fetches the documents for a date range and writes them to EFATURA_LISTE
 * inside the window's own transaction, which is never committed; the grid then queries those rows
 * back. Row actions send the current row's UUID to the service, and changed flags are shown by
 * loading again. Cancelling a local invoice is separate work that commits in a short transaction
 * of its own. Global variables hold the kind of the open list and keep a second window of the same
 * family from opening.
 */
#include "edocs/efatura_liste.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "edocs/ebelge_dosya.h"
#include "edocs/ebelge_durum.h"
#include "edocs/ebelge_kancalar.h"
#include "edocs/ef_rapor_onay.h"
#include "edocs/ef_tanim.h"
#include "edocs/entegrator.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/shell.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "ui/bildirimler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTableView>

using qv::data::DataSet;
using qv::data::Statement;
using qv::edocs::Sozlesme;

namespace {

const QString kBilgi = QStringLiteral("Bilgi");
const QString kUyari = QStringLiteral("Uyarı");

// A column of EFATURA_LISTE filled from a field of the service's Document.
struct ListeKolonu {
    // Says how a field is read and stored. Bayrak is stored as "T" or "F" and also makes the grid
    // draw the column as a check box. TarihMetni is a date the service sends as text, TarihSaat
    // one it sends as a date-time.
    enum Tip { Metin, Tamsayi, Bayrak, Ondalik, TarihSaat, TarihMetni };
    const char* kolon;
    const char* alan;
    Tip tip;
    int uzunluk = 0; // the column's length: a longer text is cut, never refused
};

// The order here sets both the column list and the parameters of the insert, so the two cannot
// drift apart. A Metin entry must give its length: the default 0 would cut its text to nothing. A
// new entry needs its column in EFATURA_LISTE, and a place in the window's column list if it is to
// be shown.
const ListeKolonu kListeKolonlari[] = {
    {"UUID", "UUID", ListeKolonu::Metin, 40},
    {"ENVELOPEUUID", "EnvelopeUUID", ListeKolonu::Metin, 40},
    {"APPTYPE", "AppType", ListeKolonu::Tamsayi},
    {"ISARCHIVE", "IsArchive", ListeKolonu::Bayrak},
    {"ISREAD", "IsRead", ListeKolonu::Bayrak},
    {"ISACCOUNT", "IsAccount", ListeKolonu::Bayrak},
    {"ISTRANSFERRED", "IsTransferred", ListeKolonu::Bayrak},
    {"ISPRINTED", "IsPrinted", ListeKolonu::Bayrak},
    {"ISINTERNETSALE", "IsInternetSale", ListeKolonu::Bayrak},
    {"DOCUMENTID", "DocumentId", ListeKolonu::Metin, 30},
    {"DOCUMENTTYPECODE", "DocumentTypeCode", ListeKolonu::Metin, 30},
    {"PROFILEID", "ProfileId", ListeKolonu::Metin, 30},
    {"DOCUMENTCURRENCYCODE", "DocumentCurrencyCode", ListeKolonu::Metin, 10},
    {"TARGETTITLE", "TargetTitle", ListeKolonu::Metin, 250},
    {"TARGETIDENTIFIER", "TargetIdentifier", ListeKolonu::Metin, 20},
    {"TARGETALIAS", "TargetAlias", ListeKolonu::Metin, 150},
    {"SENDTYPE", "SendType", ListeKolonu::Metin, 30},
    {"TAXTOTAL", "TaxTotal", ListeKolonu::Ondalik},
    {"PAYABLEAMOUNT", "PayableAmount", ListeKolonu::Ondalik},
    {"LOCALREFERENCEID", "LocalReferenceId", ListeKolonu::Metin, 100},
    {"STATUS", "Status", ListeKolonu::Tamsayi},
    {"STATUSEXP", "StatusExp", ListeKolonu::Metin, 250},
    {"ENVELOPESTATUS", "EnvelopeStatus", ListeKolonu::Tamsayi},
    {"ENVELOPEEXP", "EnvelopeExp", ListeKolonu::Metin, 250},
    {"MESSSAGE", "Messsage", ListeKolonu::Metin, 2000},
    {"ISSUEDATE", "IssueDate", ListeKolonu::TarihMetni},
    {"CREATEDDATE", "CreatedDate", ListeKolonu::TarihSaat},
};

// IssueDate comes as text: a dateTime, or a date alone.
QVariant tarihMetni(const QString& metin)
{
    const QString m = metin.trimmed();
    if (m.isEmpty())
        return {};
    // A text the date-time reader does not take is tried by its first ten characters:
    // "2031-03-07+03:00" becomes "2031-03-07" at the start of that day. If that fails too the
    // column stays null, so one odd date does not stop the load.
    QDateTime t = qv::edocs::xsdTarihSaatOku(m);
    if (!t.isValid())
        t = QDate::fromString(m.left(10), Qt::ISODate).startOfDay();
    return t.isValid() ? QVariant(t) : QVariant();
}

// A field the service did not send becomes null, not 0 or "F". A document without IsRead is
// therefore not matched by the unread filter, which asks for "F".
QVariant kolonDegeri(const Sozlesme& belge, const ListeKolonu& k)
{
    if (!belge.atandi(k.alan))
        return {};
    switch (k.tip) {
    case ListeKolonu::Metin: return belge.metin(k.alan).left(k.uzunluk);
    case ListeKolonu::Tamsayi: return belge.tamsayi(k.alan);
    case ListeKolonu::Bayrak: return belge.mantiksal(k.alan) ? QStringLiteral("T") : QStringLiteral("F");
    case ListeKolonu::Ondalik: return QVariant::fromValue(belge.ondalik(k.alan));
    case ListeKolonu::TarihSaat: return belge.tarihSaat(k.alan);
    case ListeKolonu::TarihMetni: return tarihMetni(belge.metin(k.alan));
    }
    return {};
}

// The rows of a load, in the answer's order, each with its key from the
// table's generator.
void satirlariYaz(DataSet* ds, const std::vector<std::unique_ptr<Sozlesme>>& belgeler)
{
    // The key is drawn by the database inside the statement, so it has no parameter. The question
    // marks and the values below both follow kListeKolonlari and so agree in number.
    QStringList kolonlar{QStringLiteral("ID")};
    QStringList yerler{QStringLiteral("next value for GEN_EFATURA_LISTE_ID")};
    for (const ListeKolonu& k : kListeKolonlari) {
        kolonlar << QString::fromLatin1(k.kolon);
        yerler << QStringLiteral("?");
    }
    // Runs in the list's own transaction. That is what lets the list's query see these uncommitted
    // rows and lets a rollback remove them.
    Statement st(ds->database(), ds->transaction());
    st.setSql(QStringLiteral("insert into EFATURA_LISTE (") + kolonlar.join(u',') + QStringLiteral(") values (")
                  + yerler.join(u',') + u')',
              false);
    // The statement's text is set once, and each document brings new parameters. It is closed
    // after each run, before the next values are set.
    for (const auto& belge : belgeler) {
        QVariantList degerler;
        for (const ListeKolonu& k : kListeKolonlari)
            degerler << kolonDegeri(*belge, k);
        st.setParams(degerler);
        st.execute();
        st.close();
    }
}

// The columns filled from the service's flags, by their type in the table
// above: a name says nothing (ISSUEDATE is a date).
bool bayrakKolonu(const QString& alan)
{
    // Built at the first call and kept, because the model asks this for each flag test while the
    // grid is being painted.
    static const QSet<QString> bayraklar = [] {
        QSet<QString> s;
        for (const ListeKolonu& k : kListeKolonlari)
            if (k.tip == ListeKolonu::Bayrak)
                s.insert(QString::fromLatin1(k.kolon));
        return s;
    }();
    return bayraklar.contains(alan);
}

// A flag column as a check box: "T" ticked.
class EBelgeModeli : public qv::ui::KodluModel {
public:
    using KodluModel::KodluModel;

    // For a flag column the value is taken from DataSetModel directly, past KodluModel's texts.
    // The display text is empty so that no "T" or "F" stands beside the box. A null shows as
    // unticked, and the remaining roles go the usual way.
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The range is tested before `bayrak`, which takes the column by index and needs it to
        // exist.
        if (index.isValid() && index.column() < columnCount() && bayrak(index.column())) {
            const QVariant v = DataSetModel::data(index, Qt::EditRole);
            if (role == Qt::CheckStateRole)
                return v.toString() == QStringLiteral("T") ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return QString();
        }
        return KodluModel::data(index, role);
    }

private:
    bool bayrak(int kolon) const { return bayrakKolonu(columns().at(kolon).field); }
};

// The header's text and colour of each kind.
struct TurGorunumu {
    const char* baslik;
    QRgb renk;
};
// Kind 5 is served by the default case, so a number outside 1 to 4 also looks like sent waybills.
// The titles are UTF-8 literals and are read as such by the constructor.
TurGorunumu gorunum(int tur)
{
    switch (tur) {
    case 1: return {"GELEN eFATURALAR", 0x9C1816};
    case 2: return {"GİDEN eFATURALAR", 0xFFC300};
    case 3: return {"eArşiv FATURALAR", 0x009D03};
    case 4: return {"GELEN eİRSALİYE", 0x40E0D0};
    default: return {"GİDEN eİRSALİYE", 0x626262};
    }
}

// The list's dataset over a transaction of its own, which it owns: the rows
// of one list are never rolled back by another list's load.
DataSet* kendiIslemiyle()
{
    // The transaction becomes the dataset's child. Children are deleted in the last step of the
    // parent's destruction, so the dataset is done with its transaction before that goes.
    auto* tr = new qv::data::Transaction(Frm_DataModule->IBDatabase);
    auto* ds = new DataSet(Frm_DataModule->IBDatabase, tr);
    tr->setParent(ds);
    return ds;
}

} // namespace

// Shows why the service refused a call. An answer with a blank message gets a general text, so the
// warning is not empty.
void Entegrator_Reddi(const Sozlesme& cevap)
{
    const QString mesaj = cevap.metin("Message_").trimmed();
    qv::platform::dialogs().warning(mesaj.isEmpty() ? QStringLiteral("Entegratör işlemi gerçekleştirmedi.") : mesaj,
                                    kUyari);
}

// Warns about the two cases in which nothing was cancelled and returns false. Success shows
// nothing here and returns true, which leaves the success message to the caller.
bool Yerel_Iptal_Mesaji(YerelIptal sonuc)
{
    switch (sonuc) {
    case YerelIptal::Tamam: return true;
    case YerelIptal::Bulunamadi:
        qv::platform::dialogs().warning(QStringLiteral("Bu belgenin programda kayıtlı faturası bulunamadı; "
                                                       "hiçbir fatura iptal edilmedi."),
                                        kUyari);
        return false;
    case YerelIptal::BirdenFazla:
        qv::platform::dialogs().warning(QStringLiteral("Bu numarada birden fazla fatura var; iptal edilecek fatura "
                                                       "belirlenemediği için hiçbir fatura iptal edilmedi."),
                                        kUyari);
        return false;
    }
    return false;
}

std::pair<QDate, QDate> haftaAraligi(const QDate& gun)
{
    // Counted back from the day itself: a week number taken in the day's own
    // calendar year names another week around New Year.
    const QDate pazartesi = gun.addDays(1 - gun.dayOfWeek());
    // Wednesday 1 January has day 3, so 1 - 3 goes back two days to Monday 30 December; six days
    // on is Sunday 5 January.
    return {pazartesi, pazartesi.addDays(6)};
}

// Cancels the program's own record of an invoice, and only when exactly one row matches. The UUID
// is tried first; the number is used when the UUID is blank or finds nothing. Several rows under
// one UUID end the search as ambiguous, without turning to the number.
YerelIptal Yerel_Iptal(const QString& uuid, const QString& belgeNo, const QString& sebep)
{
    TFrm_DataModule* dm = Frm_DataModule;
    // A transaction of its own: committing the documents' shared one from a
    // list would also commit whatever another window left pending there.
    qv::data::Transaction tr(dm->IBDatabase);
    // Stops after two ids, which is enough to tell none, one and several apart.
    auto bul = [dm, &tr](const QString& sql, const QVariantList& degerler) {
        Statement st(dm->IBDatabase, &tr);
        st.setSql(sql, false);
        st.setParams(degerler);
        st.execute();
        QList<qint64> idler;
        for (; !st.eof() && idler.size() < 2; st.next())
            idler << st.field(0).asInteger();
        st.close();
        return idler;
    };
    QList<qint64> idler;
    if (!uuid.trimmed().isEmpty())
        // A UUID in any case, on the index the database's rule uses.
        idler = bul(QStringLiteral("select ID from FATURA where upper(trim(EF_UUID)) = ?"), {uuid.trimmed().toUpper()});
    // A number is weaker than a UUID, so this search is also narrowed to rows with GIRIS_CIKIS =
    // 2.
    if (idler.isEmpty() && !belgeNo.trimmed().isEmpty())
        idler = bul(QStringLiteral("select ID from FATURA where EVRAK_NO = ? and GIRIS_CIKIS = 2"), {belgeNo.trimmed()});
    if (idler.isEmpty())
        return YerelIptal::Bulunamadi;
    if (idler.size() > 1)
        return YerelIptal::BirdenFazla;

    // With both flags off the database takes the invoice's stock and account
    // movements away in the same transaction.
    Statement st(dm->IBDatabase, &tr);
    st.setSql(QStringLiteral("update FATURA set IPTAL_DURUMU = 1, IPTAL_SEBEBI = ?, IPTAL_TARIHI = ?, "
                             "CARI_ISLE = 'False', STOK_ISLE = 'False' where ID = ?"),
              false);
    // The reason can be a long message from the service; it is cut to 250 characters before it is
    // stored.
    st.setParams({sebep.left(250), QDate::currentDate(), idler.first()});
    st.execute();
    st.close();
    // Committed before the notices go out: a window that reads again in another transaction would
    // not see a change still pending here.
    tr.commit();
    qv::ui::bildir(qv::ui::Aile::Fatura, idler.first());
    qv::ui::bildir(qv::ui::Aile::Cari);
    qv::ui::bildir(qv::ui::Aile::Stok);
    return YerelIptal::Tamam;
}

// Builds one window for all kinds; `tur` decides titles, columns and buttons. The dataset made by
// kendiIslemiyle goes to the base class, and m_tr merely borrows its transaction. Visibility is
// settled here once, while dugmeleriAyarla decides what is enabled for the current row.
TEBelge_Liste::TEBelge_Liste(QWidget* parent, int tur)
    : ListePenceresi(parent, kendiIslemiyle(), {QString(), 0, QStringLiteral("eBelge"), {}})
    , m_tur(tur)
    , m_tr(liste()->transaction())
{
    using qv::platform::namedButton;
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_EFRapor = listeyiAdlandir(QStringLiteral("Tbl_EFRapor"));
    // Kinds 1 to 3 are invoices, 4 and 5 waybills; the captions below follow this.
    const bool fatura = tur <= 3;
    setWindowTitle(fatura ? QStringLiteral("Fatura Listesi") : QStringLiteral("İrsaliye Listesi"));

    const TurGorunumu g = gorunum(tur);
    lbl_baslik = new QLabel(QString::fromUtf8(g.baslik), this);
    lbl_baslik->setObjectName(QStringLiteral("lbl_baslik"));
    lbl_baslik->setAutoFillBackground(true);
    // The colour is written without an alpha part, which QColor ignores for a QRgb; name() then
    // gives the "#rrggbb" form a style sheet takes, so 0x9C1816 becomes "#9c1816".
    lbl_baslik->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: white; font-weight: bold; "
                                             "padding: 4px; }")
                                  .arg(QColor(g.renk).name()));
    lbl_bilgi = new QLabel(QStringLiteral("Tarih aralığını giriş yapıp Kayıt Liste butonuna tıklayınız."), this);
    lbl_bilgi->setObjectName(QStringLiteral("lbl_bilgi"));

    cb_DateType = qv::platform::namedComboBox(this, "cb_DateType");
    // The item's data, not its text, is what a load sends to the service as the date to search by.
    cb_DateType->addItem(fatura ? QStringLiteral("Fatura Tarihi") : QStringLiteral("İrsaliye Tarihi"),
                         QStringLiteral("IssueDate"));
    cb_DateType->addItem(QStringLiteral("İşlem Tarihi"), QStringLiteral("CreatedDate"));
    auto tarih = [this](const char* ad) {
        return qv::platform::requiredDateEdit(this, ad);
    };
    ed_StartDate = tarih("ed_StartDate");
    ed_EndDate = tarih("ed_EndDate");
    auto kutu = [this](const char* ad, const QString& metin) {
        auto* c = new QCheckBox(metin, this);
        c->setObjectName(QString::fromLatin1(ad));
        return c;
    };
    // This box is passed to the service and so changes what is fetched. The other two narrow the
    // rows already written to EFATURA_LISTE.
    chk_IsNew = kutu("chk_IsNew", QStringLiteral("Arşivlenmeyenler"));
    chk_okundu = kutu("chk_okundu", QStringLiteral("Okunmayanlar"));
    chk_aktarim = kutu("chk_aktarim", QStringLiteral("Aktarılmayanlar"));

    bt_gunluk = namedButton(this, "bt_gunluk", QStringLiteral("Günlük"));
    bt_haftalik = namedButton(this, "bt_haftalik", QStringLiteral("Haftalık"));
    bt_aylik = namedButton(this, "bt_aylik", QStringLiteral("Aylık"));
    bt_yillik = namedButton(this, "bt_yillik", QStringLiteral("Yıllık"));
    bt_listele = namedButton(this, "bt_listele", QStringLiteral("Kayıt Listele"));
    bt_pdf_indir = namedButton(this, "bt_pdf_indir", QStringLiteral("PDF indir"));
    bt_html_goster = namedButton(this, "bt_html_goster", QStringLiteral("Göster(HTML)"));
    bt_pdf_goster = namedButton(this, "bt_pdf_goster", QStringLiteral("Göster(PDF)"));
    bt_xml_indir = namedButton(this, "bt_xml_indir", QStringLiteral("XML indir"));
    bt_excel = namedButton(this, "bt_excel", QStringLiteral("Excel'e Aktar"));
    bt_okundu = namedButton(this, "bt_okundu", QStringLiteral("Okundu"));
    bt_okunmadi = namedButton(this, "bt_okunmadi", QStringLiteral("Okunmadı"));
    bt_arsivle = namedButton(this, "bt_arsivle", QStringLiteral("Arşivle"));
    bt_arsivden_cikar = namedButton(this, "bt_arsivden_cikar", QStringLiteral("Arşivden Çıkar"));
    bt_kabul_red = namedButton(this, "bt_kabul_red", QStringLiteral("Fatura KABUL/RED"));
    bt_iptal = namedButton(this, "bt_iptal", QStringLiteral("Faturayı İptal Et"));
    bt_aktar = namedButton(this, "bt_aktar", QStringLiteral("Faturayı Aktar"));
    bt_eposta = namedButton(this, "bt_eposta", QStringLiteral("E-Posta Gönder"));
    bt_kapat = namedButton(this, "bt_kapat", QStringLiteral("KAPAT"));

    // The grid: captions of the kind, the columns no kind shows hidden.
    const QString belge = fatura ? QStringLiteral("Fatura") : QStringLiteral("İrsaliye");
    auto* model = new EBelgeModeli(Tbl_EFRapor, this);
    const auto* para = dm->para_ondalik_format;
    // The order here is the grid's order. CANCELDATE is not among the columns a load fills and is
    // hidden below. `para` gives the two amounts the program's money format.
    model->setColumns({
        {QStringLiteral("ISSUEDATE"), belge + QStringLiteral(" Tarihi")},
        {QStringLiteral("CREATEDDATE"), QStringLiteral("Alınma Tarihi")},
        {QStringLiteral("UUID"), QStringLiteral("ETTN")},
        {QStringLiteral("ENVELOPEUUID"), QStringLiteral("EnvelopeUUID")},
        {QStringLiteral("APPTYPE"), QStringLiteral("AppType")},
        {QStringLiteral("ISARCHIVE"), QStringLiteral("Arşivlendi")},
        {QStringLiteral("ISREAD"), QStringLiteral("Okundu")},
        {QStringLiteral("ISACCOUNT"), QStringLiteral("Muhasebeleştirildi")},
        {QStringLiteral("ISTRANSFERRED"), QStringLiteral("Aktarıldı")},
        {QStringLiteral("ISPRINTED"), QStringLiteral("Yazdırıldı")},
        {QStringLiteral("DOCUMENTID"), belge + QStringLiteral(" No")},
        {QStringLiteral("DOCUMENTTYPECODE"), belge + QStringLiteral(" Türü")},
        {QStringLiteral("PROFILEID"), QStringLiteral("Senaryo")},
        {QStringLiteral("DOCUMENTCURRENCYCODE"), QStringLiteral("Para Birimi")},
        {QStringLiteral("TARGETTITLE"), QStringLiteral("Adı/Ünvanı")},
        {QStringLiteral("TARGETIDENTIFIER"), QStringLiteral("VKN/TCKN")},
        {QStringLiteral("TARGETALIAS"), QStringLiteral("Alıcı Etiket")},
        {QStringLiteral("ISINTERNETSALE"), QStringLiteral("İnternet Satış")},
        {QStringLiteral("SENDTYPE"), QStringLiteral("Gönderim Şekli")},
        {QStringLiteral("TAXTOTAL"), QStringLiteral("Vergi Toplam"), para},
        {QStringLiteral("PAYABLEAMOUNT"), fatura ? QStringLiteral("Ödenecek Tutar") : QStringLiteral("Toplam Tutar"), para},
        {QStringLiteral("LOCALREFERENCEID"), QStringLiteral("LocalReferenceId")},
        {QStringLiteral("STATUS"), QStringLiteral("Durum")},
        {QStringLiteral("STATUSEXP"), belge + QStringLiteral(" Durum")},
        {QStringLiteral("ENVELOPESTATUS"), QStringLiteral("Zarf Durum")},
        {QStringLiteral("ENVELOPEEXP"), QStringLiteral("EnvelopeExp")},
        {QStringLiteral("MESSSAGE"), QStringLiteral("Mesajlar")},
        {QStringLiteral("CANCELDATE"), QStringLiteral("CancelDate")},
    });
    // The integrator's codes by the program's texts.
    // The document's date is a day.
    model->metin(QStringLiteral("ISSUEDATE"),
                 [](int, const QVariant& v) { return qv::platform::formatDate(v.toDateTime().date()); });
    model->metin(QStringLiteral("STATUS"), [](int, const QVariant& v) { return qv::edocs::belgeDurumuMetni(v); });
    model->metin(QStringLiteral("ENVELOPESTATUS"), [](int, const QVariant& v) {
        // An envelope without a status shows as empty; the text function is asked only for a real
        // value. STATUS hands over its nulls too.
        return v.isValid() && !v.isNull() ? qv::edocs::gonderimDurumuMetni(v) : QString();
    });
    setModel(model);
    // Columns are hidden by name, and after setModel, because the grid has no columns to hide
    // before it has a model. The first group is hidden for all kinds and the conditions below add
    // to it.
    QStringList gizli{QStringLiteral("ENVELOPEUUID"), QStringLiteral("APPTYPE"),    QStringLiteral("ISACCOUNT"),
                      QStringLiteral("ISPRINTED"),    QStringLiteral("TAXTOTAL"),   QStringLiteral("LOCALREFERENCEID"),
                      QStringLiteral("ENVELOPEEXP"),  QStringLiteral("CANCELDATE")};
    if (tur != 1)
        gizli << QStringLiteral("ISTRANSFERRED");
    // Kinds 2, 3 and 5 are documents sent out, for which being read says nothing here; 1 and 4
    // keep the column.
    if (tur == 2 || tur == 3 || tur == 5)
        gizli << QStringLiteral("ISREAD");
    if (tur == 3)
        gizli << QStringLiteral("TARGETALIAS");
    else
        gizli << QStringLiteral("ISINTERNETSALE") << QStringLiteral("SENDTYPE");
    for (const QString& alan : gizli)
        cxGrid1->setColumnHidden(model->columnOf(alan), true);

    // What each kind offers.
    bt_kabul_red->setVisible(tur == 1);
    bt_aktar->setVisible(tur == 1);
    chk_aktarim->setVisible(tur == 1);
    chk_okundu->setVisible(tur == 1 || tur == 4);
    bt_iptal->setVisible(tur == 2 || tur == 3);
    bt_eposta->setVisible(tur != 4);
    bt_okundu->setVisible(tur == 1 || tur == 4);
    bt_okunmadi->setVisible(tur == 1 || tur == 4);

    // The scratch rows, narrowed by the ticked boxes at every load.
    setSorgu(QStringLiteral("*"), QStringLiteral("from EFATURA_LISTE"), [] { return QStringLiteral(" order by ID"); });
    kriter([this](qv::data::Criteria& c) {
        // isVisibleTo asks whether the box would show with its window; isVisible would be false
        // while the window itself is still hidden. A box that a kind does not offer cannot narrow
        // its list.
        if (chk_okundu->isVisibleTo(this) && chk_okundu->isChecked())
            c.equals(QStringLiteral("ISREAD"), QStringLiteral("F"));
        if (chk_aktarim->isVisibleTo(this) && chk_aktarim->isChecked())
            c.equals(QStringLiteral("ISTRANSFERRED"), QStringLiteral("F"));
    });

    auto* kriterler = new QGridLayout;
    kriterYeri(kriterler, 0, 0, QStringLiteral("Tarih Türü"), cb_DateType);
    kriterYeri(kriterler, 1, 0, QStringLiteral("Tarih Aralığı"), ed_StartDate, ed_EndDate);
    auto* kutular = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(chk_IsNew), static_cast<QWidget*>(chk_okundu),
                       static_cast<QWidget*>(chk_aktarim)})
        kutular->addWidget(w);
    kutular->addStretch();
    kriterler->addLayout(kutular, 2, 1);
    auto* donemler = new QHBoxLayout;
    for (QPushButton* b : {bt_gunluk, bt_haftalik, bt_aylik, bt_yillik})
        donemler->addWidget(b);
    donemler->addStretch();
    kriterler->addLayout(donemler, 3, 1);
    filtreKutusu("ed_filtre");
    listeDuzeni({lbl_baslik, lbl_bilgi}, kriterler, {bt_listele}, {},
                dugmeSatiri({bt_html_goster, bt_pdf_goster, bt_pdf_indir, bt_xml_indir, bt_excel, bt_okundu,
                             bt_okunmadi, bt_arsivle, bt_arsivden_cikar, bt_kabul_red, bt_iptal, bt_aktar, bt_eposta},
                            bt_kapat));

    connect(bt_listele, &QPushButton::clicked, this, &TEBelge_Liste::Kayit_Listele);
    connect(bt_gunluk, &QPushButton::clicked, this, [this] { Donem_Sec(Donem::Gunluk); });
    connect(bt_haftalik, &QPushButton::clicked, this, [this] { Donem_Sec(Donem::Haftalik); });
    connect(bt_aylik, &QPushButton::clicked, this, [this] { Donem_Sec(Donem::Aylik); });
    connect(bt_yillik, &QPushButton::clicked, this, [this] { Donem_Sec(Donem::Yillik); });
    connect(bt_html_goster, &QPushButton::clicked, this, [this] { Goster(QStringLiteral("HTML")); });
    connect(bt_pdf_goster, &QPushButton::clicked, this, [this] { Goster(QStringLiteral("PDF")); });
    connect(bt_pdf_indir, &QPushButton::clicked, this, [this] { Indir(QStringLiteral("PDF")); });
    connect(bt_xml_indir, &QPushButton::clicked, this, [this] { Indir(QStringLiteral("XML")); });
    connect(bt_excel, &QPushButton::clicked, this, &TEBelge_Liste::Excel_Aktar);
    // Wires one flag button to its flag name and value. The inner lambda copies both, because
    // these parameters are gone by the time of a click; the copied pointer stays good since the
    // names are string literals.
    auto bayrak = [this](QPushButton* b, const char* ad, int deger) {
        connect(b, &QPushButton::clicked, this, [this, ad, deger] {
            // The right is asked for at the click, and a row is needed because its UUID goes to
            // the service.
            if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !hasRows())
                return;
            Durum_Isaretle(satirMetni("UUID"), deger, QString::fromLatin1(ad));
        });
    };
    bayrak(bt_okundu, "OKUNDU", 1);
    bayrak(bt_okunmadi, "OKUNDU", 0);
    bayrak(bt_arsivle, "ARSIVLENDI", 1);
    bayrak(bt_arsivden_cikar, "ARSIVLENDI", 0);
    connect(bt_iptal, &QPushButton::clicked, this, &TEBelge_Liste::Fatura_Iptal);
    connect(bt_kabul_red, &QPushButton::clicked, this, &TEBelge_Liste::Kabul_Red);
    connect(bt_aktar, &QPushButton::clicked, this, &TEBelge_Liste::Fatura_Aktar);
    connect(bt_eposta, &QPushButton::clicked, this, &TEBelge_Liste::Eposta_Gonder);
    connect(bt_kapat, &QPushButton::clicked, this, &QWidget::close);
    // Must follow setModel: a view gets a new selection model with its model, and a connection to
    // the earlier one would no longer report.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { dugmeleriAyarla(); });

    TFrm_DataModule::ensureOpen(dm->Tbl_EfTanim);
    dugmeleriAyarla();
}

TEBelge_Liste::~TEBelge_Liste() = default;

// Gives an empty text when the list has no row, so callers may ask for a column without testing
// first.
QString TEBelge_Liste::satirMetni(const char* kolon) const
{
    return hasRows() ? Tbl_EFRapor->fieldByName(QString::fromLatin1(kolon)).asString() : QString();
}

// Recomputes what is enabled from the current row, the kind and the hooks that are set. It runs at
// construction, on a change of row and when the list changes.
void TEBelge_Liste::dugmeleriAyarla()
{
    const bool satir = hasRows();
    for (QPushButton* b : {bt_pdf_indir, bt_html_goster, bt_pdf_goster, bt_xml_indir, bt_excel, bt_okundu, bt_okunmadi,
                           bt_arsivle, bt_arsivden_cikar})
        b->setEnabled(satir);
    const QVariant durum = satir ? Tbl_EFRapor->value(QStringLiteral("STATUS")) : QVariant();
    const bool durumVar = durum.isValid() && !durum.isNull();
    // A missing status becomes -1, which matches none of the codes tested below. The condition for
    // kind 3 excludes just 11, so an e-archive invoice without a status can still be cancelled.
    const int kod = durumVar ? durum.toInt() : -1;
    bt_kabul_red->setEnabled(satir && m_tur == 1 && kod == 8);
    bt_iptal->setEnabled(satir && ((m_tur == 2 && kod == 9) || (m_tur == 3 && kod != 11)));
    // The import is a hook other code fills in. While it is empty the button stays disabled, and
    // Fatura_Aktar checks it again.
    bt_aktar->setEnabled(satir && m_tur == 1 && bool(qv::edocs::Gelen_Fatura_Aktar));
    // The sent e-waybills offer the e-mail after any load.
    bt_eposta->setEnabled(bool(qv::edocs::Eposta_Goster) && (m_tur == 5 ? m_yuklendi : satir));
}

void TEBelge_Liste::listeDegisti()
{
    dugmeleriAyarla();
}

// Tells the user when the settings table has no row and returns false, so the caller can stop
// before it connects to the service.
bool TEBelge_Liste::ayarVar()
{
    DataSet* tanim = Frm_DataModule->Tbl_EfTanim;
    TFrm_DataModule::ensureOpen(tanim);
    if (!tanim->isEmpty())
        return true;
    qv::platform::dialogs().info(QStringLiteral("Kayıt Bulunamadı. "), kBilgi);
    return false;
}

// Puts the period around `bugun` into the two date boxes and loads at once. The boxes must be set
// first, because the load reads its range from them.
void TEBelge_Liste::Donem_Sec(Donem donem, const QDate& bugun)
{
    QDate bas = bugun;
    QDate son = bugun;
    switch (donem) {
    case Donem::Gunluk: break;
    case Donem::Haftalik: std::tie(bas, son) = haftaAraligi(bugun); break;
    case Donem::Aylik:
        bas = QDate(bugun.year(), bugun.month(), 1);
        // The day before the first of the next month is the last of this one, whatever its length:
        // 1 February goes to 1 March and back to 28 or 29 February.
        son = bas.addMonths(1).addDays(-1);
        break;
    case Donem::Yillik:
        bas = QDate(bugun.year(), 1, 1);
        son = QDate(bugun.year(), 12, 31);
        break;
    }
    ed_StartDate->setDate(bas);
    ed_EndDate->setDate(son);
    Kayit_Listele();
}

// Replaces the listed rows with a new answer from the service. The service is asked first, and the
// old rows are dropped only after it has said yes, so a thrown error or a refusal leaves the list
// as it was.
void TEBelge_Liste::Kayit_Listele()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on each way out, the early return and exceptions included.
    const auto imlec = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const std::unique_ptr<Sozlesme> cevap = Servis_Baglan()->GetDocumentList(
        m_tur, cb_DateType->currentData().toString(), ed_StartDate->date().startOfDay(),
        ed_EndDate->date().startOfDay(), chk_IsNew->isChecked());
    if (!cevap->mantiksal("IsSucceeded")) {
        // The list keeps what it showed, as after a failed call.
        Entegrator_Reddi(*cevap);
        return;
    }
    Filtre_Iptal();
    // The dataset is closed before the rollback, since its open query belongs to that transaction.
    // The rollback removes the previous load's rows and keeps the transaction for the inserts;
    // before it has been started there is nothing to undo.
    Tbl_EFRapor->close();
    if (m_tr->isActive())
        m_tr->rollbackRetaining();
    // A reference into the answer, so `cevap` has to stay alive until the rows are written.
    const auto& belgeler = cevap->liste("documents");
    try {
        satirlariYaz(Tbl_EFRapor, belgeler);
    } catch (...) {
        // No half list: the rows written so far go with the failure.
        m_tr->rollbackRetaining();
        throw;
    }
    // Set before the query, so button states worked out while the list refills already know of the
    // load. A load that brought no documents counts too.
    m_yuklendi = true;
    Sorgula();
}

// Sets one flag of a document at the service. The stored row is not changed here; the list is
// loaded again after success and refusal alike, so the grid shows what the service holds.
void TEBelge_Liste::Durum_Isaretle(const QString& uuid, int deger, const QString& ad)
{
    if (!ayarVar())
        return;
    const std::unique_ptr<Sozlesme> cevap = Servis_Baglan()->SetDocumentFlag(m_tur, uuid, ad, deger);
    if (!cevap->mantiksal("IsSucceeded"))
        Entegrator_Reddi(*cevap);
    Kayit_Listele();
}

// Downloads the current document as `tur`, "HTML" or "PDF", and opens the resulting file. Unlike
// Indir it does not ask for a place to save.
void TEBelge_Liste::Goster(const QString& tur)
{
    if (!hasRows())
        return;
    // The client made in the argument lives until the end of this whole statement, which covers
    // the download.
    const qv::edocs::BelgeDosyasi d = qv::edocs::belgeDosyasiIndir(*Servis_Baglan(), m_tur, satirMetni("UUID"), tur,
                                                                  satirMetni("DOCUMENTID"));
    if (!d.basarili()) {
        qv::platform::dialogs().warning(d.hata, kUyari);
        return;
    }
    qv::edocs::dosyayiAc(d.yol);
}

// Saves the current document where the user chooses, as PDF or XML.
void TEBelge_Liste::Indir(const QString& tur)
{
    if (!hasRows())
        return;
    QString hata;
    // The content is fetched before a name is asked for, so the user is not sent through the
    // dialog for a document that cannot be had.
    const QByteArray veri = qv::edocs::belgeIcerigi(*Servis_Baglan(), m_tur, satirMetni("UUID"), tur, &hata);
    if (veri.isEmpty()) {
        qv::platform::dialogs().warning(hata, kUyari);
        return;
    }
    const QString uzanti = qv::edocs::belgeUzantisi(tur);
    // The document number as the proposed name, cleaned of anything that
    // would name another folder.
    const QString oneri =
        QFileInfo(qv::edocs::belgeDosyaAdi(QString(), satirMetni("DOCUMENTID"), tur)).completeBaseName();
    QString yol = qv::platform::choosers().saveFileName(
        QString(), uzanti,
        uzanti == QStringLiteral("pdf") ? QStringLiteral("PDF Belgesi (*.pdf)|*.pdf")
                                        : QStringLiteral("XML Belgesi (*.xml)|*.xml"),
        oneri);
    if (yol.isEmpty())
        return;
    // The extension once, whether the dialog added it or not.
    if (!yol.endsWith(u'.' + uzanti, Qt::CaseInsensitive))
        yol += u'.' + uzanti;
    // The chosen path is split again because klasoreYaz takes folder and name apart. An empty
    // result means the write failed, with the reason in `hata`.
    const QFileInfo hedef(yol);
    if (qv::edocs::klasoreYaz(hedef.path(), hedef.fileName(), veri, &hata).isEmpty())
        qv::platform::dialogs().error(hata, kUyari);
}

// Takes two different ways. For kind 2 it marks the program's own invoice as cancelled without
// calling the service; for kind 3 it opens the approval dialog. The status is tested again here,
// although the button is disabled for other rows.
void TEBelge_Liste::Fatura_Iptal()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !hasRows())
        return;
    const int durum = Tbl_EFRapor->fieldByName(QStringLiteral("STATUS")).asInt();
    if (m_tur == 2) {
        // A sent e-invoice the receiver rejected: recorded here only.
        if (durum != 9)
            return;
        // The service's message on the row becomes the stored reason for cancelling. The success
        // text is shown only when exactly one invoice was found and changed.
        if (Yerel_Iptal_Mesaji(Yerel_Iptal(satirMetni("UUID"), satirMetni("DOCUMENTID"), satirMetni("MESSSAGE"))))
            qv::platform::dialogs().info(QStringLiteral("İptal işlemi başarılı şeklide gerçekleşti. "), kBilgi);
        return;
    }
    // A non-null Frm_ef_rapor_onay means the approval dialog is already open, and a second one is
    // not started.
    if (m_tur != 3 || durum == 11 || Frm_ef_rapor_onay)
        return;
    // Set before the dialog is constructed, so it can tell its task from its constructor on: 1 is
    // a cancellation, 2 an answer to a received invoice.
    Onay_Turu = 1;
    TFrm_ef_rapor_onay w(this);
    w.Label1->setText(QStringLiteral("Fatura İptal Et(") + satirMetni("DOCUMENTID") + u')');
    w.Label2->setText(satirMetni("TARGETTITLE"));
    // A cancellation has no answer to choose, so the box is hidden; Kabul_Red shows it.
    w.cb_cevap->setVisible(false);
    qv::platform::runModal(w);
}

void TEBelge_Liste::Kabul_Red()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")) || !hasRows() || m_tur != 1)
        return;
    // Only a received invoice with status 8 can be answered, the same condition that enables the
    // button.
    if (Tbl_EFRapor->fieldByName(QStringLiteral("STATUS")).asInt() != 8 || Frm_ef_rapor_onay)
        return;
    Onay_Turu = 2;
    TFrm_ef_rapor_onay w(this);
    w.Label1->setText(QStringLiteral("Fatura Onay(") + satirMetni("DOCUMENTID") + u')');
    w.Label2->setText(satirMetni("TARGETTITLE"));
    w.cb_cevap->setVisible(true);
    // The answer is looked up by its stored value and not by its caption, so "KABUL" is
    // preselected whatever the text says.
    w.cb_cevap->setCurrentIndex(w.cb_cevap->findData(QStringLiteral("KABUL")));
    w.lbl_not->setText(QStringLiteral("Açıklama:"));
    qv::platform::runModal(w);
}

// Downloads a received invoice as XML, hands the file's path to the import hook and marks the
// document as transferred when the hook reports success. Each failure before that ends with a
// message and leaves the flag alone.
void TEBelge_Liste::Fatura_Aktar()
{
    if (!qv::shell::checkRight(QStringLiteral("EKLE")) || !hasRows() || !qv::edocs::Gelen_Fatura_Aktar)
        return;
    // Asks whenever the flag is not "F", so a document whose flag is missing is asked about as
    // well.
    if (satirMetni("ISTRANSFERRED") != QStringLiteral("F")
        && !qv::platform::dialogs().question(
            QStringLiteral("Fatura daha önce aktarım yapıldı.\nAktarıma devam edecek misiniz ? "), kBilgi))
        return;
    // Taken once at the start: the flag set at the end then goes to the document that was
    // imported, even if the current row changes meanwhile.
    const QString uuid = satirMetni("UUID");
    QString hata;
    const QString klasor = qv::edocs::eFaturaKlasoru(&hata);
    const QString ad = qv::edocs::belgeDosyaAdi(uuid, satirMetni("DOCUMENTID"), QStringLiteral("XML"));
    // Folder and name are both needed. An unusable name is reported first, and `hata` is shown
    // only when the folder is the problem.
    if (klasor.isEmpty() || ad.isEmpty()) {
        qv::platform::dialogs().warning(
            ad.isEmpty() ? QStringLiteral("Belgenin ETTN'si ve numarası dosya adı olamıyor, dosya indirilmedi.") : hata,
            kUyari);
        return;
    }
    const QString yol = QDir(klasor).filePath(ad);
    // A file left by an earlier import is removed first, so a file found at this path later can
    // only come from this download. If it cannot be removed, the import stops before the service
    // is called.
    if (QFile::exists(yol) && !QFile::remove(yol)) {
        qv::platform::dialogs().error(QStringLiteral("Eski önizleme dosyası silinemedi, dosya kilitli olabilir."),
                                      kUyari);
        return;
    }
    const std::unique_ptr<Sozlesme> cevap = Servis_Baglan()->GetDocumentFile(m_tur, uuid, QStringLiteral("XML"));
    // A successful answer without the file field counts as no answer, and is told apart from a
    // file that came but is empty.
    if (!cevap->mantiksal("IsSucceeded") || !cevap->atandi("DocumentFile")) {
        qv::platform::dialogs().warning(QStringLiteral("Servisten cevap alınamadı."), kUyari);
        return;
    }
    const QByteArray veri = cevap->bytes("DocumentFile");
    if (veri.isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("XML içeriği boş geldi."), kUyari);
        return;
    }
    // Besides the write's own result, the file is looked for on disk, because the hook gets just
    // the path and reads it from there.
    if (qv::edocs::klasoreYaz(klasor, ad, veri, &hata).isEmpty() || !QFile::exists(yol)) {
        qv::platform::dialogs().error(
            QStringLiteral("HATA: Servisten yanıt geldi ama XML dosyası oluşturulamadı!"), kUyari);
        return;
    }
    // The flag is set after the hook has returned true, so a failed or abandoned import stays open
    // for another try. Durum_Isaretle also loads the list again.
    if (qv::edocs::Gelen_Fatura_Aktar(this, yol))
        Durum_Isaretle(uuid, 1, QStringLiteral("AKTARILDI"));
}

// Does not require a row, since sent waybills offer e-mail after a load that brought none. The
// texts are empty then, and the kind is still passed on.
void TEBelge_Liste::Eposta_Gonder()
{
    if (!qv::edocs::Eposta_Goster)
        return;
    qv::edocs::EpostaGirdisi girdi;
    girdi.vkn = satirMetni("TARGETIDENTIFIER");
    girdi.uuid = satirMetni("UUID");
    girdi.belgeNo = satirMetni("DOCUMENTID");
    girdi.belgeTuru = m_tur;
    qv::edocs::Eposta_Goster(this, girdi);
}

void TEBelge_Liste::FormClose()
{
    // The base class closes first, then the transaction is rolled back, so the list is finished
    // before its rows vanish.
    ListePenceresi::FormClose();
    // Never committed: the rows go with the window.
    if (m_tr->isActive())
        m_tr->rollback();
}

TFrm_eFatura_Liste::TFrm_eFatura_Liste(QWidget* parent, int tur)
    : TEBelge_Liste(parent, tur)
{
    setObjectName(QStringLiteral("Frm_eFatura_Liste"));
}

TFrm_eFatura_Liste::~TFrm_eFatura_Liste()
{
    // Clears the kind that eFatura_Liste_Ac stored, so that after closing 0 again means no list is
    // open.
    eFatura_Liste_Turu = 0;
}

TFrm_eIrsaliye_Liste::TFrm_eIrsaliye_Liste(QWidget* parent, int tur)
    : TEBelge_Liste(parent, tur)
{
    setObjectName(QStringLiteral("Frm_eIrsaliye_Liste"));
}

TFrm_eIrsaliye_Liste::~TFrm_eIrsaliye_Liste()
{
    eIrsaliye_Liste_Turu = 0;
}

// Opens the invoice list of a kind unless one is already open. A request for kind 2 while kind 1
// is open does nothing; it does not switch the window. The new window is a child of the main form,
// which owns it.
void eFatura_Liste_Ac(int tur)
{
    if (Frm_eFatura_Liste)
        return;
    // Stored before the window is made, so code running during construction already finds the
    // right kind.
    eFatura_Liste_Turu = tur;
    (new TFrm_eFatura_Liste(Frm_Ana_Form, tur))->show();
}

// Works like eFatura_Liste_Ac with globals of its own, so one invoice list and one waybill list
// can be open side by side.
void eIrsaliye_Liste_Ac(int tur)
{
    if (Frm_eIrsaliye_Liste)
        return;
    eIrsaliye_Liste_Turu = tur;
    (new TFrm_eIrsaliye_Liste(Frm_Ana_Form, tur))->show();
}

// Ties the five menu commands to their lists. The numbers are the kinds that the captions,
// columns, buttons and service calls go by, so they must not be changed here alone.
void registerEBelgeListeleri()
{
    auto& k = qv::shell::commands();
    const QString alan = QStringLiteral("EBelge");
    k.setHandler(alan, QStringLiteral("Gelen Fatura"), [] { eFatura_Liste_Ac(1); });
    k.setHandler(alan, QStringLiteral("Giden Fatura"), [] { eFatura_Liste_Ac(2); });
    k.setHandler(alan, QStringLiteral("eArşiv Fatura"), [] { eFatura_Liste_Ac(3); });
    k.setHandler(alan, QStringLiteral("Gelen İrsaliye"), [] { eIrsaliye_Liste_Ac(4); });
    k.setHandler(alan, QStringLiteral("Giden İrsaliye"), [] { eIrsaliye_Liste_Ac(5); });
}
