/*
  The profit and loss by document by a card price or the last purchase
  price reads each document's header once: its columns but the title come
  with the sorted keys, its user with its first line, each account is read
  once for its documents and a line's card in the statement that reads the
  line, where every document's header, account and first line were read
  again by their keys after its lines and each line's card by a statement
  of its own.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE FTRKZ (MALIYET_KODU VARCHAR(10), ILK_TARIH DATE = NULL, SON_TARIH DATE = NULL,
                       BELGE_TOPLAMI SMALLINT = 0)
RETURNS (
    OP_FTR_ID         INTEGER,
    OP_CARI_ID        INTEGER,
    OP_CARI_KODU      VARCHAR(50),
    OP_CARI_UNVANI    VARCHAR(250),
    OP_BOLGE_ID       INTEGER,
    OP_TARIH          DATE,
    OP_SAAT           TIME,
    OP_TIPI           INTEGER,
    OP_FATURA_TURU    VARCHAR(30),
    OP_EVRAK_NO       VARCHAR(30),
    OP_STOKID         INTEGER,
    OP_STOK_KODU      VARCHAR(50),
    OP_STOK_ADI       VARCHAR(250),
    OP_MIKTAR         NUMERIC(18,4),
    OP_TUTAR          NUMERIC(18,4),
    OP_MALIYET_TUTAR  NUMERIC(18,4),
    OP_KULLANICI      VARCHAR(100))
AS
  DECLARE KOD VARCHAR(10);
  DECLARE HAREKETTEN SMALLINT;
  DECLARE ILK DATE;
  DECLARE SON DATE;
  -- The key that stands for "no product" on a line: no INTEGER id is it.
  DECLARE URUNSUZ BIGINT = -2147483649;
  DECLARE ANAHTAR BIGINT;
  DECLARE ONCEKI BIGINT;
  DECLARE SATIR_ID INTEGER;
  DECLARE UNVAN VARCHAR(250);
  DECLARE BIRIM NUMERIC(18,4);
  DECLARE KDV_EK NUMERIC(9,2);
  -- The period's lines in product order. Each product's unit cost (and the
  -- VAT rate a card price includes) is worked out once, at its first line. With
  -- SATIRLAR 1 every line comes with its cost and its document's keys; with
  -- 0 one row a product comes with its unit cost (a line without a product
  -- comes under URUNSUZ and costs nothing).
  DECLARE PROCEDURE MALIYETLER (KOD VARCHAR(10), HAREKETTEN SMALLINT, ILK DATE, SON DATE, URUNSUZ BIGINT,
                                SATIRLAR SMALLINT)
    RETURNS (ANAHTAR BIGINT, BIRIM NUMERIC(18,4), KDV_EK NUMERIC(9,2), FTR_ID INTEGER, TIPI INTEGER,
             CARI_ID INTEGER, TARIH DATE, MIKTAR NUMERIC(18,4), TUTAR NUMERIC(18,4), MALIYET NUMERIC(18,4))
  AS
    DECLARE ONCEKI BIGINT;
  BEGIN
    FOR SELECT L.ANAHTAR, L.FTR_ID, L.TIPI, L.CARI_ID, L.TARIH, L.MIKTAR, L.TUTAR
          FROM (SELECT F.ID AS FTR_ID, F.TIPI, F.CARI_ID, F.TARIH, COALESCE(S.STOK_ID, :URUNSUZ) AS ANAHTAR,
                       CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)) AS MIKTAR,
                       CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)) AS TUTAR
                  FROM FATURA F JOIN FATURA_SATIR S ON S.FATURA_ID = F.ID
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (74, 75, 80, 81) AND COALESCE(F.IPTAL_DURUMU, 0) = 0
                UNION ALL
                SELECT F.ID, F.TIPI, F.CARI_ID, F.TARIH, COALESCE(S.STOK_ID, :URUNSUZ),
                       CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)),
                       CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4))
                  FROM FIS F JOIN FIS_SATIR S ON S.FIS_ID = F.ID
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (162, 164)) L
         ORDER BY L.ANAHTAR
          INTO :ANAHTAR, :FTR_ID, :TIPI, :CARI_ID, :TARIH, :MIKTAR, :TUTAR
    DO
    BEGIN
      IF (ANAHTAR IS DISTINCT FROM ONCEKI) THEN
      BEGIN
        ONCEKI = ANAHTAR;
        BIRIM = NULL;
        KDV_EK = 0;
        IF (HAREKETTEN = 0) THEN
          -- A card price that includes VAT (KDV_DURUM 2) has the product's
          -- rate taken out; a ledger price is without VAT already.
          SELECT CASE :KOD WHEN '3' THEN K.ALIS_FIYAT WHEN '4' THEN K.SATIS_FIYAT
                           WHEN '5' THEN K.FIYAT_1 WHEN '6' THEN K.FIYAT_2
                           WHEN '7' THEN K.FIYAT_3 WHEN '18' THEN K.HIZLI_SATIS_FIYAT END,
                 IIF(CASE :KOD WHEN '3' THEN K.ALIS_KDV_DURUM WHEN '4' THEN K.SATIS_KDV_DURUM
                               WHEN '5' THEN K.FIYAT_1_KDV_DURUM WHEN '6' THEN K.FIYAT_2_KDV_DURUM
                               WHEN '7' THEN K.FIYAT_3_KDV_DURUM
                               WHEN '18' THEN COALESCE(K.HIZLI_SATIS_KDV_DURUM, K.SATIS_KDV_DURUM)
                               END = 2, COALESCE(K.KDV, 0), 0)
            FROM STOK K WHERE K.ID = :ANAHTAR
            INTO :BIRIM, :KDV_EK;
        ELSE IF (KOD = '9') THEN
        BEGIN
          IF (ANAHTAR <> URUNSUZ) THEN
            EXECUTE PROCEDURE SP_STOK_SON_ALIS (:ANAHTAR) RETURNING_VALUES :BIRIM;
        END
        ELSE IF (KOD IN ('2', '11')) THEN
          BIRIM = (SELECT IIF(:KOD = '2', QV_BIRIM_FIYAT(SUM(H.FIYAT), COUNT(*)),
                              QV_BIRIM_FIYAT(SUM(H.TUTAR), SUM(H.CIKIS)))
                     FROM STOK_HAREKET H
                    WHERE H.STOK_ID = :ANAHTAR AND H.TIPI IN (54, 72, 74, 80, 162) AND H.CIKIS > 0
                      AND H.FIYAT > 0);
        ELSE
          BIRIM = (SELECT CASE :KOD WHEN '1' THEN QV_BIRIM_FIYAT(SUM(H.FIYAT), COUNT(*))
                                    WHEN '10' THEN QV_BIRIM_FIYAT(SUM(H.TUTAR), SUM(H.GIRIS))
                                    WHEN '12' THEN MIN(H.FIYAT) ELSE MAX(H.FIYAT) END
                     FROM STOK_HAREKET H
                    WHERE H.STOK_ID = :ANAHTAR AND H.TIPI IN (50, 70, 161) AND H.GIRIS > 0
                      AND H.FIYAT > 0);
        IF (SATIRLAR = 0) THEN
          SUSPEND;
      END
      IF (SATIRLAR = 1) THEN
      BEGIN
        MALIYET = COALESCE(ROUND(CAST(ROUND(MIKTAR * BIRIM, 4) AS NUMERIC(18,4)) * 100 / (100 + KDV_EK), 4), 0);
        SUSPEND;
      END
    END
  END

  -- The documents in account, date and document order with their sums, by
  -- a unit cost that needs no product's ledger (a card price, or the kept
  -- last purchase price): read line by line as each document comes, so the
  -- documents stream after a sort of their keys alone. The header's columns
  -- but the title come with the keys, and the user with the first line, so
  -- a document's header is not read again by its key.
  DECLARE PROCEDURE BELGELER (KOD VARCHAR(10), ILK DATE, SON DATE)
    RETURNS (FTR_ID INTEGER, TIPI INTEGER, CARI_ID INTEGER, TARIH DATE, SAAT TIME, EVRAK_NO VARCHAR(30),
             KULLANICI VARCHAR(100), MIKTAR NUMERIC(18,4), TUTAR NUMERIC(18,4), MALIYET NUMERIC(18,4))
  AS
    DECLARE SID INTEGER;
    DECLARE M NUMERIC(18,4);
    DECLARE T NUMERIC(18,4);
    DECLARE BIRIM NUMERIC(18,4);
    DECLARE KDV_EK NUMERIC(9,2);
    DECLARE SATIR SMALLINT;
    DECLARE K VARCHAR(100);
    DECLARE H_KULLANICI VARCHAR(100);
  BEGIN
    FOR SELECT D.ID, D.TIPI, D.CARI_ID, D.TARIH, D.SAAT, D.EVRAK_NO, D.KULLANICI
          FROM (SELECT F.ID, F.TIPI, F.CARI_ID, F.TARIH, F.SAAT, COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO) AS EVRAK_NO,
                       F.KULLANICI
                  FROM FATURA F
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (74, 75, 80, 81) AND COALESCE(F.IPTAL_DURUMU, 0) = 0
                UNION ALL
                -- a receipt's user is its first line's alone
                SELECT F.ID, F.TIPI, F.CARI_ID, F.TARIH, F.SAAT, F.EVRAK_NO, CAST(NULL AS VARCHAR(100)) FROM FIS F
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (162, 164)) D
         ORDER BY D.CARI_ID, D.TARIH, D.ID, D.TIPI
          INTO :FTR_ID, :TIPI, :CARI_ID, :TARIH, :SAAT, :EVRAK_NO, :H_KULLANICI
    DO
    BEGIN
      MIKTAR = 0;
      TUTAR = 0;
      MALIYET = 0;
      SATIR = 0;
      KULLANICI = NULL;
      -- a card price comes with its line: the card is read in the same
      -- statement rather than by one of its own a line
      FOR SELECT S.STOK_ID, CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)), CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)),
                 S.KULLANICI,
                 CASE :KOD WHEN '3' THEN K.ALIS_FIYAT WHEN '4' THEN K.SATIS_FIYAT
                           WHEN '5' THEN K.FIYAT_1 WHEN '6' THEN K.FIYAT_2
                           WHEN '7' THEN K.FIYAT_3 WHEN '18' THEN K.HIZLI_SATIS_FIYAT END,
                 IIF(CASE :KOD WHEN '3' THEN K.ALIS_KDV_DURUM WHEN '4' THEN K.SATIS_KDV_DURUM
                               WHEN '5' THEN K.FIYAT_1_KDV_DURUM WHEN '6' THEN K.FIYAT_2_KDV_DURUM
                               WHEN '7' THEN K.FIYAT_3_KDV_DURUM
                               WHEN '18' THEN COALESCE(K.HIZLI_SATIS_KDV_DURUM, K.SATIS_KDV_DURUM)
                               END = 2, COALESCE(K.KDV, 0), 0)
            FROM FATURA_SATIR S LEFT JOIN STOK K ON K.ID = S.STOK_ID AND :KOD <> '9'
           WHERE S.FATURA_ID = :FTR_ID AND :TIPI IN (74, 75, 80, 81)
          UNION ALL
          SELECT S.STOK_ID, CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)), CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)),
                 S.KULLANICI,
                 CASE :KOD WHEN '3' THEN K.ALIS_FIYAT WHEN '4' THEN K.SATIS_FIYAT
                           WHEN '5' THEN K.FIYAT_1 WHEN '6' THEN K.FIYAT_2
                           WHEN '7' THEN K.FIYAT_3 WHEN '18' THEN K.HIZLI_SATIS_FIYAT END,
                 IIF(CASE :KOD WHEN '3' THEN K.ALIS_KDV_DURUM WHEN '4' THEN K.SATIS_KDV_DURUM
                               WHEN '5' THEN K.FIYAT_1_KDV_DURUM WHEN '6' THEN K.FIYAT_2_KDV_DURUM
                               WHEN '7' THEN K.FIYAT_3_KDV_DURUM
                               WHEN '18' THEN COALESCE(K.HIZLI_SATIS_KDV_DURUM, K.SATIS_KDV_DURUM)
                               END = 2, COALESCE(K.KDV, 0), 0)
            FROM FIS_SATIR S LEFT JOIN STOK K ON K.ID = S.STOK_ID AND :KOD <> '9'
           WHERE S.FIS_ID = :FTR_ID AND :TIPI IN (162, 164)
            INTO :SID, :M, :T, :K, :BIRIM, :KDV_EK
      DO
      BEGIN
        IF (SATIR = 0) THEN
          KULLANICI = K;
        SATIR = 1;
        KDV_EK = COALESCE(KDV_EK, 0);
        IF (SID IS NOT NULL AND KOD = '9') THEN
          EXECUTE PROCEDURE SP_STOK_SON_ALIS (:SID) RETURNING_VALUES :BIRIM;
        MIKTAR = MIKTAR + M;
        TUTAR = TUTAR + T;
        MALIYET = MALIYET + COALESCE(ROUND(CAST(ROUND(M * BIRIM, 4) AS NUMERIC(18,4)) * 100 / (100 + KDV_EK), 4), 0);
      END
      -- a document without lines has no row, as when its lines are grouped
      IF (SATIR = 1) THEN
      BEGIN
        KULLANICI = COALESCE(KULLANICI, H_KULLANICI);
        SUSPEND;
      END
    END
  END

  -- A document's header and account; its user is the first line's, as on
  -- the lines.
  DECLARE PROCEDURE KUNYE (FTR_ID INTEGER, TIPI INTEGER)
    RETURNS (OP_CARI_ID INTEGER, OP_CARI_KODU VARCHAR(50), OP_CARI_UNVANI VARCHAR(250), OP_BOLGE_ID INTEGER,
             OP_TARIH DATE, OP_SAAT TIME, OP_EVRAK_NO VARCHAR(30), OP_KULLANICI VARCHAR(100),
             OP_FATURA_TURU VARCHAR(30))
  AS
  BEGIN
    IF (TIPI IN (162, 164)) THEN
      SELECT F.CARI_ID, C.KODU, COALESCE(C.UNVANI, F.UNVANI), C.BOLGE_ID, F.TARIH, F.SAAT, F.EVRAK_NO,
             (SELECT FIRST 1 S.KULLANICI FROM FIS_SATIR S WHERE S.FIS_ID = F.ID)
        FROM FIS F LEFT JOIN CARI C ON C.ID = F.CARI_ID
       WHERE F.ID = :FTR_ID
        INTO :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_EVRAK_NO,
             :OP_KULLANICI;
    ELSE
      SELECT F.CARI_ID, C.KODU, COALESCE(C.UNVANI, F.UNVANI), C.BOLGE_ID, F.TARIH, F.SAAT,
             COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO),
             COALESCE((SELECT FIRST 1 S.KULLANICI FROM FATURA_SATIR S WHERE S.FATURA_ID = F.ID), F.KULLANICI)
        FROM FATURA F LEFT JOIN CARI C ON C.ID = F.CARI_ID
       WHERE F.ID = :FTR_ID
        INTO :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_EVRAK_NO,
             :OP_KULLANICI;
    OP_FATURA_TURU = DECODE(TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                            164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade');
  END
BEGIN
  KOD = TRIM(MALIYET_KODU);
  -- Plain bounds rather than "IS NULL OR" keep the date indexes usable.
  ILK = COALESCE(ILK_TARIH, DATE '0001-01-01');
  SON = COALESCE(SON_TARIH, DATE '9999-12-31');
  HAREKETTEN = IIF(KOD IN ('1', '2', '9', '10', '11', '12', '13'), 1, 0);
  IF (BELGE_TOPLAMI = 1 AND HAREKETTEN = 1 AND KOD <> '9') THEN
    -- Only the document's keys and figures go through the grouping's sort,
    -- which also gives the order; its header and account are read
    -- afterwards, once.
    FOR SELECT M.FTR_ID, M.TIPI, SUM(M.MIKTAR), SUM(M.TUTAR), SUM(M.MALIYET)
          FROM MALIYETLER(:KOD, :HAREKETTEN, :ILK, :SON, :URUNSUZ, 1) M
         GROUP BY M.CARI_ID, M.TARIH, M.FTR_ID, M.TIPI
         ORDER BY M.CARI_ID, M.TARIH, M.FTR_ID, M.TIPI
          INTO :OP_FTR_ID, :OP_TIPI, :OP_MIKTAR, :OP_TUTAR, :OP_MALIYET_TUTAR
    DO
    BEGIN
      EXECUTE PROCEDURE KUNYE (:OP_FTR_ID, :OP_TIPI)
        RETURNING_VALUES :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT,
                         :OP_EVRAK_NO, :OP_KULLANICI, :OP_FATURA_TURU;
      SUSPEND;
    END
  ELSE IF (BELGE_TOPLAMI = 1) THEN
  BEGIN
    -- The documents come by account: each account is read once, and a
    -- header again only for the title of a document without one.
    ONCEKI = URUNSUZ;
    FOR SELECT FTR_ID, TIPI, CARI_ID, TARIH, SAAT, EVRAK_NO, KULLANICI, MIKTAR, TUTAR, MALIYET
          FROM BELGELER(:KOD, :ILK, :SON)
          INTO :OP_FTR_ID, :OP_TIPI, :OP_CARI_ID, :OP_TARIH, :OP_SAAT, :OP_EVRAK_NO, :OP_KULLANICI, :OP_MIKTAR,
               :OP_TUTAR, :OP_MALIYET_TUTAR
    DO
    BEGIN
      IF (OP_CARI_ID IS DISTINCT FROM ONCEKI) THEN
      BEGIN
        ONCEKI = OP_CARI_ID;
        OP_CARI_KODU = NULL;
        UNVAN = NULL;
        OP_BOLGE_ID = NULL;
        SELECT C.KODU, C.UNVANI, C.BOLGE_ID FROM CARI C WHERE C.ID = :OP_CARI_ID
          INTO :OP_CARI_KODU, :UNVAN, :OP_BOLGE_ID;
      END
      IF (UNVAN IS NOT NULL) THEN
        OP_CARI_UNVANI = UNVAN;
      ELSE IF (OP_TIPI IN (162, 164)) THEN
        SELECT F.UNVANI FROM FIS F WHERE F.ID = :OP_FTR_ID INTO :OP_CARI_UNVANI;
      ELSE
        SELECT F.UNVANI FROM FATURA F WHERE F.ID = :OP_FTR_ID INTO :OP_CARI_UNVANI;
      OP_FATURA_TURU = DECODE(OP_TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                              164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade');
      SUSPEND;
    END
  END
  ELSE IF (BELGE_TOPLAMI = 2 AND HAREKETTEN = 1 AND KOD <> '9') THEN
    -- A method that reads the products' ledger works each product's unit
    -- cost out once over the whole period, so its lines are sorted whole.
    FOR SELECT OP_FTR_ID, OP_CARI_ID, OP_CARI_KODU, OP_CARI_UNVANI, OP_BOLGE_ID, OP_TARIH, OP_SAAT, OP_TIPI,
               OP_FATURA_TURU, OP_EVRAK_NO, OP_STOKID, OP_STOK_KODU, OP_STOK_ADI, OP_MIKTAR, OP_TUTAR,
               OP_MALIYET_TUTAR, OP_KULLANICI
          FROM FTRKZ(:KOD, :ILK, :SON, 0)
         ORDER BY OP_CARI_ID, OP_STOKID, OP_TARIH, OP_FTR_ID, OP_TIPI
          INTO :OP_FTR_ID, :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_TIPI,
               :OP_FATURA_TURU, :OP_EVRAK_NO, :OP_STOKID, :OP_STOK_KODU, :OP_STOK_ADI, :OP_MIKTAR, :OP_TUTAR,
               :OP_MALIYET_TUTAR, :OP_KULLANICI
    DO
      SUSPEND;
  ELSE IF (BELGE_TOPLAMI = 2) THEN
    -- Every account in order, those without one first, then each one's
    -- lines read through its documents and sorted by product there alone:
    -- the first account's rows come without the whole period's lines, or
    -- even its documents, sorted first.
    FOR SELECT C.ID
          FROM (SELECT CAST(NULL AS INTEGER) AS ID FROM RDB$DATABASE
                UNION ALL
                SELECT ID FROM CARI) C
         ORDER BY C.ID
          INTO :OP_CARI_ID
    DO
    BEGIN
      OP_CARI_KODU = NULL;
      UNVAN = NULL;
      OP_BOLGE_ID = NULL;
      SELECT C.KODU, C.UNVANI, C.BOLGE_ID FROM CARI C WHERE C.ID = :OP_CARI_ID
        INTO :OP_CARI_KODU, :UNVAN, :OP_BOLGE_ID;
      ONCEKI = NULL;
      -- The account's documents of the period through its key and their
      -- date, then their lines; named, as the optimizer would otherwise walk
      -- the period's dates for every account while the indexes carry no
      -- statistics yet.
      FOR SELECT F.ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI, COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO), S.STOK_ID,
                 COALESCE(S.STOK_ID, :URUNSUZ), CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)),
                 CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)), COALESCE(S.KULLANICI, F.KULLANICI), S.ID
            FROM FATURA F JOIN FATURA_SATIR S ON S.FATURA_ID = F.ID
           WHERE F.CARI_ID IS NOT DISTINCT FROM :OP_CARI_ID AND F.TARIH BETWEEN :ILK AND :SON
             AND F.TIPI IN (74, 75, 80, 81) AND COALESCE(F.IPTAL_DURUMU, 0) = 0
            PLAN JOIN (F INDEX (FATURA_CARI_TARIH), S INDEX (FK_FATURA_SATIR_FATURA))
          UNION ALL
          SELECT F.ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI, F.EVRAK_NO, S.STOK_ID, COALESCE(S.STOK_ID, :URUNSUZ),
                 CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)), CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)),
                 S.KULLANICI, S.ID
            FROM FIS F JOIN FIS_SATIR S ON S.FIS_ID = F.ID
           WHERE F.CARI_ID IS NOT DISTINCT FROM :OP_CARI_ID AND F.TARIH BETWEEN :ILK AND :SON
             AND F.TIPI IN (162, 164)
            PLAN JOIN (F INDEX (FIS_CARI_TARIH), S INDEX (FK_FIS_SATIR_FIS))
           ORDER BY 7, 3, 1, 5, 12
            INTO :OP_FTR_ID, :OP_CARI_UNVANI, :OP_TARIH, :OP_SAAT, :OP_TIPI, :OP_EVRAK_NO, :OP_STOKID, :ANAHTAR,
                 :OP_MIKTAR, :OP_TUTAR, :OP_KULLANICI, :SATIR_ID
      DO
      BEGIN
        -- a product's name and unit cost once an account
        IF (ANAHTAR IS DISTINCT FROM ONCEKI) THEN
        BEGIN
          ONCEKI = ANAHTAR;
          OP_STOK_KODU = NULL;
          OP_STOK_ADI = NULL;
          BIRIM = NULL;
          KDV_EK = 0;
          SELECT K.STOK_KODU, K.STOK_ADI,
                 CASE :KOD WHEN '3' THEN K.ALIS_FIYAT WHEN '4' THEN K.SATIS_FIYAT
                           WHEN '5' THEN K.FIYAT_1 WHEN '6' THEN K.FIYAT_2
                           WHEN '7' THEN K.FIYAT_3 WHEN '18' THEN K.HIZLI_SATIS_FIYAT END,
                 IIF(CASE :KOD WHEN '3' THEN K.ALIS_KDV_DURUM WHEN '4' THEN K.SATIS_KDV_DURUM
                               WHEN '5' THEN K.FIYAT_1_KDV_DURUM WHEN '6' THEN K.FIYAT_2_KDV_DURUM
                               WHEN '7' THEN K.FIYAT_3_KDV_DURUM
                               WHEN '18' THEN COALESCE(K.HIZLI_SATIS_KDV_DURUM, K.SATIS_KDV_DURUM)
                               END = 2, COALESCE(K.KDV, 0), 0)
            FROM STOK K WHERE K.ID = :OP_STOKID
            INTO :OP_STOK_KODU, :OP_STOK_ADI, :BIRIM, :KDV_EK;
          IF (KOD = '9' AND OP_STOKID IS NOT NULL) THEN
            EXECUTE PROCEDURE SP_STOK_SON_ALIS (:OP_STOKID) RETURNING_VALUES :BIRIM;
        END
        OP_CARI_UNVANI = COALESCE(UNVAN, OP_CARI_UNVANI);
        OP_FATURA_TURU = DECODE(OP_TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                                164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade');
        OP_MALIYET_TUTAR = COALESCE(ROUND(CAST(ROUND(OP_MIKTAR * BIRIM, 4) AS NUMERIC(18,4)) * 100 / (100 + KDV_EK), 4), 0);
        SUSPEND;
      END
    END
  ELSE
    FOR SELECT L.FTR_ID, L.CARI_ID, C.KODU, COALESCE(C.UNVANI, L.UNVANI), C.BOLGE_ID, L.TARIH, L.SAAT, L.TIPI,
               DECODE(L.TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                      164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade'),
               L.EVRAK_NO, L.STOK_ID, K.STOK_KODU, K.STOK_ADI, L.MIKTAR, L.TUTAR,
               COALESCE(ROUND(CAST(ROUND(L.MIKTAR * B.BIRIM, 4) AS NUMERIC(18,4)) * 100 / (100 + B.KDV_EK), 4), 0),
               L.KULLANICI
          FROM (SELECT F.ID AS FTR_ID, F.CARI_ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI,
                       COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO) AS EVRAK_NO, S.STOK_ID,
                       COALESCE(S.STOK_ID, :URUNSUZ) AS ANAHTAR, CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)) AS MIKTAR,
                       CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)) AS TUTAR,
                       COALESCE(S.KULLANICI, F.KULLANICI) AS KULLANICI
                  FROM FATURA F JOIN FATURA_SATIR S ON S.FATURA_ID = F.ID
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (74, 75, 80, 81) AND COALESCE(F.IPTAL_DURUMU, 0) = 0
                UNION ALL
                SELECT F.ID, F.CARI_ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI, F.EVRAK_NO, S.STOK_ID,
                       COALESCE(S.STOK_ID, :URUNSUZ), CAST(COALESCE(S.MIKTAR, 0) AS NUMERIC(18,4)),
                       CAST(COALESCE(S.MATRAH, 0) AS NUMERIC(18,4)), S.KULLANICI
                  FROM FIS F JOIN FIS_SATIR S ON S.FIS_ID = F.ID
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (162, 164)) L
          JOIN MALIYETLER(:KOD, :HAREKETTEN, :ILK, :SON, :URUNSUZ, 0) B ON B.ANAHTAR = L.ANAHTAR
          LEFT JOIN STOK K ON K.ID = L.STOK_ID
          LEFT JOIN CARI C ON C.ID = L.CARI_ID
          INTO :OP_FTR_ID, :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_TIPI,
               :OP_FATURA_TURU, :OP_EVRAK_NO, :OP_STOKID, :OP_STOK_KODU, :OP_STOK_ADI, :OP_MIKTAR, :OP_TUTAR,
               :OP_MALIYET_TUTAR, :OP_KULLANICI
    DO
      SUSPEND;
END^

SET TERM ; ^
