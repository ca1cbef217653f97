/*
  The balances of all accounts read each account's kept rows once, joined
  and grouped, instead of once for the debit and once more for the credit;
  and the check of the kept balances passes the ledgers' columns to its sort
  as they are, without converting each row's figures on the way.
*/

CREATE OR ALTER VIEW SP_CARI_BAKIYE (CARI_KART_ID, BORC, ALACAK, BAKIYE, BAKIYE_TXT) AS
SELECT T.CARI_KART_ID, T.BORC, T.ALACAK, T.BORC - T.ALACAK,
       CASE WHEN T.BORC > T.ALACAK THEN CAST('BORÇLU' AS VARCHAR(10))
            WHEN T.BORC < T.ALACAK THEN CAST('ALACAKLI' AS VARCHAR(10))
            ELSE CAST('' AS VARCHAR(10)) END
  FROM (SELECT C.ID AS CARI_KART_ID, COALESCE(SUM(B.BORC), 0) AS BORC, COALESCE(SUM(B.ALACAK), 0) AS ALACAK
          FROM CARI C LEFT JOIN CARI_BAKIYE B ON B.CARI_ID = C.ID
         GROUP BY C.ID) T;

SET TERM ^ ;

CREATE OR ALTER PROCEDURE SP_BAKIYE_DENETLE
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE K2 INTEGER;
  DECLARE AILE CHAR(1);
  DECLARE M NUMERIC(18,4);
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N BIGINT;
  DECLARE AY_BASI DATE;
  DECLARE GT NUMERIC(18,4);
  DECLARE CT NUMERIC(18,4);
  DECLARE SON DATE;
  DECLARE KSON DATE;
  DECLARE SL INTEGER;
BEGIN
  TX = CURRENT_TRANSACTION;
  UPDATE BAKIYE_BAKIM SET ZAMAN = CURRENT_TIMESTAMP WHERE ID = 1;

  TABLO = 'STOK_AYLIK_TOPLAM';
  -- An empty table (a company the upgrade has just given it) is filled in
  -- one statement and logged once, not key by key.
  IF (NOT EXISTS (SELECT 1 FROM STOK_AYLIK_TOPLAM)) THEN
  BEGIN
    INSERT INTO STOK_AYLIK_TOPLAM (STOK_ID, DEPO_ID, AY, TX_NO, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, SAYI)
      SELECT STOK_ID, COALESCE(DEPO_ID, 0), DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH), :TX,
             SUM(GIRIS), SUM(CIKIS), SUM(GIRIS_TUTAR), SUM(CIKIS_TUTAR), COUNT(*)
        FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
       GROUP BY 1, 2, 3;
    N = ROW_COUNT;
    IF (N > 0) THEN
    BEGIN
      ANAHTAR = 'STOK_AYLIK_TOPLAM';
      ACIKLAMA = 'Aylık stok toplamları hareketlerden dolduruldu: ' || N || ' satır';
      INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
        VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
      SUSPEND;
    END
  END
  FOR SELECT STOK_ID, DEPO_ID, AY, SUM(G), SUM(C), SUM(GT), SUM(CT), SUM(N)
        FROM (SELECT STOK_ID, COALESCE(DEPO_ID, 0) AS DEPO_ID, DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH) AS AY,
                     GIRIS AS G, CIKIS AS C, GIRIS_TUTAR AS GT, CIKIS_TUTAR AS CT, 1 AS N
                FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
              UNION ALL
              SELECT STOK_ID, DEPO_ID, AY, -GIRIS, -CIKIS, -GIRIS_TUTAR, -CIKIS_TUTAR, -SAYI FROM STOK_AYLIK_TOPLAM) X
       GROUP BY STOK_ID, DEPO_ID, AY
      HAVING SUM(G) <> 0 OR SUM(C) <> 0 OR SUM(GT) <> 0 OR SUM(CT) <> 0 OR SUM(N) <> 0
        INTO :K1, :K2, :AY_BASI, :G, :C, :GT, :CT, :N
  DO
  BEGIN
    -- mended only as a read of the key through its indexes confirms it:
    -- after an unclean stop the engine's whole-table reads can skip a page
    -- its pointer page wrongly marks empty, while the indexes still lead to it
    SELECT COALESCE(SUM(GIRIS), 0), COALESCE(SUM(CIKIS), 0), COALESCE(SUM(GIRIS_TUTAR), 0),
           COALESCE(SUM(CIKIS_TUTAR), 0), COUNT(*)
      FROM STOK_HAREKET
     WHERE STOK_ID = :K1 AND COALESCE(DEPO_ID, 0) = :K2 AND TARIH >= :AY_BASI AND TARIH < DATEADD(1 MONTH TO :AY_BASI)
      INTO :G, :C, :GT, :CT, :N;
    SELECT :G - COALESCE(SUM(GIRIS), 0), :C - COALESCE(SUM(CIKIS), 0), :GT - COALESCE(SUM(GIRIS_TUTAR), 0),
           :CT - COALESCE(SUM(CIKIS_TUTAR), 0), :N - COALESCE(SUM(SAYI), 0)
      FROM STOK_AYLIK_TOPLAM WHERE STOK_ID = :K1 AND DEPO_ID = :K2 AND AY = :AY_BASI INTO :G, :C, :GT, :CT, :N;
    IF (G = 0 AND C = 0 AND GT = 0 AND CT = 0 AND N = 0) THEN CONTINUE;
    EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_EKLE (:K1, :K2, :AY_BASI, :G, :C, :GT, :CT, :N);
    ANAHTAR = 'STOK_ID ' || K1 || ', DEPO_ID ' || K2 || ', AY ' || EXTRACT(MONTH FROM AY_BASI) || '/'
              || EXTRACT(YEAR FROM AY_BASI);
    -- cut to the column: a long code and large figures could pass it
    ACIKLAMA = LEFT('Ürün ' || COALESCE((SELECT STOK_KODU FROM STOK WHERE ID = :K1), CAST(K1 AS VARCHAR(12)))
                    || ', depo ' || K2 || ', ' || EXTRACT(MONTH FROM AY_BASI) || '/' || EXTRACT(YEAR FROM AY_BASI)
                    || ' ayı: hareketlere göre düzeltme: giriş ' || G || ', çıkış ' || C || ', giriş tutarı ' || GT
                    || ', çıkış tutarı ' || CT || ', hareket sayısı ' || N, 250);
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  TABLO = 'CARI_AYLIK_TOPLAM';
  -- an empty table is filled in one statement, as above
  IF (NOT EXISTS (SELECT 1 FROM CARI_AYLIK_TOPLAM)) THEN
  BEGIN
    INSERT INTO CARI_AYLIK_TOPLAM (CARI_ID, AY, TX_NO, BORC, ALACAK, SAYI, SON_TARIH, SILINEN)
      SELECT CARI_ID, DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH), :TX, SUM(BORC), SUM(ALACAK), COUNT(*),
             MAX(TARIH), 0
        FROM CARI_HAREKET WHERE CARI_ID IS NOT NULL AND TARIH IS NOT NULL
       GROUP BY 1, 2;
    N = ROW_COUNT;
    IF (N > 0) THEN
    BEGIN
      ANAHTAR = 'CARI_AYLIK_TOPLAM';
      ACIKLAMA = 'Aylık cari toplamları hareketlerden dolduruldu: ' || N || ' satır';
      INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
        VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
      SUSPEND;
    END
  END
  -- the last date is compared only where it is kept: a month that lost
  -- rows is read from the ledger anyway
  FOR SELECT CARI_ID, AY
        FROM (SELECT CARI_ID, DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH) AS AY, BORC AS G, ALACAK AS C,
                     1 AS N, TARIH AS D, CAST(NULL AS DATE) AS KD, 0 AS SL
                FROM CARI_HAREKET WHERE CARI_ID IS NOT NULL AND TARIH IS NOT NULL
              UNION ALL
              SELECT CARI_ID, AY, -BORC, -ALACAK, -SAYI, NULL, SON_TARIH, SILINEN FROM CARI_AYLIK_TOPLAM) X
       GROUP BY CARI_ID, AY
      HAVING SUM(G) <> 0 OR SUM(C) <> 0 OR SUM(N) <> 0 OR (SUM(SL) = 0 AND MAX(D) IS DISTINCT FROM MAX(KD))
        INTO :K1, :AY_BASI
  DO
  BEGIN
    -- confirmed through the indexes as above
    SELECT COALESCE(SUM(BORC), 0), COALESCE(SUM(ALACAK), 0), COUNT(*), MAX(TARIH) FROM CARI_HAREKET
     WHERE CARI_ID = :K1 AND TARIH >= :AY_BASI AND TARIH < DATEADD(1 MONTH TO :AY_BASI)
      PLAN (CARI_HAREKET INDEX (CARI_HAREKET_CARI_TARIH)) INTO :G, :C, :N, :SON;
    SELECT :G - COALESCE(SUM(BORC), 0), :C - COALESCE(SUM(ALACAK), 0), :N - COALESCE(SUM(SAYI), 0), MAX(SON_TARIH),
           COALESCE(SUM(SILINEN), 0)
      FROM CARI_AYLIK_TOPLAM WHERE CARI_ID = :K1 AND AY = :AY_BASI INTO :G, :C, :N, :KSON, :SL;
    -- a wrong last date is read from the ledger until the next fold
    SL = IIF(SL = 0 AND SON IS DISTINCT FROM KSON, 1, 0);
    IF (G = 0 AND C = 0 AND N = 0 AND SL = 0) THEN CONTINUE;
    EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (:K1, :AY_BASI, :G, :C, :N, NULL, :SL);
    ANAHTAR = 'CARI_ID ' || K1 || ', AY ' || EXTRACT(MONTH FROM AY_BASI) || '/' || EXTRACT(YEAR FROM AY_BASI);
    ACIKLAMA = LEFT('Cari ' || COALESCE((SELECT KODU FROM CARI WHERE ID = :K1), CAST(K1 AS VARCHAR(12))) || ', '
                    || EXTRACT(MONTH FROM AY_BASI) || '/' || EXTRACT(YEAR FROM AY_BASI)
                    || ' ayı: hareketlere göre düzeltme: borç ' || G || ', alacak ' || C || ', hareket sayısı ' || N
                    || IIF(SL = 1, ', son tarih hareketlerden okunacak', ''), 250);
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  -- against the monthly totals made exact above, with the ledger's undated
  -- rows they leave out: far fewer rows to sort than the whole ledger's
  TABLO = 'STOK_BAKIYE';
  FOR SELECT STOK_ID, DEPO_ID, SUM(M), SUM(G), SUM(C), SUM(N)
        FROM (SELECT STOK_ID, DEPO_ID, GIRIS - CIKIS AS M, GIRIS AS G, CIKIS AS C, CAST(SAYI AS BIGINT) AS N
                FROM STOK_AYLIK_TOPLAM
              UNION ALL
              SELECT STOK_ID, COALESCE(DEPO_ID, 0), COALESCE(GIRIS, 0) - COALESCE(CIKIS, 0), COALESCE(GIRIS, 0),
                     COALESCE(CIKIS, 0), 1
                FROM STOK_HAREKET WHERE TARIH IS NULL AND STOK_ID IS NOT NULL
              UNION ALL
              SELECT STOK_ID, DEPO_ID, -MIKTAR, -GIRIS, -CIKIS, -SAYI FROM STOK_BAKIYE) X
       GROUP BY STOK_ID, DEPO_ID
      HAVING SUM(M) <> 0 OR SUM(G) <> 0 OR SUM(C) <> 0 OR SUM(N) <> 0
        INTO :K1, :K2, :M, :G, :C, :N
  DO
  BEGIN
    -- confirmed through the ledger's indexes as above
    SELECT COALESCE(SUM(GIRIS), 0), COALESCE(SUM(CIKIS), 0), COUNT(*) FROM STOK_HAREKET
      WHERE STOK_ID = :K1 AND COALESCE(DEPO_ID, 0) = :K2 INTO :G, :C, :N;
    SELECT :G - :C - COALESCE(SUM(MIKTAR), 0), :G - COALESCE(SUM(GIRIS), 0), :C - COALESCE(SUM(CIKIS), 0),
           :N - COALESCE(SUM(SAYI), 0)
      FROM STOK_BAKIYE WHERE STOK_ID = :K1 AND DEPO_ID = :K2 INTO :M, :G, :C, :N;
    IF (M = 0 AND G = 0 AND C = 0 AND N = 0) THEN CONTINUE;
    INSERT INTO STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, CIKIS, SAYI)
      VALUES (:K1, :K2, :TX, :M, :G, :C, :N);
    ANAHTAR = 'STOK_ID ' || K1 || ', DEPO_ID ' || K2;
    ACIKLAMA = 'Ürün ' || COALESCE((SELECT STOK_KODU FROM STOK WHERE ID = :K1), CAST(K1 AS VARCHAR(12))) || ', depo ' || K2
               || ': hareketlere göre düzeltme: miktar ' || M || ', giriş ' || G || ', çıkış ' || C
               || ', hareket sayısı ' || N;
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  -- against the monthly totals made exact above, as the stock's
  TABLO = 'CARI_BAKIYE';
  FOR SELECT CARI_ID, SUM(G), SUM(C)
        FROM (SELECT CARI_ID, BORC AS G, ALACAK AS C FROM CARI_AYLIK_TOPLAM
              UNION ALL
              SELECT CARI_ID, COALESCE(BORC, 0), COALESCE(ALACAK, 0)
                FROM CARI_HAREKET WHERE TARIH IS NULL AND CARI_ID IS NOT NULL
              UNION ALL
              SELECT CARI_ID, -BORC, -ALACAK FROM CARI_BAKIYE) X
       GROUP BY CARI_ID
      HAVING SUM(G) <> 0 OR SUM(C) <> 0
        INTO :K1, :G, :C
  DO
  BEGIN
    SELECT COALESCE(SUM(BORC), 0), COALESCE(SUM(ALACAK), 0) FROM CARI_HAREKET WHERE CARI_ID = :K1 INTO :G, :C;
    SELECT :G - COALESCE(SUM(BORC), 0), :C - COALESCE(SUM(ALACAK), 0) FROM CARI_BAKIYE WHERE CARI_ID = :K1
      INTO :G, :C;
    IF (G = 0 AND C = 0) THEN CONTINUE;
    INSERT INTO CARI_BAKIYE (CARI_ID, TX_NO, BORC, ALACAK) VALUES (:K1, :TX, :G, :C);
    ANAHTAR = 'CARI_ID ' || K1;
    ACIKLAMA = 'Cari ' || COALESCE((SELECT KODU FROM CARI WHERE ID = :K1), CAST(K1 AS VARCHAR(12)))
               || ': hareketlere göre düzeltme: borç ' || G || ', alacak ' || C;
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  TABLO = 'BANKA_BAKIYE';
  FOR SELECT BANKA_ID, SUM(G), SUM(C)
        FROM (SELECT BANKA_ID, COALESCE(BORC, 0) AS G, COALESCE(ALACAK, 0) AS C
                FROM BANKA_HAREKET WHERE BANKA_ID IS NOT NULL
              UNION ALL
              SELECT BANKA_ID, -BORC, -ALACAK FROM BANKA_BAKIYE) X
       GROUP BY BANKA_ID
      HAVING SUM(G) <> 0 OR SUM(C) <> 0
        INTO :K1, :G, :C
  DO
  BEGIN
    SELECT COALESCE(SUM(BORC), 0), COALESCE(SUM(ALACAK), 0) FROM BANKA_HAREKET WHERE BANKA_ID = :K1 INTO :G, :C;
    SELECT :G - COALESCE(SUM(BORC), 0), :C - COALESCE(SUM(ALACAK), 0) FROM BANKA_BAKIYE WHERE BANKA_ID = :K1
      INTO :G, :C;
    IF (G = 0 AND C = 0) THEN CONTINUE;
    INSERT INTO BANKA_BAKIYE (BANKA_ID, TX_NO, BORC, ALACAK) VALUES (:K1, :TX, :G, :C);
    ANAHTAR = 'BANKA_ID ' || K1;
    ACIKLAMA = 'Banka ' || COALESCE((SELECT BANKA_KODU FROM BANKA WHERE ID = :K1), CAST(K1 AS VARCHAR(12)))
               || ': hareketlere göre düzeltme: borç ' || G || ', alacak ' || C;
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  TABLO = 'KASA_BAKIYE';
  FOR SELECT KASA_ID, SUM(G), SUM(C)
        FROM (SELECT KASA_ID, COALESCE(GELIR_TUTAR, 0) AS G, COALESCE(GIDER_TUTAR, 0) AS C
                FROM KASA_HAREKET WHERE KASA_ID IS NOT NULL
              UNION ALL
              SELECT KASA_ID, -GELIR_TUTAR, -GIDER_TUTAR FROM KASA_BAKIYE) X
       GROUP BY KASA_ID
      HAVING SUM(G) <> 0 OR SUM(C) <> 0
        INTO :K1, :G, :C
  DO
  BEGIN
    SELECT COALESCE(SUM(GELIR_TUTAR), 0), COALESCE(SUM(GIDER_TUTAR), 0) FROM KASA_HAREKET WHERE KASA_ID = :K1
      INTO :G, :C;
    SELECT :G - COALESCE(SUM(GELIR_TUTAR), 0), :C - COALESCE(SUM(GIDER_TUTAR), 0) FROM KASA_BAKIYE
      WHERE KASA_ID = :K1 INTO :G, :C;
    IF (G = 0 AND C = 0) THEN CONTINUE;
    INSERT INTO KASA_BAKIYE (KASA_ID, TX_NO, GELIR_TUTAR, GIDER_TUTAR) VALUES (:K1, :TX, :G, :C);
    ANAHTAR = 'KASA_ID ' || K1;
    ACIKLAMA = 'Kasa ' || COALESCE((SELECT KASA FROM KASA WHERE ID = :K1), CAST(K1 AS VARCHAR(12)))
               || ': hareketlere göre düzeltme: gelir ' || G || ', gider ' || C;
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  -- against the monthly totals made exact above, month by month: a narrow
  -- row per month that moved sorts far faster than a row of every month's
  -- sums, or the whole ledger again
  TABLO = 'STOK_AYLIK';
  FOR SELECT STOK_ID, YIL, AY, SUM(G), SUM(C)
        FROM (SELECT STOK_ID, EXTRACT(YEAR FROM AY) AS YIL, EXTRACT(MONTH FROM AY) AS AY, GIRIS AS G, CIKIS AS C
                FROM STOK_AYLIK_TOPLAM
              UNION ALL
              SELECT STOK_ID, YIL, 1, -G1, -C1 FROM STOK_AYLIK WHERE G1 <> 0 OR C1 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 2, -G2, -C2 FROM STOK_AYLIK WHERE G2 <> 0 OR C2 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 3, -G3, -C3 FROM STOK_AYLIK WHERE G3 <> 0 OR C3 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 4, -G4, -C4 FROM STOK_AYLIK WHERE G4 <> 0 OR C4 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 5, -G5, -C5 FROM STOK_AYLIK WHERE G5 <> 0 OR C5 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 6, -G6, -C6 FROM STOK_AYLIK WHERE G6 <> 0 OR C6 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 7, -G7, -C7 FROM STOK_AYLIK WHERE G7 <> 0 OR C7 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 8, -G8, -C8 FROM STOK_AYLIK WHERE G8 <> 0 OR C8 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 9, -G9, -C9 FROM STOK_AYLIK WHERE G9 <> 0 OR C9 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 10, -G10, -C10 FROM STOK_AYLIK WHERE G10 <> 0 OR C10 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 11, -G11, -C11 FROM STOK_AYLIK WHERE G11 <> 0 OR C11 <> 0
              UNION ALL
              SELECT STOK_ID, YIL, 12, -G12, -C12 FROM STOK_AYLIK WHERE G12 <> 0 OR C12 <> 0) X
       GROUP BY STOK_ID, YIL, AY
      HAVING SUM(G) <> 0 OR SUM(C) <> 0
        INTO :K1, :K2, :N, :G, :C
  DO
  BEGIN
    AY_BASI = CAST(K2 || '-' || N || '-1' AS DATE);
    SELECT COALESCE(SUM(GIRIS), 0), COALESCE(SUM(CIKIS), 0) FROM STOK_HAREKET
      WHERE STOK_ID = :K1 AND TARIH >= :AY_BASI AND TARIH < DATEADD(1 MONTH TO :AY_BASI) INTO :G, :C;
    SELECT :G - COALESCE(SUM(DECODE(:N, 1, G1, 2, G2, 3, G3, 4, G4, 5, G5, 6, G6, 7, G7, 8, G8, 9, G9, 10, G10, 11, G11, 12, G12)), 0),
           :C - COALESCE(SUM(DECODE(:N, 1, C1, 2, C2, 3, C3, 4, C4, 5, C5, 6, C6, 7, C7, 8, C8, 9, C9, 10, C10, 11, C11, 12, C12)), 0)
      FROM STOK_AYLIK WHERE STOK_ID = :K1 AND YIL = :K2 INTO :G, :C;
    IF (G = 0 AND C = 0) THEN CONTINUE;
    EXECUTE PROCEDURE SP_STOK_AYLIK_EKLE (:K1, AY_BASI, :G, :C);
    ANAHTAR = 'STOK_ID ' || K1 || ', YIL ' || K2 || ', AY ' || N;
    ACIKLAMA = 'Ürün ' || COALESCE((SELECT STOK_KODU FROM STOK WHERE ID = :K1), CAST(K1 AS VARCHAR(12))) || ', '
               || N || '/' || K2 || ' ayı: hareketlere göre düzeltme: giriş ' || G || ', çıkış ' || C;
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  -- The latest purchase of each product in the ledger against the kept
  -- one; a product whose rows count a purchase taken away is searched in
  -- the ledger anyway. A difference, confirmed through the indexes, is
  -- counted as a purchase taken away: the product is searched until the
  -- fold keeps its latest again.
  TABLO = 'STOK_SON_ALIS';
  -- an empty table is filled in one statement, as above
  IF (NOT EXISTS (SELECT 1 FROM STOK_SON_ALIS)) THEN
  BEGIN
    INSERT INTO STOK_SON_ALIS (STOK_ID, TX_NO, TARIH, HAREKET_ID, FIYAT, SILINEN)
      SELECT STOK_ID, :TX, TARIH, ID, FIYAT, 0
        FROM (SELECT STOK_ID, TARIH, ID, FIYAT,
                     ROW_NUMBER() OVER (PARTITION BY STOK_ID ORDER BY TARIH DESC NULLS LAST, ID DESC) AS SIRA
                FROM STOK_HAREKET
               WHERE TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0 AND STOK_ID IS NOT NULL) X
       WHERE SIRA = 1;
    N = ROW_COUNT;
    IF (N > 0) THEN
    BEGIN
      ANAHTAR = 'STOK_SON_ALIS';
      ACIKLAMA = 'Son alış fiyatları hareketlerden dolduruldu: ' || N || ' ürün';
      INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
        VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
      SUSPEND;
    END
  END
  FOR SELECT STOK_ID
        FROM (SELECT STOK_ID, ID AS H, FIYAT AS F, CAST(0 AS BIGINT) AS SL
                FROM (SELECT STOK_ID, ID, FIYAT,
                             ROW_NUMBER() OVER (PARTITION BY STOK_ID ORDER BY TARIH DESC NULLS LAST, ID DESC) AS SIRA
                        FROM STOK_HAREKET
                       WHERE TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0 AND STOK_ID IS NOT NULL) X
               WHERE SIRA = 1
              UNION ALL
              SELECT STOK_ID, HAREKET_ID, FIYAT, SL
                FROM (SELECT STOK_ID, HAREKET_ID, FIYAT, SUM(SILINEN) OVER (PARTITION BY STOK_ID) AS SL,
                             ROW_NUMBER() OVER (PARTITION BY STOK_ID
                                                ORDER BY TARIH DESC NULLS LAST, HAREKET_ID DESC NULLS LAST) AS SIRA
                        FROM STOK_SON_ALIS) Y
               WHERE SIRA = 1) Z
       GROUP BY STOK_ID
      HAVING SUM(SL) = 0 AND (COUNT(*) <> 2 OR MIN(H) <> MAX(H) OR MIN(F) <> MAX(F))
        INTO :K1
  DO
  BEGIN
    EXECUTE PROCEDURE SP_STOK_SON_ALIS_ARA (:K1) RETURNING_VALUES :SON, :N, :G;
    EXECUTE PROCEDURE SP_STOK_SON_ALIS (:K1) RETURNING_VALUES :C;
    IF (G IS NOT DISTINCT FROM C) THEN CONTINUE;
    UPDATE OR INSERT INTO STOK_SON_ALIS (STOK_ID, TX_NO, SILINEN) VALUES (:K1, :TX, 1) MATCHING (STOK_ID, TX_NO);
    ANAHTAR = 'STOK_ID ' || K1;
    ACIKLAMA = LEFT('Ürün ' || COALESCE((SELECT STOK_KODU FROM STOK WHERE ID = :K1), CAST(K1 AS VARCHAR(12)))
                    || ': son alış fiyatı hareketlere göre ' || COALESCE(G, 0) || ', tutulan ' || COALESCE(C, 0)
                    || '; hareketlerden okunacak', 250);
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END

  TABLO = 'BELGE_KDV';
  FOR SELECT DISTINCT AILE, BELGE_ID
        FROM (SELECT AILE, BELGE_ID, KDV_ORANI
                FROM (SELECT CAST('F' AS CHAR(1)) AS AILE, FATURA_ID AS BELGE_ID, KDV_ORANI,
                             CAST(1 AS BIGINT) AS N, COALESCE(MATRAH, 0) AS M, COALESCE(KDV_TUTARI, 0) AS G
                        FROM FATURA_SATIR WHERE FATURA_ID IS NOT NULL
                      UNION ALL
                      SELECT 'S', SIPARIS_ID, KDV_ORANI, 1, COALESCE(MATRAH, 0), COALESCE(KDV_TUTARI, 0)
                        FROM SIPARIS_SATIR WHERE SIPARIS_ID IS NOT NULL
                      UNION ALL
                      SELECT AILE, BELGE_ID, KDV_ORANI, -SATIR, -MATRAH, -KDV_TUTARI FROM BELGE_KDV) X
               GROUP BY AILE, BELGE_ID, KDV_ORANI
              HAVING SUM(N) <> 0 OR SUM(M) <> 0 OR SUM(G) <> 0) Y
        INTO :AILE, :K1
  DO
  BEGIN
    -- confirmed through the indexes as above
    SELECT COUNT(*)
      FROM (SELECT KDV_ORANI
              FROM (SELECT KDV_ORANI, CAST(1 AS BIGINT) AS N, COALESCE(MATRAH, 0) AS M, COALESCE(KDV_TUTARI, 0) AS G
                      FROM FATURA_SATIR WHERE FATURA_ID = :K1 AND :AILE = 'F'
                    UNION ALL
                    SELECT KDV_ORANI, 1, COALESCE(MATRAH, 0), COALESCE(KDV_TUTARI, 0)
                      FROM SIPARIS_SATIR WHERE SIPARIS_ID = :K1 AND :AILE = 'S'
                    UNION ALL
                    SELECT KDV_ORANI, -SATIR, -MATRAH, -KDV_TUTARI FROM BELGE_KDV WHERE AILE = :AILE AND BELGE_ID = :K1) X
             GROUP BY KDV_ORANI
            HAVING SUM(N) <> 0 OR SUM(M) <> 0 OR SUM(G) <> 0) Y
      INTO :N;
    IF (N = 0) THEN CONTINUE;
    DELETE FROM BELGE_KDV WHERE AILE = :AILE AND BELGE_ID = :K1;
    IF (AILE = 'F') THEN
      INSERT INTO BELGE_KDV (AILE, BELGE_ID, KDV_ORANI, SATIR, MATRAH, KDV_TUTARI)
        SELECT 'F', :K1, KDV_ORANI, COUNT(*), COALESCE(SUM(MATRAH), 0), COALESCE(SUM(KDV_TUTARI), 0)
          FROM FATURA_SATIR WHERE FATURA_ID = :K1 GROUP BY KDV_ORANI;
    ELSE
      INSERT INTO BELGE_KDV (AILE, BELGE_ID, KDV_ORANI, SATIR, MATRAH, KDV_TUTARI)
        SELECT 'S', :K1, KDV_ORANI, COUNT(*), COALESCE(SUM(MATRAH), 0), COALESCE(SUM(KDV_TUTARI), 0)
          FROM SIPARIS_SATIR WHERE SIPARIS_ID = :K1 GROUP BY KDV_ORANI;
    ANAHTAR = 'AILE ' || AILE || ', BELGE_ID ' || K1;
    ACIKLAMA = IIF(AILE = 'F', 'Fatura ', 'Sipariş ') || K1 || ': KDV dökümü satırlardan yeniden toplandı';
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END
END^

SET TERM ; ^
