CREATE OR ALTER PROCEDURE FTRKZ_ESKI (MALIYET_KODU VARCHAR(10), ILK_TARIH DATE = NULL, SON_TARIH DATE = NULL,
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
BEGIN
  KOD = TRIM(MALIYET_KODU);
  -- Plain bounds rather than "IS NULL OR" keep the date indexes usable.
  ILK = COALESCE(ILK_TARIH, DATE '0001-01-01');
  SON = COALESCE(SON_TARIH, DATE '9999-12-31');
  HAREKETTEN = IIF(KOD IN ('1', '2', '9', '10', '11', '12', '13'), 1, 0);
  IF (BELGE_TOPLAMI = 1) THEN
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
      -- The user is the first line's, as on the lines.
      IF (OP_TIPI IN (162, 164)) THEN
        SELECT F.CARI_ID, C.KODU, COALESCE(C.UNVANI, F.UNVANI), C.BOLGE_ID, F.TARIH, F.SAAT, F.EVRAK_NO,
               (SELECT FIRST 1 S.KULLANICI FROM FIS_SATIR S WHERE S.FIS_ID = F.ID)
          FROM FIS F LEFT JOIN CARI C ON C.ID = F.CARI_ID
         WHERE F.ID = :OP_FTR_ID
          INTO :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_EVRAK_NO,
               :OP_KULLANICI;
      ELSE
        SELECT F.CARI_ID, C.KODU, COALESCE(C.UNVANI, F.UNVANI), C.BOLGE_ID, F.TARIH, F.SAAT,
               COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO),
               COALESCE((SELECT FIRST 1 S.KULLANICI FROM FATURA_SATIR S WHERE S.FATURA_ID = F.ID), F.KULLANICI)
          FROM FATURA F LEFT JOIN CARI C ON C.ID = F.CARI_ID
         WHERE F.ID = :OP_FTR_ID
          INTO :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_EVRAK_NO,
               :OP_KULLANICI;
      OP_FATURA_TURU = DECODE(OP_TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                              164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade');
      SUSPEND;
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
END
