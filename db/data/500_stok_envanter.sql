/*
  The stock reports' side of the database.

  Inventory valuation at a date: STOKENVANTER(FIYAT_TURU, TARIH), one row
  per product in code order, for the stock value report.

    GIRIS, CIKIS   quantity in and out up to and including TARIH: the kept
                   sums (STOK_BAKIYE) when no ledger row is dated after
                   TARIH, else the kept months up to TARIH's
                   (STOK_AYLIK_TOPLAM), the rows of its month up to it and
                   the rows without a date
    MEVCUT         GIRIS - CIKIS
    FIYAT          by FIYAT_TURU:
                   1 average purchase: sum GIRIS_TUTAR / sum GIRIS of the
                     rows in up to TARIH that carry an amount
                   2 average sale: sum CIKIS_TUTAR / sum CIKIS of the rows
                     out up to TARIH that carry an amount
                   3 the card's ALIS_FIYAT, 4 the card's SATIS_FIYAT
                   (0 where there is nothing to average or no price)
    TUTAR          MEVCUT * FIYAT

  TARIH is the date as text (dd.mm.yyyy); empty or NULL counts every row.
  Any other FIYAT_TURU is refused: a valuation on no basis is no valuation.

  GRUP, KOD and AD, when given, pick the products as the reports pick them
  (the group, and LIKE patterns on the code and name matched the Turkish
  way). The cards are walked in code order and each one's kept sums and
  ledger rows read through the product's indexes, so a row is out as soon as
  its product is read: the first page shows at once, and a report of a few
  products reads only theirs. The plans are fixed: on the statistics a
  company's indexes are made with, the engine read the ledger by date
  alone, every row for every product.

  An average adds up the kept monthly sums of the priced rows
  (STOK_AYLIK_FIYATLI) for the whole months up to TARIH and reads the ledger
  only for the days of TARIH's month when TARIH is not its last: summing a
  busy product's priced rows read thousands of ledger rows, which made the
  whole report slower than one grouped pass and held a report's row for as
  long.
*/

-- The stock reports list the catalogue by name; namesakes keep their order.
CREATE INDEX STOK_ADI_ID ON STOK (STOK_ADI, ID);

CREATE EXCEPTION E_STOKENVANTER_FIYAT 'Fiyat bilgisi seçilmedi !';

SET TERM ^ ;

CREATE OR ALTER PROCEDURE STOKENVANTER (FIYAT_TURU INTEGER, TARIH VARCHAR(10), GRUP INTEGER = NULL,
    KOD VARCHAR(32765) = NULL, AD VARCHAR(32765) = NULL)
RETURNS (
    STOK_ID       INTEGER,
    STOKKODU      TYPE OF COLUMN STOK.STOK_KODU,
    STOKADI       TYPE OF COLUMN STOK.STOK_ADI,
    STOK_GRUP_ID  INTEGER,
    BIRIM         TYPE OF COLUMN STOK.BIRIM,
    GIRIS         NUMERIC(18,4),
    CIKIS         NUMERIC(18,4),
    MEVCUT        NUMERIC(18,4),
    FIYAT         NUMERIC(18,4),
    TUTAR         NUMERIC(18,4))
AS
  DECLARE T DATE;
  DECLARE ALIS NUMERIC(18,4);
  DECLARE SATIS NUMERIC(18,4);
  DECLARE SAYI INTEGER;
  DECLARE SG NUMERIC(18,4);
  DECLARE SC NUMERIC(18,4);
  DECLARE MT NUMERIC(18,4);
  DECLARE MM NUMERIC(18,4);
  DECLARE SON_AY DATE;
  DECLARE KISMI DATE;
  DECLARE SONRASI SMALLINT;
BEGIN
  IF (FIYAT_TURU IS NULL OR FIYAT_TURU NOT IN (1, 2, 3, 4)) THEN
    EXCEPTION E_STOKENVANTER_FIYAT;
  IF (TARIH IS NULL OR TRIM(TARIH) = '') THEN
    T = DATE '9999-12-31';
  ELSE
    T = CAST(TRIM(TARIH) AS DATE);
  -- The last whole month the kept sums give, and from which day the ledger
  -- adds the rest (none when TARIH ends its month).
  SON_AY = DATEADD(1 - EXTRACT(DAY FROM T) DAY TO T);
  KISMI = NULL;
  IF (T < DATE '9999-12-31' AND EXTRACT(DAY FROM DATEADD(1 DAY TO T)) <> 1) THEN
  BEGIN
    KISMI = SON_AY;
    SON_AY = DATEADD(-1 MONTH TO SON_AY);
  END
  -- Rows after TARIH make the balances too much; they are read through the
  -- months then, as a busy product's rows of half a year were read one by one.
  SONRASI = IIF(EXISTS (SELECT 1 FROM STOK_HAREKET WHERE TARIH > :T), 1, 0);
  FOR SELECT ID, STOK_KODU, STOK_ADI, STOK_GRUP_ID, BIRIM, ALIS_FIYAT, SATIS_FIYAT FROM STOK
       WHERE (:GRUP IS NULL OR STOK_GRUP_ID = :GRUP)
         AND (:KOD IS NULL OR UPPER(STOK_KODU COLLATE PXW_TURK) LIKE UPPER(:KOD COLLATE PXW_TURK))
         AND (:AD IS NULL OR UPPER(STOK_ADI COLLATE PXW_TURK) LIKE UPPER(:AD COLLATE PXW_TURK))
      PLAN (STOK ORDER STOK_KODU_ID)
       ORDER BY STOK_KODU, ID
      INTO :STOK_ID, :STOKKODU, :STOKADI, :STOK_GRUP_ID, :BIRIM, :ALIS, :SATIS
  DO
  BEGIN
    SELECT COALESCE(SUM(GIRIS), 0), COALESCE(SUM(CIKIS), 0), COALESCE(SUM(SAYI), 0) FROM STOK_BAKIYE
     WHERE STOK_ID = :STOK_ID
    PLAN (STOK_BAKIYE INDEX (PK_STOK_BAKIYE))
      INTO :GIRIS, :CIKIS, :SAYI;
    FIYAT = 0;
    -- Without kept sums the product has no movement: nothing to take off,
    -- nothing to average.
    IF (SAYI <> 0 OR GIRIS <> 0 OR CIKIS <> 0) THEN
    BEGIN
      IF (SONRASI = 1) THEN
      BEGIN
        SELECT COALESCE(SUM(GIRIS), 0), COALESCE(SUM(CIKIS), 0) FROM STOK_AYLIK_TOPLAM
         WHERE STOK_ID = :STOK_ID AND AY <= :SON_AY
        PLAN (STOK_AYLIK_TOPLAM INDEX (PK_STOK_AYLIK_TOPLAM))
          INTO :GIRIS, :CIKIS;
        -- the months count no row without a date; the balances did
        SELECT :GIRIS + COALESCE(SUM(GIRIS), 0), :CIKIS + COALESCE(SUM(CIKIS), 0) FROM STOK_HAREKET
         WHERE STOK_ID = :STOK_ID AND TARIH IS NULL
        PLAN (STOK_HAREKET INDEX (STOK_HAREKET_STOK_TARIH))
          INTO :GIRIS, :CIKIS;
        IF (KISMI IS NOT NULL) THEN
        BEGIN
          SELECT COALESCE(SUM(GIRIS), 0), COALESCE(SUM(CIKIS), 0) FROM STOK_HAREKET
           WHERE STOK_ID = :STOK_ID AND TARIH >= :KISMI AND TARIH <= :T
          PLAN (STOK_HAREKET INDEX (STOK_HAREKET_STOK_TARIH))
            INTO :SG, :SC;
          GIRIS = GIRIS + SG;
          CIKIS = CIKIS + SC;
        END
      END
      IF (FIYAT_TURU IN (1, 2)) THEN
      BEGIN
        SELECT COALESCE(SUM(IIF(:FIYAT_TURU = 1, GIRIS_TUTAR, CIKIS_TUTAR)), 0),
               COALESCE(SUM(IIF(:FIYAT_TURU = 1, GIRIS, CIKIS)), 0)
          FROM STOK_AYLIK_FIYATLI
         WHERE STOK_ID = :STOK_ID AND AY <= :SON_AY
        PLAN (STOK_AYLIK_FIYATLI INDEX (PK_STOK_AYLIK_FIYATLI))
          INTO :MT, :MM;
        IF (KISMI IS NOT NULL) THEN
        BEGIN
          IF (FIYAT_TURU = 1) THEN
            SELECT :MT + COALESCE(SUM(GIRIS_TUTAR), 0), :MM + COALESCE(SUM(GIRIS), 0) FROM STOK_HAREKET
             WHERE STOK_ID = :STOK_ID AND TARIH >= :KISMI AND TARIH <= :T AND GIRIS > 0 AND GIRIS_TUTAR <> 0
            PLAN (STOK_HAREKET INDEX (STOK_HAREKET_STOK_TARIH))
              INTO :MT, :MM;
          ELSE
            SELECT :MT + COALESCE(SUM(CIKIS_TUTAR), 0), :MM + COALESCE(SUM(CIKIS), 0) FROM STOK_HAREKET
             WHERE STOK_ID = :STOK_ID AND TARIH >= :KISMI AND TARIH <= :T AND CIKIS > 0 AND CIKIS_TUTAR <> 0
            PLAN (STOK_HAREKET INDEX (STOK_HAREKET_STOK_TARIH))
              INTO :MT, :MM;
        END
      END
      IF (FIYAT_TURU IN (1, 2) AND MM <> 0) THEN
        FIYAT = CAST(MT / MM AS NUMERIC(18,4));
    END
    IF (FIYAT_TURU = 3) THEN
      FIYAT = COALESCE(ALIS, 0);
    ELSE IF (FIYAT_TURU = 4) THEN
      FIYAT = COALESCE(SATIS, 0);
    MEVCUT = GIRIS - CIKIS;
    TUTAR = CAST(MEVCUT * FIYAT AS NUMERIC(18,4));
    SUSPEND;
  END
END^

SET TERM ; ^
