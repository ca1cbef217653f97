// Every window that shows a kept figure (a balance, an on-hand, a report's
// totals) shows it as it was at one moment, while another copy posts and the
// background fold commits inside the reading: each reader's statement is
// caught as it opens (or after its first row), another attachment then
// commits one more unit on every key and the program's fold of their rows,
// and the reading goes on. Read in read committed the figures would count
// what committed meanwhile, and a kept key read row by row would count the
// rows the fold took once more.

#include "tests/till/tillfixture.h"

#include "accounts/bakiye_listeleri.h"
#include "accounts/banka_liste.h"
#include "accounts/cari_liste.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "data/database.h"
#include "data/sqlcore.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "reports/yonetim_rapor.h"
#include "shell/bakiyebakimi.h"
#include "shell/bakiyeokuma.h"
#include "shell/datamodule.h"
#include "platform/displayformat.h"
#include "stock/stok_liste.h"
#include "stock/stok_sec.h"
#include "stock/uretim_rapor.h"
#include "till/hizli_satis.h"
#include "till/odeme.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <memory>

namespace qv::test {
namespace {

class KeptBalanceReads : public TillFixture {
protected:
    KeptBalanceReads()
    {
        for (const char* ad : {"ALİ", "VELİ"}) {
            const qint64 id = addAccount(QString::fromUtf8(ad));
            hesaplar << id;
            anahtarlar.push_back({Kind::Hesap, id});
        }
        for (const char* kod : {"P1", "P2"}) {
            const qint64 id = addProduct(QString::fromLatin1(kod), QStringLiteral("ÜRÜN ") + QString::fromLatin1(kod),
                                         20, QStringLiteral("10"), QStringLiteral("4"));
            urunler << id;
            anahtarlar.push_back({Kind::Urun, id});
        }
        for (int i = 1; i <= 2; ++i) {
            const qint64 banka = committed(QStringLiteral("select gen_id(GEN_BANKA_ID, 1) from rdb$database")).toLongLong();
            exec(QStringLiteral("insert into BANKA (ID, BANKA_KODU, BANKA_ADI) values (?, ?, ?)"),
                 {banka, QStringLiteral("B%1").arg(i), QStringLiteral("BANKA %1").arg(i)});
            anahtarlar.push_back({Kind::Banka, banka});
            const qint64 kutu = committed(QStringLiteral("select gen_id(GEN_KASA_ID, 1) from rdb$database")).toLongLong();
            exec(QStringLiteral("insert into KASA (ID, KASA) values (?, ?)"), {kutu, QStringLiteral("KUTU %1").arg(i)});
            anahtarlar.push_back({Kind::Kasa, kutu});
        }
        anahtarlar.push_back({Kind::Hesap, perakende});
        // Two postings a key, each committed by itself: two kept rows a key.
        for (const char* tutar : {"10", "5"}) {
            data::Transaction tr(Frm_DataModule->IBDatabase);
            for (const Anahtar& a : anahtarlar)
                isle(*Frm_DataModule->IBDatabase, tr, a, QString::fromLatin1(tutar));
            tr.commit();
        }
    }

    ~KeptBalanceReads() override { data::setFetchHook({}); }

    enum class Kind { Hesap, Urun, Banka, Kasa };
    struct Anahtar {
        Kind tur;
        qint64 id;
    };

    static void isle(data::Database& db, data::Transaction& tr, const Anahtar& a, const QString& tutar)
    {
        static const char* const sql[] = {
            "insert into CARI_HAREKET (CARI_ID, BORC_ALACAK, TUTAR, TARIH) values (?, 1, ?, current_date)",
            "insert into STOK_HAREKET (STOK_ID, GIRIS_CIKIS, MIKTAR, TARIH) values (?, 1, ?, current_date)",
            "insert into BANKA_HAREKET (BANKA_ID, BORC, ALACAK, TARIH) values (?, ?, 0, current_date)",
            "insert into KASA_HAREKET (KASA_ID, TIPI, GIRIS_CIKIS, TARIH, TUTAR, GELIR_TUTAR, ISLEM_YERI) "
            "values (?, 74, 1, current_date, ?, ?, 2)",
        };
        data::Statement st(&db, &tr);
        st.setSql(QString::fromLatin1(sql[int(a.tur)]));
        st.setParams(a.tur == Kind::Kasa ? QVariantList{a.id, tutar, tutar} : QVariantList{a.id, tutar});
        st.execute();
    }

    // The first time a statement of the program's attachment that holds
    // `isaret` has fetched `satir` rows: `once` runs, then another attachment
    // commits one more unit on every key and then the program's fold.
    void araya(const QString& isaret, int satir, std::function<void()> once = {})
    {
        m_oldu = false;
        data::setFetchHook([this, isaret, satir, once](data::Transaction* tr, const QString& sql, int fetched) {
            if (m_araya || m_oldu || fetched != satir || tr->database() != Frm_DataModule->IBDatabase
                || !sql.contains(isaret, Qt::CaseInsensitive))
                return;
            m_araya = true;
            if (once)
                once();
            const std::unique_ptr<data::Database> diger = Frm_DataModule->IBDatabase->attachAgain(0);
            {
                data::Transaction yaz(diger.get());
                for (const Anahtar& a : anahtarlar)
                    isle(*diger, yaz, a, QStringLiteral("1"));
                yaz.commit();
            }
            // A turn of the upkeep started by the login may hold the fold.
            int katlanan = 0;
            for (int deneme = 0; deneme < 3000; ++deneme) {
                if (const auto n = shell::bakiyeleriTopla(*diger)) {
                    katlanan = *n;
                    break;
                }
                QThread::msleep(20);
            }
            EXPECT_GT(katlanan, 0) << "the fold folded nothing";
            m_oldu = true;
            m_araya = false;
        });
    }

    // What happened inside the reading: fails the test when it never came.
    void arayaGirdi() const { EXPECT_TRUE(m_oldu) << "the reading was never caught"; }

    static QString metin(const QVariant& v) { return FaturaFixture::text(v); }

    // A column of every row of a list, by the key column.
    static QMap<qint64, QString> kolon(data::DataSet* ds, const QString& anahtar, const QString& alan)
    {
        QMap<qint64, QString> m;
        for (const auto& [k, v] : metinler(ds, anahtar, alan))
            m.insert(k.toLongLong(), v);
        return m;
    }
    static QList<std::pair<QVariant, QString>> metinler(data::DataSet* ds, const QString& anahtar, const QString& alan)
    {
        QList<std::pair<QVariant, QString>> l;
        const int n = ds->recordCount();
        const int ki = ds->fieldIndex(anahtar);
        const int fi = ds->fieldIndex(alan);
        for (int r = 0; r < n; ++r)
            l.append({ds->valueAt(r, ki), metin(ds->valueAt(r, fi))});
        return l;
    }

    // The key's ledger as committed now.
    QString defter(const Anahtar& a)
    {
        static const char* const sql[] = {
            "select sum(BORC - ALACAK) from CARI_HAREKET where CARI_ID = ?",
            "select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?",
            "select sum(BORC - ALACAK) from BANKA_HAREKET where BANKA_ID = ?",
            "select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET where KASA_ID = ?",
        };
        return metin(committed(QString::fromLatin1(sql[int(a.tur)]), {a.id}));
    }

    QList<qint64> hesaplar;
    QList<qint64> urunler;
    std::vector<Anahtar> anahtarlar;

private:
    bool m_araya = false;
    bool m_oldu = false;
};

// The till's payment window reads the customer's balance the receipt prints,
// the open sale's own rows with it.
TEST_F(KeptBalanceReads, TheTillsAccountBoxShowsTheBalanceOfOneMoment)
{
    urun(QStringLiteral("111"), QStringLiteral("KAHVE"), QStringLiteral("100"));
    QString beklenen, okunan;
    araya(QStringLiteral("KENDI_SAYI"), 0, [&] {
        beklenen = metin(inside(QStringLiteral("select sum(BORC - ALACAK) from CARI_HAREKET where CARI_ID = ?"),
                                {perakende}));
    });
    tillAc([&](TFrm_Hizli_Satis& w) {
        okut(w, QStringLiteral("111"));
        modal.queue(QStringLiteral("Frm_Nakit_Satis"), [&](QDialog& d) {
            okunan = metin(Frm_DataModule->Tbl_RBakiye->value(QStringLiteral("BAKIYE")));
            static_cast<TFrm_Nakit_Satis&>(d).cxButton2->click();
        });
        w.bt_nakit->click();
    });
    arayaGirdi();
    EXPECT_FALSE(beklenen.isEmpty());
    EXPECT_EQ(okunan, beklenen);
}

// The lists and list-like reports that show a kept figure a row, each
// figure against its ledger as it stood when the reading began.
TEST_F(KeptBalanceReads, EveryListShowsItsKeptFiguresOfOneMoment)
{
    exec(QStringLiteral("insert into RECETE (ID, KODU) values (1, 'R1')"));
    for (int i = 0; i < urunler.size(); ++i)
        exec(QStringLiteral("insert into RECETE_SATIR (ID, RECETE_ID, TIPI, STOK_ID, MIKTAR) values (?, 1, 1, ?, 1)"),
             {i + 1, urunler[i]});
    exec(QStringLiteral("insert into URETIM_EMRI (ID, PARTI_NO, RECETE_ID, MIKTAR) values (1, 'E1', 1, 1)"));
    using Okunan = QMap<qint64, QString>;
    struct Liste {
        const char* ad;
        const char* isaret; // a text of the reading's statement
        int satir;          // rows fetched when the commits land
        Kind tur;
        std::function<Okunan()> oku;
    };
    const Liste listeler[] = {
        // the picker's on-hand, read a page of products at a time
        {"product picker", "from STOK_BAKIYE b where b.STOK_ID = stok.ID", 1, Kind::Urun,
         [] {
             TFrm_Stok_Sec w;
             w.cxButton2->click();
             return kolon(w.Tbl_Stok_Liste, QStringLiteral("ID"), QStringLiteral("MEVCUT"));
         }},
        // the product list reads a key's kept rows one by one after its rows:
        // the fold between two of them is the fault itself
        {"product list lookup", "from STOK_BAKIYE b where b.STOK_ID in", 1, Kind::Urun,
         [] {
             TFrm_Stok_Liste w;
             w.Tumunu_Goster();
             return kolon(w.Tbl_Stok_Liste, QStringLiteral("ID"), QStringLiteral("MEVCUT"));
         }},
        {"account list column", "from CARI_BAKIYE b where b.CARI_ID = cari.ID", 1, Kind::Hesap,
         [] {
             TFrm_Cari_Liste w;
             w.Tumunu_Goster();
             return kolon(w.liste(), QStringLiteral("ID"), QStringLiteral("BAKIYE"));
         }},
        {"bank list", "from BANKA_BAKIYE b where b.BANKA_ID = banka.ID", 1, Kind::Banka,
         [] {
             TFrm_Banka_Liste w;
             w.Tumunu_Goster();
             return kolon(w.liste(), QStringLiteral("ID"), QStringLiteral("BAKIYE"));
         }},
        {"cash list", "from KASA_BAKIYE", 0, Kind::Kasa,
         [] {
             TFrm_Kasa_Bakiye w;
             w.Tumunu_Goster();
             return kolon(w.liste(), QStringLiteral("ID"), QStringLiteral("BAKIYE"));
         }},
        // the account balance list sums the kept rows as the account report does
        {"account report totals", "from CARI_BAKIYE group by", 0, Kind::Hesap,
         [] {
             TFrm_Cari_Bakiye w;
             w.Tumunu_Goster();
             return kolon(w.liste(), QStringLiteral("ID"), QStringLiteral("BAKIYE"));
         }},
        // the production shortages read each input's on-hand through SP_URETIM_MEVCUT
        {"production on-hand", "SP_URETIM_EKSIK", 0, Kind::Urun,
         [this] {
             TFrm_Eksik_Listesi w;
             w.Tumunu_Goster();
             Okunan m;
             for (const auto& [kod, mevcut] : metinler(w.liste(), QStringLiteral("OP_STOK_KODU"), QStringLiteral("OP_MEVCUT")))
                 m.insert(committed(QStringLiteral("select ID from STOK where STOK_KODU = ?"), {kod}).toLongLong(), mevcut);
             return m;
         }},
    };
    for (const Liste& l : listeler) {
        SCOPED_TRACE(l.ad);
        QMap<qint64, QString> beklenen;
        for (const Anahtar& a : anahtarlar)
            if (a.tur == l.tur)
                beklenen.insert(a.id, defter(a));
        araya(QString::fromUtf8(l.isaret), l.satir);
        const Okunan okunan = l.oku();
        arayaGirdi();
        for (auto it = beklenen.cbegin(); it != beklenen.cend(); ++it)
            EXPECT_EQ(okunan.value(it.key()), it.value()) << it.key();
    }
}

TEST_F(KeptBalanceReads, TheAccountListsTotalIsOfOneMoment)
{
    const auto toplam = committed(QStringLiteral("select sum(BORC - ALACAK) from CARI_HAREKET")).value<data::Numeric>();
    araya(QStringLiteral("bakiyeler"), 0);
    TFrm_Cari_Liste w;
    w.Tumunu_Goster();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.lbl_bakiye_toplam->text().isEmpty(); }));
    arayaGirdi();
    EXPECT_EQ(w.lbl_bakiye_toplam->text(), Frm_DataModule->para_ondalik_format->format(toplam.units(), toplam.scale()));
}

TEST_F(KeptBalanceReads, TheGeneralStatusIsOfOneMoment)
{
    const QString kasa = metin(committed(QStringLiteral("select sum(GELIR_TUTAR - GIDER_TUTAR) from KASA_HAREKET")));
    const QString banka = metin(committed(QStringLiteral("select sum(BORC - ALACAK) from BANKA_HAREKET")));
    const QString alacak = metin(committed(QStringLiteral(
        "select sum(B) from (select sum(BORC - ALACAK) as B from CARI_HAREKET group by CARI_ID having sum(BORC - ALACAK) > 0)")));
    Yonetim_Rapor_Turu = 1;
    araya(QStringLiteral("SP_GENEL_DURUM"), 0);
    TFrm_Yonetim_Rapor w;
    w.Sorgu_ftarih->setDate(QDate::currentDate());
    w.sorguyuAc();
    arayaGirdi();
    QMap<QString, QString> kalemler;
    data::DataSet* r = w.Tbl_Rapor1;
    for (r->first(); !r->eof(); r->next())
        kalemler.insert(r->value(QStringLiteral("KALEM")).toString(), metin(r->value(QStringLiteral("TUTAR"))));
    EXPECT_EQ(kalemler.value(QStringLiteral("Kasa")), kasa);
    EXPECT_EQ(kalemler.value(QStringLiteral("Banka")), banka);
    EXPECT_EQ(kalemler.value(QStringLiteral("Cari Alacaklar")), alacak);
    Yonetim_Rapor_Turu = 0;
}

// The account balance view as the vouchers' and documents' panels read it.
TEST_F(KeptBalanceReads, TheAccountBalanceViewIsOfOneMoment)
{
    araya(QStringLiteral("sp_cari_bakiye"), 0);
    data::DataSet* b = Frm_DataModule->Tbl_Bakiye;
    b->close();
    b->setSelectSql(shell::cariBakiyeSorgusu());
    b->setParam(QStringLiteral("p1"), hesaplar[0]);
    b->open();
    arayaGirdi();
    EXPECT_EQ(metin(b->value(QStringLiteral("BAKIYE"))), QStringLiteral("15.0000"));
    EXPECT_EQ(b->value(QStringLiteral("BAKIYE_TXT")).toString(), QStringLiteral("BORÇLU"));
    b->close();
}

} // namespace
} // namespace qv::test
