#include "stock/urunindeksi.h"

#include "data/criteria.h"
#include "data/database.h"
#include "data/dberror.h"
#include "data/degisimsayaci.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/datamodule.h"
#include "tests/stock/stockfixture.h"
#include "ui/bildirimler.h"

#include <QScopeGuard>

namespace {

using qv::stock::UrunIndeksi;
using qv::stock::UrunKriteri;
using qv::stock::UrunSirasi;

class ProductIndex : public qv::test::StockFixture {
protected:
    qv::data::Database* db() const { return Frm_DataModule->IBDatabase; }
    UrunIndeksi& index() const { return UrunIndeksi::of(db()); }

    // What the database's own contains-match finds, by key.
    QVector<qint64> database(const QString& column, const QString& text)
    {
        qv::data::Criteria c;
        c.contains(column, text);
        qv::data::Transaction tr(db());
        qv::data::Statement st(db(), &tr);
        st.setSql(QStringLiteral("select ID from STOK") + c.where() + QStringLiteral(" order by ID"), false);
        st.setParams(c.values());
        QVector<qint64> ids;
        for (st.execute(); !st.eof(); st.next())
            ids << st.field(0).asInteger();
        return ids;
    }

    QVector<qint64> ordered(const QString& order)
    {
        qv::data::Transaction tr(db());
        qv::data::Statement st(db(), &tr);
        st.setSql(QStringLiteral("select ID from STOK order by ") + order, false);
        QVector<qint64> ids;
        for (st.execute(); !st.eof(); st.next())
            ids << st.field(0).asInteger();
        return ids;
    }

    QVector<qint64> byName(const QString& text)
    {
        UrunKriteri k;
        k.stokAdi = text;
        return index().ara(k, UrunSirasi::Anahtar);
    }
};

// The index answers exactly as the database's statement on texts where the
// Turkish upper case, wildcards typed as text and NULLs decide.
TEST_F(ProductIndex, MatchesTheDatabasesContainsMatchOnTurkishLettersAndWildcards)
{
    const QStringList names = {
        QStringLiteral("ince İpek iğne"), QStringLiteral("INCE ıslak IŞIK"), QStringLiteral("Işık ılık"),
        QStringLiteral("İNCE iplik"),     QStringLiteral("şeker ŞURUP"),     QStringLiteral("Çağ çiğ ÇİĞ"),
        QStringLiteral("ÜZÜM öğün ÖĞÜN"), QStringLiteral("%50 indirim"),     QStringLiteral("a_b 12_3"),
        QStringLiteral("axb 1203"),       QStringLiteral("kayıt 007"),       QStringLiteral(""),
        QStringLiteral("ÿogurt"),         QStringLiteral("mixed İi Iı"),
    };
    int n = 0;
    for (const QString& name : names) {
        ++n;
        const qint64 id = addProduct(QStringLiteral("K%1-").arg(n) + name.left(3), name,
                                     n % 3 ? QStringLiteral("86900%1").arg(n) : QString());
        exec(QStringLiteral("update STOK set OZELKOD1 = ?, URETICI_KODU = ? where ID = ?"),
             {n % 2 ? QVariant(name.toUpper()) : QVariant(), name.right(4), id});
    }
    addProduct(QStringLiteral("BOS"), QString()); // a NULL name

    const QStringList texts = {
        QStringLiteral("i"),   QStringLiteral("I"),    QStringLiteral("ı"),    QStringLiteral("İ"),
        QStringLiteral("ince"), QStringLiteral("İNCE"), QStringLiteral("ınce"), QStringLiteral("ışık"),
        QStringLiteral("IŞIK"), QStringLiteral("iğ"),   QStringLiteral("ŞUR"),  QStringLiteral("çİğ"),
        QStringLiteral("öĞü"),  QStringLiteral("0"),    QStringLiteral("12"),   QStringLiteral("%"),
        QStringLiteral("_"),    QStringLiteral("a_b"),  QStringLiteral("1_0"),  QStringLiteral("%5%d"),
        QStringLiteral("in%im"), QStringLiteral("_İ_"), QStringLiteral("y"),    QStringLiteral("Ÿ"),
        QStringLiteral("x"),    QStringLiteral("qq"),   QStringLiteral(" "),    QStringLiteral("869"),
    };
    struct Column {
        const char* name;
        QString UrunKriteri::*field;
    };
    const Column columns[] = {
        {"STOK_ADI", &UrunKriteri::stokAdi},       {"STOK_KODU", &UrunKriteri::stokKodu},
        {"BARKOD", &UrunKriteri::barkod},           {"OZELKOD1", &UrunKriteri::ozelKod1},
        {"URETICI_KODU", &UrunKriteri::ureticiKodu},
    };
    // Searched whole, and in slices of a few texts each, as a head office's
    // tens of megabytes of names are searched.
    for (const std::size_t dilim : {std::size_t(0), std::size_t(24)}) {
        if (dilim)
            UrunIndeksi::dilimBoyu(dilim);
        for (const Column& c : columns) {
            for (const QString& text : texts) {
                UrunKriteri k;
                k.*c.field = text;
                EXPECT_EQ(index().ara(k, UrunSirasi::Anahtar), database(QString::fromLatin1(c.name), text))
                    << c.name << " " << text.toStdString() << " slices of " << dilim;
            }
        }
    }
    UrunIndeksi::dilimBoyu(0);

    // Criteria together, and the group.
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (77, 'Grup')"));
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = 77 where STOK_ADI starting with 'İ' or STOK_ADI starting with 'I'"));
    UrunKriteri k;
    k.stokAdi = QStringLiteral("ince");
    k.ozelKod1 = QStringLiteral("p");
    const QVector<qint64> ozel = database(QStringLiteral("OZELKOD1"), k.ozelKod1);
    QVector<qint64> both;
    for (const qint64 id : database(QStringLiteral("STOK_ADI"), k.stokAdi))
        if (ozel.contains(id))
            both << id;
    EXPECT_FALSE(both.isEmpty());
    EXPECT_EQ(index().ara(k, UrunSirasi::Anahtar), both);

    k = UrunKriteri();
    k.stokAdi = QStringLiteral("i");
    k.grupId = 77;
    QVector<qint64> grouped;
    for (const qint64 id : database(QStringLiteral("STOK_ADI"), k.stokAdi))
        if (committed(QStringLiteral("select STOK_GRUP_ID from STOK where ID = ?"), {id}).toInt() == 77)
            grouped << id;
    EXPECT_FALSE(grouped.isEmpty());
    EXPECT_EQ(index().ara(k, UrunSirasi::Anahtar), grouped);

    // A text the database's character set cannot hold: the criteria's refusal.
    EXPECT_THROW(byName(QStringLiteral("€ok ☺")), qv::data::DbError);
}

// Code and name order as the collation gives them, after changes too.
TEST_F(ProductIndex, OrdersAsTheCollationDoes)
{
    for (const auto& [code, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Ç-2", "çay"}, {"C-1", "Cam"}, {"ı-9", "ılık"}, {"I-8", "İnce"}, {"i-7", "ince"},
             {"Ş-3", "şeker"}, {"S-4", "Su"}, {"Ö-5", "örtü"}, {"O-6", "Ozan"}, {"10", "10 numara"},
             {"9", "9 numara"}}) {
        addProduct(QString::fromUtf8(code), QString::fromUtf8(name));
    }
    EXPECT_EQ(index().ara({}, UrunSirasi::Kod), ordered(QStringLiteral("STOK_KODU collate PXW_TURK")));
    EXPECT_EQ(index().ara({}, UrunSirasi::Ad), ordered(QStringLiteral("STOK_ADI collate PXW_TURK")));
    // Enough products that a changed one finds its place in several steps.
    const QString harfler = QStringLiteral("aAçÇğĞıIiİoOöÖsSşŞuUüÜ09 -");
    quint32 tohum = 7;
    auto metin = [&] {
        QString t;
        for (int k = 0; k < 6; ++k) {
            tohum = tohum * 1103515245u + 12345u;
            t += harfler[int((tohum >> 16) % quint32(harfler.size()))];
        }
        return t;
    };
    QVector<qint64> ids;
    for (int i = 0; i < 300; ++i)
        ids << addProduct(metin(), metin());
    EXPECT_EQ(index().ara({}, UrunSirasi::Ad), ordered(QStringLiteral("STOK_ADI collate PXW_TURK")));

    exec(QStringLiteral("update STOK set STOK_ADI = 'Ağaç', STOK_KODU = 'A-0' where STOK_KODU = 'Ş-3'"));
    addProduct(QStringLiteral("Ğ-1"), QStringLiteral("ğ harfi"));
    for (int i = 0; i < 6; ++i)
        exec(QStringLiteral("update STOK set STOK_ADI = ?, STOK_KODU = ? where ID = ?"), {metin(), metin(), ids[i * 40]});
    exec(QStringLiteral("update STOK set STOK_ADI = null where ID = ?"), {ids[7]});
    exec(QStringLiteral("delete from STOK where ID = ?"), {ids[9]});
    addProduct(metin(), metin());
    EXPECT_EQ(index().ara({}, UrunSirasi::Kod), ordered(QStringLiteral("STOK_KODU collate PXW_TURK")));
    EXPECT_EQ(index().ara({}, UrunSirasi::Ad), ordered(QStringLiteral("STOK_ADI collate PXW_TURK")));
}

// A big company's two orders are sorted at once, the code's on an attachment
// of its own.
TEST_F(ProductIndex, OrdersSortedOnTwoAttachmentsAtOnceAreTheCollations)
{
    UrunIndeksi::ayriOkumaEsigi(1);
    const auto back = qScopeGuard([] { UrunIndeksi::ayriOkumaEsigi(0); });
    for (const auto& [code, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Ç-2", "çay"}, {"C-1", "Cam"}, {"ı-9", "ılık"}, {"I-8", "İnce"}, {"i-7", "ince"},
             {"Ş-3", "şeker"}, {"S-4", "Su"}, {"Ö-5", "örtü"}, {"O-6", "Ozan"}}) {
        addProduct(QString::fromUtf8(code), QString::fromUtf8(name));
    }
    EXPECT_EQ(index().ara({}, UrunSirasi::Kod), ordered(QStringLiteral("STOK_KODU collate PXW_TURK")));
    EXPECT_EQ(index().ara({}, UrunSirasi::Ad), ordered(QStringLiteral("STOK_ADI collate PXW_TURK")));
}

// Keys far apart (a range imported with its own numbers) are placed by a
// search, not by a table as long as the highest key.
TEST_F(ProductIndex, OrdersAsTheCollationDoesWithKeysFarApart)
{
    addProduct(QStringLiteral("B-1"), QStringLiteral("şeker"));
    exec(QStringLiteral("set generator GEN_STOK_ID to 900000000"));
    addProduct(QStringLiteral("A-2"), QStringLiteral("çay"));
    addProduct(QStringLiteral("Ç-3"), QStringLiteral("Su"));
    EXPECT_EQ(index().ara({}, UrunSirasi::Kod), ordered(QStringLiteral("STOK_KODU collate PXW_TURK")));
    EXPECT_EQ(index().ara({}, UrunSirasi::Ad), ordered(QStringLiteral("STOK_ADI collate PXW_TURK")));
    EXPECT_EQ(index().ara({}, UrunSirasi::Ad).size(), 3);
}

// Another copy's products are found, changed and gone without a notice; one
// that took its change number before a later one committed is still found
// when it commits.
TEST_F(ProductIndex, FollowsAnotherCopysChangesThroughTheChangeLog)
{
    const qint64 kalem = addProduct(QStringLiteral("P1"), QStringLiteral("Kalem"));
    const qint64 silgi = addProduct(QStringLiteral("P2"), QStringLiteral("Silgi"));
    index().hazirla();
    EXPECT_EQ(byName(QStringLiteral("kalem")), QVector<qint64>{kalem});

    exec(QStringLiteral("update STOK set STOK_ADI = 'Kurşun kalem' where ID = ?"), {silgi});
    exec(QStringLiteral("delete from STOK where ID = ?"), {kalem});
    const qint64 defter = addProduct(QStringLiteral("P3"), QStringLiteral("Kalem defteri"));
    EXPECT_EQ(byName(QStringLiteral("kalem")), (QVector<qint64>{silgi, defter}));
    EXPECT_EQ(index().urunSayisi(), 2);

    // The late one takes its number first and commits after the other.
    qv::data::Transaction late(db());
    qv::data::Statement st(db(), &late);
    st.setSql(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI) values (gen_id(GEN_STOK_ID, 1), 'G', 'Geç kalem')"));
    st.execute();
    const qint64 erken = addProduct(QStringLiteral("P4"), QStringLiteral("Erken kalem"));
    EXPECT_EQ(byName(QStringLiteral("kalem")), (QVector<qint64>{silgi, defter, erken}));
    late.commit();
    EXPECT_EQ(byName(QStringLiteral("kalem")).size(), 4);

    // One that commits after the others have been seen for the while a commit
    // may take (none here) is found all the same.
    qv::data::DegisimSayaci::gecikmeyiAyarla(0);
    const auto geri = qScopeGuard([] { qv::data::DegisimSayaci::gecikmeyiAyarla(5000); });
    qv::data::Transaction later(db());
    qv::data::Statement st2(db(), &later);
    st2.setSql(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI) values (gen_id(GEN_STOK_ID, 1), 'H', 'Sonra kalem')"));
    st2.execute();
    addProduct(QStringLiteral("P5"), QStringLiteral("Kalem ucu"));
    EXPECT_EQ(byName(QStringLiteral("kalem")).size(), 5);
    EXPECT_EQ(byName(QStringLiteral("kalem")).size(), 5);
    later.commit();
    EXPECT_EQ(byName(QStringLiteral("kalem")).size(), 6);

    // A price change is no change of the searched texts: the log stays.
    const QVariant before = committed(QStringLiteral("select gen_id(GEN_STOK_DEGISIM, 0) from rdb$database"));
    exec(QStringLiteral("update STOK set SATIS_FIYAT = 5 where ID = ?"), {silgi});
    EXPECT_EQ(committed(QStringLiteral("select gen_id(GEN_STOK_DEGISIM, 0) from rdb$database")), before);
}

// This copy's own saves come by the notice and are read by key.
TEST_F(ProductIndex, NoticeOfThisCopysSaveIsReadAtTheNextSearch)
{
    const qint64 id = addProduct(QStringLiteral("P1"), QStringLiteral("Defter"));
    index().hazirla();
    // The log is out of the way: only the notice tells.
    exec(QStringLiteral("alter trigger STOK_AIUD_DEGISIM inactive"));
    exec(QStringLiteral("update STOK set STOK_ADI = 'Ajanda' where ID = ?"), {id});
    EXPECT_EQ(byName(QStringLiteral("ajanda")), QVector<qint64>{});
    qv::ui::bildir(qv::ui::Aile::Stok, id);
    EXPECT_EQ(byName(QStringLiteral("ajanda")), QVector<qint64>{id});
    EXPECT_EQ(byName(QStringLiteral("defter")), QVector<qint64>{});
}

// The till's scan: the whole code through the database's index, never a part.
TEST_F(ProductIndex, TillScanFindsOnlyTheWholeBarcode)
{
    TFrm_DataModule* dm = Frm_DataModule;
    const qint64 uzun = addProduct(QStringLiteral("P1"), QStringLiteral("Süt"), QStringLiteral("8690000012345"));
    const qint64 kisa = addProduct(QStringLiteral("P2"), QStringLiteral("Tartılı"), QStringLiteral("12345"));
    EXPECT_EQ(qv::stock::barkoduOlanUrun(db(), dm->Tr_List, QStringLiteral("8690000012345")), uzun);
    EXPECT_EQ(qv::stock::barkoduOlanUrun(db(), dm->Tr_List, QStringLiteral("12345")), kisa);
    EXPECT_EQ(qv::stock::barkoduOlanUrun(db(), dm->Tr_List, QStringLiteral("1234")), std::nullopt);
    EXPECT_EQ(qv::stock::barkoduOlanUrun(db(), dm->Tr_List, QString()), std::nullopt);
}

} // namespace
