#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "data/transaction.h"
#include "documents/fatura.h"
#include "edocs/evrakno_sec.h"
#include "shell/datamodule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {

class EvrakNo : public qv::test::FaturaFixture {
protected:
    EvrakNo()
    {
        // The four series differ in their prefix, so the recorded query shows which column of the
        // definition row was used.
        exec(QStringLiteral("insert into efatura_tanim (id, efatura_no, earsiv_no, earsiv_internet_no, eirsaliye_no) "
                            "values (1, 'EFT2020000000000', 'EAR2020000000000', 'EAI2020000000000', 'IRS2020000000000')"));
        // The replacement captures this fixture, so the destructor has to empty the global again;
        // otherwise later code would call into a destroyed object.
        EvrakNo_Son_Numara = [this](int appType, const QString& seri) {
            sorulan << QStringLiteral("%1 %2").arg(appType).arg(seri);
            if (hata)
                throw std::runtime_error("servis yanıt vermedi");
            // An empty reply stands for a series the integrator does not know: no number, but an
            // error text that the caller is expected to show.
            return son.isEmpty() ? SonBelgeNo{{}, QStringLiteral("Seri bulunamadı")} : SonBelgeNo{son, {}};
        };
    }
    ~EvrakNo() override { EvrakNo_Son_Numara = {}; }

    QString evrakNo() { return Frm_DataModule->Tbl_Fatura->value(QStringLiteral("EVRAK_NO")).toString(); }

    QStringList sorulan;
    QString son;
    bool hata = false;
};

TEST_F(EvrakNo, TheIntegratorsLastNumberIsAdvancedAndWrittenAsTyped)
{
    struct Case {
        int tur;
        const char* son;
        const char* oneri;
        const char* sorulan;
    };
    // The digits after the three-letter prefix count as one number, so a carry runs into the year
    // part: 2020999999999 + 1 gives 2021000000000. Kinds 2 and 3 both query with 3 but use
    // different series.
    const Case cases[] = {
        {1, "ABC2020000000009", "ABC2020000000010", "1 EFT2020000000000"},
        {2, "ABC2020999999999", "ABC2021000000000", "3 EAR2020000000000"},
        {3, "XYZ2024000000041", "XYZ2024000000042", "3 EAI2020000000000"},
    };
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.son);
            son = QString::fromLatin1(c.son);
            sorulan.clear();
            onModal(QStringLiteral("Frm_EvrakNo_Sec"), [&c](QDialog& d) {
                auto& n = static_cast<TFrm_EvrakNo_Sec&>(d);
                EXPECT_EQ(n.windowTitle(), QStringLiteral("Evrak No Ver"));
                EXPECT_EQ(n.ed_evrakno->text(), QString::fromLatin1(c.oneri));
                EXPECT_EQ(n.lbl_son->text(), QStringLiteral("Son Belge Numarası:") + QString::fromLatin1(c.son));
                n.bt_ver->click();
            });
            EvrakNo_Turu = c.tur;
            EvrakNo_Ver_Goster(&w);
            // The list was cleared for this case, so equality also proves that the integrator was
            // asked exactly once.
            EXPECT_EQ(sorulan, QStringList{QString::fromLatin1(c.sorulan)});
            EXPECT_EQ(evrakNo(), QString::fromLatin1(c.oneri));
            EXPECT_EQ(Verilen_EvrakNo_Turu, c.tur);
            EXPECT_EQ(EvrakNo_Verildi, 1);
            EXPECT_EQ(EvrakNo_Turu, 0);
        }
        // A changed proposal is written as typed, blanks and all.
        son = QStringLiteral("ABC2020000000001");
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) {
            auto& n = static_cast<TFrm_EvrakNo_Sec&>(d);
            n.ed_evrakno->setText(QStringLiteral(" elle 7 "));
            n.bt_ver->click();
        });
        EvrakNo_Turu = 1;
        EvrakNo_Ver_Goster(&w);
        EXPECT_EQ(evrakNo(), QStringLiteral(" elle 7 "));
        // Nothing is committed by the dialog.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 0);
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Without the integrator's last number the dialog does not open and says
// why; an emptied proposal is refused and the dialog stays open.
TEST_F(EvrakNo, NoNumberIsGivenEmpty)
{
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        son = QStringLiteral("ABC2020000000009");
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_ver->click(); });
        EvrakNo_Turu = 1;
        EvrakNo_Ver_Goster(&w);
        ASSERT_EQ(EvrakNo_Verildi, 1);

        // A number was given just before, so the checks below show that a failed query resets
        // EvrakNo_Verildi from 1 to 0 but leaves the number already written, 9 + 1 = 10.
        son.clear();
        EvrakNo_Turu = 2;
        EvrakNo_Ver_Goster(&w);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seri bulunamadı")});
        EXPECT_EQ(EvrakNo_Verildi, 0);
        EXPECT_EQ(EvrakNo_Turu, 0);
        EXPECT_EQ(evrakNo(), QStringLiteral("ABC2020000000010"));
        dialogs.clear();

        son = QStringLiteral("ABC2020000000019");
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [this](QDialog& d) {
            auto& n = static_cast<TFrm_EvrakNo_Sec&>(d);
            n.ed_evrakno->setText(QStringLiteral("  "));
            n.bt_ver->click();
            // Checked inside the callback, while the dialog is still open; the refusal must not
            // have closed it, since bt_kapat is clicked next.
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Evrak numarası boş olamaz.")});
            n.bt_kapat->click();
        });
        EvrakNo_Turu = 1;
        EvrakNo_Ver_Goster(&w);
        EXPECT_EQ(evrakNo(), QStringLiteral("ABC2020000000010"));
        EXPECT_EQ(EvrakNo_Verildi, 0);
        dialogs.clear();
        w.bt_iptal->click();
    });
    expectQuiet();
}

TEST_F(EvrakNo, KapatForgetsTheGivenNumberEscDoesNotAndAFailingServiceWritesNothing)
{
    son = QStringLiteral("ABC2020000000009");
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_ver->click(); });
        EvrakNo_Turu = 1;
        EvrakNo_Ver_Goster(&w);
        ASSERT_EQ(EvrakNo_Verildi, 1);

        // Esc leaves the flag of the earlier acceptance at 1, while bt_kapat below clears it.
        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        EvrakNo_Turu = 1;
        EvrakNo_Ver_Goster(&w);
        EXPECT_EQ(EvrakNo_Verildi, 1);

        onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_kapat->click(); });
        EvrakNo_Turu = 2;
        EvrakNo_Ver_Goster(&w);
        EXPECT_EQ(EvrakNo_Verildi, 0);
        // Closing with bt_kapat clears just the flag: the kind stays 1 from the accepted call,
        // although this call was made with 2.
        EXPECT_EQ(Verilen_EvrakNo_Turu, 1);
        EXPECT_EQ(EvrakNo_Turu, 0);

        // The error ends the opener's operation before any dialog shows.
        hata = true;
        EvrakNo_Turu = 3;
        EXPECT_THROW(EvrakNo_Ver_Goster(&w), std::runtime_error);
        EXPECT_EQ(EvrakNo_Turu, 0);
        EXPECT_EQ(evrakNo(), QStringLiteral("ABC2020000000010"));
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Kind 5 writes to Tbl_Irsaliye instead of the invoice and leaves both result globals untouched,
// so a caller cannot learn from them that a waybill number was given. No invoice window is needed,
// hence the null owner.
TEST_F(EvrakNo, AWaybillNumberGoesIntoTheWaybillAndReportsNothing)
{
    const qint64 cari = addAccount(QStringLiteral("Alıcı"));
    exec(QStringLiteral("insert into irsaliye (id, tipi, giris_cikis, cari_id) values (gen_id(gen_irsaliye_id, 1), 54, 2, ?)"),
         {cari});
    qv::data::DataSet* irs = Frm_DataModule->Tbl_Irsaliye;
    ASSERT_TRUE(TFrm_DataModule::anahtarlaAc(irs, committed(QStringLiteral("select max(id) from irsaliye"))));
    // The carry keeps the width: 099 at the end becomes 100.
    son = QStringLiteral("IRS2025000000099");
    EvrakNo_Verildi = 0;
    onModal(QStringLiteral("Frm_EvrakNo_Sec"), [](QDialog& d) { static_cast<TFrm_EvrakNo_Sec&>(d).bt_ver->click(); });
    EvrakNo_Turu = 5;
    EvrakNo_Ver_Goster(nullptr);
    EXPECT_EQ(sorulan, QStringList{QStringLiteral("5 IRS2020000000000")});
    EXPECT_EQ(irs->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("IRS2025000000100"));
    EXPECT_EQ(EvrakNo_Verildi, 0);
    EXPECT_EQ(Verilen_EvrakNo_Turu, 0);
    // The number sits in an unposted edit, so the edit is cancelled before the dataset closes and
    // the transaction is rolled back.
    irs->cancel();
    irs->close();
    Frm_DataModule->Tr_Edit->rollbackRetaining();
    expectQuiet();
}

} // namespace
