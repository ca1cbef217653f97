/*
 * Runs the carrier window, TFrm_Irsaliye_Tasiyici, against a test database, both opened from a
 * waybill and on its own. The window tests hand a callback to tasiyicilarla() and then open the
 * window; the callback clicks, types and closes it while the opening call is still running. What
 * was stored is read back afterwards, outside the window. The first test needs no window and
 * checks the number rules the others build on.
 */
#include "accounts/cari_kart.h"
#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "documents/fatura.h"
#include "documents/irsaliye.h"
#include "edocs/gib_sorgu.h"
#include "edocs/tasiyici.h"
#include "shell/datamodule.h"
#include "shell/dbsettings.h"
#include "tests/documents/irsaliyefixture.h"

#include <QBrush>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using qv::data::DataSet;
using T = TFrm_Irsaliye_Tasiyici;

TEST(TasiyiciKimlik, TheTrimmedLengthGivesTheKindAndTheLabel)
{
    // The kind is the trimmed length itself when that is 10 or 11, and 0 otherwise. " 1234567890 "
    // has twelve characters but ten after trimming, so it is a VKN; twelve digits are called wrong
    // rather than merely counted.
    const struct {
        const char* tc;
        int kimlik;
        const char* metin;
        const char* renk;
    } cases[] = {
        {"", 0, "Karakter Sayısı: 0 / (10 VKN - 11 TCKN)", "red"},
        {"123456789", 0, "Karakter Sayısı: 9 / (10 VKN - 11 TCKN)", "red"},
        {" 1234567890 ", 10, "VKN Algılandı (10 Karakter)", "blue"},
        {"12345678901", 11, "TCKN Algılandı (11 Karakter)", "green"},
        {"123456789012", 0, "Hatalı Karakter Sayısı (12 Karakter)", "red"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tc);
        const QString tc = QString::fromLatin1(c.tc);
        EXPECT_EQ(tasiyiciKimlik(tc), c.kimlik);
        // tasiyiciKimlik() trims for itself, while karakterSayisi() gets a plain count, so the
        // test trims here.
        const KarakterSayisi k = karakterSayisi(int(tc.trimmed().size()));
        EXPECT_EQ(k.metin, QString::fromUtf8(c.metin));
        EXPECT_EQ(k.renk, QString::fromLatin1(c.renk));
    }
}

class Tasiyici : public qv::test::IrsaliyeFixture {
protected:
    Tasiyici()
    {
        registerGibSorgu();
        musteri = addAccount(QStringLiteral("Öztürk Gıda"));
        addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"));
    }
    ~Tasiyici() override
    {
        // These hooks are globals that outlive the fixture; they are cleared so that none stays
        // set for a later test of the same program.
        GibSorgu_Olustur = nullptr;
        Fatura_Gib_Sorgu = nullptr;
        Irsaliye_Gib_Sorgu = nullptr;
        Irsaliye_Tasiyici_Sec = nullptr;
        // A closed window must have left its global pointer null; anything else means a form was
        // left behind.
        EXPECT_EQ(Frm_Irsaliye_Tasiyici, nullptr);
    }

    void tasiyicilarla(std::function<void(T&)> drive)
    {
        // Must be called before the click that opens the window, because that click returns only
        // after the modal dialog has closed. The cast relies on the object name belonging to this
        // form alone.
        onModal(QStringLiteral("Frm_Irsaliye_Tasiyici"), [drive](QDialog& d) { drive(static_cast<T&>(d)); });
    }
    // The carriers as another copy of the program sees them.
    QString baskaBaglantidan()
    {
        // A connection and transaction of its own sees only what others have committed.
        qv::data::Database obur;
        obur.setDatabaseName(Frm_DataModule->IBDatabase->databaseName());
        obur.setUserName(qv::shell::kDbUser);
        obur.setPassword(qv::shell::databasePassword());
        obur.open();
        qv::data::Transaction tr(&obur);
        // In SQL a null joined to text makes the whole null, and list() leaves nulls out, so
        // coalesce keeps carriers with missing fields. Without rows the result is null and the
        // text empty.
        const QVariant v = qv::data::selectValue(
            &obur, &tr,
            QStringLiteral("select list(TC || '/' || coalesce(UNVANI, '') || '/' || coalesce(PLAKA, ''), ',') "
                           "from TASIYICI"));
        tr.commit();
        return v.toString();
    }
    static QModelIndex hucre(T& t, int satir, int kolon) { return t.cxGrid1->model()->index(satir, kolon); }
    // Null when no editor is open or it is not a line edit, hence the ASSERT_NE before use.
    static QLineEdit* editor(T& t) { return qobject_cast<QLineEdit*>(t.delegate()->acikEditor()); }

    qint64 musteri = 0;
};

// A carrier typed in the window, copied into the waybill and, in another
// showing, deleted: both the row and its deletion are committed by "Kapat".
TEST_F(Tasiyici, ACarrierIsTypedCopiedIntoTheWaybillAndItsDeletionCommitted)
{
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        cariSec(w, musteri);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("1"));
        DataSet* h = w.baslik();
        ASSERT_TRUE(w.cxButton17->isEnabled());

        // Nothing to delete or to choose: the waybill stays as it was.
        tasiyicilarla([&](T& t) {
            EXPECT_EQ(t.windowTitle(), QStringLiteral("İrsaliye Taşıyıcı Bilgileri"));
            EXPECT_EQ(t.cxButton4->text(), QStringLiteral("Taşıyıcı  Sil"));
            // With no rows the button only reports that there is nothing to delete; the text is
            // cleared afterwards so that later checks of dialogs see their own messages alone.
            t.cxButton4->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı!")});
            dialogs.clear();
            t.cxButton5->click();
            EXPECT_FALSE(t.isVisible());
        });
        w.cxButton17->click();
        EXPECT_TRUE(h->fieldByName(QStringLiteral("TASIYICI_VKN")).isNull());

        tasiyicilarla([&](T& t) {
            t.cxButton3->click();
            ASSERT_NE(editor(t), nullptr);
            EXPECT_EQ(t.cxGrid1->currentIndex().column(), T::kTc);
            // Digits only.
            typeText(editor(t), QStringLiteral("12-345.67890"));
            // Of the twelve characters typed, the dash and the dot are dropped, which leaves the
            // ten digits of a VKN. The label follows the editor before anything is written.
            EXPECT_EQ(editor(t)->text(), QStringLiteral("1234567890"));
            EXPECT_EQ(t.Label1->text(), QStringLiteral("VKN Algılandı (10 Karakter)"));
            t.delegate()->acikEditoruYaz();
            // The move to the next cell may wait in the event queue, so the queue is run before
            // the column is checked.
            QCoreApplication::processEvents();
            // A company: on to its title, its editor open.
            EXPECT_EQ(t.cxGrid1->currentIndex().column(), T::kUnvani);
            ASSERT_NE(editor(t), nullptr);
            typeText(editor(t), QStringLiteral("Hızlı Kargo A.Ş."));
            t.delegate()->acikEditoruYaz();
            ASSERT_TRUE(t.cxGrid1->model()->setData(hucre(t, 0, T::kPlaka), QStringLiteral("35 ABC 123")));
            EXPECT_EQ(t.Kimlik_Turu(), 10);
            EXPECT_EQ(t.lb_kayit_sayisi->text(), QStringLiteral("1"));
            t.cxButton5->click();
            EXPECT_FALSE(t.isVisible());
        });
        w.cxButton17->click();
        EXPECT_EQ(h->value(QStringLiteral("TASIYICI_VKN")).toString(), QStringLiteral("1234567890"));
        EXPECT_EQ(h->value(QStringLiteral("TASIYICI_UNVAN")).toString(), QStringLiteral("Hızlı Kargo A.Ş."));
        // For a ten-digit number only the title is copied; the person's name fields stay null.
        EXPECT_TRUE(h->fieldByName(QStringLiteral("TASIYICI_ADI")).isNull());
        EXPECT_TRUE(h->fieldByName(QStringLiteral("TASIYICI_SOYADI")).isNull());
        EXPECT_EQ(h->value(QStringLiteral("EIRS_PLAKA")).toString(), QStringLiteral("35 ABC 123"));
        EXPECT_EQ(w.ed_tasiyici_vkn->text(), QStringLiteral("1234567890"));
        EXPECT_EQ(baskaBaglantidan(), QStringLiteral("1234567890/Hızlı Kargo A.Ş./35 ABC 123"));
        // The waybill itself waits for its own "Kaydet".
        EXPECT_FALSE(committed(QStringLiteral("select ID from IRSALIYE where ID = ?"), {irsaliyeId(w)}).isValid());

        tasiyicilarla([&](T& t) {
            // The answer is queued first because the question is asked and answered within the
            // click.
            dialogs.queueAnswer(true);
            t.cxButton4->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz?")});
            dialogs.clear();
            t.cxButton1->click();
            EXPECT_FALSE(t.isVisible());
        });
        w.cxButton17->click();
        EXPECT_EQ(baskaBaglantidan(), QString());
        w.bt_kaydet->click();
    });
    // The waybill holds its own copy of the title, so deleting the carrier leaves it intact.
    EXPECT_EQ(committed(QStringLiteral("select TASIYICI_UNVAN from IRSALIYE")).toString(),
              QStringLiteral("Hızlı Kargo A.Ş."));
    expectQuiet();
}

// A row added and left empty is no carrier: neither "Kapat" nor "Seç" keeps
// it, and the waybill takes nothing from it.
TEST_F(Tasiyici, ARowAddedAndLeftEmptyIsNotSaved)
{
    yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
        cariSec(w, musteri);
        // false closes with "Kapat", true with "Seç"; the count of 1 in the second round also
        // shows that the first left no row behind.
        for (const bool sec : {false, true}) {
            SCOPED_TRACE(sec);
            tasiyicilarla([&](T& t) {
                t.cxButton3->click();
                // The empty row does count while the window is open; it is dropped only on
                // closing.
                EXPECT_EQ(t.lb_kayit_sayisi->text(), QStringLiteral("1"));
                (sec ? t.cxButton5 : t.cxButton1)->click();
                EXPECT_FALSE(t.isVisible());
            });
            w.cxButton17->click();
            EXPECT_EQ(committed(QStringLiteral("select count(*) from TASIYICI")).toInt(), 0);
            EXPECT_TRUE(w.baslik()->fieldByName(QStringLiteral("TASIYICI_VKN")).isNull());
        }
        w.bt_iptal->click();
    });
}

// Which name cells a row may take, and where the focus goes, follow its
// number; a new number clears the names it rules out.
TEST_F(Tasiyici, TheNumbersLengthRulesTheNameCells)
{
    // The three numbers have 9, 10 and 11 digits: no kind, a company and a person. The grid is
    // expected to show them in the order of their IDs.
    exec(QStringLiteral("insert into TASIYICI (ID, TC, UNVANI, ADI, SOYADI, PLAKA) values "
                        "(1, '123456789', null, null, null, '06 A 1')"));
    exec(QStringLiteral("insert into TASIYICI (ID, TC, UNVANI) values (2, '1234567890', 'Hızlı Kargo A.Ş.')"));
    exec(QStringLiteral("insert into TASIYICI (ID, TC, ADI, SOYADI) values (3, '12345678901', 'Ali', 'Kaya')"));
    tasiyicilarla([&](T& t) {
        // Each case sends the focus to a cell and names where it must land: in row 0 the plate
        // leads back to the number, in row 1 the first name gives way to the plate, and in row 2
        // the title to the first name.
        const struct {
            int satir;
            bool unvani, adi, soyadi;
            int giden;   // the column the focus is sent to
            int gelen;   // where it lands
        } cases[] = {
            {0, false, false, false, T::kPlaka, T::kTc},
            {1, true, false, false, T::kAdi, T::kPlaka},
            {2, false, true, true, T::kUnvani, T::kAdi},
        };
        const QColor pasif(0xE7, 0xEE, 0xF5);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.satir);
            // Indexed by k - T::kUnvani, so title, first name and surname must stay consecutive
            // columns in this order.
            const bool acik[] = {c.unvani, c.adi, c.soyadi};
            for (int k = T::kUnvani; k <= T::kSoyadi; ++k) {
                const QModelIndex i = hucre(t, c.satir, k);
                EXPECT_EQ(bool(i.flags() & Qt::ItemIsEditable), acik[k - T::kUnvani]) << k;
                EXPECT_EQ(i.data(Qt::BackgroundRole).value<QBrush>().color() == pasif, !acik[k - T::kUnvani]) << k;
            }
            EXPECT_TRUE(hucre(t, c.satir, T::kPlaka).flags() & Qt::ItemIsEditable);
            t.cxGrid1->setCurrentIndex(hucre(t, c.satir, c.giden));
            EXPECT_EQ(t.cxGrid1->currentIndex().row(), c.satir);
            EXPECT_EQ(t.cxGrid1->currentIndex().column(), c.gelen);
        }
        // Leaving the title for anything but the plate goes to the plate.
        t.cxGrid1->setCurrentIndex(hucre(t, 1, T::kUnvani));
        t.cxGrid1->setCurrentIndex(hucre(t, 1, T::kTc));
        EXPECT_EQ(t.cxGrid1->currentIndex().column(), T::kPlaka);

        // The company becomes a person: its title goes, the focus moves to
        // the first name.
        ASSERT_TRUE(t.cxGrid1->model()->setData(hucre(t, 1, T::kTc), QStringLiteral("98765432109")));
        QCoreApplication::processEvents();
        EXPECT_EQ(hucre(t, 1, T::kUnvani).data().toString(), QString());
        EXPECT_EQ(t.Label1->text(), QStringLiteral("TCKN Algılandı (11 Karakter)"));
        EXPECT_EQ(t.cxGrid1->currentIndex().column(), T::kAdi);
        // A number of no kind clears every name.
        ASSERT_TRUE(t.cxGrid1->model()->setData(hucre(t, 2, T::kTc), QStringLiteral("1234")));
        for (int k = T::kUnvani; k <= T::kSoyadi; ++k)
            EXPECT_EQ(hucre(t, 2, k).data().toString(), QString()) << k;
        t.cxButton1->click();
    });
    // Opened without a waybill; the callback registered above runs inside this call.
    Irsaliye_Tasiyici_Goster();
    // The inner select fixes the order in which list() joins the rows. A dash stands for null, so
    // the cleared names must have been stored as null and not as empty text.
    EXPECT_EQ(committed(QStringLiteral("select list(TC || '/' || coalesce(UNVANI, '-') || '/' || coalesce(ADI, '-'), "
                                       "',') from (select * from TASIYICI order by ID)"))
                  .toString(),
              QStringLiteral("123456789/-/-,98765432109/-/-,1234/-/-"));
    expectQuiet();
}

} // namespace
