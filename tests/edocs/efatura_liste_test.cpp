/*
 * Exercises the windows that list the integrator's e-documents and act on them: loading, showing,
 * downloading, flagging, transferring, answering and cancelling. A shell command opens a window
 * through ac, yukle feeds it a canned answer, and satirSec picks the row on which the buttons
 * work. The open windows are held in the globals Frm_eFatura_Liste and Frm_eIrsaliye_Liste, so
 * tests delete a window before they open another kind. Effects on local data are checked on
 * committed invoices made by satis, through their cancel state, their movements and the account's
 * balance. Handlers for modal dialogs and answers to questions are queued before the click that
 * needs them.
 */
#include "data/dataset.h"
#include "documents/ubl_aktar.h"
#include "edocs/ebelge_kancalar.h"
#include "edocs/ef_rapor_onay.h"
#include "edocs/efatura_liste.h"
#include "platform/choosers.h"
#include "shell/commands.h"
#include "tests/documents/faturafixture.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/gonderim_yardim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using qv::test::kHs;

// Both are written in upper case. Some tests send or store a lower-case copy to check that the
// comparison ignores case.
const char* const kUuidA = "6F1C1A52-3C1D-4C55-9A53-2F0E8B7D4A10";
const char* const kUuidB = "A3A0B6F4-5B0E-4D8A-9F61-0B7A3C2D1E00";

// One Document of the service's list; `ekler` are further elements.
struct Belge {
    const char* uuid;
    const char* no;
    // Goes into both Status and the text "Durum N". Whether the accept and cancel buttons are
    // enabled depends on it, so the tests choose it for the button they need.
    int status;
    bool okundu = false;
    bool aktarildi = false;
    // Default values leave the struct an aggregate, so a test can stop at the last member it cares
    // about, as in {kUuidA, "A-1", 7, true}.
    QByteArray ekler = {};
};

// Date, amount, receiver and message are the same for each document, and tests compare against
// these constants. The texts go in without escaping, so callers must pass valid XML content. The
// element name Messsage must keep its three s: the local cancel takes its reason from it.
QByteArray belgeXml(const Belge& b)
{
    // The service's spelling of a flag is true or false; the list keeps it as T or F, which the
    // loading test checks.
    auto bayrak = [](bool v) { return QByteArray(v ? "true" : "false"); };
    return "<a:Document><a:AppType>2</a:AppType><a:CreatedDate>2026-03-06T09:15:00</a:CreatedDate>"
           "<a:DocumentCurrencyCode>TRY</a:DocumentCurrencyCode><a:DocumentId>"
           + QByteArray(b.no) + "</a:DocumentId><a:IsArchive>false</a:IsArchive><a:IsRead>" + bayrak(b.okundu)
           + "</a:IsRead><a:IsTransferred>" + bayrak(b.aktarildi)
           + "</a:IsTransferred><a:IssueDate>2026-03-05</a:IssueDate><a:Messsage>Alıcı reddetti: fiyat hatalı"
             "</a:Messsage><a:PayableAmount>1234.56</a:PayableAmount><a:Status>"
           + QByteArray::number(b.status) + "</a:Status><a:StatusExp>Durum " + QByteArray::number(b.status)
           + "</a:StatusExp><a:TargetIdentifier>1234567890</a:TargetIdentifier><a:TargetTitle>Doğu Enerji A.Ş."
             "</a:TargetTitle><a:UUID>"
           + QByteArray(b.uuid) + "</a:UUID>" + b.ekler + "</a:Document>";
}

// Keeps the order of the list, on which the row checks depend. An empty list gives a successful
// answer without documents, not a failure.
QByteArray listeCevabi(const QList<Belge>& belgeler)
{
    QByteArray d;
    for (const Belge& b : belgeler)
        d += belgeXml(b);
    return "<GetDocumentListResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:documents>" + d
           + "</a:documents></GetDocumentListResult>";
}

// Builds the answer of operations that report little more than success. For "SetDocumentFlag" the
// element is SetDocumentFlagResult. Both mesaj and ekler are inserted as they are, so they must
// already be valid XML.
QByteArray sonuc(const char* islem, bool basarili, const QByteArray& mesaj = {}, const QByteArray& ekler = {})
{
    const QByteArray ad = QByteArray(islem) + "Result";
    // The parentheses around the conditional are needed, since + binds more tightly than ?: in
    // C++.
    return "<" + ad + " " + kHs + "><a:IsSucceeded>" + (basarili ? "true" : "false") + "</a:IsSucceeded><a:Message>"
           + mesaj + "</a:Message>" + ekler + "</" + ad + ">";
}

class EBelgeListesi : public qv::test::GonderimFixture<qv::test::FaturaFixture> {
protected:
    EBelgeListesi()
    {
        // The user gets the module and the change rights that the tests need; the tests about
        // refused rights log in again with fewer.
        loginWith({QStringLiteral("FATURA"), QStringLiteral("IRSALIYE"), QStringLiteral("STOK"), QStringLiteral("CARI"),
                   QStringLiteral("EKLE"), QStringLiteral("DEGISTIR"), QStringLiteral("SIL"), QStringLiteral("INCELE")});
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_SERVIS_ADRES) values (1, 'jeton-1')"));
        registerEBelgeListeleri();
        // File choices are answered by a script for the length of the test. The previous choosers
        // are kept to be put back in the destructor.
        eskiSecici = qv::platform::setChoosers(&secici);
        depo = addWarehouse(QStringLiteral("Merkez"));
    }
    ~EBelgeListesi() override
    {
        // Deleting null does nothing, so this also suits tests that deleted their window
        // themselves. It relies on a window clearing its global when it is destroyed; a stale
        // pointer here would be deleted twice.
        delete Frm_eFatura_Liste;
        delete Frm_eIrsaliye_Liste;
        qv::platform::setChoosers(eskiSecici);
        // Tests put lambdas here that capture their own local variables by reference. Those
        // variables are gone when the test body ends, so the hooks must not survive it.
        qv::edocs::Gelen_Fatura_Aktar = nullptr;
        qv::edocs::Eposta_Goster = nullptr;
    }

    // The list a main window command opens, shown.
    TEBelge_Liste* ac(const char* komut)
    {
        qv::shell::commands().run(qv::shell::commands().command(QStringLiteral("EBelge"), QString::fromUtf8(komut)));
        // The invoice window is looked at first, so with both kinds open this would return the
        // invoice list even for a waybill command. Tests keep one kind open at a time.
        TEBelge_Liste* w = Frm_eFatura_Liste ? static_cast<TEBelge_Liste*>(Frm_eFatura_Liste)
                                             : static_cast<TEBelge_Liste*>(Frm_eIrsaliye_Liste);
        // EXPECT is used because ASSERT needs a function returning void. A caller may thus receive
        // null after a failure.
        EXPECT_NE(w, nullptr) << komut;
        return w;
    }
    // Loads the answer for the dates typed into the window.
    void yukle(TEBelge_Liste* w, const QList<Belge>& belgeler)
    {
        // The answer stays registered after this load, so a later click on bt_listele gets the
        // same documents again.
        sahte.cevapla(QStringLiteral("GetDocumentList"), listeCevabi(belgeler));
        w->ed_StartDate->setDate(QDate(2026, 3, 1));
        w->ed_EndDate->setDate(QDate(2026, 3, 31));
        w->bt_listele->click();
    }
    static void satirSec(TEBelge_Liste* w, int satir)
    {
        // Making a cell current moves the window to that row. Buttons are enabled for the current
        // row and act on it, so this comes before the checks on them.
        w->cxGrid1->setCurrentIndex(w->cxGrid1->model()->index(satir, 0));
    }
    static QStringList satirlar(TEBelge_Liste* w, const char* kolon = "DOCUMENTID")
    {
        QStringList l;
        qv::data::DataSet* ds = w->Tbl_EFRapor;
        // Reads by row number and leaves the current row where it is. A list that has not been
        // loaded yet is inactive and gives an empty result.
        for (int i = 0; ds->isActive() && i < ds->recordCount(); ++i)
            l << ds->valueAt(i, ds->fieldIndex(QString::fromLatin1(kolon))).toString();
        return l;
    }

    // A posted invoice with one line (a sale, or a purchase of kind 70): its
    // stock and account movements.
    qint64 satis(const QString& no, const QString& uuid, int tipi = 74)
    {
        // Kind 70 is the purchase and gets direction 1; other kinds get 2. The local cancel
        // searches by number among outgoing invoices, so this direction matters to its tests.
        const int yon = tipi == 70 ? 1 : 2;
        // The ID is drawn first because both the header and its line need it, and the caller gets
        // it back. In Firebird rdb$database has one row, so the generator moves one step.
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
        // An empty ETTN is stored as null, not as empty text. CARI_ISLE and STOK_ISLE are set to
        // True; a cancelled invoice is later recognised by both being False.
        exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, ISLEM_YERI, CARI_ID, TARIH, EVRAK_NO, EF_UUID, "
                            "CARI_ISLE, STOK_ISLE) values (?, ?, ?, 2, ?, ?, ?, ?, 'True', 'True')"),
             {id, tipi, yon, cari, QDate(2026, 3, 5), no, uuid.isEmpty() ? QVariant() : QVariant(uuid)});
        const QVariant stok = committed(QStringLiteral("select ID from STOK where STOK_KODU = 'KLM-01'"));
        // One line of 3 pieces at 10. No movement is inserted here: what hareketler counts
        // afterwards is what the database made of these two rows.
        exec(QStringLiteral("insert into FATURA_SATIR (ID, FATURA_ID, TIPI, GIRIS_CIKIS, CARI_ID, TARIH, STOK_ID, "
                            "MIKTAR, FIYAT, KDV_DURUM, DEPO_ID, STOK_ISLE) values (gen_id(GEN_FATURA_SATIR_ID, 1), ?, ?, "
                            "?, ?, ?, ?, 3, 10, 1, ?, 'True')"),
             {id, tipi, yon, cari, QDate(2026, 3, 5), stok, depo});
        return id;
    }
    int hareketler(qint64 fatura)
    {
        // Adds up the stock and the account movements of one invoice, which is why the same ID is
        // passed twice. Zero means that neither kind is left.
        return committed(QStringLiteral("select (select count(*) from STOK_HAREKET where FATURA_ID = ?) + "
                                        "(select count(*) from CARI_HAREKET where FATURA_ID = ?) from rdb$database"),
                         {fatura, fatura})
            .toInt();
    }
    QString iptal(qint64 fatura)
    {
        // Packs cancel state, reason and the two processing flags into one text: "0//TrueTrue" is
        // an untouched invoice, "1/sebep/FalseFalse" a cancelled one. Joining with null gives null
        // in SQL, so the columns that may be null are wrapped in coalesce.
        return committed(QStringLiteral("select coalesce(IPTAL_DURUMU, 0) || '/' || coalesce(IPTAL_SEBEBI, '') || '/' "
                                        "|| CARI_ISLE || STOK_ISLE from FATURA where ID = ?"),
                         {fatura})
            .toString();
    }
    QString bakiye()
    {
        // Debit minus credit over the account's balance rows, as text with four decimals. A
        // settled account reads "0.0000".
        return text(committed(QStringLiteral("select sum(BORC - ALACAK) from CARI_BAKIYE where CARI_ID = ?"), {cari}));
    }

    qv::platform::ScriptedChoosers secici;
    qv::platform::Choosers* eskiSecici = nullptr;
    qint64 depo = 0;
};

// Each command opens its kind with its own buttons and columns; a load lists
// the answer in its order, a reload replaces the rows, and nothing is ever
// committed.
TEST_F(EBelgeListesi, HerTurYuklenirVeYenidenYuklemeSatirlariDegistirir)
{
    struct Tur {
        const char* komut;
        int tur;
        const char* baslik;
        // Four buttons and two columns whose presence sets one kind of list apart from another.
        bool kabulRed, iptal, okundu, eposta, aktarildiKolonu, okunduKolonu;
    };
    const Tur turler[] = {
        {"Gelen Fatura", 1, "GELEN eFATURALAR", true, false, true, true, true, true},
        {"Giden Fatura", 2, "GİDEN eFATURALAR", false, true, false, true, false, false},
        {"eArşiv Fatura", 3, "eArşiv FATURALAR", false, true, false, true, false, false},
        {"Gelen İrsaliye", 4, "GELEN eİRSALİYE", false, false, true, false, false, true},
        {"Giden İrsaliye", 5, "GİDEN eİRSALİYE", false, false, false, true, false, false},
    };
    for (const Tur& t : turler) {
        SCOPED_TRACE(t.komut);
        TEBelge_Liste* w = ac(t.komut);
        ASSERT_NE(w, nullptr);
        // In Qt isVisible is false for a child of a window that is not shown, so without this the
        // expectations of visible buttons would fail.
        w->show();
        EXPECT_EQ(w->tur(), t.tur);
        // Kinds 1 to 3 belong to the invoice window and 4 and 5 to the waybill window; each window
        // kind has a global with the type currently listed.
        EXPECT_EQ(t.tur <= 3 ? eFatura_Liste_Turu : eIrsaliye_Liste_Turu, t.tur);
        EXPECT_EQ(w->lbl_baslik->text(), QString::fromUtf8(t.baslik));
        EXPECT_EQ(w->bt_kabul_red->isVisible(), t.kabulRed);
        EXPECT_EQ(w->bt_iptal->isVisible(), t.iptal);
        EXPECT_EQ(w->bt_okundu->isVisible(), t.okundu);
        EXPECT_EQ(w->bt_eposta->isVisible(), t.eposta);
        auto* model = w->cxGrid1->model();
        // Looks the column up by its heading. A heading that is not found counts as not visible,
        // so a false expectation accepts a hidden column as well as one that does not exist.
        auto kolonGorunur = [&](const QString& baslik) {
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->headerData(c, Qt::Horizontal).toString() == baslik)
                    return !w->cxGrid1->isColumnHidden(c);
            return false;
        };
        EXPECT_EQ(kolonGorunur(QStringLiteral("Aktarıldı")), t.aktarildiKolonu);
        EXPECT_EQ(kolonGorunur(QStringLiteral("Okundu")), t.okunduKolonu);
        EXPECT_FALSE(w->bt_html_goster->isEnabled());

        // Number 2 comes before number 1, so a list that sorted its rows would fail the comparison
        // of the order.
        yukle(w, {{kUuidA, "EFT2026000000002", 7, true}, {kUuidB, "EFT2026000000001", 8}});
        EXPECT_EQ(satirlar(w), (QStringList{QStringLiteral("EFT2026000000002"), QStringLiteral("EFT2026000000001")}));
        EXPECT_EQ(satirlar(w, "ISREAD"), (QStringList{QStringLiteral("T"), QStringLiteral("F")}));
        // The service sends 1234.56, and the list keeps it with four decimals.
        EXPECT_EQ(text(w->Tbl_EFRapor->value(QStringLiteral("PAYABLEAMOUNT"))), QStringLiteral("1234.5600"));
        EXPECT_EQ(w->Tbl_EFRapor->fieldByName(QStringLiteral("ISSUEDATE")).asDateTime(),
                  QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        EXPECT_TRUE(w->bt_html_goster->isEnabled());
        const QByteArray istek = sonGovde("GetDocumentList");
        EXPECT_TRUE(istek.contains("<AppType>" + QByteArray::number(t.tur) + "</AppType>")) << istek.toStdString();
        // The whole request is compared for one kind; for the others the AppType checked above is
        // enough to tell them apart.
        if (t.tur == 2)
            qv::test::altinlaKarsilastir("eliste_GetDocumentList", istek);

        // This UUID was in the first load under another number. One row must remain, with the new
        // number, which rules out both adding and merging.
        yukle(w, {{kUuidB, "EFT2026000000009", 9}});
        EXPECT_EQ(satirlar(w), QStringList{QStringLiteral("EFT2026000000009")});
        EXPECT_EQ(committed(QStringLiteral("select count(*) from EFATURA_LISTE")).toInt(), 0);
        // The next command must find no open window, and the type globals checked after the loop
        // return to 0 when the windows are gone.
        delete w;
    }
    EXPECT_EQ(eFatura_Liste_Turu, 0);
    EXPECT_EQ(eIrsaliye_Liste_Turu, 0);
    expectQuiet();
}

// "Okunmayanlar" keeps the unread rows at each load; "Arşivlenmeyenler"
// asks the service for them.
TEST_F(EBelgeListesi, OkunmayanlarHerYuklemedeSuzulur)
{
    TEBelge_Liste* w = ac("Gelen Fatura");
    w->chk_okundu->setChecked(true);
    w->chk_IsNew->setChecked(true);
    // The service returns a read row in spite of the request, so it is the window that has to drop
    // A-1.
    yukle(w, {{kUuidA, "A-1", 7, true}, {kUuidB, "A-2", 8}});
    EXPECT_EQ(satirlar(w), QStringList{QStringLiteral("A-2")});
    EXPECT_TRUE(sonGovde("GetDocumentList").contains("<IsNew>true</IsNew>"));
    w->chk_okundu->setChecked(false);
    // The filter works at loading time, so the read row comes back with this new load and not by
    // unticking the box alone.
    w->bt_listele->click();
    EXPECT_EQ(satirlar(w).size(), 2);
}

// The week runs from its Monday to its Sunday, also across New Year, where
// the week number of the day's own year would name another week.
TEST_F(EBelgeListesi, HaftaPazartesidenPazaraKadar)
{
    struct Gun {
        QDate gun, pazartesi, pazar;
    };
    // 1 January 2021 is a Friday and belongs to the week begun on 28 December 2020. 30 December
    // 2024 is a Monday and must start its own week. 10 March 2024 is a Sunday and must close the
    // week of 4 March, not open the next one.
    const Gun gunler[] = {
        {QDate(2021, 1, 1), QDate(2020, 12, 28), QDate(2021, 1, 3)},
        {QDate(2024, 12, 30), QDate(2024, 12, 30), QDate(2025, 1, 5)},
        {QDate(2024, 3, 10), QDate(2024, 3, 4), QDate(2024, 3, 10)},
    };
    TEBelge_Liste* w = ac("Giden Fatura");
    // Choosing a period loads the list at once, without a click on bt_listele, so an answer has to
    // be ready beforehand.
    sahte.cevapla(QStringLiteral("GetDocumentList"), listeCevabi({}));
    for (const Gun& g : gunler) {
        SCOPED_TRACE(g.gun.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(haftaAraligi(g.gun), std::make_pair(g.pazartesi, g.pazar));
        w->Donem_Sec(TEBelge_Liste::Donem::Haftalik, g.gun);
        const QByteArray istek = sonGovde("GetDocumentList");
        // Both limits are sent with the time 00:00:00, the end date too: it is the Sunday itself
        // and not the Monday after it.
        EXPECT_TRUE(istek.contains("<StartDate>" + g.pazartesi.toString(Qt::ISODate).toLatin1() + "T00:00:00</StartDate>"))
            << istek.toStdString();
        EXPECT_TRUE(istek.contains("<EndDate>" + g.pazar.toString(Qt::ISODate).toLatin1() + "T00:00:00</EndDate>"))
            << istek.toStdString();
    }
    // The month of a leap February, the year.
    w->Donem_Sec(TEBelge_Liste::Donem::Aylik, QDate(2024, 2, 14));
    // 2024 is a leap year, so February has to end on the 29th.
    EXPECT_EQ(std::make_pair(w->ed_StartDate->date(), w->ed_EndDate->date()),
              std::make_pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    w->Donem_Sec(TEBelge_Liste::Donem::Yillik, QDate(2024, 2, 14));
    EXPECT_EQ(std::make_pair(w->ed_StartDate->date(), w->ed_EndDate->date()),
              std::make_pair(QDate(2024, 1, 1), QDate(2024, 12, 31)));
}

// A rejected sent invoice is cancelled here: of two invoices with its number
// (the supplier's purchase may carry the same) the one with its ETTN, whose
// movements are gone once committed; no match, or an ETTN that names several
// invoices, changes nothing.
TEST_F(EBelgeListesi, YerelIptalEttnIleFaturayiSecerVeHareketleriKaldirir)
{
    const qint64 baska = satis(QStringLiteral("EFT2026000000007"), QString(), 70);
    const qint64 bu = satis(QStringLiteral("EFT2026000000007"), QString::fromLatin1(kUuidB));
    // Movements must exist before the cancel; otherwise their count of 0 afterwards would prove
    // nothing.
    ASSERT_GT(hareketler(bu), 1);
    const int baskaHareket = hareketler(baska);
    ASSERT_GT(baskaHareket, 1);

    TEBelge_Liste* w = ac("Giden Fatura");
    // The service writes the ETTN in lower case.
    yukle(w, {{kUuidA, "EFT2026000000003", 7}, {"a3a0b6f4-5b0e-4d8a-9f61-0b7a3c2d1e00", "EFT2026000000007", 9}});
    // The first row has status 7 and offers no cancel, the second has status 9 and does.
    satirSec(w, 0);
    EXPECT_FALSE(w->bt_iptal->isEnabled());
    satirSec(w, 1);
    ASSERT_TRUE(w->bt_iptal->isEnabled());
    w->bt_iptal->click();
    // Messages are compared letter by letter, the trailing space included.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("İptal işlemi başarılı şeklide gerçekleşti. ")});
    // The reason stored with the invoice is the message that the service sent with this row.
    EXPECT_EQ(iptal(bu), QStringLiteral("1/Alıcı reddetti: fiyat hatalı/FalseFalse"));
    EXPECT_EQ(hareketler(bu), 0);
    EXPECT_EQ(iptal(baska), QStringLiteral("0//TrueTrue"));
    EXPECT_EQ(hareketler(baska), baskaHareket);
    // The receiver has already rejected the invoice, so the cancel is a local matter and no cancel
    // request may go to the integrator.
    EXPECT_TRUE(islemler().filter(QStringLiteral("Cancel")).isEmpty());

    // Without an ETTN that matches, the number among the outgoing invoices.
    const qint64 tek = satis(QStringLiteral("EFT2026000000010"), QString());
    const QString ikiz = QStringLiteral("11111111-2222-3333-4444-555555555555");
    // Two purchases share one ETTN. The ID of the first is kept to check that neither its state
    // nor its flags change.
    const qint64 ikiz1 = satis(QStringLiteral("ALS-1"), ikiz, 70);
    satis(QStringLiteral("ALS-2"), ikiz, 70);
    struct Durum {
        QString uuid;
        const char* no;
        YerelIptal sonuc;
    };
    // Two invoices with the ETTN stop the cancel, even though the number ALS-1 would single one
    // out. Without an ETTN, ALS-1 is not found because it is a purchase. An unknown or empty
    // number finds nothing. An ETTN that matches no invoice falls back to the number and cancels
    // tek.
    const Durum durumlar[] = {
        {ikiz, "ALS-1", YerelIptal::BirdenFazla},
        {QString(), "ALS-1", YerelIptal::Bulunamadi},
        {QString(), "YOK2026000000001", YerelIptal::Bulunamadi},
        {QString(), "", YerelIptal::Bulunamadi},
        {QStringLiteral("00000000-0000-0000-0000-000000000000"), "EFT2026000000010", YerelIptal::Tamam},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.no);
        EXPECT_EQ(Yerel_Iptal(d.uuid, QString::fromLatin1(d.no), QStringLiteral("sebep")), d.sonuc);
    }
    EXPECT_EQ(iptal(ikiz1), QStringLiteral("0//TrueTrue"));
    EXPECT_EQ(iptal(baska), QStringLiteral("0//TrueTrue"));
    EXPECT_EQ(iptal(tek), QStringLiteral("1/sebep/FalseFalse"));
}

// The answer to an incoming commercial invoice and the e-archive cancel go
// out as their golden requests; the cancelled e-archive invoice leaves the
// customer's balance. An e-archive invoice already cancelled is not offered.
TEST_F(EBelgeListesi, KabulRedVeEArsivIptali)
{
    sahte.cevapla(QStringLiteral("SendApplicationResponse"), sonuc("SendApplicationResponse", true, "Yanıt iletildi"));
    TEBelge_Liste* gelen = ac("Gelen Fatura");
    yukle(gelen, {{kUuidA, "GLN2026000000001", 7}, {kUuidB, "GLN2026000000002", 8}});
    // Status 7 offers no answer and status 8 does, so the row has to be chosen before the click.
    satirSec(gelen, 0);
    EXPECT_FALSE(gelen->bt_kabul_red->isEnabled());
    satirSec(gelen, 1);
    ASSERT_TRUE(gelen->bt_kabul_red->isEnabled());
    // The handler runs while the click below is still waiting in the modal dialog. It checks the
    // default choice first, then rejects with a reason and sends with F3 in place of the button.
    onModal(QStringLiteral("Frm_ef_rapor_onay"), [](QDialog& d) {
        auto& o = static_cast<TFrm_ef_rapor_onay&>(d);
        EXPECT_EQ(o.Label1->text(), QStringLiteral("Fatura Onay(GLN2026000000002)"));
        EXPECT_EQ(o.cb_cevap->currentData().toString(), QStringLiteral("KABUL"));
        EXPECT_EQ(o.lbl_not->text(), QStringLiteral("Açıklama:"));
        choose(o.cb_cevap, QStringLiteral("FATURA RED"));
        o.ed_aciklama->setText(QStringLiteral("Fiyat hatalı"));
        QTest::keyClick(o.ed_aciklama, Qt::Key_F3);
    });
    // Counted before the click, because a successful answer must load the list again exactly once.
    const int listeler = islemler().count(QStringLiteral("GetDocumentList"));
    gelen->bt_kabul_red->click();
    qv::test::altinlaKarsilastir("eliste_SendApplicationResponse", sonGovde("SendApplicationResponse"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Yanıt iletildi")});
    EXPECT_EQ(islemler().count(QStringLiteral("GetDocumentList")), listeler + 1);
    EXPECT_EQ(Onay_Turu, 0);
    // Both lists of this test use the same window class, and a command keeps a window that is
    // already open. Without the delete the e-archive command would not get a window of its own
    // kind.
    delete gelen;
    dialogs.clear();

    const qint64 fatura = satis(QStringLiteral("EAR2026000000004"), QString::fromLatin1(kUuidA));
    // The invoice has to weigh on the account first, or the zero balance after the cancel would
    // say nothing.
    ASSERT_NE(bakiye(), QStringLiteral("0.0000"));
    sahte.cevapla(QStringLiteral("CancelEArsivInvoice"), sonuc("CancelEArsivInvoice", true));
    TEBelge_Liste* arsiv = ac("eArşiv Fatura");
    // Status 11 is the row that may not be cancelled again; the row with status 6 carries the ETTN
    // of the local invoice.
    yukle(arsiv, {{kUuidB, "EAR2026000000003", 11}, {kUuidA, "EAR2026000000004", 6}});
    satirSec(arsiv, 0);
    EXPECT_FALSE(arsiv->bt_iptal->isEnabled());
    satirSec(arsiv, 1);
    onModal(QStringLiteral("Frm_ef_rapor_onay"), [](QDialog& d) {
        auto& o = static_cast<TFrm_ef_rapor_onay&>(d);
        EXPECT_EQ(o.Label1->text(), QStringLiteral("Fatura İptal Et(EAR2026000000004)"));
        // The same dialog serves the cancel without its choice of answer. isVisibleTo asks whether
        // the box itself was hidden, whatever the state of the dialog.
        EXPECT_FALSE(o.cb_cevap->isVisibleTo(&o));
        o.ed_aciklama->setText(QStringLiteral("Yanlış tutar"));
        o.bt_gonder->click();
    });
    arsiv->bt_iptal->click();
    qv::test::altinlaKarsilastir("eliste_CancelEArsivInvoice", sonGovde("CancelEArsivInvoice"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("İptal gönderim başarılı şeklide gerçekleşti. ")});
    // The reason comes from the dialog here, unlike the cancel of a rejected sent invoice, which
    // takes the service's message.
    EXPECT_EQ(iptal(fatura), QStringLiteral("1/Yanlış tutar/FalseFalse"));
    EXPECT_EQ(bakiye(), QStringLiteral("0.0000"));
}

// A fault, or an answer that cannot be read, to the answer or to the
// e-archive cancel: the confirmation closes behind its message, nothing is
// recorded here and the list stays as it was.
TEST_F(EBelgeListesi, OnayPenceresiBasarisizCagridaKapanir)
{
    using Kip = qv::test::SahteEntegrator::Kip;
    // It has the number and ETTN of the listed document, so a cancel recorded in spite of the
    // failed call would hit this invoice and be seen.
    const qint64 fatura = satis(QStringLiteral("EAR2026000000004"), QString::fromLatin1(kUuidA));
    // Each kind of window meets both failures: a fault, whose own text must be shown, and an
    // unreadable answer, whose message must mention SOAP.
    const struct {
        const char* komut;
        Kip kip;
        const char* mesaj;
    } durumlar[] = {
        {"Gelen Fatura", Kip::Fault, "Servis bakımda"},
        {"Gelen Fatura", Kip::Cop, "SOAP"},
        {"eArşiv Fatura", Kip::Fault, "Servis bakımda"},
        {"eArşiv Fatura", Kip::Cop, "SOAP"},
    };
    sahte.faultMetni("Servis bakımda");
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.komut);
        TEBelge_Liste* w = ac(d.komut);
        // The mode is still that of the previous pass; the list itself has to load normally before
        // the failure is switched on.
        sahte.kip(Kip::Normal);
        // Status 8 enables the button in both kinds of list. Clicking a disabled button does
        // nothing, and the dialog would not open.
        yukle(w, {{kUuidA, "EAR2026000000004", 8}});
        const int listeler = islemler().count(QStringLiteral("GetDocumentList"));
        sahte.kip(d.kip);
        dialogs.clear();
        bool kapandi = false;
        // Closing is recorded inside the handler, right after the key press, because the dialog
        // object no longer exists once the click returns. Had the handler not run, kapandi would
        // still be false and the test would fail.
        onModal(QStringLiteral("Frm_ef_rapor_onay"), [&kapandi](QDialog& o) {
            QTest::keyClick(static_cast<TFrm_ef_rapor_onay&>(o).ed_aciklama, Qt::Key_F3);
            kapandi = !o.isVisible();
        });
        (w->tur() == 1 ? w->bt_kabul_red : w->bt_iptal)->click();
        EXPECT_TRUE(kapandi);
        // The size is asserted before the first message is read by index.
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].kind, qv::platform::MessageKind::Error);
        EXPECT_TRUE(dialogs.texts()[0].contains(QString::fromUtf8(d.mesaj))) << dialogs.texts()[0].toStdString();
        EXPECT_EQ(Onay_Turu, 0);
        EXPECT_EQ(Frm_ef_rapor_onay, nullptr);
        // A failed call must not load the list again, which is what a successful answer does.
        EXPECT_EQ(islemler().count(QStringLiteral("GetDocumentList")), listeler);
        EXPECT_EQ(satirlar(w), QStringList{QStringLiteral("EAR2026000000004")});
        EXPECT_EQ(iptal(fatura), QStringLiteral("0//TrueTrue"));
        delete w;
    }
}

// Every answer whose IsSucceeded is false is shown, and what it would have
// changed stays as it was.
TEST_F(EBelgeListesi, BasarisizCevaplarGosterilir)
{
    const qint64 fatura = satis(QStringLiteral("EAR2026000000004"), QString::fromLatin1(kUuidA));
    TEBelge_Liste* w = ac("eArşiv Fatura");
    yukle(w, {{kUuidA, "EAR2026000000004", 6}});

    sahte.cevapla(QStringLiteral("GetDocumentList"), sonuc("GetDocumentList", false, "Tarih aralığı çok geniş"));
    // The refused load must not empty the list: the row of the earlier load has to remain.
    w->bt_listele->click();
    EXPECT_EQ(satirlar(w), QStringList{QStringLiteral("EAR2026000000004")});
    // Gives the list a good answer again, so that a reload in a later step would still find the
    // row.
    sahte.cevapla(QStringLiteral("GetDocumentList"), listeCevabi({{kUuidA, "EAR2026000000004", 6}}));

    sahte.cevapla(QStringLiteral("SetDocumentFlag"), sonuc("SetDocumentFlag", false, "Belge bulunamadı"));
    w->bt_arsivle->click();

    // This refusal carries no message, so the window has to show a text of its own, the third one
    // expected at the end.
    sahte.cevapla(QStringLiteral("GetDocumentFile"), sonuc("GetDocumentFile", false));
    w->bt_html_goster->click();
    EXPECT_TRUE(kabuk.urls().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath(QStringLiteral("eFatura/%1.html").arg(QLatin1String(kUuidA)))));

    sahte.cevapla(QStringLiteral("CancelEArsivInvoice"), sonuc("CancelEArsivInvoice", false, "İptal süresi geçti"));
    onModal(QStringLiteral("Frm_ef_rapor_onay"), [](QDialog& d) { static_cast<TFrm_ef_rapor_onay&>(d).bt_gonder->click(); });
    w->bt_iptal->click();
    EXPECT_EQ(iptal(fatura), QStringLiteral("0//TrueTrue"));

    // Messages are not cleared during this test. Comparing the whole list proves that each of the
    // four failures gave exactly one message, in order.
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Tarih aralığı çok geniş"), QStringLiteral("Belge bulunamadı"),
                                            QStringLiteral("Entegratör belge dosyasını vermedi."),
                                            QStringLiteral("İptal süresi geçti")}));
}

// The rendering opens from the eFatura folder under the ETTN's name; a
// download proposes a plain name made from the document number and gets its
// extension once; an ETTN that is no GUID writes no file.
TEST_F(EBelgeListesi, GosterVeIndir)
{
    // The file travels as base64 inside the answer. The same content is returned for each format
    // asked for.
    sahte.cevapla(QStringLiteral("GetDocumentFile"),
                  sonuc("GetDocumentFile", true, {}, "<a:DocumentFile>" + QByteArray("<html>fatura</html>").toBase64()
                                                         + "</a:DocumentFile>"));
    TEBelge_Liste* w = ac("Giden Fatura");
    // The number contains path parts, while the page is expected under the ETTN, so the number
    // must have no part in that file's name.
    yukle(w, {{kUuidA, "../../etc/EFT2026", 7}});
    w->bt_html_goster->click();
    const QString html = QDir(programFolder()).filePath(QStringLiteral("eFatura/%1.html").arg(QLatin1String(kUuidA)));
    ASSERT_EQ(kabuk.urls().size(), 1);
    EXPECT_EQ(kabuk.urls().first().toLocalFile(), html);
    QFile f(html);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<html>fatura</html>"));

    const QString hedef = QDir(programFolder()).filePath(QStringLiteral("indirilen"));
    // The scripted choice already ends in .pdf; the file has to appear under exactly that name and
    // not with a second extension.
    secici.queueAnswer(hedef + QStringLiteral(".pdf"));
    w->bt_pdf_indir->click();
    ASSERT_EQ(secici.requests().size(), 1);
    // The proposed name travels in this field of the request. It must hold no slash, although the
    // number is full of them.
    EXPECT_FALSE(secici.requests().first().folder.contains(u'/')) << secici.requests().first().folder.toStdString();
    EXPECT_EQ(secici.requests().first().filter, QStringLiteral("PDF Belgesi (*.pdf)|*.pdf"));
    EXPECT_TRUE(QFile::exists(hedef + QStringLiteral(".pdf")));
    EXPECT_TRUE(sonGovde("GetDocumentFile").contains("<Tur>PDF</Tur>"));

    // An ETTN that is no GUID: the cleaned number names the file, inside the
    // folder; nothing at all to name it with: nothing is fetched.
    yukle(w, {{"../../x", "../../etc/EFT2026", 7}, {"../../y", "../..", 7}});
    // The first row is current after a load. Its ETTN is no GUID, so the number is used with dots
    // and slashes removed: "../../etc/EFT2026" becomes "etcEFT2026".
    w->bt_html_goster->click();
    ASSERT_EQ(kabuk.urls().size(), 2);
    EXPECT_EQ(kabuk.urls().last().toLocalFile(),
              QDir(programFolder()).filePath(QStringLiteral("eFatura/etcEFT2026.html")));
    // "../.." consists of nothing but dots and slashes, so no name is left after cleaning. The
    // refusal must come before the request, hence the count taken beforehand.
    satirSec(w, 1);
    const int dosyalar = islemler().count(QStringLiteral("GetDocumentFile"));
    w->bt_html_goster->click();
    EXPECT_EQ(kabuk.urls().size(), 2);
    EXPECT_EQ(islemler().count(QStringLiteral("GetDocumentFile")), dosyalar);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Belgenin ETTN'si ve numarası dosya adı olamıyor, dosya indirilmedi.")});
}

// The flags need DEGISTIR; the transfer hands the fetched XML to the import
// and flags the document only when the import saved an invoice.
TEST_F(EBelgeListesi, BayraklarVeAktarim)
{
    sahte.cevapla(QStringLiteral("SetDocumentFlag"), sonuc("SetDocumentFlag", true));
    sahte.cevapla(QStringLiteral("GetDocumentFile"),
                  sonuc("GetDocumentFile", true, {}, "<a:DocumentFile>" + QByteArray("<Invoice/>").toBase64()
                                                         + "</a:DocumentFile>"));
    TEBelge_Liste* w = ac("Gelen Fatura");
    EXPECT_FALSE(w->bt_aktar->isEnabled());
    QStringList aktarilan;
    bool kaydedildi = false;
    // Stands in for the import. It reads the file during the call and returns kaydedildi, which is
    // captured by reference so that the test can switch the result between clicks.
    qv::edocs::Gelen_Fatura_Aktar = [&](QWidget*, const QString& dosya) {
        QFile f(dosya);
        aktarilan << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString());
        return kaydedildi;
    };
    // The fifth value marks the document as transferred, so each click on bt_aktar begins with a
    // question that needs a queued answer.
    yukle(w, {{kUuidA, "GLN2026000000001", 7, false, true}});
    ASSERT_TRUE(w->bt_aktar->isEnabled());

    w->bt_okundu->click();
    EXPECT_TRUE(sonGovde("SetDocumentFlag").contains("<Flag_Name>OKUNDU</Flag_Name><Flag_Value>1</Flag_Value>"));

    // Already transferred: asked first; "No" fetches nothing.
    dialogs.queueAnswer(false);
    w->bt_aktar->click();
    EXPECT_TRUE(aktarilan.isEmpty());
    dialogs.queueAnswer(true);
    // The first import reports that nothing was saved, so the number of flag requests has to stay
    // the same although the file was handed over.
    const int bayraklar = islemler().count(QStringLiteral("SetDocumentFlag"));
    w->bt_aktar->click();
    EXPECT_EQ(aktarilan, QStringList{QStringLiteral("<Invoice/>")});
    EXPECT_EQ(islemler().count(QStringLiteral("SetDocumentFlag")), bayraklar);
    kaydedildi = true;
    dialogs.queueAnswer(true);
    w->bt_aktar->click();
    EXPECT_TRUE(sonGovde("SetDocumentFlag").contains("<Flag_Name>AKTARILDI</Flag_Name><Flag_Value>1</Flag_Value>"));
    // One question for each of the three clicks and nothing more: neither a flag that was set nor
    // an import adds a message.
    EXPECT_EQ(dialogs.texts().size(), 3);

    // The e-mail form gets the row, once it is there.
    EXPECT_FALSE(w->bt_eposta->isEnabled());
    qv::edocs::EpostaGirdisi eposta;
    qv::edocs::Eposta_Goster = [&](QWidget*, const qv::edocs::EpostaGirdisi& g) { eposta = g; };
    // The button was disabled while the hook was empty. Loading again lets the window decide anew
    // whether it can be used.
    w->bt_listele->click();
    w->bt_eposta->click();
    EXPECT_EQ(QStringList({eposta.vkn, eposta.uuid, eposta.belgeNo, QString::number(eposta.belgeTuru)}),
              (QStringList{QStringLiteral("1234567890"), QString::fromLatin1(kUuidA), QStringLiteral("GLN2026000000001"),
                           QStringLiteral("1")}));

    // The window stays open and loaded while the user changes to one without DEGISTIR. The right
    // is therefore checked at the click, and the transfer is refused before its question.
    loginWith({QStringLiteral("FATURA")});
    dialogs.clear();
    w->bt_arsivle->click();
    w->bt_aktar->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Giriş Yetkiniz Yok !"), QStringLiteral("Giriş Yetkiniz Yok !")}));
}

// The transfer of a document already saved as an invoice (its ETTN in
// another case): said with the invoice's number, date and account; the
// download goes, nothing is made and the document is not flagged.
TEST_F(EBelgeListesi, KayitliBelgeIkinciKezAktarilmaz)
{
    registerUblAktar();
    const qint64 fatura = satis(QStringLiteral("GLN2026000000001"), QString::fromLatin1(kUuidA), 70);
    // Movements and balance are noted before the transfer; a second posting of the invoice would
    // change both.
    const int hareket = hareketler(fatura);
    const QString bakiyesi = bakiye();
    // A small UBL invoice with the saved invoice's number, the account's tax number and the ETTN
    // in lower case, while the saved row has it in upper case.
    const QByteArray ubl =
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
        "<cbc:ID>GLN2026000000001</cbc:ID><cbc:UUID>" + QByteArray(kUuidA).toLower() + "</cbc:UUID>"
        "<cbc:IssueDate>2026-03-05</cbc:IssueDate><cbc:InvoiceTypeCode>SATIS</cbc:InvoiceTypeCode>"
        "<cac:AccountingSupplierParty><cac:Party><cac:PartyIdentification><cbc:ID schemeID=\"VKN\">1234567890"
        "</cbc:ID></cac:PartyIdentification></cac:Party></cac:AccountingSupplierParty>"
        "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode=\"C62\">3</cbc:InvoicedQuantity>"
        "<cac:Item><cbc:Name>Kalem</cbc:Name></cac:Item><cac:Price><cbc:PriceAmount currencyID=\"TRY\">10"
        "</cbc:PriceAmount></cac:Price></cac:InvoiceLine></Invoice>";
    sahte.cevapla(QStringLiteral("GetDocumentFile"),
                  sonuc("GetDocumentFile", true, {}, "<a:DocumentFile>" + ubl.toBase64() + "</a:DocumentFile>"));
    // Setting a flag would succeed, so the count of 0 below means that the window did not ask for
    // it.
    sahte.cevapla(QStringLiteral("SetDocumentFlag"), sonuc("SetDocumentFlag", true));
    TEBelge_Liste* w = ac("Gelen Fatura");
    yukle(w, {{kUuidA, "GLN2026000000001", 7}});
    // The document is not marked as transferred, so no question comes before the download. This
    // answer declines the offer to open the saved invoice.
    dialogs.queueAnswer(false);
    w->bt_aktar->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bu fatura daha önce kaydedilmiş; ikinci kez kaydedilmez.\n"
                                                          "Fatura No: GLN2026000000001\nTarih: 05.03.2026\n"
                                                          "Cari: Doğu Enerji A.Ş.\n\nKayıtlı faturayı açmak ister misiniz?")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from FATURA")).toInt(), 1);
    EXPECT_EQ(hareketler(fatura), hareket);
    EXPECT_EQ(bakiye(), bakiyesi);
    EXPECT_EQ(islemler().count(QStringLiteral("SetDocumentFlag")), 0);
    // The XML fetched for the import is removed again once the transfer has been refused.
    EXPECT_FALSE(QFile::exists(
        QDir(programFolder()).filePath(QStringLiteral("eFatura/%1.xml").arg(QLatin1String(kUuidA)))));
}

// The document's date is drawn as a date in the Turkish form, never as a
// check box; the flags are check boxes.
TEST_F(EBelgeListesi, BelgeTarihiTarihOlarakCizilir)
{
    for (const char* komut : {"Gelen Fatura", "Gelen İrsaliye"}) {
        SCOPED_TRACE(komut);
        TEBelge_Liste* w = ac(komut);
        // The window is shown so that the column widths are those of a laid-out table.
        w->show();
        yukle(w, {{kUuidA, "A-1", 7, true}});
        QAbstractItemModel* m = w->cxGrid1->model();
        auto kolon = [m](const QString& baslik) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == baslik)
                    return c;
            return -1;
        };
        const int tarih = kolon(w->tur() == 1 ? QStringLiteral("Fatura Tarihi") : QStringLiteral("İrsaliye Tarihi"));
        // A heading that is not found gives -1, which must stop the test before an index is built
        // from it.
        ASSERT_GE(tarih, 0);
        const QModelIndex hucre = m->index(0, tarih);
        EXPECT_EQ(hucre.data(Qt::DisplayRole).toString(), QStringLiteral("05.03.2026"));
        // Qt's standard delegate draws a check box as soon as this role returns a valid value, so
        // a date must return none at all.
        EXPECT_FALSE(hucre.data(Qt::CheckStateRole).isValid());
        EXPECT_FALSE(w->cxGrid1->isColumnHidden(tarih));
        // The column has to be at least as wide as the drawn date, or it would be cut off.
        EXPECT_GE(w->cxGrid1->columnWidth(tarih),
                  QFontMetrics(w->cxGrid1->font()).horizontalAdvance(QStringLiteral("05.03.2026")));
        EXPECT_EQ(m->index(0, kolon(QStringLiteral("Okundu"))).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        delete w;
    }
}

// The invoice lists need the invoice module, the waybill lists the waybill
// module; the window opens once.
TEST_F(EBelgeListesi, KomutlarModulHakkiIster)
{
    // Replaces the fixture's login by one with the waybill module alone.
    loginWith({QStringLiteral("IRSALIYE")});
    auto& k = qv::shell::commands();
    k.run(k.command(QStringLiteral("EBelge"), QStringLiteral("Giden Fatura")));
    EXPECT_EQ(Frm_eFatura_Liste, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    k.run(k.command(QStringLiteral("EBelge"), QStringLiteral("Giden İrsaliye")));
    TFrm_eIrsaliye_Liste* ilk = Frm_eIrsaliye_Liste;
    ASSERT_NE(ilk, nullptr);
    // The second command asks for another kind of list, yet it gets the open window, which keeps
    // its kind 5.
    k.run(k.command(QStringLiteral("EBelge"), QStringLiteral("Gelen İrsaliye")));
    EXPECT_EQ(Frm_eIrsaliye_Liste, ilk);
    EXPECT_EQ(ilk->tur(), 5);
}

} // namespace
