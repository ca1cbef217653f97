/*
 * Drives the waybill window's two e-waybill buttons, one that numbers and sends and one that
 * previews, against a fake web service, and checks the requests, the messages and what the waybill
 * keeps afterwards. A test first gives the service its replies, then opens a new waybill through
 * yeniIrsaliye, fills it with hazirla and clicks. Handlers for modal dialogs have to be set before
 * the click that opens the dialog. Settings and hooks are globals, so the fixture sets them and
 * takes its hooks away again. Messages that were checked are cleared before the closing
 * expectQuiet.
 */
#include "data/dataset.h"
#include "data/statement.h"
#include "documents/irsaliye.h"
#include "edocs/ebelge_gonderim.h"
#include "edocs/ef_tanim.h"
#include "edocs/eirsaliye_gonder.h"
#include "edocs/evrakno_sec.h"
#include "platform/shell.h"
#include "shell/datamodule.h"
#include "shell/mainform.h"
#include "tests/documents/irsaliyefixture.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/gonderim_yardim.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTime>
#include <QUuid>

namespace {

using qv::data::DataSet;

// Binds the shared reply builder to the operation and result type of the waybill send. Without
// html the reply carries an empty page, which suffices for tests that don't look at the preview.
QByteArray gonderimCevabi(bool basarili, const QByteArray& mesaj, const QByteArray& html = {})
{
    return qv::test::gonderimCevabi("SendDespatchAdviceModel", "OutputDespatchAdviceModel", basarili, mesaj, html);
}

class EIrsaliyeGonder : public qv::test::GonderimFixture<qv::test::IrsaliyeFixture> {
protected:
    EIrsaliyeGonder()
    {
        // The stored EIRSALIYE_NO is what the number query must carry as its Seri;
        // NumberedWaybillSent compares the two.
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_SERVIS_ADRES, EIRSALIYE_GONDERICI_ETIKET, EIRSALIYE_NO) "
                            "values (1, 'jeton-1', 'urn:mail:irsaliyegb@satici.com', 'IRS2026000000001')"));
        // Only KLM-01 gets these product details here; DFT-01, the second line of the waybill, is
        // left as it was.
        exec(QStringLiteral("update STOK set BARKOD = '8690000000017', MARKA = 'Kalemci', MODEL = 'K1', BIRIM = 'C62' "
                            "where STOK_KODU = 'KLM-01'"));
        registerEIrsaliyeGonder();
        // Stands in for the registry query of the waybill window and records the VKN it is asked
        // for, so Addressing can tell whether and for whom the query ran.
        Irsaliye_Gib_Sorgu = [this](TFrm_Irsaliye*, const QString& vkn) { sorgular << vkn; };
    }
    ~EIrsaliyeGonder() override
    {
        // Both hooks outlive the fixture, and the query hook captures this; left in place, it
        // would write to a destroyed list in a later test.
        Irsaliye_EIrsaliye_Gonder = nullptr;
        Irsaliye_Gib_Sorgu = nullptr;
    }

    // A sales waybill to the account with the two products; the header
    // columns the e-waybill tab would fill are written directly.
    void hazirla(TFrm_Irsaliye& w, std::initializer_list<std::pair<const char*, QVariant>> degerler = {})
    {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        urunEkle(w, QStringLiteral("DFT-01"), QStringLiteral("1"));
        DataSet* h = w.baslik();
        // Opened for editing only after the account and the products are in, and saved by
        // basligiKaydet before any button is clicked.
        h->edit();
        const std::pair<const char*, QVariant> ortak[] = {
            {"TARIH", QDate(2026, 3, 5)}, {"SAAT", QTime(14, 30)}, {"EIRS_SEVK_TARIH", QDate(2026, 3, 6)},
            {"EIRS_SEVK_SAAT", QTime(8, 15)}, {"EIRS_KULLANICISI", QStringLiteral("True")},
            {"EIRS_ETIKET", QStringLiteral("urn:mail:pk@alici.com")}, {"EIRS_TIPI", QStringLiteral("SEVK")},
            {"EIRS_XSLT_ADI", QStringLiteral("eirsaliye.xslt")}, {"IL", QStringLiteral("İzmir")},
            {"ILCE", QStringLiteral("Konak")}, {"ADRES", QStringLiteral("Cumhuriyet Blv.")},
            {"ADRES_DEVAMI", QStringLiteral("No: 7")}};
        for (const auto& [ad, deger] : ortak)
            h->fieldByName(QString::fromLatin1(ad)).setValue(deger);
        // Written after the common values, so a column named in both ends with the caller's value:
        // Addressing replaces EIRS_KULLANICISI and EIRS_ETIKET this way. An empty QVariant sets
        // the column to null.
        for (const auto& [ad, deger] : degerler)
            h->fieldByName(QString::fromLatin1(ad)).setValue(deger);
        w.basligiKaydet();
        w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
        // What EFTanim.ini says: everything but the model goes out.
        Eirs_Stok_Gosterme = Eirs_Marka_Gosterme = Eirs_Aciklama_Gosterme = Eirs_Fiyat_Gosterme = QStringLiteral("False");
        // All five settings are globals and are set anew in each call. A test that wants another
        // value has to assign it after hazirla, as the preview test does with Eirs_Fiyat_Gosterme.
        Eirs_Model_Gosterme = QStringLiteral("True");
    }

    // Drivers and trailer plates attached in the waybill's own transaction,
    // as the waybill window's lists attach them.
    void tasimaEkle(TFrm_Irsaliye& w)
    {
        const qint64 id = irsaliyeId(w);
        exec(QStringLiteral("insert into SOFOR (ID, TC, ADI, SOYADI) values (1, '22222222222', 'Veli', 'Demir')"));
        // The IDs run against the order of the names and TC numbers, so a list sorted by ID
        // differs from one sorted by either of those.
        exec(QStringLiteral("insert into SOFOR (ID, TC, ADI, SOYADI) values (2, '11111111111', 'Ali', 'Kaya')"));
        exec(QStringLiteral("insert into PLAKA (ID, PLAKA) values (1, '35 DR 123')"));
        // Runs in Tr_Edit, unlike the drivers and the plate above, which go through exec. Each of
        // the three statements has one placeholder, the waybill's ID.
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
        for (const char* sql : {"insert into IRSALIYE_SOFOR (IRSALIYE_ID, SOFOR_ID) values (?, 1)",
                                "insert into IRSALIYE_SOFOR (IRSALIYE_ID, SOFOR_ID) values (?, 2)",
                                "insert into IRSALIYE_PLAKA (IRSALIYE_ID, PLAKA_ID) values (?, 1)"}) {
            st.setSql(QString::fromLatin1(sql), false);
            st.setParams({id});
            st.execute();
        }
        // Closed so that rows read before the inserts can't be used; the lists have to be opened
        // again to be read.
        Frm_DataModule->Tbl_Irsaliye_Sofor->close();
        Frm_DataModule->Tbl_Irsaliye_Plaka->close();
    }

    // Reads the header as the window holds it, saved or not; what reached the database is checked
    // with committed.
    static QVariant kolon(TFrm_Irsaliye& w, const char* ad) { return w.baslik()->value(QString::fromLatin1(ad)); }

    QByteArray gonderilen() const { return sonGovde("SendDespatchAdviceModel"); }

    // The request against its golden file, its UUID masked.
    static void altin(const char* ad, const QByteArray& govde)
    {
        QString m = QString::fromUtf8(govde);
        // A new UUID in each run would never match a stored file. The pattern takes upper-case
        // digits only, so a lower-case ETTN stays unmasked and shows up in the comparison. A
        // request without ETTN passes unchanged.
        m.replace(QRegularExpression(QStringLiteral("ETTN>[0-9A-F-]{36}<")), QStringLiteral("ETTN>UUID<"));
        qv::test::altinlaKarsilastir(ad, m.toUtf8());
    }

    // "Kapat" in the number dialog.
    void numaraVerme()
    {
        // Only sets the handler; the dialog opens during the next click on the send button. The
        // cast relies on the dialog of this name being a TFrm_EvrakNo_Sec.
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_kapat->click(); });
    }
};

// Numbered through the dialog from the integrator's e-waybill series and sent
// to a registered receiver, with its drivers, trailer plate, carrier,
// delivery address and a note of three lines (three entries).
TEST_F(EIrsaliyeGonder, NumberedWaybillSent)
{
    // The last number used ends in 009, so the dialog has to propose 010.
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), qv::test::sonNumaraCevabi("IRS2026000000009"));
    sahte.cevapla(QStringLiteral("SendDespatchAdviceModel"), gonderimCevabi(true, "İrsaliye gönderildi"));
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        hazirla(w, {{"EIRS_SIPARIS_NO", QStringLiteral("SP-44")}, {"EIRS_SIPARIS_TARIHI", QDate(2026, 3, 1)},
                    {"EIRS_PLAKA", QStringLiteral("35 ABC 123")}, {"TASIYICI_VKN", QStringLiteral("9876543210")},
                    {"TASIYICI_UNVAN", QStringLiteral("Hızlı Nakliyat Ltd.")},
                    {"TESLIMAT_IL", QStringLiteral("Manisa")}, {"TESLIMAT_ILCE", QStringLiteral("Yunusemre")},
                    {"TESLIMAT_BLV_CD_SK", QStringLiteral("Sanayi Cd.")}, {"TESLIMAT_BINA_NO", QStringLiteral("12")}});
        tasimaEkle(w);
        // Typed into the tab's "Notlar".
        w.ed_notlar_e->setPlainText(QStringLiteral("Kırılacak eşya\r\nDikkatli taşıyın\nTeslim: kapıda\r\n"));
        // Typed as a user would, with a decimal comma. The quantities are 2 and 1, so the lines
        // are 2 x 10 and 1 x 25.5, and hazirla has left price hiding off.
        hucreyeYaz(w, 0, QStringLiteral("Birim Fiyat"), QStringLiteral("10"));
        hucreyeYaz(w, 1, QStringLiteral("Birim Fiyat"), QStringLiteral("25,5"));
        QString oneri;
        // Sets the handler that takes the number; oneri is filled only once the click has opened
        // the dialog, hence the check after it.
        numaraVer(&oneri);
        // Qt ignores click() on a disabled button, so without this the later checks would fail for
        // a misleading reason.
        ASSERT_TRUE(w.cxButton12->isEnabled());
        w.cxButton12->click();
        EXPECT_EQ(oneri, QStringLiteral("IRS2026000000010"));
        // The whole list is compared, so it also shows that a registered receiver with an alias
        // causes no GetGibUserList.
        EXPECT_EQ(islemler(),
                  (QStringList{QStringLiteral("GetLastInvoiceIdAndDate"), QStringLiteral("SendDespatchAdviceModel")}));
        const QByteArray son = sonGovde("GetLastInvoiceIdAndDate");
        EXPECT_TRUE(son.contains("<AppType>5</AppType>") && son.contains("<Seri>IRS2026000000001</Seri>")) << son.constData();
        altin("eirsaliye_gonderim", gonderilen());
        EXPECT_EQ(gonderilen().count("<irs:Aciklama>"), 3);

        // The stored UUID, upper case without braces, is the document's ETTN.
        const QString uuid = kolon(w, "EIRS_UUID").toString();
        // fromString gives a null UUID for malformed text but accepts either case, so upper case
        // needs its own check.
        EXPECT_FALSE(QUuid::fromString(uuid).isNull());
        EXPECT_EQ(uuid, uuid.toUpper());
        EXPECT_TRUE(gonderilen().contains(("<irs:ETTN>" + uuid + "</irs:ETTN>").toUtf8()));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("İrsaliye gönderildi")});
        dialogs.clear();
        // Sent: the waybill can only be kept, and keeps its number and state.
        EXPECT_FALSE(w.bt_iptal->isEnabled());
        w.bt_kaydet->click();
    });
    // Read after the window has closed. A null in either column makes the whole concatenation
    // null, so one comparison covers both.
    EXPECT_EQ(committed(QStringLiteral("select EVRAK_NO || '/' || EI_GONDERIM_DURUM from IRSALIYE")).toString(),
              QStringLiteral("IRS2026000000010/1"));
    expectQuiet();
}

// Who the waybill is addressed to: a registered receiver with an alias is not
// looked up; one that is not registered goes to the administration's virtual
// receiver and still is the receiver of the document; a registered one
// without alias whom GİB lists stops the send with the registry query.
TEST_F(EIrsaliyeGonder, Addressing)
{
    struct Case {
        const char* kullanici;
        const char* etiket;
        // What the fake registry would answer, set even where no query is expected.
        bool gibListeler;
        // Whether the click must ask the registry first.
        bool soruldu;
        const char* hedef;    // DestinationIdentifier, nullptr when not sent
        const char* hedefUrn; // DestinationUrn
    };
    // In order: registered with alias, sent directly; known as unregistered and not listed, sent
    // to the virtual receiver; status unknown and not listed, sent without a destination;
    // registered without alias and listed, stopped. The first row's registry would answer
    // "listed", so a needless query there would not go unnoticed.
    const Case cases[] = {
        {"True", "urn:mail:pk@alici.com", true, false, "1234567890", "urn:mail:pk@alici.com"},
        {"False", "", false, true, "3900892152", "urn:mail:irsaliyepk@gib.gov.tr"},
        {"", "", false, true, nullptr, nullptr},
        {"True", "", true, true, nullptr, nullptr},
    };
    sahte.cevapla(QStringLiteral("SendDespatchAdviceModel"), gonderimCevabi(true, "Önizleme hazır"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kullanici) + " " + c.etiket);
        // Empties the list of recorded requests for each case. The send reply is given once,
        // before the loop, while the registry reply changes with the row.
        sahte.temizle();
        sahte.cevapla(QStringLiteral("GetGibUserList"), qv::test::gibCevabi(c.gibListeler));
        sorgular.clear();
        yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
            hazirla(w, {{"EIRS_KULLANICISI", QString::fromLatin1(c.kullanici)}, {"EIRS_ETIKET", QString::fromLatin1(c.etiket)}});
            // The preview button sends without asking for a number, so no number query or dialog
            // mixes into the expected requests.
            w.cxButton14->click();
            QStringList beklenen;
            if (c.soruldu)
                beklenen << QStringLiteral("GetGibUserList");
            // Holds only where the registry was asked, hence the extra test below: the first row
            // has gibListeler true and still sends, the last one was asked and sends nothing.
            const bool gitti = !c.gibListeler;
            if (!c.soruldu || gitti)
                beklenen << QStringLiteral("SendDespatchAdviceModel");
            EXPECT_EQ(islemler(), beklenen);
            if (c.soruldu) {
                const QByteArray g = sonGovde("GetGibUserList");
                EXPECT_TRUE(g.contains("<AppType>5</AppType>") && g.contains("<Identifier>1234567890</Identifier>"))
                    << g.constData();
            }
            if (c.gibListeler && c.soruldu) {
                EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("eİRSALİYE kullanıcısı gönderimi tekrar yapınız.")});
                // The stopped send hands the account's VKN to the registry query, once.
                EXPECT_EQ(sorgular, QStringList{QStringLiteral("1234567890")});
            } else {
                const QByteArray g = gonderilen();
                // Checked both ways: the third row must go out with no destination element at all.
                EXPECT_EQ(g.contains("DestinationIdentifier"), c.hedef != nullptr) << g.constData();
                if (c.hedef) {
                    // The closing bracket makes the match cover the whole value, not just its
                    // beginning.
                    EXPECT_TRUE(g.contains(QByteArray("<hs:DestinationIdentifier>") + c.hedef + "<"));
                    EXPECT_TRUE(g.contains(QByteArray("<hs:DestinationUrn>") + c.hedefUrn + "<"));
                }
                EXPECT_TRUE(g.contains("<irs:VKN_TCKN>1234567890</irs:VKN_TCKN>"));
                EXPECT_TRUE(sorgular.isEmpty());
            }
            dialogs.clear();
            w.bt_iptal->click();
        });
    }
    expectQuiet();
}

// A waybill the dialog left without number is not sent, whatever "Hatalı
// İrsaliye Gönder" says.
TEST_F(EIrsaliyeGonder, UnnumberedSendsNothing)
{
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), qv::test::sonNumaraCevabi("IRS2026000000009"));
    sahte.cevapla(QStringLiteral("SendDespatchAdviceModel"), gonderimCevabi(true, "İrsaliye güncellendi"));
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        // Emptied here so that the 5 found after the click must have been written later, even
        // though no number was given.
        hazirla(w, {{"EIRS_FATURA_TIPI", QVariant()}});
        numaraVerme();
        w.cxButton12->click();
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(kolon(w, "EIRS_FATURA_TIPI").toInt(), 5);
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        // No UUID is given out as long as there is no number.
        EXPECT_TRUE(kolon(w, "EIRS_UUID").isNull());

        // Not even as a resend of a faulty one.
        sahte.temizle();
        // The earlier number reply is not set again and still serves this attempt; the dialog is
        // closed once more without a number.
        w.cb_hatali->setChecked(true);
        numaraVerme();
        w.cxButton12->click();
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
        EXPECT_TRUE(dialogs.messages().isEmpty());

        // Without a proposal the dialog does not open and the service's
        // message says why nothing goes out.
        sahte.temizle();
        // Replaces the number reply with a refusal. No dialog handler is set for the click below,
        // since no dialog may open.
        sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"),
                      "<GetLastInvoiceIdAndDateResult " + qv::test::kHs + "><a:IsSucceeded>false</a:IsSucceeded>"
                      "<a:Message>Seri bulunamadı</a:Message></GetLastInvoiceIdAndDateResult>");
        w.cxButton12->click();
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("GetLastInvoiceIdAndDate")});
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seri bulunamadı")});
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        EXPECT_EQ(kolon(w, "EI_GONDERIM_DURUM").toInt(), 0);
        EXPECT_TRUE(w.bt_iptal->isEnabled());
        dialogs.clear();
        w.bt_iptal->click();
    });
    expectQuiet();
}

// A refused send clears the number and keeps the UUID, so the next attempt
// goes under the same UUID.
TEST_F(EIrsaliyeGonder, FailureClearsTheNumberAndKeepsTheUuid)
{
    sahte.cevapla(QStringLiteral("GetLastInvoiceIdAndDate"), qv::test::sonNumaraCevabi("IRS2026000000041"));
    sahte.cevapla(QStringLiteral("SendDespatchAdviceModel"), gonderimCevabi(false, "Plaka hatalı"));
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        hazirla(w);
        QString oneri;
        numaraVer(&oneri);
        w.cxButton12->click();
        // The request was built with the proposed number, 041 plus one; the column is emptied only
        // after the refusal.
        EXPECT_TRUE(gonderilen().contains("<irs:Irsaliye_No>IRS2026000000042</irs:Irsaliye_No>"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Plaka hatalı")});
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        // A null state reads as 0 through toInt, so this accepts null as well as any state other
        // than sent.
        EXPECT_NE(kolon(w, "EI_GONDERIM_DURUM").toInt(), 1);
        EXPECT_TRUE(w.bt_iptal->isEnabled());
        const QString uuid = kolon(w, "EIRS_UUID").toString();
        // Stops here on an empty UUID; otherwise the comparisons after the second attempt could
        // match empty text with empty text.
        ASSERT_EQ(uuid.size(), 36);
        dialogs.clear();

        // The number was cleared, so the dialog opens again and needs a new handler.
        numaraVer(&oneri);
        w.cxButton12->click();
        EXPECT_TRUE(gonderilen().contains(("<irs:ETTN>" + uuid + "</irs:ETTN>").toUtf8()));
        EXPECT_EQ(kolon(w, "EIRS_UUID").toString(), uuid);
        dialogs.clear();
        w.bt_iptal->click();
    });
    expectQuiet();
}

// The preview of an unnumbered waybill carries no ETTN, stores nothing, and
// opens the page from a file of its own; prices stay out when the settings
// hide them. The program's own previews older than a day are cleared then.
TEST_F(EIrsaliyeGonder, PreviewOfAnUnnumberedWaybill)
{
    const QDir klasor(programFolder());
    // Three files, each testing one condition: eski has a preview's name and is old, yeni has such
    // a name but is fresh, baska is old but has no UUID in its name. Only eski may disappear.
    const QString eski = klasor.filePath(QStringLiteral("onizleme-%1.html").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QString yeni = klasor.filePath(QStringLiteral("irs_onizleme-%1.html").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    const QString baska = klasor.filePath(QStringLiteral("onizleme-rapor.html"));
    for (const QString& yol : {eski, yeni, baska}) {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p/>");
        f.close();
        if (yol != yeni) {
            // setFileTime needs an open file. The text was already flushed by the close above, so
            // no later write moves the time back to now; ReadWrite keeps the content.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        }
    }

    // The reply reports failure and still brings a page: the page must open and the message must
    // show. The page arrives escaped and declares utf-16.
    sahte.cevapla(QStringLiteral("SendDespatchAdviceModel"),
                  gonderimCevabi(false, "Taslak", "&lt;?xml version=\"1.0\" encoding=\"utf-16\"?&gt;&lt;p&gt;Şık&lt;/p&gt;"));
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        hazirla(w);
        // Set after hazirla, which would put it back to "False".
        Eirs_Fiyat_Gosterme = QStringLiteral("True");
        w.cxButton14->click();
        EXPECT_EQ(islemler(), QStringList{QStringLiteral("SendDespatchAdviceModel")});
        altin("eirsaliye_onizleme", gonderilen());
        EXPECT_TRUE(kolon(w, "EIRS_UUID").isNull());
        EXPECT_TRUE(kolon(w, "EVRAK_NO").isNull());
        EXPECT_NE(kolon(w, "EI_GONDERIM_DURUM").toInt(), 1);

        // Stops before first() if nothing was opened.
        ASSERT_EQ(kabuk.urls().size(), 1);
        const QString dosya = kabuk.urls().first().toLocalFile();
        EXPECT_EQ(QFileInfo(dosya).absolutePath(), klasor.absolutePath());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^irs_onizleme-[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\.html$"))
                        .match(QFileInfo(dosya).fileName())
                        .hasMatch())
            << dosya.toStdString();
        QFile f(dosya);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The entities are resolved, and the declaration now says utf-8, matching the encoding of
        // the file; left at utf-16 it would contradict the bytes and put the Turkish letters at
        // risk.
        EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><p>Şık</p>"));
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Taslak")});
        dialogs.clear();
        w.bt_iptal->click();
    });
    // The two days given to eski and baska lie beyond the one-day limit, so baska survives by its
    // name and yeni by its age.
    EXPECT_FALSE(QFile::exists(eski));
    EXPECT_TRUE(QFile::exists(yeni));
    EXPECT_TRUE(QFile::exists(baska));
    expectQuiet();
}

} // namespace
