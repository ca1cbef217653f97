/*
 * Exercises the sending of an invoice to the integrator, both from the e-document tab of the
 * invoice window and through a direct call of efatura_gonder. The tests register canned answers
 * with the fake integrator, prepare an invoice with hazirla, trigger a preview or a send, and then
 * compare the operations requested, the messages shown and the columns left in the open row. That
 * row is the meeting point: the sender writes number, UUID and status into it without posting, so
 * the tests read it through kolon before the window is saved or cancelled. Handlers for the modal
 * number dialog have to be registered before the click that opens it. Large requests are compared
 * with golden files after their changing parts are masked.
 */
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/fatura.h"
#include "documents/fatura_ebelge.h"
#include "edocs/ef_tanim.h"
#include "edocs/efatura_gonder.h"
#include "edocs/evrakno_sec.h"
#include "platform/shell.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "tests/documents/faturafixture.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/gonderim_yardim.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

using qv::data::DataSet;
using qv::test::SahteEntegrator;
using qv::test::gibCevabi;
using qv::test::kHs;
using qv::test::sonNumaraCevabi;

// Fixes the operation and model names of the shared helper for invoices. The html argument is
// placed inside XML, so callers pass it already escaped: "&lt;html/&gt;" here is the text <html/>
// once the answer is parsed.
QByteArray gonderimCevabi(bool basarili, const QByteArray& mesaj, const QByteArray& html = {})
{
    return qv::test::gonderimCevabi("SendInvoiceModel", "OutputInvoiceModel", basarili, mesaj, html);
}

// Adds to the invoice fixture what a send needs: a definition row with the number series, the
// codes a line can refer to, and a recorder in place of the registry query.
class EFaturaGonder : public qv::test::GonderimFixture<qv::test::FaturaFixture> {
protected:
    EFaturaGonder()
    {
        // The three series start with different prefixes so that a mix-up shows in the request. A
        // type 1 invoice is expected to ask with EFATURA_NO and a type 3 invoice sent by the
        // till's path with EARSIV_NO.
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_SERVIS_ADRES, GONDERICI_BIRIM_ETIKET, EFATURA_NO, "
                            "EARSIV_NO, EARSIV_INTERNET_NO) values (1, 'jeton-1', 'urn:mail:gb@satici.com', "
                            "'EFT2026000000001', 'EAR2026000000001', 'EAI2026000000001')"));
        // The withholding test refers to this row by its code 602. The rate is kept here as the
        // fraction 9/10, while the invoice line holds the same share as 90.
        exec(QStringLiteral("insert into TEVKIFAT_KODU (ID, KOD, ACIKLAMA, ORAN) values (1, '602', "
                            "'Etüt, plan-proje hizmetleri', '9/10')"));
        exec(QStringLiteral("insert into ISTISNA_KODLARI (ID, KODU, ACIKLAMA) values (1, '301', "
                            "'11/1-a Mal ihracatı')"));
        registerEFaturaGonder();
        // The registry query is replaced by a recorder, so a test can tell whether it was started
        // and for which tax number without anything being looked up.
        Fatura_Gib_Sorgu = [this](TFrm_Fatura*, const QString& vkn) { sorgular << vkn; };
    }
    ~EFaturaGonder() override
    {
        // The hooks outlive the fixture, and Fatura_Gib_Sorgu holds a lambda that captured this
        // object. Left in place, it would be called in a later test with a pointer to a destroyed
        // fixture.
        Fatura_EFatura_Gonder = nullptr;
        Fatura_Gib_Sorgu = nullptr;
    }

    // A sale to the account with the two products; the header columns the
    // window's e-document tab would fill are written directly.
    void hazirla(TFrm_Fatura& w, std::initializer_list<std::pair<const char*, QVariant>> degerler)
    {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        urunEkle(w, QStringLiteral("DFT-01"));
        DataSet* h = w.baslik();
        h->edit();
        // Defaults of a registered e-invoice receiver with a commercial scenario. They are written
        // before the caller's pairs, so a test names just the columns in which it differs.
        const std::pair<const char*, QVariant> ortak[] = {
            {"TARIH", QDate(2026, 3, 5)}, {"EF_FATURA_TIPI", QStringLiteral("1")},
            {"EF_KULLANICISI", QStringLiteral("True")}, {"EF_ETIKET", QStringLiteral("urn:mail:pk@alici.com")},
            {"EF_SENARYO", QStringLiteral("TICARIFATURA")}, {"EF_FATURA_TURU", QStringLiteral("SATIS")},
            {"EF_XSLT_ADI", QStringLiteral("efatura.xslt")}, {"NOTLAR", QStringLiteral("Teşekkürler")},
            {"IL", QStringLiteral("İzmir")}, {"ILCE", QStringLiteral("Konak")}};
        for (const auto& [ad, deger] : ortak)
            h->fieldByName(QString::fromLatin1(ad)).setValue(deger);
        // Later writes win: passing EF_KULLANICISI as False replaces the True set just above. A
        // column name that is in neither list keeps whatever the window gave it.
        for (const auto& [ad, deger] : degerler)
            h->fieldByName(QString::fromLatin1(ad)).setValue(deger);
        // The row is saved before the tab is made current, so whatever the tab reads on being
        // shown already includes these values.
        w.basligiKaydet();
        w.sekmeler->setCurrentWidget(w.eBelge);
        // What EFTanim.ini says: everything but the model goes out.
        Ef_Stok_Gosterme = Ef_Marka_Gosterme = Ef_Aciklama_Gosterme = Ef_Bakiye_Gosterme = Ef_Vade_Gosterme =
            QStringLiteral("False");
        // The flags are negative: the text True holds a column back and False lets it out. They
        // are set after the window and its tab are up, so these values are the ones in force when
        // a button is clicked.
        Ef_Model_Gosterme = QStringLiteral("True");
    }

    // The open row, where the sender leaves what it changed, unposted.
    static QVariant kolon(TFrm_Fatura& w, const char* ad) { return w.baslik()->value(QString::fromLatin1(ad)); }
    // Saves through the window's header save. The withholding test calls it after editing lines,
    // so that the tab is shown again on a saved invoice.
    static void kaydetSatir(TFrm_Fatura& w) { w.basligiKaydet(); }

    // The request against its golden file, its clock time and UUID masked.
    static void altin(const char* ad, const QByteArray& govde)
    {
        QString m = QString::fromUtf8(govde);
        // Just the clock is masked and the date stays under comparison: "2026-03-05 14:07:33"
        // becomes "2026-03-05 SS:DD:SS". The closing "<" ties the match to the end of the
        // element's text.
        m.replace(QRegularExpression(QStringLiteral("(IssueTime>\\d{4}-\\d\\d-\\d\\d )\\d\\d:\\d\\d:\\d\\d<")),
                  QStringLiteral("\\1SS:DD:SS<"));
        // 36 characters are 32 hex digits and 4 hyphens. Lower-case letters are not matched, so a
        // UUID written in lower case stays in the text and fails the comparison.
        m.replace(QRegularExpression(QStringLiteral("UUID>[0-9A-F-]{36}<")), QStringLiteral("UUID>UUID<"));
        qv::test::altinlaKarsilastir(ad, m.toUtf8());
    }
};

// A receiver marked registered with an alias is not asked about; one marked
// unregistered whom GİB lists stops the send with the registry query; one GİB
// does not list is sent to the alias it has, empty or not.
TEST_F(EFaturaGonder, ReceiverCheck)
{
    // The expected operations are listed in the order they must go out, so the third case also
    // proves that the registry was asked before the send, not after it.
    struct Case {
        const char* kullanici;
        const char* etiket;
        bool gibListeler;
        QStringList islemler;
        bool gonderildi;
    };
    const QStringList gonder{QStringLiteral("SendInvoiceModel")};
    const QStringList sor{QStringLiteral("GetGibUserList")};
    const Case cases[] = {
        {"True", "urn:mail:pk@alici.com", true, gonder, true},
        {"False", "urn:mail:pk@alici.com", true, sor, false},
        {"False", "", false, sor + gonder, true},
    };
    // Registered once for the whole loop: temizle forgets the recorded requests, yet the first and
    // third cases still receive this answer.
    sahte.cevapla(QStringLiteral("SendInvoiceModel"), gonderimCevabi(true, "Önizleme hazır", "&lt;html/&gt;"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kullanici) + " " + c.etiket);
        sahte.temizle();
        // In the first case the registry would say the receiver is listed, but it must not be
        // asked. A needless question would therefore change the operation list and stop the send
        // as well.
        sahte.cevapla(QStringLiteral("GetGibUserList"), gibCevabi(c.gibListeler));
        sorgular.clear();
        dialogs.clear();
        yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
            hazirla(w, {{"EF_KULLANICISI", QString::fromLatin1(c.kullanici)}, {"EF_ETIKET", QString::fromUtf8(c.etiket)}});
            // An ASSERT inside the lambda returns from the lambda alone. The rest of this case is
            // skipped, including the cancel click, and the loop goes on to the next case.
            ASSERT_TRUE(w.eBelge->bt_onizleme->isEnabled());
            // The preview goes through the same receiver check and the same SendInvoiceModel
            // operation as a real send but needs no number, so no number dialog has to be answered
            // here.
            w.eBelge->bt_onizleme->click();
            EXPECT_EQ(islemler(), c.islemler);
            if (c.gonderildi) {
                EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Önizleme hazır")});
                EXPECT_TRUE(sorgular.isEmpty());
                // The element has to be present even for an empty alias, written with an opening
                // and a closing tag; the third case looks for exactly that empty pair.
                EXPECT_TRUE(sonGovde("SendInvoiceModel").contains(
                    QByteArray("<hs:DestinationUrn>") + c.etiket + "</hs:DestinationUrn>"))
                    << sonGovde("SendInvoiceModel").constData();
            } else {
                EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("eFATURA kullanıcısı gönderimi tekrar yapınız.")});
                EXPECT_EQ(sorgular, QStringList{QStringLiteral("1234567890")});
            }
            if (c.islemler.contains(QStringLiteral("GetGibUserList"))) {
                EXPECT_TRUE(sonGovde("GetGibUserList").contains("<Identifier>1234567890</Identifier>"));
            }
            dialogs.clear();
            w.bt_iptal->click();
        });
    }
    expectQuiet();
}

// The preview of a new e-archive invoice goes out without a number, keeps a
// new UUID in the invoice and opens the rendered page from a file of its own.
// A return invoice names the invoices it returns and its linked waybills.
TEST_F(EFaturaGonder, PreviewOfAnUnnumberedInvoice)
{
    // The answer is a refusal that still carries a page, so the preview has to show both the
    // message and the page. The page declares UTF-16 to check that the declaration is adapted when
    // the file is written.
    sahte.cevapla(QStringLiteral("SendInvoiceModel"),
                  gonderimCevabi(false, "Taslak", "&lt;?xml version=\"1.0\" encoding=\"UTF-16\"?&gt;&lt;p&gt;Şık&lt;/p&gt;"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        hazirla(w, {{"EF_FATURA_TIPI", QStringLiteral("3")}, {"EF_FATURA_TURU", QStringLiteral("IADE")},
                    {"VADE_TARIHI", QDate(2026, 4, 4)}, {"EF_IRSALIYE_YGECER", QStringLiteral("True")}});
        // The invoices it returns, in their order, and a linked waybill.
        DataSet* iade = Frm_DataModule->Tbl_Fatura_iade;
        // The set of returned invoices belongs to the shared data module, not to the window, and
        // has to be open before rows can be appended.
        TFrm_DataModule::ensureOpen(iade);
        // The entry order runs against both number and date: 7 of 2 February goes in before 3 of 1
        // February. The golden request therefore tells entry order apart from a sorted list.
        for (const auto& [no, gun] : {std::pair{"IAD2026000000007", 2}, std::pair{"IAD2026000000003", 1}}) {
            iade->append();
            iade->fieldByName(QStringLiteral("FATURA_NO")).setValue(QString::fromLatin1(no));
            iade->fieldByName(QStringLiteral("TARIH")).setValue(QDate(2026, 2, gun));
            iade->post();
        }
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
        // The waybill is tied to the open invoice by FATURA_ID and is written in the Tr_Edit
        // transaction instead of with the fixture's exec. The two parameters follow the order of
        // the question marks: account first, then the invoice's ID.
        st.setSql(QStringLiteral("insert into IRSALIYE (ID, TIPI, GIRIS_CIKIS, CARI_ID, FATURA_ID, EVRAK_NO, TARIH) "
                                 "values (gen_id(GEN_IRSALIYE_ID, 1), 54, 2, ?, ?, 'IRS2026000000005', '2026-03-04')"),
                  false);
        st.setParams({cari, w.baslik()->value(QStringLiteral("ID"))});
        st.execute();
        // The set may have been read before the insert. Closing it forces a new read, without
        // which the waybill could be left out of the request.
        Frm_DataModule->Tbl_Bagli_Irsaliyeler->close();
        w.eBelge->bt_onizleme->click();
        // A preview asks for no last number, so the send is the sole operation.
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("SendInvoiceModel")});
        altin("efatura_onizleme", sonGovde("SendInvoiceModel"));

        const QString uuid = kolon(w, "EF_UUID").toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(uuid).hasMatch())
            << uuid.toStdString();
        EXPECT_TRUE(sonGovde("SendInvoiceModel").contains(("<inv:UUID>" + uuid + "</inv:UUID>").toUtf8()));
        // A preview must leave no trace of a real send: the number stays null and the status 0,
        // and the UUID is what the row keeps.
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        EXPECT_EQ(kolon(w, "EF_GONDERIM_DURUM").toInt(), 0);

        // The list must hold a page before first() is called, which is undefined on an empty list;
        // hence ASSERT and not EXPECT.
        ASSERT_EQ(kabuk.urls().size(), 1);
        const QString dosya = kabuk.urls().first().toLocalFile();
        EXPECT_EQ(QFileInfo(dosya).absolutePath(), QDir(programFolder()).absolutePath());
        // The file name carries a lower-case GUID of its own and not the invoice's upper-case
        // UUID, which is why a second preview of the same invoice gets another file.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^onizleme-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.html$"))
                        .match(QFileInfo(dosya).fileName())
                        .hasMatch())
            << dosya.toStdString();
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The bytes are UTF-8, so the declaration has to say so. With UTF-16 left in it, a browser
        // could misread the letters of "Şık".
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><p>Şık</p>"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Taslak")});
        dialogs.clear();

        // A second preview reuses the stored UUID and writes a file of its own.
        w.eBelge->bt_onizleme->click();
        EXPECT_TRUE(sonGovde("SendInvoiceModel").contains(("<inv:UUID>" + uuid + "</inv:UUID>").toUtf8()));
        ASSERT_EQ(kabuk.urls().size(), 2);
        // Different names mean that the first page is not overwritten while it may still be open.
        EXPECT_NE(kabuk.urls()[0], kabuk.urls()[1]);
        dialogs.clear();
        w.bt_iptal->click();
    });
    expectQuiet();
}

// A public-body e-invoice with a payment means chosen, numbered through the
// dialog, with a withholding line (VAT and the withheld part on the VAT
// amount) and an exemption line.
TEST_F(EFaturaGonder, SentPublicBodyInvoiceWithWithholding)
{
    // The integrator reports the last number used, and the dialog proposes the next one with its
    // zeros kept: 000000009 leads to 000000010.
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), sonNumaraCevabi("EFT2026000000009"));
    sahte.cevapla(QStringLiteral("SendInvoiceModel"), gonderimCevabi(true, "Fatura gönderildi"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        hazirla(w, {{"EF_SENARYO", QStringLiteral("KAMU")}, {"EF_KAMU_VKN", QStringLiteral("9876543210")},
                    {"EF_KAMU_UNVAN", QStringLiteral("Ankara Valiliği")}, {"EF_KAMU_IL", QStringLiteral("Ankara")},
                    {"EF_IBAN", QStringLiteral("TR330006100519786457841326")},
                    {"EF_ODEME_TARIHI", QDate(2026, 4, 30)}, {"EF_ODEME_SEKLI", QStringLiteral("42")},
                    {"EF_ODEME_SEKLI_DIGER", QStringLiteral("Havale")}, {"EF_ODEME_KANALI", QStringLiteral("BANKA")}});
        DataSet* s = w.satirlar();
        // The first line gets the withholding and the second the exemption. Each edit is posted
        // before the cursor moves or the header is saved.
        s->first();
        s->edit();
        s->fieldByName(QStringLiteral("TEVKIFAT_KODU")).setValue(QStringLiteral("602"));
        // The share of the VAT that is withheld, in percent: 90 stands for the 9/10 of code 602.
        s->fieldByName(QStringLiteral("TEVKIFAT_ORAN")).setValue(90);
        s->post();
        s->next();
        s->edit();
        s->fieldByName(QStringLiteral("KDV_ISTISNA_KODU")).setValue(QStringLiteral("301"));
        s->post();
        kaydetSatir(w);
        // hazirla has already made the e-document tab current, and setting the current tab again
        // changes nothing in a QTabWidget. Leaving it first makes the return a real change of tab.
        w.sekmeler->setCurrentWidget(w.tab_genel);
        w.sekmeler->setCurrentWidget(w.eBelge);

        QString oneri;
        // The dialog is modal and blocks inside the click, so its handler is registered
        // beforehand. It writes the proposal into oneri, which has to live until the click
        // returns.
        numaraVer(&oneri);
        w.eBelge->bt_gonder->click();
        EXPECT_EQ(oneri, QStringLiteral("EFT2026000000010"));
        EXPECT_EQ(islemler(), (QStringList{QStringLiteral("GetLastInvoiceIdAndDate"), QStringLiteral("SendInvoiceModel")}));
        // The series is asked for with the number from the definition row, not with the last
        // number used.
        EXPECT_TRUE(sonGovde("GetLastInvoiceIdAndDate").contains("<Seri>EFT2026000000001</Seri>"));
        altin("efatura_kamu_tevkifat", sonGovde("SendInvoiceModel"));
        EXPECT_EQ(kolon(w, "EVRAK_NO").toString(), QStringLiteral("EFT2026000000010"));
        EXPECT_EQ(kolon(w, "EF_GONDERIM_DURUM").toInt(), 1);
        // A sent invoice can no longer be cancelled in the window, so this test ends with the save
        // button where the others use cancel.
        EXPECT_FALSE(w.bt_iptal->isEnabled());
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Fatura gönderildi")});
        dialogs.clear();
        w.bt_kaydet->click();
    });
    // Until the save, number and status were just in the open row; here they are read back from
    // the database as committed.
    EXPECT_EQ(committed(QStringLiteral("select EVRAK_NO from FATURA")).toString(), QStringLiteral("EFT2026000000010"));
    EXPECT_EQ(committed(QStringLiteral("select EF_GONDERIM_DURUM from FATURA")).toInt(), 1);
    expectQuiet();
}

// A refused send clears the number the dialog had just written and keeps the
// UUID: the next attempt is numbered again, with the same proposal, under the
// same UUID. Closing the dialog without a number sends nothing.
TEST_F(EFaturaGonder, FailureClearsTheNumberAndKeepsTheUuid)
{
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), sonNumaraCevabi("EAR2026000000041"));
    sahte.cevapla(QStringLiteral("SendInvoiceModel"), gonderimCevabi(false, "Alıcı etiketi hatalı"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        hazirla(w, {{"EF_FATURA_TIPI", QStringLiteral("3")}});
        QString oneri;
        numaraVer(&oneri);
        w.eBelge->bt_gonder->click();
        EXPECT_EQ(oneri, QStringLiteral("EAR2026000000042"));
        EXPECT_TRUE(sonGovde("GetLastInvoiceIdAndDate").contains("<AppType>3</AppType>"));
        // The number was in the request, so it had been written into the row before the send. The
        // null checked below is the result of clearing it again after the refusal.
        EXPECT_TRUE(sonGovde("SendInvoiceModel").contains("<inv:Invoice_ID>EAR2026000000042</inv:Invoice_ID>"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Alıcı etiketi hatalı")});
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        EXPECT_EQ(kolon(w, "EF_GONDERIM_DURUM").toInt(), 0);
        EXPECT_TRUE(w.bt_iptal->isEnabled());
        const QString uuid = kolon(w, "EF_UUID").toString();
        ASSERT_EQ(uuid.size(), 36);
        dialogs.clear();

        // Emptied so that the second comparison can succeed only if the dialog opened again and
        // made its proposal anew.
        oneri.clear();
        numaraVer(&oneri);
        w.eBelge->bt_gonder->click();
        EXPECT_EQ(oneri, QStringLiteral("EAR2026000000042"));
        EXPECT_TRUE(sonGovde("SendInvoiceModel").contains(("<inv:UUID>" + uuid + "</inv:UUID>").toUtf8()));
        EXPECT_EQ(kolon(w, "EF_UUID").toString(), uuid);
        dialogs.clear();

        // "Kapat" in the dialog: nothing goes out, even after an earlier
        // dialog gave a number.
        sahte.temizle();
        // This handler presses the close button in place of giving a number. The cast relies on
        // the registered name belonging to a TFrm_EvrakNo_Sec.
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_kapat->click(); });
        w.eBelge->bt_gonder->click();
        // The last number is still asked for, because the dialog needs it for its proposal. The
        // send must not follow, although an earlier dialog in the same window did give a number.
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
        EXPECT_TRUE(dialogs.messages().isEmpty());
        w.bt_iptal->click();
    });
    expectQuiet();
}

// When the integrator gives no last number the dialog does not open: its
// message (or ours, when it says nothing) is shown and nothing goes out, not
// even as a resend of a faulty invoice.
TEST_F(EFaturaGonder, NoLastNumberSendsNothing)
{
    struct Case {
        const char* ad;
        QByteArray cevap;
        QString mesaj;
        bool hatali;
    };
    // A result element without children: no success flag, no message and no number. The sender has
    // to supply the text itself.
    const QByteArray bos = "<GetLastInvoiceIdAndDateResult " + kHs + "/>";
    const Case cases[] = {
        {"a failure", "<GetLastInvoiceIdAndDateResult " + kHs + "><a:IsSucceeded>false</a:IsSucceeded><a:Message>"
                      "Seri bulunamadı</a:Message></GetLastInvoiceIdAndDateResult>",
         QStringLiteral("Seri bulunamadı"), false},
        {"nothing", bos, QStringLiteral("Entegratör son belge numarasını bildirmedi; evrak numarası verilemedi."), false},
        {"nothing, resend ticked", bos,
         QStringLiteral("Entegratör son belge numarasını bildirmedi; evrak numarası verilemedi."), true},
        {"an empty number", sonNumaraCevabi(""),
         QStringLiteral("Entegratör son belge numarasını bildirmedi; evrak numarası verilemedi."), false},
    };
    // The send is prepared to succeed, so a request that slipped through would show in the
    // operation list as well as in the number and status.
    sahte.cevapla(QStringLiteral("SendInvoiceModel"), gonderimCevabi(true, "Fatura gönderildi"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        hazirla(w, {});
        // The four cases share one window, so the checks for a null number and status 0 also prove
        // that a case starts from an unsent invoice.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ad);
            sahte.temizle();
            sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), c.cevap);
            // Set in both directions on each pass; otherwise the tick of the third case would
            // carry over into the fourth.
            w.eBelge->cb_hatali_gonder->setChecked(c.hatali);
            w.eBelge->bt_gonder->click();
            EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
            EXPECT_EQ(dialogs.texts(), QStringList{c.mesaj});
            EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
            EXPECT_EQ(kolon(w, "EF_GONDERIM_DURUM").toInt(), 0);
            EXPECT_TRUE(w.bt_iptal->isEnabled());
            dialogs.clear();
        }
        w.bt_iptal->click();
    });
    expectQuiet();
}

// The till's send numbers the invoice from the integrator's e-archive series
// without a dialog; when the service gives no last number it says why and
// sends nothing.
TEST_F(EFaturaGonder, AutomaticNumber)
{
    sahte.cevapla(QStringLiteral("SendInvoiceModel"), gonderimCevabi(true, "Fatura gönderildi"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        hazirla(w, {{"EF_FATURA_TIPI", QStringLiteral("3")}});
        const EFaturaPenceresi gizli;
        sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"),
                      "<GetLastInvoiceIdAndDateResult " + kHs + "><a:IsSucceeded>false</a:IsSucceeded><a:Message>"
                      "Seri bulunamadı</a:Message></GetLastInvoiceIdAndDateResult>");
        // The call is given no reference to the invoice window, yet it works on the invoice open
        // there: number and status are read from w afterwards.
        efatura_gonder(gizli, 2);
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seri bulunamadı")});
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        dialogs.clear();

        // A success without a number is no number either.
        sahte.temizle();
        sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), sonNumaraCevabi(""));
        efatura_gonder(gizli, 2);
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Entegratör son belge numarasını bildirmedi; evrak numarası verilemedi.")});
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        dialogs.clear();

        sahte.temizle();
        // The carry keeps the width of 16 characters: after 000000099 comes 000000100.
        sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), sonNumaraCevabi("EAR2026000000099"));
        efatura_gonder(gizli, 2);
        EXPECT_EQ(islemler(), (QStringList{QStringLiteral("GetLastInvoiceIdAndDate"), QStringLiteral("SendInvoiceModel")}));
        EXPECT_TRUE(sonGovde("GetLastInvoiceIdAndDate").contains("<AppType>3</AppType>"));
        // The e-archive series is used here, not the separate internet series that the definition
        // row also holds.
        EXPECT_TRUE(sonGovde("GetLastInvoiceIdAndDate").contains("<Seri>EAR2026000000001</Seri>"));
        EXPECT_TRUE(sonGovde("SendInvoiceModel").contains("<inv:Invoice_ID>EAR2026000000100</inv:Invoice_ID>"));
        EXPECT_EQ(kolon(w, "EVRAK_NO").toString(), QStringLiteral("EAR2026000000100"));
        EXPECT_EQ(kolon(w, "EF_GONDERIM_DURUM").toInt(), 1);
        // Only the invoice window's own send disables its cancel.
        EXPECT_TRUE(w.bt_iptal->isEnabled());
        dialogs.clear();
        w.bt_iptal->click();
    });
    expectQuiet();
}

} // namespace
