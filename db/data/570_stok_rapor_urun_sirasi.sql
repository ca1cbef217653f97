/*
  The stock reports of quantities per warehouse and of totals per account
  walk their products (or accounts) in the report's own order and read each
  one's rows through its index: the first page shows after its own rows,
  not after the whole period is summed and sorted.

  A product is picked as the lists pick it: an empty code or name pattern
  or group picks every one; the patterns are LIKE patterns matched the
  Turkish way.
*/

SET TERM ^ ;

-- The products a report picks, in code order.
CREATE OR ALTER PROCEDURE SP_STOK_RAPOR_URUNLER (GRUP INTEGER, KOD VARCHAR(32765), AD VARCHAR(32765))
RETURNS (STOK_ID INTEGER)
AS
BEGIN
  FOR SELECT ID FROM STOK
       WHERE (:GRUP IS NULL OR STOK_GRUP_ID = :GRUP)
         AND (:KOD IS NULL OR UPPER(STOK_KODU COLLATE PXW_TURK) LIKE UPPER(:KOD COLLATE PXW_TURK))
         AND (:AD IS NULL OR UPPER(STOK_ADI COLLATE PXW_TURK) LIKE UPPER(:AD COLLATE PXW_TURK))
      PLAN (STOK ORDER STOK_KODU_ID)
       ORDER BY STOK_KODU, ID
      INTO :STOK_ID
  DO
    SUSPEND;
END^

-- Per product in code order, per warehouse by name: the period's ledger
-- rows (a warehouse without any of them gives no row).
CREATE OR ALTER PROCEDURE SP_STOK_DONEM_MIKTAR (ILK DATE, SON DATE, DEPO INTEGER, GRUP INTEGER,
    KOD VARCHAR(32765), AD VARCHAR(32765))
RETURNS (STOK_ID INTEGER, DEPO_ID INTEGER, TGIRIS NUMERIC(18,4), TCIKIS NUMERIC(18,4))
AS
BEGIN
  FOR SELECT STOK_ID FROM SP_STOK_RAPOR_URUNLER(:GRUP, :KOD, :AD) INTO :STOK_ID
  DO
    FOR SELECT H.DEPO_ID, COALESCE(SUM(H.GIRIS), 0), COALESCE(SUM(H.CIKIS), 0)
          FROM STOK_HAREKET H LEFT JOIN DEPO D ON (D.ID = H.DEPO_ID)
         WHERE H.STOK_ID = :STOK_ID AND H.TARIH BETWEEN :ILK AND :SON AND (:DEPO IS NULL OR H.DEPO_ID = :DEPO)
         GROUP BY H.DEPO_ID, D.DEPO_ADI
        PLAN SORT (JOIN (H INDEX (STOK_HAREKET_STOK_TARIH), D INDEX (PK_DEPO)))
         ORDER BY D.DEPO_ADI, H.DEPO_ID
        INTO :DEPO_ID, :TGIRIS, :TCIKIS
    DO
      SUSPEND;
END^

-- Per product in code order, per warehouse by name: the quantities up to
-- and including SON, rows without a date counted (a ledger row without a
-- warehouse under warehouse 0). ALT and UST bound SON's month as the kept
-- monthly sums see it (the months before ALT lie wholly up to SON, those
-- from UST on wholly after); ONCEKI 1 adds the months before ALT and the
-- ledger's days from ALT to SON, 0 takes the kept balances less the months
-- from UST and the ledger's days after SON before UST.
CREATE OR ALTER PROCEDURE SP_STOK_TARIHE_MIKTAR (SON DATE, ALT DATE, UST DATE, ONCEKI SMALLINT, DEPO INTEGER,
    GRUP INTEGER, KOD VARCHAR(32765), AD VARCHAR(32765))
RETURNS (STOK_ID INTEGER, DEPO_ID INTEGER, TGIRIS NUMERIC(18,4), TCIKIS NUMERIC(18,4))
AS
BEGIN
  FOR SELECT STOK_ID FROM SP_STOK_RAPOR_URUNLER(:GRUP, :KOD, :AD) INTO :STOK_ID
  DO
    FOR SELECT X.DEPO_ID, SUM(X.GIRIS), SUM(X.CIKIS)
          FROM (SELECT DEPO_ID, GIRIS, CIKIS, SAYI FROM STOK_AYLIK_TOPLAM
                 WHERE :ONCEKI = 1 AND STOK_ID = :STOK_ID AND AY < :ALT AND (:DEPO IS NULL OR DEPO_ID = :DEPO)
                PLAN (STOK_AYLIK_TOPLAM INDEX (PK_STOK_AYLIK_TOPLAM))
                UNION ALL
                SELECT COALESCE(DEPO_ID, 0), GIRIS, CIKIS, 1 FROM STOK_HAREKET
                 WHERE :ONCEKI = 1 AND STOK_ID = :STOK_ID AND (TARIH BETWEEN :ALT AND :SON OR TARIH IS NULL)
                   AND (:DEPO IS NULL OR DEPO_ID = :DEPO)
                PLAN (STOK_HAREKET INDEX (STOK_HAREKET_STOK_TARIH, STOK_HAREKET_STOK_TARIH))
                UNION ALL
                SELECT DEPO_ID, GIRIS, CIKIS, SAYI FROM STOK_BAKIYE
                 WHERE :ONCEKI = 0 AND STOK_ID = :STOK_ID AND (:DEPO IS NULL OR DEPO_ID = :DEPO)
                PLAN (STOK_BAKIYE INDEX (PK_STOK_BAKIYE))
                UNION ALL
                SELECT DEPO_ID, -GIRIS, -CIKIS, -SAYI FROM STOK_AYLIK_TOPLAM
                 WHERE :ONCEKI = 0 AND STOK_ID = :STOK_ID AND AY >= :UST AND (:DEPO IS NULL OR DEPO_ID = :DEPO)
                PLAN (STOK_AYLIK_TOPLAM INDEX (PK_STOK_AYLIK_TOPLAM))
                UNION ALL
                SELECT COALESCE(DEPO_ID, 0), -GIRIS, -CIKIS, -1 FROM STOK_HAREKET
                 WHERE :ONCEKI = 0 AND STOK_ID = :STOK_ID AND TARIH > :SON AND TARIH < :UST
                   AND (:DEPO IS NULL OR DEPO_ID = :DEPO)
                PLAN (STOK_HAREKET INDEX (STOK_HAREKET_STOK_TARIH))) X
          LEFT JOIN DEPO D ON (D.ID = X.DEPO_ID)
         GROUP BY X.DEPO_ID, D.DEPO_ADI
        HAVING SUM(X.SAYI) > 0
         ORDER BY D.DEPO_ADI, X.DEPO_ID
        INTO :DEPO_ID, :TGIRIS, :TCIKIS
    DO
      SUSPEND;
END^

-- Per account by title (the rows without an account first), per product by
-- name: the period's ledger rows, grouped by the unit's name too as the
-- unit's code may name more than one.
CREATE OR ALTER PROCEDURE SP_STOK_CARI_TOPLAM (ILK DATE, SON DATE, DEPO INTEGER, UNVAN VARCHAR(32765),
    GRUP INTEGER, KOD VARCHAR(32765), AD VARCHAR(32765))
RETURNS (CARI_ID INTEGER, STOK_ID INTEGER, UNVANI TYPE OF COLUMN CARI.UNVANI, STOK_ADI TYPE OF COLUMN STOK.STOK_ADI,
    STOK_KODU TYPE OF COLUMN STOK.STOK_KODU, BIRIM TYPE OF COLUMN BIRIM.BIRIM, TGIRIS NUMERIC(18,4),
    TCIKIS NUMERIC(18,4), GIRIS NUMERIC(18,4), CIKIS NUMERIC(18,4))
AS
BEGIN
  -- the rows without an account have no title and sort first, as a title
  -- asked for leaves them out
  FOR SELECT K.ID, K.UNVANI
        FROM (SELECT CAST(NULL AS INTEGER) AS ID, CAST(NULL AS TYPE OF COLUMN CARI.UNVANI) AS UNVANI
                FROM RDB$DATABASE WHERE :UNVAN IS NULL
              UNION ALL
              SELECT ID, UNVANI FROM CARI
               WHERE :UNVAN IS NULL OR UPPER(UNVANI COLLATE PXW_TURK) LIKE UPPER(:UNVAN COLLATE PXW_TURK)) K
       ORDER BY K.UNVANI, K.ID
      INTO :CARI_ID, :UNVANI
  DO
    FOR SELECT H.STOK_ID, S.STOK_ADI, S.STOK_KODU, B.BIRIM, COALESCE(SUM(H.GIRIS_TUTAR), 0),
               COALESCE(SUM(H.CIKIS_TUTAR), 0), COALESCE(SUM(H.GIRIS), 0), COALESCE(SUM(H.CIKIS), 0)
          FROM STOK_HAREKET H
          LEFT JOIN STOK S ON (S.ID = H.STOK_ID)
          LEFT JOIN BIRIM B ON (S.BIRIM = B.EFKODU)
         WHERE H.CARI_ID IS NOT DISTINCT FROM :CARI_ID AND H.TARIH BETWEEN :ILK AND :SON
           AND (:DEPO IS NULL OR H.DEPO_ID = :DEPO)
           AND (:GRUP IS NULL OR S.STOK_GRUP_ID = :GRUP)
           AND (:KOD IS NULL OR UPPER(S.STOK_KODU COLLATE PXW_TURK) LIKE UPPER(:KOD COLLATE PXW_TURK))
           AND (:AD IS NULL OR UPPER(S.STOK_ADI COLLATE PXW_TURK) LIKE UPPER(:AD COLLATE PXW_TURK))
         GROUP BY H.STOK_ID, S.STOK_ADI, S.STOK_KODU, B.BIRIM
        PLAN SORT (JOIN (JOIN (H INDEX (STOK_HAREKET_CARI_TARIH_DESC), S INDEX (PK_STOK)), B INDEX (BIRIM_EFKODU)))
         ORDER BY S.STOK_ADI, H.STOK_ID
        INTO :STOK_ID, :STOK_ADI, :STOK_KODU, :BIRIM, :TGIRIS, :TCIKIS, :GIRIS, :CIKIS
    DO
      SUSPEND;
END^

SET TERM ; ^
