/*
 * Drives the e-document buttons of the invoice and waybill lists against a fake integrator
 * service: refreshing states, showing a file and saving one. A test inserts rows, opens the list
 * through its menu command, scripts the service's reply and clicks a button. It then compares the
 * committed rows, the requests sent, the messages shown, the addresses opened and the save dialogs
 * asked for. The hooks, the choosers and the list windows are globals, so the fixture sets them up
 * and takes them down around each test.
 */
#include "data/dataset.h"
#include "documents/ebelge_liste_kancalari.h"
#include "documents/fatura_liste.h"
#include "documents/irsaliye_liste.h"
#include "platform/choosers.h"
#include "shell/commands.h"
#include "tests/documents/irsaliyefixture.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/gonderim_yardim.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QUrl>

namespace {

using qv::platform::MessageKind;
using qv::test::kHs;

// The ids of rows B, A and G in faturalar(). B's is the one id in the e-archive request, which is
// compared with a golden file, so changing it means changing that file.
const QString kArsiv = QStringLiteral("6f1c1a52-3c1d-4c55-9a53-2f0e8b7d4a10");
const QString kA = QStringLiteral("0a0a0a0a-1111-4111-8111-000000000001");
const QString kG = QStringLiteral("0a0a0a0a-1111-4111-8111-000000000007");

// `zarf` is what ends up as the sending state and `durum` as the document state: belge(kA, 1300,
// 7) turns row A into "A 1300/7". Mind that `durum` in fatura() below means the sending state
// instead.
QByteArray belge(const QString& uuid, int zarf, int durum)
{
    return "<a:Document><a:EnvelopeStatus>" + QByteArray::number(zarf) + "</a:EnvelopeStatus><a:Status>"
           + QByteArray::number(durum) + "</a:Status><a:UUID>" + uuid.toLatin1() + "</a:UUID></a:Document>";
}

// The fake gives this same reply to each GetDocumentListGUID call, whichever ids were asked. The
// message is not escaped.
QByteArray durumCevabi(const QByteArray& belgeler, bool basarili = true, const QByteArray& mesaj = {})
{
    return "<GetDocumentListGUIDResult " + kHs + "><a:IsSucceeded>" + (basarili ? "true" : "false")
           + "</a:IsSucceeded><a:Message>" + mesaj + "</a:Message><a:documents>" + belgeler
           + "</a:documents></GetDocumentListGUIDResult>";
}

class EBelgeListeKancalari : public qv::test::GonderimFixture<qv::test::IrsaliyeFixture> {
protected:
    EBelgeListeKancalari()
    {
        // Despite its name, E_SERVIS_ADRES holds the login token.
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_SERVIS_ADRES) values (1, 'jeton-1')"));
        registerWaybillList();
        registerEBelgeListeKancalari();
        // setChoosers returns the previous chooser object, which the destructor has to put back
        // because secici dies with the fixture.
        eskiSecici = qv::platform::setChoosers(&secici);
    }
    ~EBelgeListeKancalari() override
    {
        // A test may have opened one list or the other, so each pointer is checked first.
        for (QWidget* w : {static_cast<QWidget*>(Frm_Fatura_Liste), static_cast<QWidget*>(Frm_Irsaliye_Liste)})
            if (w)
                w->close();
        // No event loop runs here, so deletions posted by closing are carried out by hand, while
        // the hooks and the scripted choosers are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qv::platform::setChoosers(eskiSecici);
        // The hooks are global and outlive the fixture; cleared, they cannot act in a later test
        // of the same process.
        Fatura_Liste_Durum_Guncelle = nullptr;
        Fatura_Liste_Dosya_Goster = nullptr;
        Fatura_Liste_Dosya_Indir = nullptr;
        Irsaliye_Liste_Durum_Guncelle = nullptr;
        Irsaliye_Liste_Dosya_Goster = nullptr;
        Irsaliye_Liste_Dosya_Indir = nullptr;
    }

    // A committed header of this month; `tablo` FATURA or IRSALIYE.
    void belgeEkle(const char* tablo, int tipi, const QString& no, const QVariantMap& kolonlar)
    {
        // A map keeps its keys sorted, and keys() and values() follow the same order, so columns
        // and bound values match.
        QVariantMap k = kolonlar;
        k.insert(QStringLiteral("TIPI"), tipi);
        k.insert(QStringLiteral("EVRAK_NO"), no);
        k.insert(QStringLiteral("TARIH"), QDate::currentDate());
        // Types 50, 55, 70, 75 and 81 get direction 1 and the others 2: an invoice of type 70 gets
        // 1, one of type 74 gets 2.
        k.insert(QStringLiteral("GIRIS_CIKIS"), QList<int>{50, 55, 70, 75, 81}.contains(tipi) ? 1 : 2);
        k.insert(QStringLiteral("CARI_ID"), cari);
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(QString::fromLatin1(tablo), k.keys().join(u','), QStringList(k.size(), QStringLiteral("?")).join(u',')),
             k.values());
    }
    // `tip` and `uuid` are variants so that a row can carry a null, as row F does for its kind.
    // `durum` is the sending state and `status` the document state.
    void fatura(int tipi, const QString& no, const QVariant& tip, const QVariant& uuid, int durum, int status = 3)
    {
        belgeEkle("FATURA", tipi, no,
                  {{QStringLiteral("EF_FATURA_TIPI"), tip}, {QStringLiteral("EF_UUID"), uuid},
                   {QStringLiteral("EF_GONDERIM_DURUM"), durum}, {QStringLiteral("EF_STATUS"), status}});
    }
    // "<sending state>/<document state>" of each invoice by number.
    QStringList durumlar(const char* tablo, const char* durum, const char* status)
    {
        // Gives lines such as "A 1300/7", in the order of numaralar. That list must be filled
        // first: while it is empty the result is empty too, and a before and after comparison
        // would prove nothing. Null states read as 0.
        QStringList l;
        for (const QString& no : numaralar)
            l << no + u' '
                     + committed(QStringLiteral("select coalesce(%2, 0) || '/' || coalesce(%3, 0) from %1 where EVRAK_NO = ?")
                                     .arg(QString::fromLatin1(tablo), QString::fromLatin1(durum), QString::fromLatin1(status)),
                                 {no})
                           .toString();
        return l;
    }

    TFrm_Fatura_Liste& faturaListesi()
    {
        // Goes through the menu command as a user would; the command leaves the open window in
        // Frm_Fatura_Liste.
        qv::shell::commands().action(QStringLiteral("Fatura"), QStringLiteral("Fatura Listesi"))->trigger();
        EXPECT_NE(Frm_Fatura_Liste, nullptr);
        return *Frm_Fatura_Liste;
    }

    QStringList istenenler(const QString& islem) const
    {
        QStringList l;
        // The action header ends in a closing quote, and matching it keeps a longer operation name
        // apart: GetDocumentList would not pick up GetDocumentListGUID.
        for (const auto& i : sahte.istekler())
            if (i.soapAction.endsWith(islem.toLatin1() + '"'))
                l << QString::fromUtf8(i.govde);
        return l;
    }

    // The sent invoices of every kind of row the refresh must tell apart.
    void faturalar()
    {
        // The refresh asks for A and G in one call and for B, the e-archive row, in another. C is
        // already final at 1300, D was not sent, E is of the incoming type 70, F has no kind and H
        // stands at 14000, so these five are left out.
        fatura(74, QStringLiteral("A"), QStringLiteral("1"), kA, 1);
        fatura(80, QStringLiteral("B"), QStringLiteral("3"), kArsiv, 1000);
        fatura(74, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("0a0a0a0a-1111-4111-8111-000000000003"), 1300, 7);
        fatura(74, QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("0a0a0a0a-1111-4111-8111-000000000004"), 0, 0);
        fatura(70, QStringLiteral("E"), QStringLiteral("1"), QStringLiteral("0a0a0a0a-1111-4111-8111-000000000005"), 1);
        fatura(74, QStringLiteral("F"), QVariant(), QStringLiteral("0a0a0a0a-1111-4111-8111-000000000006"), 1);
        fatura(74, QStringLiteral("G"), QStringLiteral("1"), kG, 1);
        fatura(71, QStringLiteral("H"), QStringLiteral("1"), QStringLiteral("0a0a0a0a-1111-4111-8111-000000000008"), 14000, 7);
        // The order matters: the refresh test changes entries 0 and 1 as A and B.
        numaralar = {"A", "B", "C", "D", "E", "F", "G", "H"};
    }

    qv::platform::ScriptedChoosers secici;
    qv::platform::Choosers* eskiSecici = nullptr;
    QStringList numaralar;
};

// The answer names every document; each listed, sent, not final invoice
// takes the states of its own, the others are neither asked nor touched.
TEST_F(EBelgeListeKancalari, StateRefreshWritesTheAnswerIntoTheListedInvoicesOnly)
{
    faturalar();
    const QStringList once = durumlar("FATURA", "EF_GONDERIM_DURUM", "EF_STATUS");
    // Both calls get all three documents. C's id comes with 1/9 although C is not asked for, so
    // matching the answer against the whole table would spoil it. G is asked for but not answered
    // and must keep 1/3.
    sahte.cevapla(QStringLiteral("GetDocumentListGUID"),
                  durumCevabi(belge(kArsiv, 1200, 4) + belge(kA, 1300, 7)
                              + belge(QStringLiteral("0a0a0a0a-1111-4111-8111-000000000003"), 1, 9)));
    TFrm_Fatura_Liste& w = faturaListesi();
    ASSERT_TRUE(w.bt_gib_durum->isEnabled());
    w.bt_gib_durum->click();

    // Two calls are made, yet the user gets one message.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Güncelleme Tamamlandı.")});
    QStringList beklenen = once;
    beklenen[0] = QStringLiteral("A 1300/7");
    beklenen[1] = QStringLiteral("B 1200/4");
    EXPECT_EQ(durumlar("FATURA", "EF_GONDERIM_DURUM", "EF_STATUS"), beklenen);

    // One call per service kind; the e-archive one asks exactly as the
    // golden request does.
    const QStringList istekler = istenenler(QStringLiteral("GetDocumentListGUID"));
    // Stops the test here if a call is missing, since both entries are indexed below.
    ASSERT_EQ(istekler.size(), 2);
    EXPECT_TRUE(istekler[0].contains(QStringLiteral("<AppType>2</AppType>")));
    EXPECT_TRUE(istekler[0].contains(kA) && istekler[0].contains(kG));
    // An id has an opening and a closing tag, so four matches are two ids, A and G.
    EXPECT_EQ(istekler[0].count(QStringLiteral("arr:string>")), 4);
    qv::test::altinlaKarsilastir("GetDocumentListGUID", istekler[1].toUtf8());

    // The list was read again.
    ASSERT_TRUE(w.Tbl_Rapor1->locate(QStringLiteral("EVRAK_NO"), QStringLiteral("A")));
    EXPECT_EQ(w.Tbl_Rapor1->value(QStringLiteral("EF_GONDERIM_DURUM")).toInt(), 1300);
}

// A refusal, a fault or an unreachable service changes nothing and says why;
// none of them reads as a success.
TEST_F(EBelgeListeKancalari, StateRefreshFailuresChangeNothingAndSayWhy)
{
    faturalar();
    const QStringList once = durumlar("FATURA", "EF_GONDERIM_DURUM", "EF_STATUS");
    TFrm_Fatura_Liste& w = faturaListesi();

    // The refusal carries new states for A, so a refresh that ignored IsSucceeded would write
    // 1300/7.
    sahte.cevapla(QStringLiteral("GetDocumentListGUID"),
                  durumCevabi(belge(kA, 1300, 7), false, "Oturum süresi doldu"));
    w.bt_gib_durum->click();
    sahte.kip(qv::test::SahteEntegrator::Kip::Fault);
    sahte.faultMetni("Servis bakımda");
    w.bt_gib_durum->click();

    const auto mesajlar = dialogs.messages();
    // One warning for each click, although rows of two service kinds are waiting.
    ASSERT_EQ(mesajlar.size(), 2);
    EXPECT_EQ(mesajlar[0].kind, MessageKind::Warning);
    EXPECT_EQ(mesajlar[0].text, QStringLiteral("Oturum süresi doldu"));
    EXPECT_EQ(mesajlar[1].kind, MessageKind::Warning);
    EXPECT_TRUE(mesajlar[1].text.contains(QStringLiteral("Servis bakımda"))) << mesajlar[1].text.toStdString();
    EXPECT_EQ(durumlar("FATURA", "EF_GONDERIM_DURUM", "EF_STATUS"), once);
}

// The waybills: kind 5 always, 1300 is final, a signed one (14000) is asked.
TEST_F(EBelgeListeKancalari, WaybillStateRefreshAsksItsOwnRows)
{
    // The list and its refresh button run under this right to change waybills.
    loginWith({QStringLiteral("IRSALIYE"), QStringLiteral("DEGISTIR")});
    const QString u1 = QStringLiteral("0b0b0b0b-2222-4222-8222-000000000001");
    const QString u2 = QStringLiteral("0b0b0b0b-2222-4222-8222-000000000002");
    // The document state starts at 3 in these rows, so the results below show which of them the
    // answer reached.
    auto irsaliye = [&](int tipi, const char* no, const QString& uuid, int durum) {
        belgeEkle("IRSALIYE", tipi, QString::fromLatin1(no),
                  {{QStringLiteral("EIRS_TIPI"), QStringLiteral("5")}, {QStringLiteral("EIRS_UUID"), uuid},
                   {QStringLiteral("EI_GONDERIM_DURUM"), durum}, {QStringLiteral("EIRS_STATUS"), 3}});
    };
    // I1 is signed and still open, I2 is final, and I3 is of type 50, an incoming waybill. I1
    // alone is to be asked for.
    irsaliye(54, "I1", u1, 14000);
    irsaliye(54, "I2", u2, 1300);
    irsaliye(50, "I3", QStringLiteral("0b0b0b0b-2222-4222-8222-000000000003"), 1);
    numaralar = {"I1", "I2", "I3"};
    // I2 is answered with 1/9 though it was not asked for; its 1300/3 has to survive.
    sahte.cevapla(QStringLiteral("GetDocumentListGUID"), durumCevabi(belge(u1, 1300, 7) + belge(u2, 1, 9)));
    qv::shell::commands().action(QStringLiteral("Irsaliye"), QStringLiteral("İrsaliye Listesi"))->trigger();
    ASSERT_NE(Frm_Irsaliye_Liste, nullptr);
    Frm_Irsaliye_Liste->bt_gib_durum->click();

    EXPECT_EQ(durumlar("IRSALIYE", "EI_GONDERIM_DURUM", "EIRS_STATUS"),
              (QStringList{QStringLiteral("I1 1300/7"), QStringLiteral("I2 1300/3"), QStringLiteral("I3 1/3")}));
    const QStringList istekler = istenenler(QStringLiteral("GetDocumentListGUID"));
    ASSERT_EQ(istekler.size(), 1);
    EXPECT_TRUE(istekler[0].contains(QStringLiteral("<AppType>5</AppType>")));
    EXPECT_TRUE(istekler[0].contains(u1) && !istekler[0].contains(u2));
}

// "Göster" keeps the rendering in eFatura and opens it; "indir" saves it
// where the user says; a refused file is said, never opened or saved.
TEST_F(EBelgeListeKancalari, FilesOfTheCurrentRowAreShownAndSaved)
{
    fatura(74, QStringLiteral("ABC2026000000001"), QStringLiteral("1"), kA, 1300, 7);
    // Ends in a two-byte UTF-8 letter and has no closing tags, so the comparisons show that the
    // bytes are passed on unchanged.
    const QByteArray html("<html><body>Fatura \xc3\x87");
    // The same content answers whatever type is asked for; the type shows in the request and in
    // the file's extension.
    sahte.cevapla(QStringLiteral("GetDocumentFile"),
                  "<GetDocumentFileResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:DocumentFile>"
                      + html.toBase64() + "</a:DocumentFile></GetDocumentFileResult>");
    TFrm_Fatura_Liste& w = faturaListesi();
    ASSERT_TRUE(w.bt_html_goster->isEnabled());
    w.bt_html_goster->click();
    const QString gosterilen = QDir(programFolder()).filePath(QStringLiteral("eFatura/") + kA + QStringLiteral(".html"));
    ASSERT_EQ(kabuk.urls().size(), 1);
    EXPECT_EQ(kabuk.urls()[0].toLocalFile(), gosterilen);
    QFile f(gosterilen);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), html);
    EXPECT_TRUE(sahte.istekler().last().govde.contains("<Tur>HTML</Tur>"));

    const QString kayit = QDir(programFolder()).filePath(QStringLiteral("kayit"));
    // The answer has to be queued before the click, because the save dialog is answered during it.
    secici.queueAnswer(kayit);
    w.bt_xml_indir->click();
    ASSERT_EQ(secici.requests().size(), 1);
    // The suggested name, the invoice number, travels in the request's folder field.
    EXPECT_EQ(secici.requests()[0].folder, QStringLiteral("ABC2026000000001"));
    EXPECT_EQ(secici.requests()[0].filter, QStringLiteral("XML Belgesi (*.xml)|*.xml"));
    // The chosen name had no extension; ".xml" was added on saving.
    QFile x(kayit + QStringLiteral(".xml"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    EXPECT_EQ(x.readAll(), html);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // From here the service refuses and sends no file element.
    sahte.cevapla(QStringLiteral("GetDocumentFile"),
                  "<GetDocumentFileResult " + kHs
                      + "><a:IsSucceeded>false</a:IsSucceeded><a:Message>Belge bulunamadı</a:Message></GetDocumentFileResult>");
    w.bt_pdf_goster->click();
    w.bt_pdf_indir->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Belge bulunamadı"), QStringLiteral("Belge bulunamadı")}));
    // Both counts stay at 1 after the two refusals: nothing was opened, and the save dialog was
    // not even shown, so the file is fetched before the user is asked for a name.
    EXPECT_EQ(kabuk.urls().size(), 1);
    EXPECT_EQ(secici.requests().size(), 1);
}

} // namespace
