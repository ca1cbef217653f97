/*
 * Drives the invoice header window over an open till sale and checks both its widgets and the
 * columns it writes to the sale's header. A test scans products, seeds the header through
 * basligaYaz and opens the window through baslikAc, whose callback acts on it while it is open.
 * Results are read back with kolon from the header dataset, with inside from the sale's
 * uncommitted rows, and with committed from what others can see. Registry queries end in a
 * recorder and integrator requests in a local fake, so the answers a test needs have to be set
 * before the button that asks for them is pressed.
 */
#include "tests/till/tillfixture.h"

#include "data/dataset.h"
#include "edocs/gib_sorgu.h"
#include "platform/inifile.h"
#include "shell/datamodule.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/sahte_entegrator.h"
#include "till/fatura_baslik.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

namespace qv::test {
namespace {

// Binds the prefix "a:" that the canned replies use on their inner elements; without it those
// elements would have an undeclared namespace prefix.
const QByteArray kHs = "xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\"";

// Adds to the till fixture one product, an integrator definition, the fake integrator and a
// recorder in place of the registry query window.
class InvoiceHeader : public TillFixture {
protected:
    // The dialogs are registered before the query hook is replaced, because registering them sets
    // the program's own hook and would overwrite the recorder.
    InvoiceHeader()
    {
        registerTillDialogs();
        urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("12"));
        // Points the integrator client at the fake's own address, so that sending an invoice ends
        // in this process.
        platform::IniFile ini(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Entegrator.ini")));
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("Adres"), sahte.adres());
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("DuzHttp"), QStringLiteral("True"));
        // The tests expect these values back: the IBAN when the public-body scenario is chosen,
        // efatura.xslt when the buyer is an e-invoice user.
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_SERVIS_ADRES, GONDERICI_BIRIM_ETIKET, EFATURA_NO, "
                            "EARSIV_NO, IBAN, EF_XSLT, EAF_XSLT) values (1, 'jeton-1', 'urn:mail:gb@satici.com', "
                            "'EFT2026000000001', 'EAR2026000000001', 'TR330006100519786457841326', 'efatura.xslt', "
                            "'earsiv.xslt')"));
        // The row was inserted by SQL and not through this dataset, so it is closed to keep rows
        // read earlier from being used.
        Frm_DataModule->Tbl_EfTanim->close();
        // Notes the tax number instead of opening a window. The lambda holds this fixture's
        // address, so it must not outlive the fixture.
        Fatura_Baslik_Gib_Sorgu = [this](QWidget*, const QString& vkn) { sorgular << vkn; };
    }
    // The hooks are global and outlive the test; a recorder left in place would write to the list
    // of a destroyed fixture.
    ~InvoiceHeader() override
    {
        qv::till::kancalar() = {};
        Fatura_Baslik_Gib_Sorgu = nullptr;
    }

    // Writes columns of the open sale's header, posted, as the till leaves it.
    static void basligaYaz(std::initializer_list<std::pair<const char*, QVariant>> degerler)
    {
        data::DataSet* h = Frm_DataModule->Tbl_Fatura;
        h->edit();
        for (const auto& [ad, deger] : degerler)
            h->fieldByName(QString::fromLatin1(ad)).setValue(deger);
        h->post();
        // The posted row goes straight back into edit state, so the window opened next finds a
        // header it can write to.
        h->edit();
    }
    // A buyer registered for e-invoices.
    static void efaturaKullanicisi()
    {
        // The ten-digit number makes the buyer a company, and the scenario is not KAMU, so a test
        // starts with the public-body tab hidden.
        basligaYaz({{"VERGI_NO", QStringLiteral("1234567890")}, {"UNVANI", QStringLiteral("DOĞU ENERJİ A.Ş.")},
                    {"IL", QStringLiteral("İZMİR")}, {"EF_KULLANICISI", QStringLiteral("True")},
                    {"EF_ETIKET", QStringLiteral("urn:mail:pk@dogu.com")}, {"EF_SENARYO", QStringLiteral("TICARIFATURA")}});
    }
    // Opens "Fatura Bilgileri" over the sale and drives it.
    void baslikAc(TFrm_Hizli_Satis& w, std::function<void(TFrm_Fatura_Baslik&)> drive)
    {
        // Set by the handler and checked after the click: if the window never opened, the
        // expectations inside drive would be skipped without a failure.
        bool acildi = false;
        // Queued before the click, since the click returns only when the window has closed. That
        // is also why capturing the locals by reference is sound.
        modal.queue(QStringLiteral("Frm_Fatura_Baslik"), [&](QDialog& d) {
            acildi = true;
            auto& b = static_cast<TFrm_Fatura_Baslik&>(d);
            drive(b);
            // drive may have closed the window itself; otherwise it is closed here so that the
            // click below can return.
            if (b.isVisible())
                b.bt_kapat->click();
        });
        w.bt_fatura_bilgi->click();
        EXPECT_TRUE(acildi);
        EXPECT_EQ(Frm_Fatura_Baslik, nullptr);
    }
    // Qt compares a null string equal to an empty one, so a check against QString() does not prove
    // a column null; tests that need null ask the value itself.
    static QString kolon(const char* ad) { return text(Frm_DataModule->Tbl_Fatura->value(QString::fromLatin1(ad))); }

    SahteEntegrator sahte;
    QStringList sorgular;
};

// A company's number leaves only the title, a person's only the names, any
// other length none of them; the registry query needs one of the two.
TEST_F(InvoiceHeader, TheTaxNumberDecidesWhichNamesTheBuyerHas)
{
    // One typed number and what must follow from it: whether the names and the title can be
    // edited, the title's label, and the contents of ADI and UNVANI afterwards.
    struct Durum {
        const char* vkn;
        bool adlar;
        bool unvan;
        const char* unvanEtiketi;
        const char* adi;
        const char* unvani;
    };
    // Ten digits empty the names and keep the title. Twelve typed digits end as eleven: the names
    // stay, and the title's box is disabled although its column keeps its text. Nine digits empty
    // both and disable the query.
    const Durum durumlar[] = {
        {"1234567890", false, true, "Ünvan *:", "", "DOĞU A.Ş."},
        // typing goes no further than 11 characters
        {"123456789012", true, false, "Ünvan :", "ALİ", "DOĞU A.Ş."},
        {"123456789", false, false, "Ünvan:", "", ""},
    };
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1001"));
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(d.vkn);
            // a person's number to start from, which keeps every name
            basligaYaz({{"VERGI_NO", QStringLiteral("98765432109")}, {"ADI", QStringLiteral("ALİ")}, {"SOYADI", QStringLiteral("VELİ")},
                        {"UNVANI", QStringLiteral("DOĞU A.Ş.")}});
            baslikAc(w, [&](TFrm_Fatura_Baslik& b) {
                EXPECT_EQ(b.windowTitle(), QStringLiteral("Fatura Bilgileri"));
                EXPECT_TRUE(b.bt_gib_sorgu->isEnabled());
                // Selecting first lets the typed digits replace the eleven already there; appended
                // to a full box they would be refused.
                b.ed_vergi_no->selectAll();
                QTest::keyClicks(b.ed_vergi_no, QString::fromLatin1(d.vkn));
                QTest::keyClick(b.ed_vergi_no, Qt::Key_Return);
                // For the second case "123456789012" becomes "12345678901", so the counter must
                // show 11 and the column must hold the shortened number.
                const QString vkn = QString::fromLatin1(d.vkn).left(11);
                EXPECT_EQ(b.lbl_vkn_sayac->text(), QString::number(vkn.size()));
                EXPECT_EQ(b.ed_adi->isEnabled(), d.adlar);
                EXPECT_EQ(b.ed_soyadi->isEnabled(), d.adlar);
                EXPECT_EQ(b.ed_unvani->isEnabled(), d.unvan);
                EXPECT_EQ(b.lbl_unvani->text(), QString::fromUtf8(d.unvanEtiketi));
                EXPECT_EQ(b.bt_gib_sorgu->isEnabled(), d.adlar || d.unvan);
                EXPECT_EQ(kolon("VERGI_NO"), vkn);
                EXPECT_EQ(kolon("ADI"), QString::fromUtf8(d.adi));
                EXPECT_EQ(kolon("SOYADI"), d.adlar ? QStringLiteral("VELİ") : QString());
                EXPECT_EQ(kolon("UNVANI"), QString::fromUtf8(d.unvani));
                if (b.bt_gib_sorgu->isEnabled())
                    b.bt_gib_sorgu->click();
            });
        }
        // Two queries for three cases: the nine-digit number leaves the button disabled, and the
        // twelve-digit one is searched in its shortened form.
        EXPECT_EQ(sorgular, (QStringList{QStringLiteral("1234567890"), QStringLiteral("12345678901")}));
    });
    expectQuiet();
}

// The program's own hook: the button opens the invoice's registry query over
// the sale, searching the sale's tax number.
TEST_F(InvoiceHeader, TheRegistryQueryOpensOverTheSale)
{
    // Registering again puts the program's own query hook back over the recorder that the
    // fixture's constructor installed.
    registerTillDialogs();
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1001"));
        basligaYaz({{"VERGI_NO", QStringLiteral("1234567890")}});
        baslikAc(w, [&](TFrm_Fatura_Baslik& b) {
            bool sorgu = false;
            // Queued from inside the header window's handler, because the query opens as a second
            // modal window while the header is still running.
            modal.queue(QStringLiteral("Frm_FaturavnkSorgu"), [&](QDialog& d) {
                sorgu = true;
                EXPECT_EQ(static_cast<TFrm_FaturavnkSorgu&>(d).ed_vkn->text(), QStringLiteral("1234567890"));
                d.close();
            });
            b.bt_gib_sorgu->click();
            EXPECT_TRUE(sorgu);
        });
    });
    EXPECT_EQ(FaturaSorgu_Modu, 0);
}

// An e-invoice user's sale: every opening makes it an e-invoice with the
// e-invoice XSLT, whatever was left in it; KAMU brings the public-body tab
// with the company's IBAN and today, another scenario empties it; a retail
// customer turns it into an e-archive invoice without alias or scenario.
TEST_F(InvoiceHeader, ScenarioAndRetailRulesWriteTheSaleHeader)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1001"));
        efaturaKullanicisi();
        // Leftovers that contradict an e-invoice: a paper delivery, a foreign XSLT and type 3.
        // Opening the window must turn the type into 1, empty the delivery and put the defined
        // XSLT back.
        basligaYaz({{"EA_GONDERIM", QStringLiteral("KAGIT")}, {"EF_XSLT_ADI", QStringLiteral("baska.xslt")},
                    {"EF_FATURA_TIPI", QStringLiteral("3")}});
        baslikAc(w, [&](TFrm_Fatura_Baslik& b) {
            EXPECT_EQ(kolon("EF_FATURA_TIPI"), QStringLiteral("1"));
            EXPECT_EQ(kolon("EA_GONDERIM"), QString());
            EXPECT_EQ(kolon("EF_XSLT_ADI"), QStringLiteral("efatura.xslt"));
            EXPECT_TRUE(b.lbl_efatura_amblem->isVisible());
            EXPECT_TRUE(b.cb_ef_senaryo->isEnabled());
            EXPECT_FALSE(b.cb_ea_gonderim->isEnabled());
            EXPECT_FALSE(b.sekmeler->isTabVisible(b.sekmeler->indexOf(b.tab_kamu)));

            // The box shows a longer text than the column stores: "KAMU FATURA" is written as
            // "KAMU".
            choose(b.cb_ef_senaryo, QStringLiteral("KAMU FATURA"));
            EXPECT_TRUE(b.sekmeler->isTabVisible(b.sekmeler->indexOf(b.tab_kamu)));
            EXPECT_EQ(b.sekmeler->currentWidget(), b.tab_kamu);
            EXPECT_EQ(kolon("EF_SENARYO"), QStringLiteral("KAMU"));
            EXPECT_EQ(kolon("EF_IBAN"), QStringLiteral("TR330006100519786457841326"));
            EXPECT_EQ(b.ed_iban->text(), QStringLiteral("TR330006100519786457841326"));
            EXPECT_EQ(Frm_DataModule->Tbl_Fatura->value(QStringLiteral("EF_ODEME_TARIHI")).toDate(), QDate::currentDate());
            // Copies the buyer's tax number, title and city from the header into the public body's
            // own columns, which the next check reads joined by slashes.
            b.bt_alici_kopyala->click();
            EXPECT_EQ(kolon("EF_KAMU_VKN") + u'/' + kolon("EF_KAMU_UNVAN") + u'/' + kolon("EF_KAMU_IL"),
                      QStringLiteral("1234567890/DOĞU ENERJİ A.Ş./İZMİR"));

            choose(b.cb_ef_senaryo, QStringLiteral("TEMEL FATURA"));
            EXPECT_FALSE(b.sekmeler->isTabVisible(b.sekmeler->indexOf(b.tab_kamu)));
            // Asked with isNull, as an emptied column must be null and not merely an empty text.
            for (const char* k : {"EF_IBAN", "EF_ODEME_TARIHI", "EF_KAMU_VKN", "EF_KAMU_UNVAN", "EF_KAMU_IL"})
                EXPECT_TRUE(Frm_DataModule->Tbl_Fatura->value(QString::fromLatin1(k)).isNull()) << k;

            // The retail box replaces the buyer's number with eleven ones. Eleven digits count as
            // a person's number, hence the enabled names and disabled title checked below.
            b.cb_ea_perakende->click();
            EXPECT_EQ(kolon("VERGI_NO"), QStringLiteral("11111111111"));
            EXPECT_EQ(kolon("EF_FATURA_TIPI"), QStringLiteral("3"));
            for (const char* k : {"EF_KULLANICISI", "EF_ETIKET", "EF_SENARYO"})
                EXPECT_TRUE(Frm_DataModule->Tbl_Fatura->value(QString::fromLatin1(k)).isNull()) << k;
            // isVisibleTo asks whether the widget would show along with the window, so it tells a
            // hidden widget apart from a window that is not on screen.
            EXPECT_FALSE(b.ed_vergi_no->isVisibleTo(&b));
            EXPECT_TRUE(b.cb_vergi_no_perakende->isVisibleTo(&b));
            EXPECT_FALSE(b.bt_gib_sorgu->isVisibleTo(&b));
            EXPECT_FALSE(b.ed_ef_etiket->isEnabled());
            EXPECT_FALSE(b.cb_ef_senaryo->isEnabled());
            EXPECT_TRUE(b.cb_ea_gonderim->isEnabled());
            // a person: the names, not the title
            EXPECT_TRUE(b.ed_adi->isEnabled());
            EXPECT_FALSE(b.ed_unvani->isEnabled());
        });
        // nothing of it is committed
        EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 0);
    });
    expectQuiet();
}

// Leaving an exemption gives the lines back their product's VAT; leaving a
// return deletes the invoices it named.
TEST_F(InvoiceHeader, LeavingATypeUndoesWhatItNeeded)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1001"));
        data::DataSet* s = Frm_DataModule->Tbl_Fatura_Satir;
        s->edit();
        // Gives the line what an exempt sale has, a code and a zero rate, so that leaving the type
        // has something to undo.
        s->fieldByName(QStringLiteral("KDV_ISTISNA_KODU")).setValue(QStringLiteral("301"));
        s->fieldByName(QStringLiteral("KDV_ORANI")).setValue(0);
        s->post();
        basligaYaz({{"EF_FATURA_TURU", QStringLiteral("ISTISNA")}});
        baslikAc(w, [&](TFrm_Fatura_Baslik& b) {
            EXPECT_FALSE(b.bt_iade_ekle->isVisibleTo(&b));
            choose(b.cb_ef_fatura_turu, QStringLiteral("SATIŞ"));
            // Read through inside, as the sale is not committed yet. The coalesce is needed
            // because a null code would make the whole concatenation null; "- 20.0000" means no
            // code and the product's 20 percent.
            EXPECT_EQ(text(inside(QStringLiteral("select coalesce(KDV_ISTISNA_KODU, '-') || ' ' || KDV_ORANI "
                                                 "from FATURA_SATIR"))),
                      QStringLiteral("- 20.0000"));
            EXPECT_EQ(kolon("EF_FATURA_TURU"), QStringLiteral("SATIS"));

            choose(b.cb_ef_fatura_turu, QStringLiteral("İADE"));
            EXPECT_TRUE(b.bt_iade_ekle->isVisibleTo(&b));
            // Names one returned invoice, so that the count of zero after going back to a sale
            // proves a deletion and not just an empty table.
            data::DataSet* iade = Frm_DataModule->Tbl_Fatura_iade;
            iade->append();
            iade->fieldByName(QStringLiteral("FATURA_NO")).setValue(QStringLiteral("EAR2026000000007"));
            iade->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 2, 1));
            iade->post();
            choose(b.cb_ef_fatura_turu, QStringLiteral("SATIŞ"));
            EXPECT_FALSE(b.bt_iade_ekle->isVisibleTo(&b));
            EXPECT_EQ(inside(QStringLiteral("select count(*) from IADE_FATURA")).toInt(), 0);
        });
    });
    expectQuiet();
}

// Wraps a body as a successful reply: for GetGibUserList the element is GetGibUserListResult,
// holding IsSucceeded and then the body. The first operand is a QByteArray because two plain
// literals cannot be added.
QByteArray cevap(const char* islem, const QByteArray& govde)
{
    return QByteArray("<") + islem + "Result " + kHs + "><a:IsSucceeded>true</a:IsSucceeded>" + govde + "</" + islem
           + "Result>";
}

// The sale goes out as an e-archive invoice numbered from the integrator's
// series; from then on the till will not drop or hold it, only take its
// payment, which commits the number and the sending state.
TEST_F(InvoiceHeader, ASentSaleIsClosedOnlyThroughPayment)
{
    sahte.cevapla(QStringLiteral("GetGibUserList"), cevap("GetGibUserList", "<a:gibUserLists/>"));
    // The last number used ends in 41, so the sale must go out as EAR2026000000042.
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"),
                  cevap("GetLastInvoiceIdAndDate", "<a:InvoiceId>EAR2026000000041</a:InvoiceId>"));
    // Written out by hand because the success flag sits inside OutputInvoiceModel here, a level
    // deeper than cevap puts it.
    sahte.cevapla(QStringLiteral("SendInvoiceModel"),
                  "<SendInvoiceModelResult " + kHs + "><a:OutputInvoiceModel><a:IsSucceeded>true</a:IsSucceeded>"
                  "<a:Message>Fatura gönderildi</a:Message></a:OutputInvoiceModel></SendInvoiceModelResult>");
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("1001"));
        // The second scan of the same product adds no line; the record count checked further down
        // stays at 1.
        okut(w, QStringLiteral("1001"));
        // The date is fixed because the request is later compared with a stored text.
        basligaYaz({{"TARIH", QDate(2026, 3, 5)}, {"EF_FATURA_TURU", QStringLiteral("SATIS")},
                    {"NOTLAR", QStringLiteral("Teşekkürler")}});
        const QString fisNo = kolon("FIS_NO");
        baslikAc(w, [&](TFrm_Fatura_Baslik& b) {
            b.cb_ea_perakende->click();
            b.ed_adi->setText(QStringLiteral("AYŞE"));
            // QLineEdit's setText does not emit textEdited, so the signal is sent by hand to make
            // the window take the name as typed.
            emit b.ed_adi->textEdited(b.ed_adi->text());
            b.bt_gonder->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fatura gönderildi")});
            dialogs.clear();
            EXPECT_EQ(b.ed_ef_uuid->text(), kolon("EF_UUID"));
        });
        QStringList islemler;
        // Keeps what follows the last slash and drops one closing character, the quote that SOAP
        // 1.1 puts round the action, leaving the bare operation name.
        for (const auto& i : sahte.istekler())
            islemler << QString::fromLatin1(i.soapAction).section(u'/', -1).chopped(1);
        EXPECT_EQ(islemler, (QStringList{QStringLiteral("GetGibUserList"), QStringLiteral("GetLastInvoiceIdAndDate"),
                                         QStringLiteral("SendInvoiceModel")}));
        QString istek = QString::fromUtf8(sahte.istekler().last().govde);
        // The time of day and the UUID differ on each run and are masked before the comparison:
        // "2026-03-05 14:02:09" becomes "2026-03-05 SS:DD:SS", so the date is still compared.
        istek.replace(QRegularExpression(QStringLiteral("(IssueTime>\\d{4}-\\d\\d-\\d\\d )\\d\\d:\\d\\d:\\d\\d<")),
                      QStringLiteral("\\1SS:DD:SS<"));
        istek.replace(QRegularExpression(QStringLiteral("UUID>[0-9A-F-]{36}<")), QStringLiteral("UUID>UUID<"));
        altinlaKarsilastir("hizli_satis_earsiv", istek.toUtf8());
        EXPECT_EQ(kolon("EVRAK_NO"), QStringLiteral("EAR2026000000042"));
        EXPECT_EQ(kolon("EF_GONDERIM_DURUM"), QStringLiteral("1"));

        // KAPAT, SATIŞ İPTAL and BEKLET each refuse, the sale stays as it is
        const QVariant id = Frm_DataModule->Tbl_Fatura->value(QStringLiteral("ID"));
        for (QPushButton* b : {w.bt_kapat, w.bt_satis_iptal, w.bt_beklet}) {
            SCOPED_TRACE(b->objectName().toStdString());
            b->click();
            // An ASSERT, so that a missing message leaves the lambda before first() is called on
            // an empty list.
            ASSERT_EQ(dialogs.texts().size(), 1);
            EXPECT_TRUE(dialogs.texts().first().contains(QStringLiteral("gönderildi"))) << dialogs.texts().first().toStdString();
            dialogs.clear();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(Frm_DataModule->Tbl_Fatura->value(QStringLiteral("ID")), id);
            EXPECT_EQ(kolon("FIS_NO"), fisNo);
            EXPECT_EQ(Frm_DataModule->Tbl_Fatura_Satir->recordCount(), 1);
        }
        EXPECT_EQ(committed(QStringLiteral("select count(*) from BEKLET")).toInt(), 0);
        // the close box neither
        w.close();
        EXPECT_TRUE(w.isVisible());
        dialogs.clear();

        // the payment window's F7 shows the same header over itself
        int modu = -1;
        modal.queue(QStringLiteral("Frm_Nakit_Satis"), [&](QDialog& d) {
            modal.queue(QStringLiteral("Frm_Fatura_Baslik"), [&](QDialog& b) {
                // Read while the header is open, since the mode is back to 0 once it closes. The
                // check for 2 at the end also fails if F7 opened nothing, as modu starts at -1.
                modu = Fatura_Baslik_Modu;
                EXPECT_EQ(static_cast<TFrm_Fatura_Baslik&>(b).ed_ef_uuid->text(), kolon("EF_UUID"));
                b.close();
            });
            QTest::keyClick(&d, Qt::Key_F7);
            EXPECT_EQ(Fatura_Baslik_Modu, 0);
            d.findChild<QPushButton*>(QStringLiteral("cxButton1"))->click();
        });
        w.bt_nakit->click();
        // The id was read before the payment, so the row is found without relying on the dataset,
        // which may have moved on from the paid sale.
        EXPECT_EQ(committed(QStringLiteral("select EVRAK_NO || '/' || EF_GONDERIM_DURUM || '/' || ADI from FATURA "
                                           "where ID = ?"),
                            {id})
                      .toString(),
                  QStringLiteral("EAR2026000000042/1/AYŞE"));
        EXPECT_EQ(modu, 2);
    });
    expectQuiet();
}

} // namespace
} // namespace qv::test
