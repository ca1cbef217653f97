CREATE OR ALTER PROCEDURE STOKENVANTER_ESKI (FIYAT_TURU INTEGER, TARIH VARCHAR(10))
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
  DECLARE ORTALAMA_SONU DATE;
  DECLARE ALIS NUMERIC(18,4);
  DECLARE SATIS NUMERIC(18,4);
  DECLARE SAYI INTEGER;
  DECLARE SG NUMERIC(18,4);
  DECLARE SC NUMERIC(18,4);
  DECLARE MT NUMERIC(18,4);
  DECLARE MM NUMERIC(18,4);
BEGIN
  IF (FIYAT_TURU IS NULL OR FIYAT_TURU NOT IN (1, 2, 3, 4)) THEN
    EXCEPTION E_STOKENVANTER_FIYAT;
  IF (TARIH IS NULL OR TRIM(TARIH) = '') THEN
    T = DATE '9999-12-31';
  ELSE
    T = CAST(TRIM(TARIH) AS DATE);
  -- The card's prices average nothing: their range of the date index is
  -- left empty, so the ledger is not read for them.
  IF (FIYAT_TURU IN (1, 2)) THEN
    ORTALAMA_SONU = T;
  ELSE
    ORTALAMA_SONU = DATE '0001-01-01';
  -- Each card is in the pass once with nothing, so a product without any
  -- movement keeps its row; its sums are then zero, as with no rows.
  FOR SELECT S.ID, S.STOK_KODU, S.STOK_ADI, S.STOK_GRUP_ID, S.BIRIM, S.ALIS_FIYAT, S.SATIS_FIYAT,
             A.GIRIS, A.CIKIS, A.SAYI, A.SG, A.SC, A.MT, A.MM
        FROM STOK S
        JOIN (SELECT X.STOK_ID, SUM(X.GIRIS) AS GIRIS, SUM(X.CIKIS) AS CIKIS, SUM(X.SAYI) AS SAYI,
                     SUM(X.SG) AS SG, SUM(X.SC) AS SC, SUM(X.MT) AS MT, SUM(X.MM) AS MM
                FROM (SELECT ID AS STOK_ID, 0 AS GIRIS, 0 AS CIKIS, 0 AS SAYI, 0 AS SG, 0 AS SC,
                             0 AS MT, 0 AS MM
                        FROM STOK
                      UNION ALL
                      SELECT STOK_ID, GIRIS, CIKIS, SAYI, 0, 0, 0, 0 FROM STOK_BAKIYE
                      UNION ALL
                      SELECT STOK_ID, 0, 0, 0, GIRIS, CIKIS, 0, 0 FROM STOK_HAREKET WHERE TARIH > :T
                      UNION ALL
                      SELECT STOK_ID, 0, 0, 0, 0, 0,
                             IIF(:FIYAT_TURU = 1, GIRIS_TUTAR, CIKIS_TUTAR), IIF(:FIYAT_TURU = 1, GIRIS, CIKIS)
                        FROM STOK_HAREKET
                       WHERE TARIH <= :ORTALAMA_SONU
                         AND ((:FIYAT_TURU = 1 AND GIRIS > 0 AND GIRIS_TUTAR <> 0)
                           OR (:FIYAT_TURU = 2 AND CIKIS > 0 AND CIKIS_TUTAR <> 0))) X
               GROUP BY X.STOK_ID) A ON (A.STOK_ID = S.ID)
       ORDER BY S.STOK_KODU, S.ID
        INTO :STOK_ID, :STOKKODU, :STOKADI, :STOK_GRUP_ID, :BIRIM, :ALIS, :SATIS,
             :GIRIS, :CIKIS, :SAYI, :SG, :SC, :MT, :MM
  DO
  BEGIN
    -- Without kept sums the product has no movement: nothing to take off,
    -- nothing to average.
    IF (SAYI <> 0 OR GIRIS <> 0 OR CIKIS <> 0) THEN
    BEGIN
      SAYI = 1;
      GIRIS = GIRIS - SG;
      CIKIS = CIKIS - SC;
    END
    MEVCUT = GIRIS - CIKIS;
    FIYAT = 0;
    IF (FIYAT_TURU = 3) THEN
      FIYAT = COALESCE(ALIS, 0);
    ELSE IF (FIYAT_TURU = 4) THEN
      FIYAT = COALESCE(SATIS, 0);
    ELSE IF (SAYI <> 0 AND MM <> 0) THEN
      FIYAT = CAST(MT / MM AS NUMERIC(18,4));
    TUTAR = CAST(MEVCUT * FIYAT AS NUMERIC(18,4));
    SUSPEND;
  END
END
