/*
  Monthly stock quantities of a year, read as
  "select * from STOK_AYLIK_MIKTAR(null, 1)" (quantities in) or
  "(null, 2)" (quantities out); any other direction gives no rows.

  YIL is the calendar year; null means the current one. One row per product,
  in product code order, products without movements of the year included
  with zeros, so the table lists the whole catalogue. AY1 .. AY12 are the sums of GIRIS (or CIKIS) of
  the product's ledger rows dated in that month; TOPLAM is their sum.
  YIL_ORTALAMA is the monthly average over the months of the year that have
  begun: TOPLAM / 12 for a past year, TOPLAM / the current month for the
  current year (a year still to come has none begun and averages 0), rounded
  to four decimals.

  Everything stays NUMERIC(18,4): the ledger's quantities are summed as they
  are stored, never through floating point. A product's rows of the year are
  reached through the index on (STOK_ID, TARIH); the product and the date
  indexes ANDed would read the whole year again for every product. The
  products are walked through the index on (STOK_KODU, ID), so the rows come
  out as they are summed and a caller sees the first ones at once.
*/

SET TERM ^ ;

CREATE PROCEDURE STOK_AYLIK_MIKTAR (YIL INTEGER, GIRIS_CIKIS SMALLINT)
RETURNS (
    STOK_KART_ID  INTEGER,
    TOPLAM        NUMERIC(18,4),
    YIL_ORTALAMA  NUMERIC(18,4),
    AY1           NUMERIC(18,4),
    AY2           NUMERIC(18,4),
    AY3           NUMERIC(18,4),
    AY4           NUMERIC(18,4),
    AY5           NUMERIC(18,4),
    AY6           NUMERIC(18,4),
    AY7           NUMERIC(18,4),
    AY8           NUMERIC(18,4),
    AY9           NUMERIC(18,4),
    AY10          NUMERIC(18,4),
    AY11          NUMERIC(18,4),
    AY12          NUMERIC(18,4))
AS
  DECLARE BAS DATE;
  DECLARE BIT DATE;
  DECLARE AY_SAYISI INTEGER;
BEGIN
  IF (GIRIS_CIKIS IS NULL OR GIRIS_CIKIS NOT IN (1, 2)) THEN
    EXIT;
  IF (YIL IS NULL) THEN
    YIL = EXTRACT(YEAR FROM CURRENT_DATE);
  BAS = CAST(YIL || '-01-01' AS DATE);
  BIT = CAST(YIL || '-12-31' AS DATE);
  IF (YIL < EXTRACT(YEAR FROM CURRENT_DATE)) THEN
    AY_SAYISI = 12;
  ELSE IF (YIL = EXTRACT(YEAR FROM CURRENT_DATE)) THEN
    AY_SAYISI = EXTRACT(MONTH FROM CURRENT_DATE);
  ELSE
    AY_SAYISI = 0;

  FOR SELECT S.ID,
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 1, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 2, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 3, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 4, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 5, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 6, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 7, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 8, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 9, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 10, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 11, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0),
             COALESCE(SUM(IIF(EXTRACT(MONTH FROM H.TARIH) = 12, IIF(:GIRIS_CIKIS = 1, H.GIRIS, H.CIKIS), 0)), 0)
        FROM STOK S
        LEFT JOIN STOK_HAREKET H ON H.STOK_ID = S.ID AND H.TARIH BETWEEN :BAS AND :BIT
        GROUP BY S.STOK_KODU, S.ID
        INTO :STOK_KART_ID, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8, :AY9, :AY10, :AY11, :AY12
  DO
  BEGIN
    TOPLAM = AY1 + AY2 + AY3 + AY4 + AY5 + AY6 + AY7 + AY8 + AY9 + AY10 + AY11 + AY12;
    -- The quotient at six decimals (cut, not rounded, by the division), then
    -- rounded once to four by the cast.
    IF (AY_SAYISI > 0) THEN
      YIL_ORTALAMA = CAST(CAST(TOPLAM AS NUMERIC(18,6)) / AY_SAYISI AS NUMERIC(18,4));
    ELSE
      YIL_ORTALAMA = 0;
    SUSPEND;
  END
END^

SET TERM ; ^
