/*
 * Checks the driver and plate lists that belong to a waybill, and the definition window that opens
 * beside them. The windows nest: the waybill opens a link list, and the list can open the
 * definitions, so handlers are queued inside handlers, each one before the click that needs it.
 * Links live and die with the waybill's transaction, while a definition is committed on its own
 * and outlives a cancelled waybill. The last test checks the placing of the definition window by
 * plain numbers and needs no database.
 */
#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "documents/irsaliye.h"
#include "documents/irsaliye_sofor.h"
#include "shell/datamodule.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;

class IrsaliyeSofor : public qv::test::IrsaliyeFixture {
protected:
    IrsaliyeSofor()
    {
        musteri = addAccount(QStringLiteral("Öztürk Gıda"));
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"));
    }

    // Inserts a committed driver definition and returns its key, so a waybill opened later can
    // pick it.
    qint64 sofor(const QString& tc, const QString& adi, const QString& soyadi)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(GEN_SOFOR_ID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into SOFOR (ID, TC, ADI, SOYADI) values (?, ?, ?, ?)"), {id, tc, adi, soyadi});
        return id;
    }

    // A new sales waybill with the account and one line, its e-waybill tab
    // reached, then `drive`.
    void irsaliyeyle(std::function<void(TFrm_Irsaliye&)> drive)
    {
        yeniIrsaliye(QStringLiteral("Satış İrsaliyesi"), [&](TFrm_Irsaliye& w) {
            cariSec(w, musteri);
            urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("1"));
            // The key is stored before `drive` runs, so that the committed rows can still be
            // looked up once the window is gone.
            id = irsaliyeId(w);
            drive(w);
        });
        expectQuiet();
    }
    // Picks a definition in the link grid's current row, as its drop-down does.
    static void sec(TIrsaliyeBagListesi& l, qint64 tanim)
    {
        // Column 1 takes the key of the definition but displays its number or plate: after a
        // driver's key is written, hucre() reads 12345678901 there and the name in the columns
        // beside it.
        auto* m = l.cxGrid1->model();
        ASSERT_TRUE(m->setData(m->index(l.cxGrid1->currentIndex().row(), 1), tanim, Qt::EditRole));
    }
    static QString hucre(QTableView* g, int row, int column) { return g->model()->index(row, column).data().toString(); }

    qint64 musteri = 0;
    qint64 kalem = 0;
    qint64 id = 0;
};

// A link row without a driver blocks closing, and the row stays so that it can be filled. Once
// saved with the waybill, the link in turn blocks deleting the driver's definition.
TEST_F(IrsaliyeSofor, ADriverWithoutNameIsRefusedAndAPickedOneIsSavedWithTheWaybill)
{
    const qint64 ali = sofor(QStringLiteral("12345678901"), QStringLiteral("Ali"), QStringLiteral("Kaya"));
    irsaliyeyle([&](TFrm_Irsaliye& w) {
        onModal(QStringLiteral("Frm_Irsaliye_Sofor"), [&](QDialog& d) {
            auto& l = static_cast<TFrm_Irsaliye_Sofor&>(d);
            EXPECT_EQ(l.windowTitle(), QStringLiteral("İrsaliye Şoför Bilgileri"));
            l.btn_sil->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunamadı !")});
            dialogs.clear();

            l.btn_ekle->click();
            // A row whose driver was never picked keeps the window open.
            l.btn_kapat->click();
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Şoför Tc No,Adı,Soyadı boş bırakılamaz !!! Boş Satırı Siliniz.")});
            dialogs.clear();
            EXPECT_TRUE(l.isVisible());
            // The refused close left the added row current, so the driver is picked into that same
            // row.
            sec(l, ali);
            EXPECT_EQ(hucre(l.cxGrid1, 0, 1), QStringLiteral("12345678901"));
            EXPECT_EQ(hucre(l.cxGrid1, 0, 2), QStringLiteral("Ali"));
            EXPECT_EQ(hucre(l.cxGrid1, 0, 3), QStringLiteral("Kaya"));
            l.btn_kapat->click();
            EXPECT_FALSE(l.isVisible());
        });
        // The handler above has to be queued by now: this click runs the driver list, and saving
        // comes after it has closed.
        w.cxButton6->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select sofor_id from irsaliye_sofor where irsaliye_id = ?"), {id}).toLongLong(),
              ali);

    // A driver a saved waybill names stays defined.
    onModal(QStringLiteral("Frm_Sofor"), [&](QDialog& d) {
        auto& t = static_cast<TFrm_Sofor&>(d);
        t.dataSet()->locate(QStringLiteral("ID"), ali);
        t.cxButton4->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Hareket gören kayıt silinemez !")});
        dialogs.clear();
        t.cxButton2->click();
    });
    // The definition window is opened here without a waybill, after the save, so the refusal comes
    // from the committed link row.
    qv::ui::tekModalAc<TFrm_Sofor>(Frm_Sofor, nullptr);
    expectQuiet();
}

// The definition window is opened twice from the same list. The first visit saves Zeynep, the
// second adds a row and cancels it, so one driver is left at the end.
TEST_F(IrsaliyeSofor, ADriverDefinedBesideTheListCanBePickedAtOnceACancelledOneIsGone)
{
    irsaliyeyle([&](TFrm_Irsaliye& w) {
        // An empty list closes at once.
        onModal(QStringLiteral("Frm_Irsaliye_Sofor"), [](QDialog& d) {
            static_cast<TFrm_Irsaliye_Sofor&>(d).btn_kapat->click();
            EXPECT_FALSE(d.isVisible());
        });
        w.cxButton6->click();
        onModal(QStringLiteral("Frm_Irsaliye_Sofor"), [&](QDialog& d) {
            auto& l = static_cast<TFrm_Irsaliye_Sofor&>(d);
            onModal(QStringLiteral("Frm_Sofor"), [&](QDialog& t) {
                auto& s = static_cast<TFrm_Sofor&>(t);
                s.cxButton3->click();
                // Adding a row opens an editor in it at once. The first field is typed there and
                // written back before the name columns are set through the model.
                auto* e = qobject_cast<QLineEdit*>(s.delegate()->acikEditor());
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->maxLength(), 11);
                e->setText(QStringLiteral("98765432109"));
                s.delegate()->acikEditoruYaz();
                auto* m = s.gorunum();
                const int row = s.cxGrid1->currentIndex().row();
                m->setData(m->index(row, 2), QStringLiteral("Zeynep"), Qt::EditRole);
                m->setData(m->index(row, 3), QStringLiteral("Demir"), Qt::EditRole);
                s.cxButton1->click();
            });
            l.btn_tanim->click();
            // This handler is queued after the first visit has ended, so each visit gets its own.
            onModal(QStringLiteral("Frm_Sofor"), [&](QDialog& t) {
                auto& s = static_cast<TFrm_Sofor&>(t);
                s.cxButton3->click();
                s.delegate()->acikEditoruBirak();
                s.cxButton2->click();
            });
            l.btn_tanim->click();
            // committed() already finds the driver although the waybill is still open, so saving a
            // definition does not wait for the waybill.
            const qint64 zeynep =
                committed(QStringLiteral("select id from sofor where tc = '98765432109'")).toLongLong();
            l.btn_ekle->click();
            sec(l, zeynep);
            EXPECT_EQ(hucre(l.cxGrid1, 0, 2), QStringLiteral("Zeynep"));
            l.btn_kapat->click();
        });
        w.cxButton6->click();
        QTest::keyClick(&w, Qt::Key_F3);
    });
    EXPECT_EQ(committed(QStringLiteral("select count(*) from sofor")).toInt(), 1);
    // Cancelling the waybill took its drivers with it.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye_sofor")).toInt(), 0);
}

// Two rows are added and the current one is filled, so the other blocks closing. The row that
// delete then removes is the empty one: a single row is left and it still shows 35ABC123.
TEST_F(IrsaliyeSofor, APlateRowNeedsItsPlateAndGoesWithTheWaybill)
{
    const qint64 plaka = committed(QStringLiteral("select gen_id(GEN_PLAKA_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into PLAKA (ID, PLAKA) values (?, '35ABC123')"), {plaka});
    irsaliyeyle([&](TFrm_Irsaliye& w) {
        onModal(QStringLiteral("Frm_Irsaliye_Plaka"), [&](QDialog& d) {
            auto& l = static_cast<TFrm_Irsaliye_Plaka&>(d);
            EXPECT_EQ(l.windowTitle(), QStringLiteral("İrsaliye Dorse Plaka Bilgileri"));
            l.btn_ekle->click();
            l.btn_ekle->click();
            sec(l, plaka);
            l.btn_kapat->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Plaka boş bırakılamaz !!! Boş Satırı Siliniz.")});
            dialogs.clear();
            // The answer has to be waiting before the click, because the question is asked during
            // it.
            dialogs.queueAnswer(true);
            l.btn_sil->click();
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz?")});
            dialogs.clear();
            EXPECT_EQ(l.cxGrid1->model()->rowCount(), 1);
            EXPECT_EQ(hucre(l.cxGrid1, 0, 1), QStringLiteral("35ABC123"));
            l.btn_kapat->click();
            EXPECT_FALSE(l.isVisible());
        });
        w.cxButton7->click();
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select plaka_id from irsaliye_plaka where irsaliye_id = ?"), {id}).toLongLong(),
              plaka);
    // A saved plate's waybill deleted: its links go; the plate stays.
    exec(QStringLiteral("delete from irsaliye where id = ?"), {id});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from irsaliye_plaka")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from plaka")).toInt(), 1);
}

// The window goes to the right edge if it fits there: 100 + 400 = 500, and 500 + 300 stays within
// 1920. From 1500 the right edge is 1900 and 2200 would be too far, so it goes left to 1500 - 300
// = 1200. In the last row 2100 is too far and 100 - 300 is negative, so x becomes 0. The top edge
// is taken over unchanged.
TEST(IrsaliyeSoforYeri, TheDefinitionWindowOpensBesideAndNeverOffTheDesktop)
{
    const struct {
        QRect yan;
        int genislik;
        QPoint beklenen;
    } durumlar[] = {
        {QRect(100, 50, 400, 300), 300, QPoint(500, 50)},  // room at the right
        {QRect(1500, 80, 400, 300), 300, QPoint(1200, 80)}, // at the right edge: to the left
        {QRect(100, 20, 1700, 300), 300, QPoint(0, 20)},   // no room either side: at 0
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(yanindaAc(d.yan, d.genislik, 1920), d.beklenen) << d.yan.x();
}

} // namespace
