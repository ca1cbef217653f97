/*
  FTRKZ without a sort: each sold product's unit cost is read once per call
  into FTRKZ_BIRIM and the lines take it by key; BELGE_TOPLAMI gives one row
  per document. The per-line cost function is no longer used.
*/

-- Unit costs of one call (CAGRI from GEN_FTRKZ_CAGRI), so two calls open
-- at once in one transaction never see each other's figures. A temporary
-- table can be written in a read-only transaction, as reports run.
CREATE GLOBAL TEMPORARY TABLE FTRKZ_BIRIM (
    CAGRI    BIGINT NOT NULL,
    STOK_ID  INTEGER NOT NULL,
    BIRIM    NUMERIC(18,4),
    CONSTRAINT PK_FTRKZ_BIRIM PRIMARY KEY (CAGRI, STOK_ID)
) ON COMMIT DELETE ROWS;

CREATE GENERATOR GEN_FTRKZ_CAGRI;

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
  DECLARE CAGRI BIGINT;
  DECLARE SID INTEGER;
  DECLARE BIRIM NUMERIC(18,4);
  DECLARE ILK DATE;
  DECLARE SON DATE;
  -- BELGE_TOPLAMI 1: the document being added up (B_) and, while it goes
  -- out, the line that started the next one (N_).
  DECLARE B_FTR_ID INTEGER;
  DECLARE B_CARI_ID INTEGER;
  DECLARE B_CARI_KODU VARCHAR(50);
  DECLARE B_CARI_UNVANI VARCHAR(250);
  DECLARE B_BOLGE_ID INTEGER;
  DECLARE B_TARIH DATE;
  DECLARE B_SAAT TIME;
  DECLARE B_TIPI INTEGER;
  DECLARE B_FATURA_TURU VARCHAR(30);
  DECLARE B_EVRAK_NO VARCHAR(30);
  DECLARE B_KULLANICI VARCHAR(100);
  DECLARE B_MIKTAR NUMERIC(18,4);
  DECLARE B_TUTAR NUMERIC(18,4);
  DECLARE B_MALIYET NUMERIC(18,4);
  DECLARE N_FTR_ID INTEGER;
  DECLARE N_CARI_ID INTEGER;
  DECLARE N_CARI_KODU VARCHAR(50);
  DECLARE N_CARI_UNVANI VARCHAR(250);
  DECLARE N_BOLGE_ID INTEGER;
  DECLARE N_TARIH DATE;
  DECLARE N_SAAT TIME;
  DECLARE N_TIPI INTEGER;
  DECLARE N_FATURA_TURU VARCHAR(30);
  DECLARE N_EVRAK_NO VARCHAR(30);
  DECLARE N_KULLANICI VARCHAR(100);
  DECLARE N_MIKTAR NUMERIC(18,4);
  DECLARE N_TUTAR NUMERIC(18,4);
  DECLARE N_MALIYET NUMERIC(18,4);
  -- The cost: quantity times the unit price, rounded, carrying the line's
  -- VAT rate; a card price that includes VAT (KDV_DURUM 2) is brought from
  -- the product's rate to the line's. Worked out in the select itself: a
  -- function call per line cost more than the rest of the line.
  DECLARE SATIRLAR CURSOR FOR (
    SELECT L.FTR_ID, L.CARI_ID, C.KODU, COALESCE(C.UNVANI, L.UNVANI) AS UNVANI, C.BOLGE_ID, L.TARIH, L.SAAT, L.TIPI,
             DECODE(L.TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                    164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade') AS FATURA_TURU,
             L.EVRAK_NO, L.STOK_ID, K.STOK_KODU, K.STOK_ADI, COALESCE(L.MIKTAR, 0) AS MIKTAR, COALESCE(L.TUTAR, 0) AS TUTAR,
             COALESCE(ROUND(CAST(ROUND(CAST(COALESCE(L.MIKTAR, 0) AS NUMERIC(18,4))
                                       * CAST(IIF(:HAREKETTEN = 1, B.BIRIM,
                                             CASE :KOD WHEN '3' THEN K.ALIS_FIYAT WHEN '4' THEN K.SATIS_FIYAT
                                                       WHEN '5' THEN K.FIYAT_1 WHEN '6' THEN K.FIYAT_2
                                                       WHEN '7' THEN K.FIYAT_3 WHEN '18' THEN K.HIZLI_SATIS_FIYAT END) AS NUMERIC(18,4)), 4)
                                 AS NUMERIC(18,4)) * (100 + CAST(L.ORAN AS NUMERIC(9,2)))
                            / (100 + IIF(:HAREKETTEN = 1, 0,
                                         IIF(CASE :KOD WHEN '3' THEN K.ALIS_KDV_DURUM WHEN '4' THEN K.SATIS_KDV_DURUM
                                                       WHEN '5' THEN K.FIYAT_1_KDV_DURUM WHEN '6' THEN K.FIYAT_2_KDV_DURUM
                                                       WHEN '7' THEN K.FIYAT_3_KDV_DURUM
                                                       WHEN '18' THEN COALESCE(K.HIZLI_SATIS_KDV_DURUM, K.SATIS_KDV_DURUM) END = 2,
                                             CAST(COALESCE(K.KDV, 0) AS NUMERIC(9,2)), 0))), 4), 0) AS MALIYET_TUTAR,
             L.KULLANICI
        FROM (SELECT F.ID AS FTR_ID, F.CARI_ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI,
                     COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO) AS EVRAK_NO, S.STOK_ID, S.MIKTAR,
                     S.KDVLI_MATRAH AS TUTAR, COALESCE(S.KULLANICI, F.KULLANICI) AS KULLANICI,
                     COALESCE(S.KDV_ORANI, 0) AS ORAN
                FROM FATURA F JOIN FATURA_SATIR S ON S.FATURA_ID = F.ID
               WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (74, 75, 80, 81) AND COALESCE(F.IPTAL_DURUMU, 0) = 0
              UNION ALL
              SELECT F.ID, F.CARI_ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI, F.EVRAK_NO, S.STOK_ID, S.MIKTAR,
                     S.MATRAH, S.KULLANICI, 0
                FROM FIS F JOIN FIS_SATIR S ON S.FIS_ID = F.ID
               WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (162, 164)) L
        LEFT JOIN STOK K ON K.ID = L.STOK_ID
        LEFT JOIN CARI C ON C.ID = L.CARI_ID
        LEFT JOIN FTRKZ_BIRIM B ON B.CAGRI = :CAGRI AND B.STOK_ID = L.STOK_ID);
  DECLARE BITTI SMALLINT;
BEGIN
  KOD = TRIM(MALIYET_KODU);
  -- Plain bounds rather than "IS NULL OR" keep the date indexes usable.
  ILK = COALESCE(ILK_TARIH, DATE '0001-01-01');
  SON = COALESCE(SON_TARIH, DATE '9999-12-31');
  HAREKETTEN = IIF(KOD IN ('1', '2', '9', '10', '11', '12', '13'), 1, 0);
  CAGRI = 0;
  IF (HAREKETTEN = 1) THEN
  BEGIN
    CAGRI = GEN_ID(GEN_FTRKZ_CAGRI, 1);
    FOR SELECT DISTINCT STOK_ID
          FROM (SELECT S.STOK_ID
                  FROM FATURA F JOIN FATURA_SATIR S ON S.FATURA_ID = F.ID
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (74, 75, 80, 81)
                   AND COALESCE(F.IPTAL_DURUMU, 0) = 0
                UNION ALL
                SELECT S.STOK_ID
                  FROM FIS F JOIN FIS_SATIR S ON S.FIS_ID = F.ID
                 WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (162, 164))
         WHERE STOK_ID IS NOT NULL
          INTO :SID
    DO
    BEGIN
      BIRIM = NULL;
      IF (KOD = '9') THEN
        SELECT FIRST 1 FIYAT FROM STOK_HAREKET
         WHERE STOK_ID = :SID AND TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0
         ORDER BY STOK_ID DESC, TARIH DESC, ID DESC
          INTO :BIRIM;
      ELSE IF (KOD IN ('2', '11')) THEN
        SELECT IIF(:KOD = '2', QV_BIRIM_FIYAT(SUM(FIYAT), COUNT(*)), QV_BIRIM_FIYAT(SUM(TUTAR), SUM(CIKIS)))
          FROM STOK_HAREKET
         WHERE STOK_ID = :SID AND TIPI IN (54, 72, 74, 80, 162) AND CIKIS > 0 AND FIYAT > 0
          INTO :BIRIM;
      ELSE
        SELECT CASE :KOD WHEN '1' THEN QV_BIRIM_FIYAT(SUM(FIYAT), COUNT(*))
                         WHEN '10' THEN QV_BIRIM_FIYAT(SUM(TUTAR), SUM(GIRIS))
                         WHEN '12' THEN MIN(FIYAT) ELSE MAX(FIYAT) END
          FROM STOK_HAREKET
         WHERE STOK_ID = :SID AND TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0
          INTO :BIRIM;
      INSERT INTO FTRKZ_BIRIM (CAGRI, STOK_ID, BIRIM) VALUES (:CAGRI, :SID, :BIRIM);
    END
  END
  OPEN SATIRLAR;
  BITTI = 0;
  WHILE (BITTI = 0) DO
  BEGIN
    FETCH SATIRLAR INTO :OP_FTR_ID, :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_TIPI,
             :OP_FATURA_TURU, :OP_EVRAK_NO, :OP_STOKID, :OP_STOK_KODU, :OP_STOK_ADI, :OP_MIKTAR, :OP_TUTAR,
             :OP_MALIYET_TUTAR, :OP_KULLANICI;
    BITTI = IIF(ROW_COUNT = 0, 1, 0);
    IF (BELGE_TOPLAMI = 1) THEN
    BEGIN
      -- A document's lines come one after another, so they are added up as
      -- they come and the document goes out when the next one starts (or
      -- the lines end). Should its lines ever come apart, the document
      -- comes twice and the caller's grouping still adds it up right.
      IF (B_FTR_ID IS NOT NULL AND (BITTI = 1 OR B_FTR_ID <> OP_FTR_ID OR B_TIPI <> OP_TIPI)) THEN
      BEGIN
        N_FTR_ID = OP_FTR_ID;
        N_CARI_ID = OP_CARI_ID;
        N_CARI_KODU = OP_CARI_KODU;
        N_CARI_UNVANI = OP_CARI_UNVANI;
        N_BOLGE_ID = OP_BOLGE_ID;
        N_TARIH = OP_TARIH;
        N_SAAT = OP_SAAT;
        N_TIPI = OP_TIPI;
        N_FATURA_TURU = OP_FATURA_TURU;
        N_EVRAK_NO = OP_EVRAK_NO;
        N_KULLANICI = OP_KULLANICI;
        N_MIKTAR = OP_MIKTAR;
        N_TUTAR = OP_TUTAR;
        N_MALIYET = OP_MALIYET_TUTAR;
        OP_FTR_ID = B_FTR_ID;
        OP_CARI_ID = B_CARI_ID;
        OP_CARI_KODU = B_CARI_KODU;
        OP_CARI_UNVANI = B_CARI_UNVANI;
        OP_BOLGE_ID = B_BOLGE_ID;
        OP_TARIH = B_TARIH;
        OP_SAAT = B_SAAT;
        OP_TIPI = B_TIPI;
        OP_FATURA_TURU = B_FATURA_TURU;
        OP_EVRAK_NO = B_EVRAK_NO;
        OP_KULLANICI = B_KULLANICI;
        OP_MIKTAR = B_MIKTAR;
        OP_TUTAR = B_TUTAR;
        OP_MALIYET_TUTAR = B_MALIYET;
        OP_STOKID = NULL;
        OP_STOK_KODU = NULL;
        OP_STOK_ADI = NULL;
        SUSPEND;
        B_FTR_ID = NULL;
        OP_FTR_ID = N_FTR_ID;
        OP_CARI_ID = N_CARI_ID;
        OP_CARI_KODU = N_CARI_KODU;
        OP_CARI_UNVANI = N_CARI_UNVANI;
        OP_BOLGE_ID = N_BOLGE_ID;
        OP_TARIH = N_TARIH;
        OP_SAAT = N_SAAT;
        OP_TIPI = N_TIPI;
        OP_FATURA_TURU = N_FATURA_TURU;
        OP_EVRAK_NO = N_EVRAK_NO;
        OP_KULLANICI = N_KULLANICI;
        OP_MIKTAR = N_MIKTAR;
        OP_TUTAR = N_TUTAR;
        OP_MALIYET_TUTAR = N_MALIYET;
      END
      IF (BITTI = 0 AND B_FTR_ID IS NULL) THEN
      BEGIN
        B_FTR_ID = OP_FTR_ID;
        B_CARI_ID = OP_CARI_ID;
        B_CARI_KODU = OP_CARI_KODU;
        B_CARI_UNVANI = OP_CARI_UNVANI;
        B_BOLGE_ID = OP_BOLGE_ID;
        B_TARIH = OP_TARIH;
        B_SAAT = OP_SAAT;
        B_TIPI = OP_TIPI;
        B_FATURA_TURU = OP_FATURA_TURU;
        B_EVRAK_NO = OP_EVRAK_NO;
        B_KULLANICI = OP_KULLANICI;
        B_MIKTAR = OP_MIKTAR;
        B_TUTAR = OP_TUTAR;
        B_MALIYET = OP_MALIYET_TUTAR;
      END
      ELSE IF (BITTI = 0) THEN
      BEGIN
        B_MIKTAR = B_MIKTAR + OP_MIKTAR;
        B_TUTAR = B_TUTAR + OP_TUTAR;
        B_MALIYET = B_MALIYET + OP_MALIYET_TUTAR;
      END
    END
    ELSE IF (BITTI = 0) THEN
      SUSPEND;
  END
  CLOSE SATIRLAR;
  -- A caller that reads every line leaves nothing behind; the rest goes at
  -- the commit.
  IF (HAREKETTEN = 1) THEN
    DELETE FROM FTRKZ_BIRIM WHERE CAGRI = :CAGRI;
END^

SET TERM ; ^

DROP FUNCTION QV_MALIYET;
