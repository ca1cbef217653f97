/*
 * Builds the product statement as the text of one selectable PSQL block plus the values it binds;
 * nothing is run here. adSirasiylaKartlar writes the loop over the product cards, and
 * stokEkstresiSorgusu hands it the body to run for each card: clear the balance, give the
 * carry-over row, then give the period's rows. Both put their values into the same PsqlBlogu, so
 * text and values have to be taken from that one object at the end. The fragments work through
 * shared PSQL variables, most of them the block's output columns, so their order inside the loop
 * matters.
 */
#include "stock/stok_ekstresi.h"

#include "shell/raporpenceresi.h"
#include "stock/stok_hareket.h"

namespace {

// A row's amounts as the statement's running sum takes them: a missing one
// leaves the balance as it is.
const QString kBakiyeyeEkle = QStringLiteral(
    "if (GIRIS - CIKIS is not null) then BAKIYE = coalesce(BAKIYE, 0) + (GIRIS - CIKIS); ");

} // namespace

// Two nested loops: the outer one gives the names in order, the inner one fetches the cards
// bearing that name. For names A, A, B the outer loop gives A twice; the first A prints both cards
// by ID, the second equals ONCEKI and is skipped.
AdSirasiylaKartlar adSirasiylaKartlar(PsqlBlogu& blok, const qv::data::Criteria& kartlar, const QString& secilen,
                                      const QString& hedef, const QString& govde)
{
    // The criteria stand in both selects, each with its own parca call. If only one of two
    // namesakes meets them, the outer loop gives the name once, but the inner one would still find
    // both cards without the second filter.
    const QString adlarda = blok.parca(kartlar.andClause(), kartlar.values());
    const QString adaslarda = blok.parca(kartlar.andClause(), kartlar.values());
    // ILK lets the first name through even when it is null, since ONCEKI starts as null too and
    // would count as the same name. The inner select compares with "is not distinct from" for the
    // same reason. govde is appended after arg(), so percent signs in it are left as they are.
    return {QStringLiteral("declare AD varchar(250) character set WIN1254 collate PXW_TURK; "
                           "declare ONCEKI varchar(250) character set WIN1254 collate PXW_TURK; "
                           "declare ILK smallint = 1; "),
            QStringLiteral("for select stok.STOK_ADI from stok where 1=1%1 plan (stok order STOK_ADI_TR) "
                           "order by stok.STOK_ADI collate pxw_turk into AD do "
                           "if (ILK = 1 or AD is distinct from ONCEKI) then begin ILK = 0; ONCEKI = AD; "
                           "for select %2 from stok where stok.STOK_ADI collate pxw_turk is not distinct from : AD%3 "
                           "plan sort (stok index (STOK_ADI_TR)) order by stok.ID into %4 do begin ")
                    .arg(adlarda, secilen, adaslarda, hedef)
                + govde + QStringLiteral(" end end ")};
}

// The products are read in the Turkish order of their names and each one's
// rows through the ledger's product index, so the first page is printed
// while later products are still to be read, and nothing wider than one
// product's rows is ever sorted. The plans are fixed: given the dates alone
// the engine would read the whole period through the date index for every
// product.
std::pair<QString, QVariantList> stokEkstresiSorgusu(const StokEkstresi& e)
{
    // Collects the bound values of every fragment below, the card criteria included.
    PsqlBlogu blok;
    // Only the start is tested; the end is then bound as it comes, so a caller sets both or
    // neither.
    const bool tarihli = e.bas.isValid() && !e.bas.isNull();
    // Shared by the ledger carry-over and the period's rows, so both see the same movements. The
    // outer join keeps a movement without an account, with KODU and UNVANI null. STOK_ID is the
    // output column the card loop has just filled.
    const QString satirKatilimi =
        QStringLiteral(" from stok_hareket left outer join cari on (stok_hareket.cari_id = cari.id) "
                       "where stok_hareket.STOK_ID = : STOK_ID");
    // Firebird refuses a plan that names an index it does not have, so renaming either index means
    // changing it here and in the period's select.
    const QString satirPlani =
        QStringLiteral(" plan join (stok_hareket index (STOK_HAREKET_STOK_TARIH), cari index (PK_CARI))");

    // Both stay empty without a start date: every movement is then listed and the balance begins
    // at the first of them.
    QString devir;
    QString donemSarti;
    if (tarihli) {
        // Bound once; the returned fragment is then repeated wherever the start date is needed.
        const QString bas = blok.parca(QStringLiteral("?"), {e.bas});
        QString toplam;
        if (e.satirSarti) {
            toplam = QStringLiteral("select count(*), sum(stok_hareket.GIRIS), sum(stok_hareket.CIKIS), "
                                    "sum(stok_hareket.GIRIS_TUTAR), sum(stok_hareket.CIKIS_TUTAR)")
                + satirKatilimi + QStringLiteral(" and stok_hareket.TARIH < ") + bas
                + blok.parca(e.satirlar.andClause(), e.satirlar.values()) + satirPlani;
        } else {
            // For a start of 15 March with ayBasi 1 March, the kept rows give the months up to
            // February and the ledger gives 1 to 14 March, each movement counting 1 in SAYI. The
            // warehouse condition sits outside the union and so narrows both halves.
            qv::data::Criteria depoda;
            depoda.equals(QStringLiteral("h.DEPO_ID"), e.depo);
            const QString ay = blok.parca(QStringLiteral("?"), {e.ayBasi});
            toplam = QStringLiteral("select sum(h.SAYI), sum(h.GIRIS), sum(h.CIKIS), sum(h.GIRIS_TUTAR), "
                                    "sum(h.CIKIS_TUTAR) from (select DEPO_ID, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, "
                                    "SAYI from stok_aylik_toplam where STOK_ID = : STOK_ID and AY < %1 "
                                    "plan (stok_aylik_toplam index (PK_STOK_AYLIK_TOPLAM)) "
                                    "union all select DEPO_ID, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, 1 "
                                    "from stok_hareket where STOK_ID = : STOK_ID and TARIH >= %1 and TARIH < %2 "
                                    "plan (stok_hareket index (STOK_HAREKET_STOK_TARIH))) h where 1=1")
                         .arg(ay, bas)
                + blok.parca(depoda.andClause(), depoda.values());
        }
        // SAYI, not the sums, decides whether the row appears: in 10 and out 10 still gives a
        // carry-over of 0, while no earlier movement gives 0 or null and no row. The other columns
        // are set by hand because the variables still hold the last row of the product before.
        devir = toplam
            + QStringLiteral(" into SAYI, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR; "
                             "if (SAYI > 0) then begin "
                             "TARIH = %1; KODU = ''; UNVANI = ''; EVRAK_NO = 'DEVİR'; TIPI = 0; TIPI_ADI = null; "
                             "FIYAT = null; SIRA = 0; ID = 0; ")
                  .arg(bas)
            + kBakiyeyeEkle + QStringLiteral("suspend; end ");
        // The start day belongs to the period and the carry-over stops before it, so no movement
        // is counted twice.
        donemSarti = QStringLiteral(" and stok_hareket.TARIH >= %1 and stok_hareket.TARIH <= %2")
                         .arg(bas, blok.parca(QStringLiteral("?"), {e.son}));
    }
    // The template prints the kind's name, not its code.
    const QString donem =
        QStringLiteral("SIRA = 1; for select stok_hareket.TARIH, cari.KODU, cari.UNVANI, stok_hareket.EVRAK_NO, "
                       "stok_hareket.TIPI, %1, stok_hareket.FIYAT, stok_hareket.GIRIS, stok_hareket.CIKIS, "
                       "stok_hareket.GIRIS_TUTAR, stok_hareket.CIKIS_TUTAR, stok_hareket.ID")
            .arg(tipAdiSql(QStringLiteral("stok_hareket.TIPI"), qv::stock::stokHareketTipleri()))
        + satirKatilimi + donemSarti + blok.parca(e.satirlar.andClause(), e.satirlar.values())
        + QStringLiteral(" plan sort (join (stok_hareket index (STOK_HAREKET_STOK_TARIH), cari index (PK_CARI))) "
                         "order by stok_hareket.TARIH, stok_hareket.ID "
                         "into TARIH, KODU, UNVANI, EVRAK_NO, TIPI, TIPI_ADI, FIYAT, GIRIS, CIKIS, GIRIS_TUTAR, "
                         "CIKIS_TUTAR, ID do begin ")
        + kBakiyeyeEkle + QStringLiteral("suspend; end ");

    // BAKIYE is cleared for each card, or a product would go on from the previous one's balance.
    // The carry-over has to run before the period's rows, which add to it.
    const AdSirasiylaKartlar urunler =
        adSirasiylaKartlar(blok, e.kartlar, QStringLiteral("stok.ID, stok.STOK_KODU, stok.STOK_ADI"),
                           QStringLiteral("STOK_ID, STOK_KODU, STOK_ADI"), QStringLiteral("BAKIYE = null; ") + devir + donem);
    // SAYI is a local variable and not a column: it only steers the carry-over.
    const QString govde =
        QStringLiteral("declare SAYI bigint; ") + urunler.degiskenler + QStringLiteral("begin ") + urunler.dongu
        + QStringLiteral("end");
    // These names are also the variables the selects and assignments above write to, so a renamed
    // column must be renamed there as well.
    const QString donus = QStringLiteral(
        "STOK_ID INTEGER, TARIH DATE, KODU VARCHAR(50) CHARACTER SET WIN1254, "
        "UNVANI VARCHAR(250) CHARACTER SET WIN1254, STOK_KODU VARCHAR(50) CHARACTER SET WIN1254, "
        "STOK_ADI VARCHAR(250) CHARACTER SET WIN1254, EVRAK_NO VARCHAR(30) CHARACTER SET WIN1254, TIPI INTEGER, "
        "TIPI_ADI VARCHAR(40) CHARACTER SET WIN1254, "
        "FIYAT NUMERIC(18,4), GIRIS NUMERIC(18,4), CIKIS NUMERIC(18,4), GIRIS_TUTAR NUMERIC(18,4), "
        "CIKIS_TUTAR NUMERIC(18,4), SIRA INTEGER, ID INTEGER, BAKIYE NUMERIC(18,4)");
    return {blok.metin(donus, govde), blok.degerler()};
}
