/*
 * Tests the registry query windows (TGibSorgu) that the account card, the invoice and the waybill
 * open to look up a tax number, along with the name splitting and the invoice send that opens a
 * query by itself. The fixture points the program at a fake service; a test loads a canned XML
 * reply, opens a window, drives the modal query, then checks the requests sent, the dialogs shown
 * and the fields written. Reply and modal driver must both be in place before the click that opens
 * a query, because the query searches as it opens. Hooks and mode variables are globals, so the
 * fixture takes the hooks down after each test.
 */
#include "accounts/cari_kart.h"
#include "data/dataset.h"
#include "documents/fatura.h"
#include "documents/fatura_ebelge.h"
#include "documents/irsaliye.h"
#include "edocs/efatura_gonder.h"
#include "edocs/gib_sorgu.h"
#include "platform/inifile.h"
#include "shell/datamodule.h"
#include "tests/documents/irsaliyefixture.h"
#include "tests/edocs/altin.h"
#include "tests/edocs/sahte_entegrator.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace {

using qv::data::DataSet;

// Declares the prefix a once, on the result element; the nested a: elements that gibCevabi writes
// cannot be resolved by a namespace-aware parser without it.
const QByteArray kHs = "xmlns:a=\"http://schemas.datacontract.org/2004/07/HizliWebApp.Services\"";

// One registry entry of a canned reply. The initializers are positional and all four fields are
// strings, so a swapped pair still compiles; note that gibCevabi writes them in another order,
// alias first.
struct Giris {
    const char* title;
    const char* identifier;
    const char* alias;
    const char* type;
};

// Wraps the entries in a successful reply. An empty list still gives IsSucceeded true with an
// empty gibUserLists, which is how the tests express "not registered" as opposed to a failed call.
// The values go in unescaped, so a Giris must not contain XML markup characters.
QByteArray gibCevabi(std::initializer_list<Giris> girisler)
{
    QByteArray l;
    for (const Giris& g : girisler)
        l += QByteArray("<a:GibUser><a:Alias>") + g.alias + "</a:Alias><a:Identifier>" + g.identifier
             + "</a:Identifier><a:Title>" + g.title + "</a:Title><a:Type>" + g.type + "</a:Type></a:GibUser>";
    return "<GetGibUserListResult " + kHs + "><a:IsSucceeded>true</a:IsSucceeded><a:gibUserLists>" + l
           + "</a:gibUserLists></GetGibUserListResult>";
}

// kFirma and kKamu share the number of the fixture's account and differ in title, alias and type,
// so a changed field after a query shows which of the two replies was used.
const Giris kFirma{"Doğu Enerji A.Ş.", "1234567890", "urn:mail:pk@dogu.com", "OZEL"};
const Giris kKamu{"Konak Belediyesi", "1234567890", "urn:mail:pk@konak.bel.tr", "KAMU"};

// The number's length decides whether the title is a person's name: with 11 digits "Ali Can
// Yıldız" gives "Ali Can" and "Yıldız", while the same title with 9 digits is not split. A
// one-word name such as "Cher" has no blank to split at and goes wholly into the surname. The full
// title is kept in unvani in every case.
TEST(GibAdSoyad, APersonIsSplitAtTheLastBlankACompanyKeepsOnlyItsTitle)
{
    const struct {
        const char* title;
        const char* identifier;
        const char* adi;
        const char* soyadi;
    } cases[] = {
        {"Doğu Enerji A.Ş.", "1234567890", "", ""},
        {"Ali Can Yıldız", "12345678901", "Ali Can", "Yıldız"},
        {"Ayşe Yılmaz", "12345678901", "Ayşe", "Yılmaz"},
        {"Cher", "12345678901", "", "Cher"},
        {"Ali Can Yıldız", "123456789", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const GibAdSoyad s = gibAdSoyad(QString::fromUtf8(c.title), QString::fromLatin1(c.identifier));
        EXPECT_EQ(s.adi, QString::fromUtf8(c.adi));
        EXPECT_EQ(s.soyadi, QString::fromUtf8(c.soyadi));
        EXPECT_EQ(s.unvani, QString::fromUtf8(c.title));
    }
}

// Adds the fake service, one account and the three registered queries to the waybill fixture. It
// can open all three host windows, so the same lookup can be checked from each of them.
class GibSorgu : public qv::test::IrsaliyeFixture {
protected:
    GibSorgu()
    {
        // sahte is a member and so is already constructed when the body runs, which lets its
        // address be written here. The settings are in place before any window can send a request.
        qv::platform::IniFile ini(QDir(programFolder()).filePath(QStringLiteral("Ayarlar/Entegrator.ini")));
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("Adres"), sahte.adres());
        ini.writeString(QStringLiteral("SERVIS"), QStringLiteral("DuzHttp"), QStringLiteral("True"));
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, E_SERVIS_ADRES) values (1, 'jeton-1')"));
        // This number is what the document windows start from once cariSec has run, and what the
        // card shows, so tests that type nothing expect requests for 1234567890.
        cari = addAccount(QStringLiteral("Doğu Enerji A.Ş."), QStringLiteral("1234567890"));
        addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"));
        registerGibSorgu();
    }
    ~GibSorgu() override
    {
        // The hooks are global and would outlive the fixture, leaving later tests with queries
        // they did not register.
        GibSorgu_Olustur = nullptr;
        Fatura_Gib_Sorgu = nullptr;
        Irsaliye_Gib_Sorgu = nullptr;
        Irsaliye_Tasiyici_Sec = nullptr;
        // A query has to hand back its mode and number when it ends. A value left over here would
        // make the next query write into a document that did not ask for it.
        EXPECT_EQ(FaturaSorgu_Modu, 0);
        EXPECT_EQ(IrsaliyeSorgu_Modu, 0);
        EXPECT_TRUE(GibSorgu_Vkn.isEmpty());
    }

    // AppType and Identifier of every registry request so far.
    QStringList sorulanlar() const
    {
        // AppType has to come before Identifier in the body. The dot must match line breaks too,
        // or a request laid out over several lines would not be recognised.
        static const QRegularExpression re(
            QStringLiteral("<AppType>(\\d+)</AppType>.*<Identifier>([^<]*)</Identifier>"),
            QRegularExpression::DotMatchesEverythingOption);
        QStringList l;
        // A request without the two elements still adds an entry, a single blank, so an unexpected
        // call changes the list and fails the comparison instead of going unnoticed.
        for (const auto& i : sahte.istekler()) {
            const auto m = re.match(QString::fromUtf8(i.govde));
            l << m.captured(1) + u' ' + m.captured(2);
        }
        return l;
    }

    // The query that the next modal window is, driven by `drive`.
    void sorgu(const char* nesne, std::function<void(TGibSorgu&)> drive)
    {
        // drive is captured by value because it runs later, when the window opens, after this
        // method has returned. The cast is unchecked: nesne must name one of the TGibSorgu
        // windows.
        onModal(QString::fromLatin1(nesne), [drive](QDialog& d) { drive(static_cast<TGibSorgu&>(d)); });
    }

    // The waybill's e-waybill tab and the invoice's e-document tab, with the
    // account's number in the header.
    void irsaliyeyle(std::function<void(TFrm_Irsaliye&)> drive)
    {
        // The product line goes in before the tab is switched, and drive starts with the e-waybill
        // tab in front. The window is closed here after drive returns, so drive must leave it
        // open.
        yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
            cariSec(w, cari);
            urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("1"));
            w.sekmeler->setCurrentWidget(w.cxTab_Eirsaliye);
            drive(w);
            w.bt_iptal->click();
        });
    }
    void faturayla(std::function<void(TFrm_Fatura&)> drive)
    {
        // Works like irsaliyeyle but adds no product line; a test that needs one has to leave the
        // e-document tab and add it itself.
        yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
            cariSec(w, cari);
            w.sekmeler->setCurrentWidget(w.eBelge);
            drive(w);
            w.bt_iptal->click();
        });
    }
    void kartla(std::function<void(TFrm_Cari_Kart&)> drive)
    {
        // Unlike the two document helpers this one does not close the window: drive has to end
        // with a click on cxButton8 or bt_kaydet, or the modal card stays open. The handler is
        // armed first because Cari_Kart_Duzenle opens the card.
        onModal(QStringLiteral("Frm_Cari_Kart"), [&](QDialog& d) { drive(static_cast<TFrm_Cari_Kart&>(d)); });
        Cari_Kart_Duzenle(nullptr, cari);
    }
    // Shows null as a marker so that it can be told from an empty text. The tests depend on the
    // difference: a cleared alias is expected as "<null>", while the name fields of a company are
    // expected as empty strings.
    static QString satir(DataSet* ds, const char* kolon)
    {
        const QVariant v = ds->value(QString::fromLatin1(kolon));
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    static int satirSayisi(QTableView* g) { return g->model()->rowCount(); }

    qv::test::SahteEntegrator sahte;
    qint64 cari = 0;
};

// The buttons that open the three queries are offered for a company's or a
// person's number only; each query asks its own registries for the number
// of the record it writes into.
TEST_F(GibSorgu, TenAndElevenDigitsAreLookedUpNineAreNot)
{
    // Loaded once for all nine cases, so temizle must drop the recorded requests but keep this
    // reply. The fake does not look at the number, which is why an 11-digit search also gets the
    // one kFirma row.
    sahte.cevapla(QStringLiteral("GetGibUserList"), gibCevabi({kFirma}));
    // In the expected requests 1 is the e-invoice registry and 5 the e-waybill registry. The card
    // asks both, in that order, while each document query asks only its own.
    const struct {
        const char* vkn;
        const char* nesne;
        QStringList istekler;
    } cases[] = {
        {"123456789", "Frm_GibvnkSorgu", {}},
        {"1234567890", "Frm_GibvnkSorgu", {"1 1234567890", "5 1234567890"}},
        {"12345678901", "Frm_GibvnkSorgu", {"1 12345678901", "5 12345678901"}},
        {"123456789", "Frm_FaturavnkSorgu", {}},
        {"1234567890", "Frm_FaturavnkSorgu", {"1 1234567890"}},
        {"12345678901", "Frm_FaturavnkSorgu", {"1 12345678901"}},
        {"123456789", "Frm_IrsaliyevnkSorgu", {}},
        {"1234567890", "Frm_IrsaliyevnkSorgu", {"5 1234567890"}},
        {"12345678901", "Frm_IrsaliyevnkSorgu", {"5 12345678901"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nesne) + " " + c.vkn);
        sahte.temizle();
        const QString vkn = QString::fromLatin1(c.vkn);
        const bool sorulur = !c.istekler.isEmpty();
        // Types the number into the given field and, if the button becomes enabled, opens the
        // query and closes it without choosing. A failed ASSERT leaves only this lambda, so the
        // caller still goes on to close its window.
        auto bas = [&](QLineEdit* ed, QPushButton* dugme) {
            ed->setFocus();
            ed->selectAll();
            typeText(ed, vkn);
            // QLineEdit emits this signal on Enter or on losing focus, and typing alone does
            // neither, so it is raised by hand to let the window take in the new number.
            emit ed->editingFinished();
            ASSERT_EQ(dugme->isEnabled(), sorulur);
            if (!sorulur)
                return;
            sorgu(c.nesne, [&](TGibSorgu& q) {
                EXPECT_EQ(q.windowTitle(), QStringLiteral("GİB Kayıtlı Kullanıcı Kontrol"));
                EXPECT_EQ(q.ed_vkn->text(), vkn);
                EXPECT_EQ(satirSayisi(q.cxGrid1), 1);
                EXPECT_TRUE(q.bt_sec->isEnabled());
                q.bt_kapat->click();
            });
            dugme->click();
        };
        const QString nesne = QString::fromLatin1(c.nesne);
        if (nesne == QLatin1String("Frm_GibvnkSorgu"))
            kartla([&](TFrm_Cari_Kart& k) {
                bas(k.DB_VERGI_NO, k.cxButton3);
                k.cxButton8->click();
            });
        else if (nesne == QLatin1String("Frm_FaturavnkSorgu"))
            faturayla([&](TFrm_Fatura& w) { bas(w.eBelge->ed_vergi_no, w.eBelge->bt_gib_sorgu); });
        else
            irsaliyeyle([&](TFrm_Irsaliye& w) { bas(w.ed_vergi_no, w.cxButton11); });
        EXPECT_EQ(sorulanlar(), c.istekler);
        // One request body is enough for the stored comparison, so it is done for the 10-digit
        // waybill case only. value(0) gives a default entry when nothing was sent, so a missing
        // request fails the comparison and does not crash.
        if (nesne == QLatin1String("Frm_IrsaliyevnkSorgu") && vkn.size() == 10)
            qv::test::altinlaKarsilastir("GetGibUserList", sahte.istekler().value(0).govde);
    }
    expectQuiet();
}

// The entry current in the grid is written into the open document, left
// uncommitted; the invoice's scenario follows the taxpayer's type.
TEST_F(GibSorgu, TheChosenEntryIsWrittenIntoTheOpenDocument)
{
    // Both entries are the same person and differ only in the alias, so the alias written later
    // proves which row was taken.
    sahte.cevapla(QStringLiteral("GetGibUserList"),
                  gibCevabi({{"Ali Can Yıldız", "12345678901", "urn:mail:pk@ali.com", "OZEL"},
                             {"Ali Can Yıldız", "12345678901", "urn:mail:fatura@ali.com", "OZEL"}}));
    faturayla([&](TFrm_Fatura& w) {
        sorgu("Frm_FaturavnkSorgu", [](TGibSorgu& q) {
            ASSERT_EQ(satirSayisi(q.cxGrid1), 2);
            q.cxGrid1->selectRow(1);
            q.bt_sec->click();
            EXPECT_FALSE(q.isVisible());
        });
        w.eBelge->bt_gib_sorgu->click();
        DataSet* h = w.baslik();
        EXPECT_EQ(satir(h, "VERGI_NO"), QStringLiteral("12345678901"));
        EXPECT_EQ(satir(h, "ADI"), QStringLiteral("Ali Can"));
        EXPECT_EQ(satir(h, "SOYADI"), QStringLiteral("Yıldız"));
        EXPECT_EQ(satir(h, "UNVANI"), QStringLiteral("Ali Can Yıldız"));
        EXPECT_EQ(satir(h, "EF_KULLANICISI"), QStringLiteral("True"));
        EXPECT_EQ(satir(h, "EF_ETIKET"), QStringLiteral("urn:mail:fatura@ali.com"));
        EXPECT_EQ(satir(h, "EF_SENARYO"), QStringLiteral("TICARIFATURA"));
        // The same row is read twice: inside finds the new alias, so the query has stored it,
        // while committed finds no row at all, so the transaction is still open and can be given
        // up with the document.
        EXPECT_EQ(inside(QStringLiteral("select EF_ETIKET from FATURA where ID = ?"), {h->value(QStringLiteral("ID"))})
                      .toString(),
                  QStringLiteral("urn:mail:fatura@ali.com"));
        EXPECT_FALSE(committed(QStringLiteral("select ID from FATURA where ID = ?"), {h->value(QStringLiteral("ID"))})
                         .isValid());

        // A second choice over the first. The public body must replace the scenario and also empty
        // ADI and SOYADI; otherwise the name of the person chosen before would stay next to the
        // new title.
        sahte.cevapla(QStringLiteral("GetGibUserList"), gibCevabi({kKamu}));
        sorgu("Frm_FaturavnkSorgu", [](TGibSorgu& q) { q.bt_sec->click(); });
        w.eBelge->bt_gib_sorgu->click();
        EXPECT_EQ(satir(h, "ADI"), QString());
        EXPECT_EQ(satir(h, "SOYADI"), QString());
        EXPECT_EQ(satir(h, "UNVANI"), QStringLiteral("Konak Belediyesi"));
        EXPECT_EQ(satir(h, "EF_SENARYO"), QStringLiteral("KAMU"));
    });

    sahte.cevapla(QStringLiteral("GetGibUserList"), gibCevabi({kFirma}));
    irsaliyeyle([&](TFrm_Irsaliye& w) {
        sorgu("Frm_IrsaliyevnkSorgu", [](TGibSorgu& q) {
            // A document query has one registry to show and therefore no second grid. Only the
            // card's query has cxGrid2, so shared code has to allow for a null pointer here.
            EXPECT_EQ(q.cxGrid2, nullptr);
            // A double click on a row chooses it.
            emit q.cxGrid1->doubleClicked(q.cxGrid1->model()->index(0, 0));
        });
        w.cxButton11->click();
        DataSet* h = w.baslik();
        EXPECT_EQ(satir(h, "UNVANI"), QStringLiteral("Doğu Enerji A.Ş."));
        EXPECT_EQ(satir(h, "ADI"), QString());
        EXPECT_EQ(satir(h, "EIRS_KULLANICISI"), QStringLiteral("True"));
        EXPECT_EQ(satir(h, "EIRS_ETIKET"), QStringLiteral("urn:mail:pk@dogu.com"));
        // What the query wrote shows in the window.
        EXPECT_EQ(w.ed_unvani->text(), QStringLiteral("Doğu Enerji A.Ş."));
    });
    expectQuiet();
}

// The card asks both registries. An empty answer marks the account as not
// registered for that kind only; a registration of the other kind, chosen
// or already there, stays. The fake answers every registry request alike,
// so the answer is switched as the first grid fills or empties.
TEST_F(GibSorgu, TheCardClearsOnlyTheKindWhoseAnswerWasEmpty)
{
    // Starts with both registrations present and with old aliases, so that a kept, a replaced and
    // a cleared value can each be told apart.
    exec(QStringLiteral("update CARI set EF_KULLANICISI = 'True', EF_ETIKET = 'urn:mail:eski@dogu.com', "
                        "EF_SENARYO = 'TICARIFATURA', EIRS_KULLANICISI = 'True', EIRS_ETIKET = 'urn:mail:eskii@dogu.com' "
                        "where ID = ?"),
         {cari});
    const QByteArray dolu = gibCevabi({kKamu});
    const QByteArray bos = gibCevabi({});
    // In both cases one registry finds Konak and the other finds nothing. Title and scenario
    // follow the e-invoice entry only: with just the e-waybill found, the account stays "Doğu
    // Enerji A.Ş." with TICARIFATURA; with the e-invoice found, it becomes "Konak Belediyesi" with
    // KAMU.
    const struct {
        bool efaturaDolu;
        QStringList mesajlar;
        const char* efKullanicisi;
        const char* efEtiket;
        const char* senaryo;
        const char* eirsKullanicisi;
        const char* eirsEtiket;
        const char* unvani;
    } cases[] = {
        {false, {"efATURA Kayıt bulunamadı !"}, "False", "<null>", "TICARIFATURA", "True", "urn:mail:pk@konak.bel.tr",
         "Doğu Enerji A.Ş."},
        {true, {"eİRSALİYE Kayıt bulunamadı !"}, "True", "urn:mail:pk@konak.bel.tr", "KAMU", "False", "<null>",
         "Konak Belediyesi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.efaturaDolu);
        sahte.cevapla(QStringLiteral("GetGibUserList"), dolu);
        kartla([&](TFrm_Cari_Kart& k) {
            sorgu("Frm_GibvnkSorgu", [&](TGibSorgu& q) {
                ASSERT_EQ(satirSayisi(q.cxGrid1), 1);
                ASSERT_EQ(satirSayisi(q.cxGrid2), 1);
                // Sets the reply for the first request of the new search. With efaturaDolu false
                // that is the empty one: the first grid loses its row, rowsRemoved switches the
                // fake to the full reply, and the second request fills the second grid. With true
                // the replies come the other way round.
                sahte.cevapla(QStringLiteral("GetGibUserList"), c.efaturaDolu ? dolu : bos);
                auto* m = q.cxGrid1->model();
                auto degistir = [&] { sahte.cevapla(QStringLiteral("GetGibUserList"), c.efaturaDolu ? bos : dolu); };
                // This works only while the query updates the first grid after its reply has
                // arrived and before it sends the second request. Changing that order in the query
                // would break the switch. Passing q as context ends the connections with the
                // window.
                QObject::connect(m, &QAbstractItemModel::rowsInserted, &q, degistir);
                QObject::connect(m, &QAbstractItemModel::rowsRemoved, &q, degistir);
                // The messages of the search made on opening must not count; only those of the
                // click that follows are compared.
                dialogs.clear();
                q.bt_ara->click();
                EXPECT_EQ(dialogs.texts(), c.mesajlar);
                dialogs.clear();
                EXPECT_EQ(satirSayisi(q.cxGrid1), c.efaturaDolu ? 1 : 0);
                EXPECT_EQ(satirSayisi(q.cxGrid2), c.efaturaDolu ? 0 : 1);
                // Chooses with one grid empty: the kind that was found is written and the other is
                // cleared, in one step.
                q.bt_sec->click();
            });
            k.cxButton3->click();
            DataSet* ds = Frm_DataModule->Tbl_Cari_Kart;
            EXPECT_EQ(satir(ds, "EF_KULLANICISI"), QString::fromLatin1(c.efKullanicisi));
            EXPECT_EQ(satir(ds, "EF_ETIKET"), QString::fromLatin1(c.efEtiket));
            EXPECT_EQ(satir(ds, "EF_SENARYO"), QString::fromLatin1(c.senaryo));
            EXPECT_EQ(satir(ds, "EIRS_KULLANICISI"), QString::fromLatin1(c.eirsKullanicisi));
            EXPECT_EQ(satir(ds, "EIRS_ETIKET"), QString::fromLatin1(c.eirsEtiket));
            EXPECT_EQ(satir(ds, "UNVANI"), QString::fromUtf8(c.unvani));
            // A null alias shows as an empty field, so the marker is removed from the expected
            // text before comparing.
            EXPECT_EQ(k.DB_EF_ETIKET->text(), QString::fromLatin1(c.efEtiket).remove(QStringLiteral("<null>")));
            // Nothing is committed until the card is; then what the card
            // shows is what the query wrote.
            EXPECT_EQ(committed(QStringLiteral("select EIRS_KULLANICISI from CARI where ID = ?"), {cari}).toString(),
                      QStringLiteral("True"));
            k.bt_kaydet->click();
        });
        EXPECT_EQ(committed(QStringLiteral("select EF_KULLANICISI || '|' || coalesce(EF_ETIKET, '<null>') || '|' || "
                                           "EIRS_KULLANICISI || '|' || coalesce(EIRS_ETIKET, '<null>') from CARI "
                                           "where ID = ?"),
                            {cari})
                      .toString(),
                  QStringList({QString::fromLatin1(c.efKullanicisi), QString::fromLatin1(c.efEtiket),
                               QString::fromLatin1(c.eirsKullanicisi), QString::fromLatin1(c.eirsEtiket)})
                      .join(u'|'));
        // The card was saved, so the account is put back for the next case, including the title
        // and number that a choice can overwrite.
        exec(QStringLiteral("update CARI set EF_KULLANICISI = 'True', EF_ETIKET = 'urn:mail:eski@dogu.com', "
                            "EF_SENARYO = 'TICARIFATURA', EIRS_KULLANICISI = 'True', "
                            "EIRS_ETIKET = 'urn:mail:eskii@dogu.com', UNVANI = 'Doğu Enerji A.Ş.', "
                            "VERGI_NO = '1234567890' where ID = ?"),
             {cari});
    }
    expectQuiet();
}

// The invoice query: nothing found says so and clears the e-invoice
// registration at close; opened without its mode it shows but writes
// nothing; a failed search shows the service's words and writes nothing.
TEST_F(GibSorgu, TheInvoiceQueryWritesOnlyInItsModeAndOnlyForAnAnswer)
{
    // temizlenir is true only when the mode is 1 and the service did answer. An empty answer
    // without the mode, or a fault with it, must leave the registration alone.
    const struct {
        const char* durum;
        int modu;
        bool fault;
        QByteArray cevap;
        QStringList mesajlar;
        bool temizlenir;
    } cases[] = {
        {"bulunamadı", 1, false, gibCevabi({}), {"Kayıt bulunamadı !"}, true},
        {"modsuz", 0, false, gibCevabi({}), {"Kayıt bulunamadı !"}, false},
        {"hata", 1, true, {}, {"Sunucu hatası"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.durum);
        sahte.kip(c.fault ? qv::test::SahteEntegrator::Kip::Fault : qv::test::SahteEntegrator::Kip::Normal);
        sahte.cevapla(QStringLiteral("GetGibUserList"), c.cevap);
        faturayla([&](TFrm_Fatura& w) {
            DataSet* h = w.baslik();
            // Gives the invoice a registration first, since a clearing could not be seen on a
            // header that had none.
            h->edit();
            h->fieldByName(QStringLiteral("EF_KULLANICISI")).setValue(QStringLiteral("True"));
            h->fieldByName(QStringLiteral("EF_ETIKET")).setValue(QStringLiteral("urn:mail:pk@dogu.com"));
            w.basligiKaydet();
            dialogs.clear();
            sorgu("Frm_FaturavnkSorgu", [&](TGibSorgu& q) {
                EXPECT_FALSE(q.bt_sec->isEnabled());
                // The handler is called directly because click() does nothing on a disabled
                // button. It must report the empty grid and leave the window open.
                q.bt_secClick();
                EXPECT_TRUE(q.isVisible());
                q.bt_kapat->click();
            });
            // Opens the query the way a caller does, through the globals and not through the
            // button, so that mode 0 can be tried as well.
            FaturaSorgu_Modu = c.modu;
            FaturaSorgu_Vkn = QStringLiteral("1234567890");
            FaturavnkSorgu_Goster(&w);
            // The choice with an empty grid says so too.
            EXPECT_EQ(dialogs.texts(), c.mesajlar + QStringList{QStringLiteral("Kayıt bulunamadı !")});
            dialogs.clear();
            EXPECT_EQ(satir(h, "EF_KULLANICISI"), c.temizlenir ? QStringLiteral("False") : QStringLiteral("True"));
            EXPECT_EQ(satir(h, "EF_ETIKET"), c.temizlenir ? QStringLiteral("<null>") : QStringLiteral("urn:mail:pk@dogu.com"));
            // The call uses up both globals, whatever the outcome, so they have to be set again
            // before each opening.
            EXPECT_EQ(FaturaSorgu_Modu, 0);
            EXPECT_TRUE(FaturaSorgu_Vkn.isEmpty());
        });
    }
    sahte.kip(qv::test::SahteEntegrator::Kip::Normal);
    expectQuiet();
}

// The e-invoice send finds the receiver registered although the invoice
// says otherwise: the invoice query opens, its choice goes into the invoice,
// and the send stops for the user to send again.
TEST_F(GibSorgu, TheSendersReceiverCheckOpensTheInvoiceQuery)
{
    registerEFaturaGonder();
    sahte.cevapla(QStringLiteral("GetGibUserList"), gibCevabi({kFirma}));
    faturayla([&](TFrm_Fatura& w) {
        // faturayla leaves the e-document tab in front, so the test goes back to the first tab to
        // add a product and then returns. The qualified name picks the urunEkle for invoice
        // windows, not the waybill one used above.
        w.ilkSekmeyiGoster();
        qv::test::FaturaFixture::urunEkle(w, QStringLiteral("KLM-01"));
        w.sekmeler->setCurrentWidget(w.eBelge);
        DataSet* h = w.baslik();
        h->edit();
        // Sets up the contradiction under test: the invoice says not registered while the fake
        // will report kFirma for the same number.
        h->fieldByName(QStringLiteral("EF_KULLANICISI")).setValue(QStringLiteral("False"));
        w.basligiKaydet();
        sorgu("Frm_FaturavnkSorgu", [](TGibSorgu& q) { q.bt_sec->click(); });
        ASSERT_TRUE(w.eBelge->bt_onizleme->isEnabled());
        w.eBelge->bt_onizleme->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("eFATURA kullanıcısı gönderimi tekrar yapınız.")});
        dialogs.clear();
        EXPECT_EQ(satir(h, "EF_KULLANICISI"), QStringLiteral("True"));
        EXPECT_EQ(satir(h, "EF_ETIKET"), QStringLiteral("urn:mail:pk@dogu.com"));
        // Two equal requests are expected: one from the sender's own check and one from the query
        // it opens, which searches again. None follows the choice, because the send has stopped.
        EXPECT_EQ(sorulanlar(), QStringList(2, QStringLiteral("1 1234567890")));
    });
    // The fixture's destructor does not reset this hook, so the test that registered it has to.
    Fatura_EFatura_Gonder = nullptr;
    expectQuiet();
}

} // namespace
