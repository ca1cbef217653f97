/*
 * Runs the stock reports through their criteria window and compares the rows they give, and often
 * the text of the printed PDF, with figures worked out by hand from a small ledger. SetUp writes
 * that ledger, a test may add rows of its own, and rapor() starts a command, lets a callback fill
 * the window and reads back the chosen columns. Rows are compared in order, so the expectations
 * test the sort too. A change to a row in SetUp moves the figures of many tests; products with
 * their own code prefix keep a test apart from them.
 */
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "stock/stockcommands.h"
#include "stock/stok_rapor.h"
#include "tests/report/raporcalistir.h"
#include "tests/stock/stockfixture.h"
#include "ui/tipkutusu.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

using qv::data::Numeric;

// A number as a person writes it: no trailing zeros.
QString sayi(const QVariant& v)
{
    // Goes through a double with at most 12 digits, and the g format drops trailing zeros: 5.3750
    // reads 5.375 and 12.0000 reads 12. Dates keep only day and month, so the expected rows say
    // nothing about the year, and a null reads as an empty text.
    if (v.metaType() == QMetaType::fromType<Numeric>())
        return QString::number(v.value<Numeric>().toDouble(), 'g', 12);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd.MM"));
    return v.toString();
}

// Two warehouses, three products with movements (two of them namesakes
// "Armut") and one without, two accounts of one title, rows before, on and
// after the edges of March 2025.
class StokRapor : public qv::test::StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        QDir(programFolder()).mkpath(QStringLiteral("Rapor"));
        // Ten layouts, Rp20 to Rp29, go into the Rapor folder under the program folder that the
        // base SetUp has prepared, hence the call to it first.
        for (int n = 20; n <= 29; ++n)
            QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/Rp%1.fr3").arg(n)),
                        QDir(programFolder()).filePath(QStringLiteral("Rapor/Rp%1.fr3").arg(n)));
        merkez = tanim(QStringLiteral("DEPO"), QStringLiteral("DEPO_ADI"), QStringLiteral("Merkez"));
        sube = tanim(QStringLiteral("DEPO"), QStringLiteral("DEPO_ADI"), QStringLiteral("Şube"));
        cari1 = tanim(QStringLiteral("CARI"), QStringLiteral("UNVANI"), QStringLiteral("Aynı Ünvan Ltd."));
        cari2 = tanim(QStringLiteral("CARI"), QStringLiteral("UNVANI"), QStringLiteral("Aynı Ünvan Ltd."));
        // The two prices are the card's purchase and sale price, used for the inventory value on
        // bases 3 and 4. No movement here refers to B-1, so its key is not kept.
        a1 = urun("A-1", "Armut", "4.25", "9.5");
        a2 = urun("A-2", "Armut", "3", "6");
        urun("B-1", "Boş Ürün", "1", "2");
        c1 = urun("C-1", "Ceviz", "80", "120");
        // Over the whole ledger A-1 has 12 in and 8 out in Merkez and 6 in and 1 out in Şube, so 4
        // and 5 on hand. The rows of 1 and 31 March show that both edges of a period count; those
        // of February feed the carry-over, and the one of 5 April must stay out of the March
        // figures.
        hareket(a1, merkez, "2025-02-10", 70, "F-ŞUB", "10", "0", "5", cari1);
        hareket(a1, merkez, "2025-02-20", 74, "S-ŞUB", "0", "4", "8", cari1);
        hareket(a1, sube, "2025-03-01", 1, "SG-1", "6", "0", "6", 0);
        hareket(a1, sube, "2025-03-10", 74, "S-MAR2", "0", "1", "13", cari2);
        hareket(a1, merkez, "2025-03-15", 74, "S-MAR", "0", "4", "9", cari1);
        hareket(a1, merkez, "2025-04-05", 70, "F-NİS", "2", "0", "7", cari1);
        hareket(a2, sube, "2025-02-01", 1, "SG-0", "5", "0", "4", 0);
        hareket(c1, merkez, "2025-03-31", 70, "F-MAR", "1", "0", "100", cari1);
        registerStockCommands();
    }

    qint64 tanim(const QString& tablo, const QString& kolon, const QString& ad)
    {
        // Takes the key from the table's own generator, GEN_DEPO_ID for DEPO, so that keys drawn
        // from it later do not collide with this row. Table and column names are put into the text
        // because a statement cannot take them as parameters; the key and the name are bound.
        const qint64 id =
            committed(QStringLiteral("select gen_id(GEN_%1_ID, 1) from rdb$database").arg(tablo)).toLongLong();
        exec(QStringLiteral("insert into %1 (ID, %2) values (?, ?)").arg(tablo, kolon), {id, ad});
        return id;
    }

    qint64 urun(const char* kod, const char* ad, const char* alis, const char* satis)
    {
        const qint64 id = addProduct(QString::fromUtf8(kod), QString::fromUtf8(ad));
        exec(QStringLiteral("update STOK set ALIS_FIYAT = cast(? as numeric(18,4)), SATIS_FIYAT = cast(? as "
                            "numeric(18,4)) where ID = ?"),
             {QString::fromLatin1(alis), QString::fromLatin1(satis), id});
        return id;
    }

    // A committed ledger row as the posting leaves it: a quantity in or
    // out at a price, its amount on the same side. Warehouse 0 and a null
    // date leave them empty.
    void hareket(qint64 stok, qint64 depo, const char* tarih, int tipi, const char* evrak, const char* giris,
                 const char* cikis, const char* fiyat, qint64 cari)
    {
        // The side is read from the text of giris: exactly "0" means out, anything else in, so an
        // out row has to be written with "0" and not "0.0". MIKTAR and TUTAR take the quantity of
        // that side. For 10 in at 5 this gives TUTAR 50, GIRIS_TUTAR 50 and CIKIS_TUTAR 0.
        const bool girdi = QString::fromLatin1(giris) != QStringLiteral("0");
        // The values below follow the column list, with TUTAR taking two of them, quantity and
        // price, so an added column moves everything after it. A cari of 0 is stored as null, like
        // a depo of 0.
        exec(QStringLiteral("insert into STOK_HAREKET (STOK_ID, DEPO_ID, CARI_ID, TARIH, TIPI, EVRAK_NO, GIRIS_CIKIS, "
                            "MIKTAR, GIRIS, CIKIS, FIYAT, TUTAR, GIRIS_TUTAR, CIKIS_TUTAR, ISLEM_YERI) values "
                            "(?, ?, ?, ?, ?, ?, ?, cast(? as numeric(18,4)), cast(? as numeric(18,4)), "
                            "cast(? as numeric(18,4)), cast(? as numeric(18,4)), cast(? as numeric(18,4)) * "
                            "cast(? as numeric(18,4)), cast(? as numeric(18,4)), cast(? as numeric(18,4)), '1')"),
             {stok, depo ? QVariant(depo) : QVariant(), cari ? QVariant(cari) : QVariant(),
              tarih ? QVariant(QDate::fromString(QString::fromLatin1(tarih), Qt::ISODate)) : QVariant(),
              tipi, QString::fromUtf8(evrak), girdi ? 1 : 2, QString::fromLatin1(girdi ? giris : cikis),
              QString::fromLatin1(giris), QString::fromLatin1(cikis), QString::fromLatin1(fiyat),
              QString::fromLatin1(girdi ? giris : cikis), QString::fromLatin1(fiyat),
              // the amounts on each side
              QString::number(QString::fromLatin1(giris).toDouble() * QString::fromLatin1(fiyat).toDouble()),
              QString::number(QString::fromLatin1(cikis).toDouble() * QString::fromLatin1(fiyat).toDouble())});
    }

    // Runs a stock report command as a user does, `doldur` filling the
    // window; the PDF's text ("" when nothing was previewed) and the rows
    // of the result as `kolonlar` read them.
    QString rapor(const char* komut, const std::function<void(TFrm_Stok_Rapor&)>& doldur,
                  QList<QStringList>* satirlar = nullptr, const QStringList& kolonlar = {}, bool onizleme = true)
    {
        // onizleme is false where the run should end without a preview, on an empty result or a
        // refused entry. komut must be the registered text to the letter: "Stok Değer " ends in a
        // space.
        return qv::test::raporCalistir<TFrm_Stok_Rapor>(
            modal, QDir(programFolder()).filePath(QStringLiteral("rapor.pdf")), "StokRapor", komut, "Frm_Stok_Rapor",
            doldur, onizleme, [&](TFrm_Stok_Rapor& r) {
                if (!satirlar)
                    return;
                // Cleared before anything is read, so a run that found nothing leaves no rows of
                // the case before. A closed data set is skipped by the loop's condition, and the
                // columns are found by name.
                satirlar->clear();
                for (int i = 0; r.Tbl_Rapor1->isActive() && i < r.Tbl_Rapor1->recordCount(); ++i) {
                    QStringList s;
                    for (const QString& k : kolonlar)
                        s << sayi(r.Tbl_Rapor1->valueAt(i, r.Tbl_Rapor1->fieldIndex(k)));
                    satirlar->append(s);
                }
            });
    }

    // The inventory value's rows on `basis` at `tarih` (none: every row),
    // `ek` narrowing the products.
    QList<QStringList> envanter(int basis, const QDate& tarih, const std::function<void(TFrm_Stok_Rapor&)>& ek,
                                const QStringList& kolonlar)
    {
        QList<QStringList> rows;
        rapor(
            "Stok Değer ",
            [&](TFrm_Stok_Rapor& r) {
                // The window opens with today's date, so an invalid tarih is what empties the
                // field and lets every row in. ek runs last, after the basis is chosen.
                qv::platform::setOptionalDate(r.Sorgu_ftarih, tarih);
                sec(r.Sorgu_diger, basis);
                ek(r);
            },
            &rows, kolonlar);
        return rows;
    }

    static void mart(TRaporPenceresi& r)
    {
        qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 3, 1));
        qv::platform::setOptionalDate(r.Sorgu_etarih, QDate(2025, 3, 31));
    }
    static void tikla(TTipKutusu* kutu, const QList<int>& tags)
    {
        // Adds to what is ticked already and clears nothing. Opening and closing the popup
        // afterwards ends the choice the way a user does.
        for (int tag : tags)
            kutu->setTicked(tag, true);
        kutu->showPopup();
        kutu->hidePopup();
    }
    // Chooses by the value behind the item, not by its text or place. A value the box does not
    // have gives index -1, which leaves nothing chosen.
    static void sec(QComboBox* kutu, const QVariant& deger) { kutu->setCurrentIndex(kutu->findData(deger)); }
    static QString miktar(const char* n)
    {
        // Formats the expected figure with the program's own quantity format, so the PDF checks
        // follow its decimals and separators. n has to be a number, as the parsed result is taken
        // at once; para() below does the same with the money format.
        const auto v = *Numeric::parse(QString::fromLatin1(n));
        return Frm_DataModule->miktar_ondalik_format->format(v.units(), v.scale());
    }
    static QString para(const char* n)
    {
        const auto v = *Numeric::parse(QString::fromLatin1(n));
        return Frm_DataModule->para_ondalik_format->format(v.units(), v.scale());
    }

    void expectRows(const QList<QStringList>& rows, const QList<QStringList>& beklenen)
    {
        // The sizes are compared first because the loop indexes both lists with one counter. On a
        // mismatch the messages shown are printed, since a refused run also ends with no rows.
        ASSERT_EQ(rows.size(), beklenen.size()) << dialogs.texts().join(u'\n').toStdString();
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], beklenen[i]) << "row " << i;
    }

    qint64 merkez = 0, sube = 0, cari1 = 0, cari2 = 0, a1 = 0, a2 = 0, c1 = 0;
};

TEST_F(StokRapor, StatementCarriesTheSumsBeforeTheStartFirstAndKeepsNamesakesApart)
{
    // BAKIYE runs on through one product over both warehouses: A-1 carries 10 - 4 = 6, then 6 + 6
    // = 12, 12 - 1 = 11 and 11 - 4 = 7. Its carried amounts are 10 at 5 = 50 and 4 at 8 = 32. C-1
    // has no row before March and so no DEVİR line.
    const QStringList kolonlar{"STOK_KODU", "TARIH", "EVRAK_NO", "GIRIS", "CIKIS", "GIRIS_TUTAR", "CIKIS_TUTAR",
                               "BAKIYE"};
    QList<QStringList> rows;
    // The printed totals take in the DEVİR lines: 50 + 36 + 20 + 100 = 206 in and 32 + 13 + 36 =
    // 81 out, over 6 lines.
    const QString t = rapor(
        "Stok Ektresi",
        [&](TFrm_Stok_Rapor& r) {
            EXPECT_EQ(r.windowTitle(), QStringLiteral("Stok Sorgula"));
            EXPECT_EQ(Stok_Rapor_Acik, 1);
            EXPECT_EQ(Stok_Rapor_Turu, 5);
            mart(r);
        },
        &rows, kolonlar);
    // The carry-over holds the product's rows before 1 March; the row dated
    // the start follows it; A-2 has nothing in March but its carry-over.
    expectRows(rows, {{"A-1", "01.03", "DEVİR", "10", "4", "50", "32", "6"},
                      {"A-1", "01.03", "SG-1", "6", "0", "36", "0", "12"},
                      {"A-1", "10.03", "S-MAR2", "0", "1", "0", "13", "11"},
                      {"A-1", "15.03", "S-MAR", "0", "4", "0", "36", "7"},
                      {"A-2", "01.03", "DEVİR", "5", "0", "20", "0", "5"},
                      {"C-1", "31.03", "F-MAR", "1", "0", "100", "0", "1"}});
    // "Tipi" prints the kind's name.
    for (const QString& s : {QStringLiteral("STOK EKSTRESİ"), QStringLiteral("01.03.2025 - 31.03.2025"),
                             QStringLiteral("DEVİR"), QStringLiteral("Toplam: 6"), para("206"), para("81"),
                             QStringLiteral("STOK GİRİŞ FİŞİ"), QStringLiteral("SATIŞ FATURASI"),
                             QStringLiteral("ALIŞ FATURASI")})
        EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("F-NİS")));
    EXPECT_EQ(Stok_Rapor_Acik, 0);
    EXPECT_EQ(Stok_Rapor_Turu, 0);

    // With one date missing only the rows run, undated, without carry-over.
    rapor(
        "Stok Ektresi", [](TFrm_Stok_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 3, 1)); },
        &rows, {"EVRAK_NO"});
    // Eight is the whole ledger of SetUp, with February and April back in it, although a start
    // date was given.
    EXPECT_EQ(rows.size(), 8);
    EXPECT_FALSE(rows.contains(QStringList{"DEVİR"}));

    // The carry-over follows the same criteria: the Şube warehouse alone.
    rapor(
        "Stok Ektresi",
        [&](TFrm_Stok_Rapor& r) {
            mart(r);
            r.Sorgu_depo_id->setCurrentIndex(r.Sorgu_depo_id->findText(QStringLiteral("Şube")));
        },
        &rows, kolonlar);
    // A-1 loses its DEVİR line because both its February rows are in Merkez, so its balance starts
    // from nothing: 6, then 6 - 1 = 5.
    expectRows(rows, {{"A-1", "01.03", "SG-1", "6", "0", "36", "0", "6"},
                      {"A-1", "10.03", "S-MAR2", "0", "1", "0", "13", "5"},
                      {"A-2", "01.03", "DEVİR", "5", "0", "20", "0", "5"}});
}

TEST_F(StokRapor, QuantitiesPerWarehouseInAPeriodAndUpToADate)
{
    const QStringList kolonlar{"STOK_KODU", "DEPO_ADI", "TGIRIS", "TCIKIS", "MEVCUT"};
    QList<QStringList> rows;
    struct Durum {
        const char* ad;
        const char* komut;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
        QList<QStringList> beklenen;
    };
    // Without dates Stok Bakiye-1 lists every product, B-1 at zero; with a period only those that
    // moved in it, so B-1 and A-2 drop out. Stok Bakiye-2 and Stok Sayım Listesi take the start
    // date as the last day counted. Rows are one per product and warehouse.
    const QList<Durum> durumlar{
        {"kept balances: every product, the one without movements at zero", "Stok Bakiye-1",
         [](TFrm_Stok_Rapor&) {},
         {{"A-1", "Merkez", "12", "8", "4"},
          {"A-1", "Şube", "6", "1", "5"},
          {"A-2", "Şube", "5", "0", "5"},
          {"B-1", "", "0", "0", "0"},
          {"C-1", "Merkez", "1", "0", "1"}}},
        {"the period's movements only", "Stok Bakiye-1", [](TFrm_Stok_Rapor& r) { mart(r); },
         {{"A-1", "Merkez", "0", "4", "-4"}, {"A-1", "Şube", "6", "1", "5"}, {"C-1", "Merkez", "1", "0", "1"}}},
        {"below zero in the period", "Stok Bakiye-1",
         [](TFrm_Stok_Rapor& r) {
             mart(r);
             // The sign tested is that of the period, not of the stock: March took 4 out of Merkez
             // and put nothing in, hence -4, though the whole ledger leaves 4 there.
             sec(r.Sorgu_diger, 4);
         },
         {{"A-1", "Merkez", "0", "4", "-4"}}},
        {"at zero", "Stok Bakiye-1", [](TFrm_Stok_Rapor& r) { sec(r.Sorgu_diger, 5); }, {{"B-1", "", "0", "0", "0"}}},
        {"up to and including the start date; the end date is not asked", "Stok Bakiye-2",
         [](TFrm_Stok_Rapor& r) {
             // mart() still writes 31 March into the disabled field, so the rows also show that it
             // is not used: S-MAR2 of 10 March would make A-1 in Şube 5 instead of 6.
             EXPECT_FALSE(r.Sorgu_etarih->isEnabled());
             mart(r);
         },
         {{"A-1", "Merkez", "10", "4", "6"}, {"A-1", "Şube", "6", "0", "6"}, {"A-2", "Şube", "5", "0", "5"}}},
        {"up to a date, from the ledger under the kinds", "Stok Sayım Listesi",
         [](TFrm_Stok_Rapor& r) {
             qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 3, 10));
             // Kinds 1 and 74 leave out F-ŞUB, of kind 70, so Merkez has 0 in against the 4 out of
             // S-ŞUB, which gives -4. S-MAR2 is dated the day itself and counts.
             tikla(r.cb_tipi, {1, 74});
         },
         {{"A-1", "Merkez", "0", "4", "-4"}, {"A-1", "Şube", "6", "1", "5"}, {"A-2", "Şube", "5", "0", "5"}}},
        {"up to a date in one warehouse", "Stok Sayım Listesi",
         [](TFrm_Stok_Rapor& r) {
             qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 3, 10));
             r.Sorgu_depo_id->setCurrentIndex(r.Sorgu_depo_id->findText(QStringLiteral("Şube")));
         },
         {{"A-1", "Şube", "6", "1", "5"}, {"A-2", "Şube", "5", "0", "5"}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        const QString t = rapor(d.komut, d.doldur, &rows, kolonlar);
        expectRows(rows, d.beklenen);
        EXPECT_TRUE(t.contains(QStringLiteral("Toplam: %1").arg(d.beklenen.size()))) << t.toStdString();
    }
}

// Balances up to a date and the statement's carry-over add up whole months
// from their kept sums and the rest from the ledger, reading the months
// before the date or, when fewer follow it, the kept balances less the months
// after: every way gives the ledger's own sums. A row without a warehouse
// counts under none; one without a date counts in every balance up to a date
// and in no carry-over.
TEST_F(StokRapor, BalancesUpToADateAndCarryOversFromTheMonthsKeptSumsEqualTheLedgers)
{
    // With these rows A-1 stands at 3 in without a warehouse and at 12 in and 9 out in Merkez, A-2
    // at 5 in and 2 out, and C-1 at 8 in, 7 of them undated. The rows of June and August put later
    // months into the ledger, so a date in summer has fewer months after it than before.
    hareket(a1, 0, "2025-03-12", 1, "SG-D", "3", "0", "2", 0);
    hareket(c1, merkez, nullptr, 1, "SG-T", "7", "0", "1", 0);
    hareket(a1, merkez, "2025-06-20", 74, "S-HAZ", "0", "1", "10", cari1);
    hareket(a2, sube, "2025-08-05", 74, "S-AĞU", "0", "2", "4", cari2);
    // Gives back a filler for the window. Everything is captured by value, since the parameters
    // are gone by the time the report runs.
    const auto tarih = [](int ay, int gun, const char* depo = nullptr) {
        return [=](TFrm_Stok_Rapor& r) {
            qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, ay, gun));
            if (depo)
                r.Sorgu_depo_id->setCurrentIndex(r.Sorgu_depo_id->findText(QString::fromUtf8(depo)));
        };
    };
    struct Durum {
        const char* ad;
        const char* komut;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
        QList<QStringList> beklenen;
    };
    // The dates fall beside movements that decide the figures. On 12 March S-MAR of the 15th is
    // still to come, so Merkez has 4 out; on 1 April it is 8, while F-NİS of the 5th is not in
    // yet. On 10 June Merkez is 12 - 8 = 4, on 31 July 12 - 9 = 3. On 1 August A-2 still holds 5,
    // as S-AĞU is dated the 5th.
    const QList<Durum> bakiyeler{
        {"before the first month: the undated row alone", "Stok Bakiye-2", tarih(1, 31),
         {{"C-1", "Merkez", "7", "0", "7"}}},
        {"a month's end, months before it", "Stok Sayım Listesi", tarih(2, 28),
         {{"A-1", "Merkez", "10", "4", "6"}, {"A-2", "Şube", "5", "0", "5"}, {"C-1", "Merkez", "7", "0", "7"}}},
        {"mid-month, months before it", "Stok Bakiye-2", tarih(3, 12),
         {{"A-1", "", "3", "0", "3"},
          {"A-1", "Merkez", "10", "4", "6"},
          {"A-1", "Şube", "6", "1", "5"},
          {"A-2", "Şube", "5", "0", "5"},
          {"C-1", "Merkez", "7", "0", "7"}}},
        {"mid-month in one warehouse", "Stok Sayım Listesi", tarih(3, 12, "Merkez"),
         {{"A-1", "Merkez", "10", "4", "6"}, {"C-1", "Merkez", "7", "0", "7"}}},
        {"a month's first day", "Stok Sayım Listesi", tarih(4, 1),
         {{"A-1", "", "3", "0", "3"},
          {"A-1", "Merkez", "10", "8", "2"},
          {"A-1", "Şube", "6", "1", "5"},
          {"A-2", "Şube", "5", "0", "5"},
          {"C-1", "Merkez", "8", "0", "8"}}},
        {"mid-month, fewer months after it", "Stok Bakiye-2", tarih(6, 10),
         {{"A-1", "", "3", "0", "3"},
          {"A-1", "Merkez", "12", "8", "4"},
          {"A-1", "Şube", "6", "1", "5"},
          {"A-2", "Şube", "5", "0", "5"},
          {"C-1", "Merkez", "8", "0", "8"}}},
        {"a month's end, fewer months after it", "Stok Sayım Listesi", tarih(7, 31),
         {{"A-1", "", "3", "0", "3"},
          {"A-1", "Merkez", "12", "9", "3"},
          {"A-1", "Şube", "6", "1", "5"},
          {"A-2", "Şube", "5", "0", "5"},
          {"C-1", "Merkez", "8", "0", "8"}}},
        {"a month's first day, fewer months after it, one warehouse", "Stok Bakiye-2", tarih(8, 1, "Şube"),
         {{"A-1", "Şube", "6", "1", "5"}, {"A-2", "Şube", "5", "0", "5"}}},
    };
    QList<QStringList> rows;
    for (const Durum& d : bakiyeler) {
        SCOPED_TRACE(d.ad);
        rapor(d.komut, d.doldur, &rows, {"STOK_KODU", "DEPO_ADI", "TGIRIS", "TCIKIS", "MEVCUT"});
        expectRows(rows, d.beklenen);
    }

    const auto donem = [](QDate bas, QDate son, const char* depo, QList<int> tipler) {
        return [=](TFrm_Stok_Rapor& r) {
            qv::platform::setOptionalDate(r.Sorgu_ftarih, bas);
            qv::platform::setOptionalDate(r.Sorgu_etarih, son);
            if (depo)
                r.Sorgu_depo_id->setCurrentIndex(r.Sorgu_depo_id->findText(QString::fromUtf8(depo)));
            if (!tipler.isEmpty())
                tikla(r.cb_tipi, tipler);
        };
    };
    // The first DEVİR is made of 10 + 6 = 16 in and 4 + 1 = 5 out, worth 50 + 36 = 86 and 32 + 13
    // = 45. From 1 April SG-D and S-MAR join it: 19 in, 9 out, 92 and 81. C-1 gets no DEVİR on 12
    // March, though 7 came in undated, and on 1 April carries only the 1 of F-MAR.
    const QList<Durum> ekstreler{
        {"from mid-month: the month's first days from the ledger", "Stok Ektresi",
         donem(QDate(2025, 3, 12), QDate(2025, 4, 30), nullptr, {}),
         {{"A-1", "12.03", "DEVİR", "16", "5", "86", "45", "11"},
          {"A-1", "12.03", "SG-D", "3", "0", "6", "0", "14"},
          {"A-1", "15.03", "S-MAR", "0", "4", "0", "36", "10"},
          {"A-1", "05.04", "F-NİS", "2", "0", "14", "0", "12"},
          {"A-2", "12.03", "DEVİR", "5", "0", "20", "0", "5"},
          {"C-1", "31.03", "F-MAR", "1", "0", "100", "0", "1"}}},
        {"from a month's first day", "Stok Ektresi", donem(QDate(2025, 4, 1), QDate(2025, 8, 31), nullptr, {}),
         {{"A-1", "01.04", "DEVİR", "19", "9", "92", "81", "10"},
          {"A-1", "05.04", "F-NİS", "2", "0", "14", "0", "12"},
          {"A-1", "20.06", "S-HAZ", "0", "1", "0", "10", "11"},
          {"A-2", "01.04", "DEVİR", "5", "0", "20", "0", "5"},
          {"A-2", "05.08", "S-AĞU", "0", "2", "0", "8", "3"},
          {"C-1", "01.04", "DEVİR", "1", "0", "100", "0", "1"}}},
        {"from a month's first day in one warehouse", "Stok Ektresi",
         donem(QDate(2025, 4, 1), QDate(2025, 8, 31), "Merkez", {}),
         {{"A-1", "01.04", "DEVİR", "10", "8", "50", "68", "2"},
          {"A-1", "05.04", "F-NİS", "2", "0", "14", "0", "4"},
          {"A-1", "20.06", "S-HAZ", "0", "1", "0", "10", "3"},
          {"C-1", "01.04", "DEVİR", "1", "0", "100", "0", "1"}}},
        {"a product's name in one warehouse: namesakes without rows there stay out", "Stok Ektresi",
         [&](TFrm_Stok_Rapor& r) {
             donem(QDate(2025, 4, 1), QDate(2025, 8, 31), "Merkez", {})(r);
             r.Sorgu_STOK_ADI->setText(QStringLiteral("armut"));
         },
         {{"A-1", "01.04", "DEVİR", "10", "8", "50", "68", "2"},
          {"A-1", "05.04", "F-NİS", "2", "0", "14", "0", "4"},
          {"A-1", "20.06", "S-HAZ", "0", "1", "0", "10", "3"}}},
        {"kinds chosen: from the ledger's rows of those kinds", "Stok Ektresi",
         donem(QDate(2025, 3, 12), QDate(2025, 4, 30), nullptr, {70, 74}),
         {{"A-1", "12.03", "DEVİR", "10", "5", "50", "45", "5"},
          {"A-1", "15.03", "S-MAR", "0", "4", "0", "36", "1"},
          {"A-1", "05.04", "F-NİS", "2", "0", "14", "0", "3"},
          {"C-1", "31.03", "F-MAR", "1", "0", "100", "0", "1"}}},
    };
    // In the last case, with kinds 70 and 74, SG-1 and SG-D are out, so A-1 carries 10 - 5 = 5.
    // A-2 has no line at all, since its one row before the start, SG-0, is of kind 1.
    for (const Durum& d : ekstreler) {
        SCOPED_TRACE(d.ad);
        rapor(d.komut, d.doldur, &rows,
              {"STOK_KODU", "TARIH", "EVRAK_NO", "GIRIS", "CIKIS", "GIRIS_TUTAR", "CIKIS_TUTAR", "BAKIYE"});
        expectRows(rows, d.beklenen);
    }
}

// The quantities of a period or up to a date and the totals per account
// walk the products or accounts in the report's order; the card's code,
// name and group, the warehouse and the account's title pick as the lists
// pick (Turkish letters without regard to case), and rows without a
// warehouse or an account sort first.
TEST_F(StokRapor, QuantitiesAndAccountTotalsUnderTheirCriteriaInTheReportsOrder)
{
    hareket(a1, 0, "2025-03-12", 1, "SG-D", "3", "0", "2", 0);
    const qint64 kuruyemis =
        committed(QStringLiteral("select gen_id(GEN_STOK_GRUP_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (?, 'Kuruyemiş')"), {kuruyemis});
    // C-1 alone belongs to the group, so a group criterion leaves its single row of 31 March, and
    // none at all in a period that ends on the 12th.
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = ? where ID = ?"), {kuruyemis, c1});
    const auto doldur = [](QDate bas, QDate son, const char* kod, const char* ad, const char* grup,
                           const char* depo, const char* unvan, QList<int> tipler) {
        // An empty string stands for no criterion, so null must not be passed: the text fields
        // take it as it is, and the two boxes are touched only when there is a name to look up.
        return [=](TFrm_Stok_Rapor& r) {
            qv::platform::setOptionalDate(r.Sorgu_ftarih, bas);
            qv::platform::setOptionalDate(r.Sorgu_etarih, son);
            r.Sorgu_STOK_KODU->setText(QString::fromUtf8(kod));
            r.Sorgu_STOK_ADI->setText(QString::fromUtf8(ad));
            r.Sorgu_cari->setText(QString::fromUtf8(unvan));
            if (*grup)
                r.Sorgu_GRUP_ID->setCurrentIndex(r.Sorgu_GRUP_ID->findText(QString::fromUtf8(grup)));
            if (*depo)
                r.Sorgu_depo_id->setCurrentIndex(r.Sorgu_depo_id->findText(QString::fromUtf8(depo)));
            if (!tipler.isEmpty())
                tikla(r.cb_tipi, tipler);
        };
    };
    const QDate m1(2025, 3, 1), m12(2025, 3, 12), m31(2025, 3, 31);
    struct Durum {
        const char* ad;
        const char* komut;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
        QStringList kolonlar;
        QList<QStringList> beklenen;
    };
    // TGIRIS and TCIKIS mean quantities in the first set and amounts in the second: A-1 without an
    // account has GIRIS 6 + 3 = 9 and TGIRIS 6 at 6 plus 3 at 2 = 42.
    const QStringList miktarlar{"STOK_KODU", "DEPO_ADI", "TGIRIS", "TCIKIS", "MEVCUT"};
    const QStringList toplamlar{"UNVANI", "STOK_KODU", "GIRIS", "CIKIS", "TGIRIS", "TCIKIS"};
    // The accounts share a title, so their lines are kept apart by key: those of cari1, A-1 and
    // C-1, come before the A-1 of cari2. A sort by title and code would bring the two A-1 lines
    // together.
    const QList<Durum> durumlar{
        {"a period: the row without a warehouse first", "Stok Bakiye-1", doldur(m1, m31, "", "", "", "", "", {}),
         miktarlar,
         {{"A-1", "", "3", "0", "3"},
          {"A-1", "Merkez", "0", "4", "-4"},
          {"A-1", "Şube", "6", "1", "5"},
          {"C-1", "Merkez", "1", "0", "1"}}},
        {"a period, the code in small letters", "Stok Bakiye-1", doldur(m1, m31, "a-", "", "", "", "", {}),
         miktarlar,
         {{"A-1", "", "3", "0", "3"}, {"A-1", "Merkez", "0", "4", "-4"}, {"A-1", "Şube", "6", "1", "5"}}},
        {"a period, the name in capitals with the dotted İ", "Stok Bakiye-1",
         doldur(m1, m31, "", "CEVİZ", "", "", "", {}), miktarlar, {{"C-1", "Merkez", "1", "0", "1"}}},
        {"a period in one group and warehouse", "Stok Bakiye-1", doldur(m1, m31, "", "", "Kuruyemiş", "Merkez", "", {}),
         miktarlar, {{"C-1", "Merkez", "1", "0", "1"}}},
        {"up to a date, one group", "Stok Sayım Listesi", doldur(m31, QDate(), "", "", "Kuruyemiş", "", "", {}),
         miktarlar, {{"C-1", "Merkez", "1", "0", "1"}}},
        {"up to a date, a name in one warehouse", "Stok Bakiye-2", doldur(m12, QDate(), "", "armut", "", "Şube", "", {}),
         miktarlar, {{"A-1", "Şube", "6", "1", "5"}, {"A-2", "Şube", "5", "0", "5"}}},
        {"per account: the rows without an account first", "Stok Cari Toplam",
         doldur(m1, m31, "", "", "", "", "", {}), toplamlar,
         {{"", "A-1", "9", "0", "42", "0"},
          {"Aynı Ünvan Ltd.", "A-1", "0", "4", "0", "36"},
          {"Aynı Ünvan Ltd.", "C-1", "1", "0", "100", "0"},
          {"Aynı Ünvan Ltd.", "A-1", "0", "1", "0", "13"}}},
        {"per account in one warehouse", "Stok Cari Toplam", doldur(m1, m31, "", "", "", "Şube", "", {}), toplamlar,
         {{"", "A-1", "6", "0", "36", "0"}, {"Aynı Ünvan Ltd.", "A-1", "0", "1", "0", "13"}}},
        {"per account, a title in capitals and a code", "Stok Cari Toplam",
         doldur(m1, m31, "c-", "", "", "", "AYNI", {}), toplamlar, {{"Aynı Ünvan Ltd.", "C-1", "1", "0", "100", "0"}}},
        {"per account, one group", "Stok Cari Toplam", doldur(m1, m12, "", "", "Kuruyemiş", "", "", {}), toplamlar, {}},
        {"per account, kinds chosen", "Stok Cari Toplam", doldur(m1, m31, "", "", "", "", "", {74}), toplamlar,
         {{"Aynı Ünvan Ltd.", "A-1", "0", "4", "0", "36"}, {"Aynı Ünvan Ltd.", "A-1", "0", "1", "0", "13"}}},
    };
    QList<QStringList> rows;
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        rapor(d.komut, d.doldur, &rows, d.kolonlar, !d.beklenen.isEmpty());
        expectRows(rows, d.beklenen);
    }
}

TEST_F(StokRapor, InventoryValueOnEachBasisAtTheDate)
{
    QList<QStringList> rows;
    struct Durum {
        int basis;
        QDate tarih;
        // Typed into the field for the least quantity: with 5, on 28 February, A-1 with 6 and A-2
        // with exactly 5 stay, while B-1 and C-1 at zero drop out.
        const char* mevcut;
        QList<QStringList> beklenen; // code, on hand, price, value
        const char* toplam;
    };
    // Basis 1 divides the amounts in by the quantities in, (50 + 36) / 16 = 5.375, and values the
    // 7 on hand at 37.625. Basis 2 does so with the rows out, (32 + 13 + 36) / 9 = 9. Bases 3 and
    // 4 take the card's prices. A product never sold has price 0 on basis 2, and one that never
    // moved is listed at 0 on hand.
    const QDate mart31(2025, 3, 31);
    // A-1 to 31 March: in 10 at 5 and 6 at 6, out 4 at 8, 1 at 13, 4 at 9;
    // the April entry at 7 stays out.
    const QList<Durum> durumlar{
        {1, mart31, "", {{"A-1", "7", "5.375", "37.625"}, {"A-2", "5", "4", "20"}, {"B-1", "0", "0", "0"},
                         {"C-1", "1", "100", "100"}}, "157.625"},
        {2, mart31, "", {{"A-1", "7", "9", "63"}, {"A-2", "5", "0", "0"}, {"B-1", "0", "0", "0"},
                         {"C-1", "1", "0", "0"}}, "63"},
        {3, mart31, "", {{"A-1", "7", "4.25", "29.75"}, {"A-2", "5", "3", "15"}, {"B-1", "0", "1", "0"},
                         {"C-1", "1", "80", "80"}}, "124.75"},
        {4, mart31, "", {{"A-1", "7", "9.5", "66.5"}, {"A-2", "5", "6", "30"}, {"B-1", "0", "2", "0"},
                         {"C-1", "1", "120", "120"}}, "216.5"},
        // Before the March rows: A-1 has 10 in and 4 out.
        {1, QDate(2025, 2, 28), "5", {{"A-1", "6", "5", "30"}, {"A-2", "5", "4", "20"}}, "50"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.basis);
        const QString t = rapor(
            "Stok Değer ",
            [&](TFrm_Stok_Rapor& r) {
                EXPECT_EQ(qv::platform::optionalDate(r.Sorgu_ftarih).toDate(), QDate::currentDate());
                EXPECT_EQ(r.Sorgu_diger->currentText(), QStringLiteral("Ortalama Alış"));
                qv::platform::setOptionalDate(r.Sorgu_ftarih, d.tarih);
                sec(r.Sorgu_diger, d.basis);
                r.Sorgu_mevcut->setText(QString::fromLatin1(d.mevcut));
            },
            &rows, {"STOKKODU", "MEVCUT", "FIYAT", "TUTAR"});
        expectRows(rows, d.beklenen);
        EXPECT_TRUE(t.contains(para(d.toplam))) << t.toStdString();
    }
    // A quantity that is no number asks again and runs nothing.
    rapor(
        "Stok Değer ", [](TFrm_Stok_Rapor& r) { r.Sorgu_mevcut->setText(QStringLiteral("beş")); }, nullptr, {}, false);
    // The assertion stops the test here, as constLast() needs a list that is not empty. The
    // refusal names the field and repeats what was typed.
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().constLast().text,
              qv::platform::typedNumberRefusal(QStringLiteral("Mevcut >="), QStringLiteral("beş")));
}

// The averages take every row on their side that carries an amount, returns
// included, from any year up to the date; a row without an amount counts in
// the quantity alone.
TEST_F(StokRapor, InventoryAveragesOverReturnsYearsAndWarehouses)
{
    // D-1 keeps this test apart from the other products. SY-1 came in at price 0, so it raises the
    // stock by 2 but stays out of the average: (40 + 20) / 5 = 12 on 31 March, where counting it
    // would give 60 / 7. What decides is the side a row is on, not its kind: the return SI-ŞUB
    // counts among the amounts in.
    const qint64 d1 = urun("D-1", "Dut", "11", "22");
    hareket(d1, merkez, "2024-12-20", 70, "F-ARA", "4", "0", "10", cari1);
    hareket(d1, sube, "2025-01-15", 3, "SY-1", "2", "0", "0", 0);
    hareket(d1, merkez, "2025-02-10", 74, "S-ŞUB2", "0", "3", "20", cari1);
    hareket(d1, merkez, "2025-02-15", 75, "SI-ŞUB", "1", "0", "20", cari1);
    hareket(d1, sube, "2025-03-01", 71, "AI-MAR", "0", "1", "10", cari1);
    hareket(d1, merkez, "2025-06-01", 70, "F-HAZ", "5", "0", "16", cari1);
    struct Durum {
        int basis;
        QDate tarih;
        QStringList beklenen; // on hand, price, value
    };
    // Without a date F-HAZ joins in: (40 + 20 + 80) / 10 = 14 on 4 + 2 + 1 + 5 - 4 = 8 on hand,
    // worth 112.
    const QList<Durum> durumlar{
        // in 4 + 2 + 1, out 3 + 1; purchases (40 + 20) / 5, sales (60 + 10) / 4
        {1, QDate(2025, 3, 31), {"3", "12", "36"}},
        {2, QDate(2025, 3, 31), {"3", "17.5", "52.5"}},
        // inside a month: its rows up to the day, the return of the 15th
        // only from then on
        {1, QDate(2025, 2, 12), {"3", "10", "30"}},
        {2, QDate(2025, 2, 12), {"3", "20", "60"}},
        {1, QDate(2025, 2, 20), {"4", "12", "48"}},
        // only last year's purchase; nothing sold yet
        {1, QDate(2024, 12, 31), {"4", "10", "40"}},
        {2, QDate(2024, 12, 31), {"4", "0", "0"}},
        // no date: every row, June's purchase too
        {1, QDate(), {"8", "14", "112"}},
        {2, QDate(), {"8", "17.5", "140"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(d.basis).arg(d.tarih.toString()).toStdString());
        expectRows(envanter(
                       d.basis, d.tarih, [](TFrm_Stok_Rapor& r) { r.Sorgu_STOK_KODU->setText(QStringLiteral("D-1")); },
                       {"MEVCUT", "FIYAT", "TUTAR"}),
                   {d.beklenen});
    }
}

// The report asks for its products alone and values each at the date: a row
// without a date counts in the quantity but in no average, a product whose
// rows all come after the date is worth nothing, and the procedure under its
// own name gives the same rows for every product.
TEST_F(StokRapor, InventoryValuePicksItsProductsAndCountsUndatedRowsInTheQuantityAlone)
{
    const qint64 grup = committed(QStringLiteral("select gen_id(GEN_STOK_GRUP_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into STOK_GRUP (PR_ID, PR_NAME) values (?, 'Kuru')"), {grup});
    const qint64 e1 = urun("E-1", "Erik", "1", "2");
    const qint64 e2 = urun("E-2", "Erik Kurusu", "3", "4");
    exec(QStringLiteral("update STOK set STOK_GRUP_ID = ? where ID = ?"), {grup, e2});
    hareket(e1, merkez, "2025-01-10", 70, "F-OCA", "3", "0", "10", cari1);
    // If this undated row were averaged, E-1 would cost (30 + 100) / 5 = 26 instead of 10; it only
    // lifts the stock from 3 to 5.
    hareket(e1, sube, nullptr, 1, "SG-TARIHSIZ", "2", "0", "50", 0);
    hareket(e1, merkez, "2025-05-01", 74, "S-MAY", "0", "1", "20", cari1);
    hareket(e2, merkez, "2025-06-01", 70, "F-HAZ", "4", "0", "5", cari1);
    struct Durum {
        int basis;
        QDate tarih;
        std::function<void(TFrm_Stok_Rapor&)> sec;
        QList<QStringList> beklenen; // code, on hand, price, value
    };
    const auto erik = [](TFrm_Stok_Rapor& r) { r.Sorgu_STOK_ADI->setText(QStringLiteral("erik")); };
    // E-2's only row is dated 1 June, so at 31 March it is listed at 0 on hand and price 0, yet on
    // basis 3 it still shows its card price of 3. Without a date S-MAY leaves E-1 at 5 - 1 = 4.
    const QList<Durum> durumlar{
        // E-1: 3 in at 10 and 2 undated (not averaged); E-2 only after the date
        {1, QDate(2025, 3, 31), erik, {{"E-1", "5", "10", "50"}, {"E-2", "0", "0", "0"}}},
        {2, QDate(2025, 3, 31), erik, {{"E-1", "5", "0", "0"}, {"E-2", "0", "0", "0"}}},
        {2, QDate(), erik, {{"E-1", "4", "20", "80"}, {"E-2", "4", "0", "0"}}},
        {1, QDate(), [&](TFrm_Stok_Rapor& r) { sec(r.Sorgu_GRUP_ID, grup); }, {{"E-2", "4", "5", "20"}}},
        {3, QDate(2025, 3, 31), [](TFrm_Stok_Rapor& r) { r.Sorgu_STOK_KODU->setText(QStringLiteral("e-2")); },
         {{"E-2", "0", "3", "0"}}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(d.basis).arg(d.tarih.toString()).toStdString());
        expectRows(envanter(d.basis, d.tarih, d.sec, {"STOKKODU", "MEVCUT", "FIYAT", "TUTAR"}), d.beklenen);
    }
    // Asks the procedure directly, so nothing narrows the products and B-1 is there as well. The
    // values come as text with four decimals, and none of them holds a space, so splitting at
    // spaces gives one entry per product.
    const QStringList hepsi = committed(QStringLiteral("select list(STOKKODU || ':' || MEVCUT || ':' || FIYAT, ' ') "
                                                       "from STOKENVANTER(1, '31.03.2025')"))
                                  .toString()
                                  .split(u' ');
    EXPECT_EQ(hepsi, QStringList({"A-1:7.0000:5.3750", "A-2:5.0000:4.0000", "B-1:0.0000:0.0000",
                                  "C-1:1.0000:100.0000", "E-1:5.0000:10.0000", "E-2:0.0000:0.0000"}));
}

// The movement lists go by product key, then date and key: the rows without a
// product first (unless the products are narrowed), a product's undated rows
// before its dated ones, and the criteria on the warehouse and account kept.
TEST_F(StokRapor, MovementListsGoByProductKeyThenDateTheRowsWithoutAProductFirst)
{
    exec(QStringLiteral("insert into STOK_HAREKET (DEPO_ID, TARIH, TIPI, EVRAK_NO, GIRIS_CIKIS, MIKTAR, GIRIS, "
                        "CIKIS, ISLEM_YERI) values (?, '2025-03-05', 1, 'X-YOK', 1, 1, 1, 0, '1')"),
         {sube});
    hareket(a1, merkez, nullptr, 1, "A-TARIHSIZ", "1", "0", "1", 0);
    // same day as S-MAR, later key, earlier name
    hareket(a1, merkez, "2025-03-15", 74, "A-AYNI", "0", "1", "9", cari1);
    struct Durum {
        const char* ad;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
        QList<QStringList> beklenen; // code, document
    };
    // A-TARIHSIZ leads the rows of A-1 and drops out as soon as a period is given. On 15 March
    // S-MAR comes before A-AYNI by its smaller key, where a sort by document would turn them
    // round. X-YOK has a warehouse and passes that criterion, but no product code, so "a-" leaves
    // it out.
    const QList<Durum> durumlar{
        {"every row", [](TFrm_Stok_Rapor&) {},
         {{"", "X-YOK"}, {"A-1", "A-TARIHSIZ"}, {"A-1", "F-ŞUB"}, {"A-1", "S-ŞUB"}, {"A-1", "SG-1"},
          {"A-1", "S-MAR2"}, {"A-1", "S-MAR"}, {"A-1", "A-AYNI"}, {"A-1", "F-NİS"}, {"A-2", "SG-0"}, {"C-1", "F-MAR"}}},
        {"March in Şube",
         [&](TFrm_Stok_Rapor& r) {
             mart(r);
             r.Sorgu_depo_id->setCurrentIndex(r.Sorgu_depo_id->findText(QStringLiteral("Şube")));
         },
         {{"", "X-YOK"}, {"A-1", "SG-1"}, {"A-1", "S-MAR2"}}},
        {"March, products A-",
         [](TFrm_Stok_Rapor& r) {
             mart(r);
             r.Sorgu_STOK_KODU->setText(QStringLiteral("a-"));
         },
         {{"A-1", "SG-1"}, {"A-1", "S-MAR2"}, {"A-1", "S-MAR"}, {"A-1", "A-AYNI"}}},
        {"March, out to the account",
         [](TFrm_Stok_Rapor& r) {
             mart(r);
             // 2 is the side hareket() stores for a row out; "aynı" fits both accounts, so S-MAR2
             // of cari2 comes along with the rows of cari1.
             sec(r.Sorgu_giris_cikis, 2);
             r.Sorgu_cari->setText(QStringLiteral("aynı"));
         },
         {{"A-1", "S-MAR2"}, {"A-1", "S-MAR"}, {"A-1", "A-AYNI"}}},
    };
    QList<QStringList> rows;
    for (const char* komut : {"Stok Hareket-1", "Stok Hareket-2"})
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(std::string(komut) + ": " + d.ad);
            rapor(komut, d.doldur, &rows, {"STOK_KODU", "EVRAK_NO"});
            expectRows(rows, d.beklenen);
        }
}

// By name the product lists keep namesakes by key, a card without a name
// first, and the criteria pick among namesakes too.
TEST_F(StokRapor, ProductListsByNameKeepNamesakesByKeyUnderTheirCriteria)
{
    // Made last of the three, it has the largest key and the smallest code, so its place after A-2
    // shows that the key decides among namesakes.
    urun("0-ARM", "Armut", "1", "2");
    const qint64 adsiz = urun("N-1", "", "1", "2");
    exec(QStringLiteral("update STOK set STOK_ADI = null where ID = ?"), {adsiz});
    struct Durum {
        const char* ad;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
        QList<QStringList> beklenen; // code
    };
    const QList<Durum> durumlar{
        {"every card", [](TFrm_Stok_Rapor&) {}, {{"N-1"}, {"A-1"}, {"A-2"}, {"0-ARM"}, {"B-1"}, {"C-1"}}},
        {"namesakes of one code", [](TFrm_Stok_Rapor& r) { r.Sorgu_STOK_KODU->setText(QStringLiteral("a-")); },
         {{"A-1"}, {"A-2"}}},
        {"by name", [](TFrm_Stok_Rapor& r) { r.Sorgu_STOK_ADI->setText(QStringLiteral("ARMUT")); },
         {{"A-1"}, {"A-2"}, {"0-ARM"}}},
    };
    QList<QStringList> rows;
    for (const char* komut : {"Stok Listesi", "Stok Fiyat Listesi"})
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(std::string(komut) + ": " + d.ad);
            rapor(
                komut,
                [&](TFrm_Stok_Rapor& r) {
                    sec(r.Sorgu_SIRALA, 2);
                    d.doldur(r);
                },
                &rows, {"STOK_KODU"});
            expectRows(rows, d.beklenen);
        }
}

TEST_F(StokRapor, EveryOtherKindPrintsItsRowsAndTotals)
{
    // The slip list reads STOK_FIS, a table hareket() does not fill, so it needs slips of its own.
    // The two differ in kind, and ticking kind 2 must leave only SC-1.
    exec(QStringLiteral("insert into STOK_FIS (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, DEPO_ID) "
                        "values (gen_id(GEN_STOK_FIS_ID, 1), 1, 1, '2025-03-01', 'SG-1', ?)"),
         {merkez});
    exec(QStringLiteral("insert into STOK_FIS (ID, TIPI, GIRIS_CIKIS, TARIH, EVRAK_NO, DEPO_ID, CARI_ID) "
                        "values (gen_id(GEN_STOK_FIS_ID, 1), 2, 2, '2025-03-20', 'SC-1', ?, ?)"),
         {sube, cari1});
    struct Durum {
        const char* komut;
        std::function<void(TFrm_Stok_Rapor&)> doldur;
        QStringList kolonlar;
        QList<QStringList> satirlar;
        QStringList pdf;
    };
    // The totals for March: 6 + 1 = 7 in and 1 + 4 = 5 out, worth 36 + 100 = 136 and 13 + 36 = 49.
    // The second movement list, taking only rows out, prints the same 49. The PDF texts of a case
    // are parts looked for anywhere in the print, not whole lines.
    const QList<Durum> durumlar{
        {"Stok Listesi", [](TFrm_Stok_Rapor&) {}, {"STOK_KODU"}, {{"A-1"}, {"A-2"}, {"B-1"}, {"C-1"}},
         {"STOK LİSTESİ", "Boş Ürün", para("9.5"), "Toplam: 4"}},
        {"Stok Fiyat Listesi",
         [](TFrm_Stok_Rapor& r) {
             r.Sorgu_STOK_KODU->setText(QStringLiteral("a-"));
             sec(r.Sorgu_SIRALA, 2);
         },
         {"STOK_ADI", "STOK_KODU"}, {{"Armut", "A-1"}, {"Armut", "A-2"}}, {"STOK FİYAT LİSTESİ", para("4.25")}},
        {"Stok Fiş Listesi", [](TFrm_Stok_Rapor& r) { tikla(r.cb_tipi, {2}); }, {"EVRAK_NO", "UNVANI"},
         {{"SC-1", "Aynı Ünvan Ltd."}}, {"STOK FİŞ LİSTESİ", "SC-1", "Toplam: 1"}},
        {"Stok Hareket-1", [](TFrm_Stok_Rapor& r) { mart(r); }, {"STOK_KODU", "EVRAK_NO"},
         {{"A-1", "SG-1"}, {"A-1", "S-MAR2"}, {"A-1", "S-MAR"}, {"C-1", "F-MAR"}},
         {"STOK HAREKET LİSTESİ", "Toplam: 4", miktar("7"), miktar("5"), para("136"), para("49")}},
        {"Stok Hareket-2",
         [](TFrm_Stok_Rapor& r) {
             mart(r);
             sec(r.Sorgu_giris_cikis, 2);
             r.Sorgu_cari->setText(QStringLiteral("aynı"));
         },
         {"EVRAK_NO"}, {{"S-MAR2"}, {"S-MAR"}}, {"Toplam: 2", para("49")}},
        // Two accounts of one title and the movements without an account
        // each keep their own rows.
        {"Stok Cari Toplam", [](TFrm_Stok_Rapor& r) { mart(r); }, {"UNVANI", "STOK_KODU", "GIRIS", "CIKIS", "TGIRIS", "TCIKIS"},
         {{"", "A-1", "6", "0", "36", "0"},
          {"Aynı Ünvan Ltd.", "A-1", "0", "4", "0", "36"},
          {"Aynı Ünvan Ltd.", "C-1", "1", "0", "100", "0"},
          {"Aynı Ünvan Ltd.", "A-1", "0", "1", "0", "13"}},
         {"STOK CARİ TOPLAM", "Toplam: 4", para("136"), para("49")}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.komut);
        QList<QStringList> rows;
        const QString t = rapor(d.komut, d.doldur, &rows, d.kolonlar);
        expectRows(rows, d.satirlar);
        for (const QString& s : d.pdf)
            EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
    }
    {
        SCOPED_TRACE("typed text is a value, never statement text; nothing found");
        // The quotes have to be searched for as part of a document number, which no slip has.
        // Inside the statement the text would make its condition true for every row and a preview
        // would open.
        EXPECT_TRUE(rapor("Stok Fiş Listesi", [](TFrm_Stok_Rapor& r) { r.Sorgu_evrak_no->setText(QStringLiteral("x' or '1'='1")); },
                          nullptr, {}, false)
                        .isEmpty());
        ASSERT_FALSE(dialogs.messages().isEmpty());
        EXPECT_EQ(dialogs.messages().constLast().text, QStringLiteral("Kayıt bulunamadı."));
        EXPECT_EQ(dialogs.messages().constLast().caption, QStringLiteral("Uyarı"));
    }
}

// Names come in Turkish order (PXW_TURK: the alphabet whatever the case),
// never by byte, where capitals, then small letters, then Ç, Ğ, İ, Ö, Ş, Ü
// would each come apart.
TEST_F(StokRapor, NamesComeInTurkishOrder)
{
    const QStringList sirali{"ayva", "Çay", "çilek", "Dana", "Elma", "Gül", "Ğırgır",
                             "ılgın", "Işık", "İğne", "Ördek", "Şeker", "Üzüm", "Zeytin"};
    // Codes in the reverse order, so that no other order gives the names'.
    for (qsizetype i = sirali.size() - 1; i >= 0; --i)
        urun(QStringLiteral("T-%1").arg(sirali.size() - i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
             sirali[i].toUtf8().constData(), "1", "2");
    QList<QStringList> beklenen;
    for (const QString& ad : sirali)
        beklenen.append({ad});
    for (const char* komut : {"Stok Listesi", "Stok Fiyat Listesi"}) {
        SCOPED_TRACE(komut);
        QList<QStringList> rows;
        rapor(
            komut,
            [](TFrm_Stok_Rapor& r) {
                r.Sorgu_STOK_KODU->setText(QStringLiteral("T-"));
                sec(r.Sorgu_SIRALA, 2);
            },
            &rows, {"STOK_ADI"});
        expectRows(rows, beklenen);
    }

    // The statement by product name: cards made, coded and keyed in the
    // names' byte order, each with one movement.
    const QStringList baytSirasi{"Cam", "Işık", "Sabun", "Un", "iğne", "Çay", "Ördek", "Üzüm", "İnci", "Şeker", "ılık"};
    // E-01 is Cam and E-11 ılık, so a sort by key or code would return this list as it stands. Its
    // byte order is that of WIN1254, the character set PXW_TURK belongs to: Ş is DE there and ı is
    // FD, while UTF-8 puts ı before Ş.
    for (qsizetype i = 0; i < baytSirasi.size(); ++i) {
        const qint64 id = urun(QStringLiteral("E-%1").arg(i + 1, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                               baytSirasi[i].toUtf8().constData(), "1", "2");
        // The statement shows movements, not cards, so each card needs one row to appear, and only
        // one to appear once.
        hareket(id, merkez, "2025-03-05", 1, "SG-E", "1", "0", "1", 0);
    }
    QList<QStringList> ekstre;
    rapor(
        "Stok Ektresi", [](TFrm_Stok_Rapor& r) { r.Sorgu_STOK_KODU->setText(QStringLiteral("E-")); }, &ekstre,
        {"STOK_ADI"});
    expectRows(ekstre, {{"Cam"}, {"Çay"}, {"ılık"}, {"Işık"}, {"iğne"}, {"İnci"}, {"Ördek"}, {"Sabun"}, {"Şeker"},
                        {"Un"}, {"Üzüm"}});

    // Warehouses by name under one product, in the kept balances, in a
    // period and up to a date.
    const qint64 carsi = tanim(QStringLiteral("DEPO"), QStringLiteral("DEPO_ADI"), QStringLiteral("çarşı"));
    const qint64 izmir = tanim(QStringLiteral("DEPO"), QStringLiteral("DEPO_ADI"), QStringLiteral("İzmir"));
    // Written in a mixed order, while the keys run Merkez, Şube, çarşı, İzmir, so neither the
    // order of writing nor the keys give the names' order by chance.
    for (qint64 depo : {sube, izmir, merkez, carsi})
        hareket(c1, depo, "2025-02-25", 1, "SG-T", "1", "0", "1", 0);
    const QList<QStringList> depolar{{"çarşı"}, {"İzmir"}, {"Merkez"}, {"Şube"}};
    const struct {
        const char* komut;
        std::function<void(TFrm_Stok_Rapor&)> tarih;
    } bakiyeler[] = {
        {"Stok Bakiye-1", [](TFrm_Stok_Rapor&) {}},
        {"Stok Bakiye-1",
         [](TFrm_Stok_Rapor& r) {
             qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 2, 1));
             qv::platform::setOptionalDate(r.Sorgu_etarih, QDate(2025, 3, 31));
         }},
        {"Stok Bakiye-2", [](TFrm_Stok_Rapor& r) { qv::platform::setOptionalDate(r.Sorgu_ftarih, QDate(2025, 3, 31)); }},
    };
    for (const auto& b : bakiyeler) {
        SCOPED_TRACE(b.komut);
        QList<QStringList> rows;
        rapor(
            b.komut,
            [&](TFrm_Stok_Rapor& r) {
                b.tarih(r);
                r.Sorgu_STOK_KODU->setText(QStringLiteral("C-1"));
            },
            &rows, {"DEPO_ADI"});
        expectRows(rows, depolar);
    }
}

TEST_F(StokRapor, ReportVariablesAnswerTheOpenWindowsDates)
{
    // Opening the window blocks until it is closed, so the checks have to run in a handler queued
    // before, and bt_kapat ends it. The cast holds because the handler is queued under the name of
    // this window.
    modal.queue(QStringLiteral("Frm_Stok_Rapor"), [](QDialog& d) {
        auto& r = static_cast<TFrm_Stok_Rapor&>(d);
        mart(r);
        EXPECT_EQ(Frm_DataModule_Rapor->frxReport1GetValue(QStringLiteral("Baslangic_Tarihi")), QStringLiteral("01.03.2025"));
        EXPECT_EQ(Frm_DataModule_Rapor->frxReport1GetValue(QStringLiteral("Bitis_Tarihi")), QStringLiteral("31.03.2025"));
        r.bt_kapat->click();
    });
    Stok_Rapor_Turu = 3;
    Stok_Rapor_Ac();
    // Without this a window that never opened would pass unnoticed, as the checks in the handler
    // would not have run.
    EXPECT_EQ(modal.pendingHandlers(), 0);
    EXPECT_EQ(Frm_Stok_Rapor, nullptr);
    EXPECT_FALSE(Frm_DataModule_Rapor->frxReport1GetValue(QStringLiteral("Baslangic_Tarihi")).has_value());
}

} // namespace
