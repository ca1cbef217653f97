#include "tests/till/tillfixture.h"

#include "data/database.h"
#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "shell/dbsettings.h"
#include "till/bekleyen.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qv::test {
namespace {

class HeldSales : public TillFixture {
protected:
    HeldSales()
    {
        registerTillDialogs();
        elma = urun(QStringLiteral("1001"), QStringLiteral("ELMA"), QStringLiteral("10"));
        armut = urun(QStringLiteral("1002"), QStringLiteral("ARMUT"), QStringLiteral("20"));
        incir = urun(QStringLiteral("1003"), QStringLiteral("İNCİR"), QStringLiteral("30"));
        musteri = addAccount(QStringLiteral("AYŞE YILMAZ"));
    }
    ~HeldSales() override { qv::till::kancalar() = {}; }

    static data::DataSet* satirlar() { return Frm_DataModule->Tbl_Fatura_Satir; }
    static void baslikYaz(const char* kolon, const QVariant& v)
    {
        data::DataSet* h = Frm_DataModule->Tbl_Fatura;
        if (!h->isEditing())
            h->edit();
        h->fieldByName(QString::fromLatin1(kolon)).setValue(v);
        h->post();
        h->edit();
    }
    // The recall window driven: the first held sale recalled.
    void cagir(TFrm_Hizli_Satis& w)
    {
        modal.queue(QStringLiteral("Frm_Bekleyen"), [](QDialog& d) { static_cast<TFrm_Bekleyen&>(d).bt_cagir->click(); });
        w.bt_bekleyen->click();
    }

    qint64 elma = 0, armut = 0, incir = 0, musteri = 0;
};

TEST_F(HeldSales, HoldingEmptiesTheSaleAndRecallBringsItBack)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        EXPECT_FALSE(w.bt_beklet->isEnabled());
        EXPECT_TRUE(w.bt_bekleyen->isEnabled());
        const QString fisNo = baslikDegeri("FIS_NO").toString();
        okut(w, QStringLiteral("1001"));
        w.Ed_Miktar->setText(QStringLiteral("2"));
        okut(w, QStringLiteral("1002"));
        okut(w, QStringLiteral("1003"));
        satirlar()->first();
        satirlar()->edit();
        satirlar()->fieldByName(QStringLiteral("ISKONTO_ORANI")).setValue(10);
        satirlar()->post();
        baslikYaz("CARI_ID", musteri);
        baslikYaz("ALT_ISK_ORAN", 5);
        baslikYaz("EF_FATURA_TURU", QStringLiteral("ISTISNA"));
        EXPECT_FALSE(w.bt_bekleyen->isEnabled());

        w.bt_beklet->click();
        // the copy is committed, the till's sale is empty and belongs to the walk-in customer again
        EXPECT_EQ(text(committed(QStringLiteral("select count(*) || '/' || max(CARI_ID) || '/' || max(TIPI) from BEKLET"))),
                  QStringLiteral("1/%1/80").arg(musteri));
        EXPECT_EQ(text(committed(QStringLiteral("select list(STOK_ID || ':' || MIKTAR || ':' || coalesce(ISK_ORAN, 0), ' ') "
                                                "from (select * from BEKLET_STOK order by ID)"))),
                  QStringLiteral("%1:1.0000:10.0000 %2:2.0000:0.0000 %3:1.0000:0.0000").arg(elma).arg(armut).arg(incir));
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(baslikDegeri("FIS_NO").toString(), fisNo);
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), perakende);
        EXPECT_TRUE(baslikDegeri("ALT_ISK_ORAN").isNull());
        EXPECT_TRUE(baslikDegeri("EF_FATURA_TURU").isNull());
        EXPECT_TRUE(w.bt_bekleyen->isEnabled());

        cagir(w);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from BEKLET")).toInt(), 0);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from BEKLET_STOK")).toInt(), 0);
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), musteri);
        EXPECT_EQ(text(inside(QStringLiteral("select list(STOK_ID || ':' || MIKTAR || ':' || coalesce(ISKONTO_ORANI, 0) "
                                             "|| ':' || CARI_ID, ' ') from (select * from FATURA_SATIR order by ID)")))
                      .toStdString(),
                  QStringLiteral("%1:1.0000:10.0000:%4 %2:2.0000:0.0000:%4 %3:1.0000:0.0000:%4")
                      .arg(elma).arg(armut).arg(incir).arg(musteri).toStdString());
        EXPECT_EQ(w.lbl_satir_sayisi->text(), QStringLiteral("Satır : 3"));
        EXPECT_EQ(baslikDegeri("GENEL_TOPLAM").value<data::Numeric>().toString(), QStringLiteral("79.0000"));
    });
    expectQuiet();
}

TEST_F(HeldSales, AHeldReturnComesBackAsAReturnAndCancelDeletesIt)
{
    tillAc([&](TFrm_Hizli_Satis& w) {
        w.bt_iade->click();
        okut(w, QStringLiteral("1001"));
        w.bt_beklet->click();
        // the till stays on a return until it is switched back
        w.bt_iade->click();
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 80);
        EXPECT_FALSE(w.Pnl_Iade->isVisible());
        cagir(w);
        EXPECT_EQ(baslikDegeri("TIPI").toInt(), 81);
        EXPECT_EQ(baslikDegeri("GIRIS_CIKIS").toInt(), 1);
        EXPECT_TRUE(w.Pnl_Iade->isVisible());
        EXPECT_EQ(satirlar()->recordCount(), 1);

        w.bt_beklet->click();
        dialogs.queueAnswers({false, true});
        for (int i = 0; i < 2; ++i) {
            modal.queue(QStringLiteral("Frm_Bekleyen"), [](QDialog& d) {
                auto& b = static_cast<TFrm_Bekleyen&>(d);
                b.bt_iptal->click();
                b.bt_kapat->click();
            });
            w.bt_bekleyen->click();
            EXPECT_EQ(committed(QStringLiteral("select count(*) from BEKLET")).toInt(), i == 0 ? 1 : 0);
        }
        EXPECT_EQ(dialogs.texts().count(QStringLiteral("Seçili Beklemeyi İptal Etmek İstiyor musunuz ?")), 2);
        // recall on an empty list changes nothing
        cagir(w);
        EXPECT_EQ(satirlar()->recordCount(), 0);
    });
}

// Two tills recalling one held sale: the first claim wins, the second is
// told, whether the first has committed yet or not.
TEST_F(HeldSales, OnlyOneTillGetsAHeldSale)
{
    auto tut = [&] {
        exec(QStringLiteral("insert into BEKLET (KULLANICI, TARIH, GIRIS_CIKIS, ISLEM_YERI, TIPI, CARI_ID) "
                            "values ('KASA 2', current_timestamp, 2, 2, 80, ?)"),
             {musteri});
        const qint64 id = committed(QStringLiteral("select max(ID) from BEKLET")).toLongLong();
        exec(QStringLiteral("insert into BEKLET_STOK (BEKLET_ID, STOK_ID, DEPO_ID, MIKTAR, FIYAT, KDV_DURUM) "
                            "values (?, ?, ?, 4, 10, 2)"),
             {id, elma, depo});
        return id;
    };
    data::Database obur;
    obur.setDatabaseName(Frm_DataModule->IBDatabase->databaseName());
    obur.setUserName(shell::kDbUser);
    obur.setPassword(shell::databasePassword());
    obur.open();
    data::Transaction oburTr(&obur);
    data::DataSet* b = qv::till::bekletTablosu();
    if (!b->isActive())
        b->open();

    const qint64 ilk = tut();
    const auto kazanan = qv::till::bekleyeniSahiplen(&obur, &oburTr, ilk);
    ASSERT_TRUE(kazanan);
    ASSERT_EQ(kazanan->satirlar.size(), 1);
    EXPECT_EQ(kazanan->satirlar[0].stokId.toLongLong(), elma);
    EXPECT_FALSE(qv::till::bekleyeniSahiplen(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit1, ilk));

    // the other till's delete still uncommitted
    const qint64 ikinci = tut();
    {
        data::Statement d(&obur, &oburTr);
        d.setSql(QStringLiteral("delete from BEKLET where ID = ?"));
        d.setParams({ikinci});
        d.execute();
    }
    EXPECT_FALSE(qv::till::bekleyeniSahiplen(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit1, ikinci));
    oburTr.commit();

    // through the window: the list still shows a sale another till took
    const qint64 ucuncu = tut();
    tillAc([&](TFrm_Hizli_Satis& w) {
        modal.queue(QStringLiteral("Frm_Bekleyen"), [&](QDialog& d) {
            auto& f = static_cast<TFrm_Bekleyen&>(d);
            ASSERT_TRUE(qv::till::bekleyeniSahiplen(&obur, &oburTr, ucuncu));
            f.bt_cagir->click();
            EXPECT_TRUE(f.isVisible());
            f.bt_kapat->click();
        });
        w.bt_bekleyen->click();
        EXPECT_EQ(satirlar()->recordCount(), 0);
        EXPECT_EQ(baslikDegeri("CARI_ID").toLongLong(), perakende);
    });
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Seçili bekleyen satış başka bir kasada çağrıldı ya da iptal edildi.")});
    obur.close();
}

} // namespace
} // namespace qv::test
