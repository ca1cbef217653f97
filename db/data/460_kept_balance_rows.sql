/*
  Folding and checking the kept balances (STOK_BAKIYE, CARI_BAKIYE,
  BANKA_BAKIYE, KASA_BAKIYE, STOK_AYLIK, and the documents' BELGE_KDV).

  A posting transaction writes only its own row of a key and never deletes
  or rewrites a row another transaction wrote: a fold inside the poster's
  transaction that deleted other rows one by one lost their amounts whenever
  it met a row another fold was deleting (a handled error undoes only the
  failing statement, not the deletes before it).

  So rows pile up, one per key and writing transaction, until SP_BAKIYE_TOPLA
  folds a key's committed rows into one, in a short transaction of its own
  that the program runs in the background. It folds a row by deleting it by
  its exact key and adding only what the delete returned, with no error
  handler: a fold that meets another fold fails as a whole and is rolled
  back, so every row's amount moves exactly once or not at all. Two copies'
  folds are kept apart by the fold row of BAKIYE_BAKIM, which a fold updates
  first (a second one finds it locked and waits for its next turn).

  SP_BAKIYE_DENETLE compares every kept table with its ledger or documents
  as one snapshot sees them and writes what differs: an extra row of the
  difference for the per-transaction tables (so it never touches a row a
  poster or a fold may be writing), the document's rows again for the VAT
  summary. Each mend is logged in BAKIYE_ONARIM, in the same transaction.
*/

-- 1: the consistency check, 2: the fold; the row is updated first so two
-- copies never run the same one at once. ESIK: where the fold's next turn
-- starts (the transactions whose rows it has not looked at yet).
CREATE TABLE BAKIYE_BAKIM (
    ID     SMALLINT NOT NULL,
    ZAMAN  TIMESTAMP,
    ESIK   BIGINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_BAKIYE_BAKIM PRIMARY KEY (ID)
);
INSERT INTO BAKIYE_BAKIM (ID) VALUES (1);
INSERT INTO BAKIYE_BAKIM (ID) VALUES (2);

CREATE GENERATOR GEN_BAKIYE_ONARIM_ID;

-- What the check mended; GORULDU is set once an administrator was told.
CREATE TABLE BAKIYE_ONARIM (
    ID        INTEGER NOT NULL,
    ZAMAN     TIMESTAMP NOT NULL,
    TABLO     VARCHAR(31) NOT NULL,
    ANAHTAR   VARCHAR(60) NOT NULL,
    ACIKLAMA  VARCHAR(250) NOT NULL,
    GORULDU   SMALLINT DEFAULT 0 NOT NULL,
    CONSTRAINT PK_BAKIYE_ONARIM PRIMARY KEY (ID)
);
CREATE INDEX BAKIYE_ONARIM_GORULDU ON BAKIYE_ONARIM (GORULDU);

-- The fold finds the keys written since its last turn through these.
CREATE INDEX STOK_BAKIYE_TX ON STOK_BAKIYE (TX_NO);
CREATE INDEX CARI_BAKIYE_TX ON CARI_BAKIYE (TX_NO);
CREATE INDEX BANKA_BAKIYE_TX ON BANKA_BAKIYE (TX_NO);
CREATE INDEX KASA_BAKIYE_TX ON KASA_BAKIYE (TX_NO);
CREATE INDEX STOK_AYLIK_TX ON STOK_AYLIK (TX_NO);

SET TERM ^ ;

/* ------------------------------------------------------------ folding */

-- One key's committed rows of other transactions into this transaction's
-- row. A row is added only as its delete returned it: one that a committed
-- fold took meanwhile is gone and adds nothing, one that a running fold holds
-- fails the statement, and with it the caller's whole transaction.
CREATE PROCEDURE SP_STOK_BAKIYE_TOPLA (STOK_ID INTEGER, DEPO_ID INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE M NUMERIC(18,4);
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N INTEGER;
  DECLARE TM NUMERIC(18,4) = 0;
  DECLARE TG NUMERIC(18,4) = 0;
  DECLARE TC NUMERIC(18,4) = 0;
  DECLARE TN INTEGER = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM STOK_BAKIYE WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO <> :TX
      INTO :DIGER
  DO
  BEGIN
    M = NULL;
    DELETE FROM STOK_BAKIYE WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :DIGER
      RETURNING MIKTAR, GIRIS, CIKIS, SAYI INTO :M, :G, :C, :N;
    IF (M IS NOT NULL) THEN
    BEGIN
      TM = TM + M;
      TG = TG + G;
      TC = TC + C;
      TN = TN + N;
    END
  END
  IF (TM <> 0 OR TG <> 0 OR TC <> 0 OR TN <> 0) THEN
  BEGIN
    UPDATE STOK_BAKIYE SET MIKTAR = MIKTAR + :TM, GIRIS = GIRIS + :TG, CIKIS = CIKIS + :TC, SAYI = SAYI + :TN
      WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :TX;
    IF (ROW_COUNT = 0) THEN
      INSERT INTO STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, CIKIS, SAYI)
        VALUES (:STOK_ID, :DEPO_ID, :TX, :TM, :TG, :TC, :TN);
  END
  DELETE FROM STOK_BAKIYE
    WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :TX
      AND MIKTAR = 0 AND GIRIS = 0 AND CIKIS = 0 AND SAYI = 0;
END^

CREATE PROCEDURE SP_CARI_BAKIYE_TOPLA (CARI_ID INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE B NUMERIC(18,4);
  DECLARE A NUMERIC(18,4);
  DECLARE TB NUMERIC(18,4) = 0;
  DECLARE TA NUMERIC(18,4) = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM CARI_BAKIYE WHERE CARI_ID = :CARI_ID AND TX_NO <> :TX INTO :DIGER
  DO
  BEGIN
    B = NULL;
    DELETE FROM CARI_BAKIYE WHERE CARI_ID = :CARI_ID AND TX_NO = :DIGER RETURNING BORC, ALACAK INTO :B, :A;
    IF (B IS NOT NULL) THEN
    BEGIN
      TB = TB + B;
      TA = TA + A;
    END
  END
  EXECUTE PROCEDURE SP_CARI_BAKIYE_EKLE (:CARI_ID, :TB, :TA);
END^

CREATE PROCEDURE SP_BANKA_BAKIYE_TOPLA (BANKA_ID INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE B NUMERIC(18,4);
  DECLARE A NUMERIC(18,4);
  DECLARE TB NUMERIC(18,4) = 0;
  DECLARE TA NUMERIC(18,4) = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM BANKA_BAKIYE WHERE BANKA_ID = :BANKA_ID AND TX_NO <> :TX INTO :DIGER
  DO
  BEGIN
    B = NULL;
    DELETE FROM BANKA_BAKIYE WHERE BANKA_ID = :BANKA_ID AND TX_NO = :DIGER RETURNING BORC, ALACAK INTO :B, :A;
    IF (B IS NOT NULL) THEN
    BEGIN
      TB = TB + B;
      TA = TA + A;
    END
  END
  EXECUTE PROCEDURE SP_BANKA_BAKIYE_EKLE (:BANKA_ID, :TB, :TA);
END^

CREATE PROCEDURE SP_KASA_BAKIYE_TOPLA (KASA_ID INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE TG NUMERIC(18,4) = 0;
  DECLARE TC NUMERIC(18,4) = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM KASA_BAKIYE WHERE KASA_ID = :KASA_ID AND TX_NO <> :TX INTO :DIGER
  DO
  BEGIN
    G = NULL;
    DELETE FROM KASA_BAKIYE WHERE KASA_ID = :KASA_ID AND TX_NO = :DIGER
      RETURNING GELIR_TUTAR, GIDER_TUTAR INTO :G, :C;
    IF (G IS NOT NULL) THEN
    BEGIN
      TG = TG + G;
      TC = TC + C;
    END
  END
  EXECUTE PROCEDURE SP_KASA_BAKIYE_EKLE (:KASA_ID, :TG, :TC);
END^

CREATE PROCEDURE SP_STOK_AYLIK_TOPLA (STOK_ID INTEGER, YIL SMALLINT)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE BULUNDU SMALLINT;
  DECLARE G1 NUMERIC(18,4); DECLARE G2 NUMERIC(18,4); DECLARE G3 NUMERIC(18,4); DECLARE G4 NUMERIC(18,4);
  DECLARE G5 NUMERIC(18,4); DECLARE G6 NUMERIC(18,4); DECLARE G7 NUMERIC(18,4); DECLARE G8 NUMERIC(18,4);
  DECLARE G9 NUMERIC(18,4); DECLARE G10 NUMERIC(18,4); DECLARE G11 NUMERIC(18,4); DECLARE G12 NUMERIC(18,4);
  DECLARE C1 NUMERIC(18,4); DECLARE C2 NUMERIC(18,4); DECLARE C3 NUMERIC(18,4); DECLARE C4 NUMERIC(18,4);
  DECLARE C5 NUMERIC(18,4); DECLARE C6 NUMERIC(18,4); DECLARE C7 NUMERIC(18,4); DECLARE C8 NUMERIC(18,4);
  DECLARE C9 NUMERIC(18,4); DECLARE C10 NUMERIC(18,4); DECLARE C11 NUMERIC(18,4); DECLARE C12 NUMERIC(18,4);
BEGIN
  TX = CURRENT_TRANSACTION;
  BULUNDU = 0;
  FOR SELECT TX_NO FROM STOK_AYLIK WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO <> :TX INTO :DIGER
  DO
  BEGIN
    G1 = NULL;
    DELETE FROM STOK_AYLIK WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :DIGER
      RETURNING G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12,
                C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12
      INTO :G1, :G2, :G3, :G4, :G5, :G6, :G7, :G8, :G9, :G10, :G11, :G12,
           :C1, :C2, :C3, :C4, :C5, :C6, :C7, :C8, :C9, :C10, :C11, :C12;
    IF (G1 IS NOT NULL) THEN
    BEGIN
      IF (BULUNDU = 0) THEN
        UPDATE OR INSERT INTO STOK_AYLIK (STOK_ID, YIL, TX_NO) VALUES (:STOK_ID, :YIL, :TX)
          MATCHING (STOK_ID, YIL, TX_NO);
      BULUNDU = 1;
      UPDATE STOK_AYLIK SET
          G1 = G1 + :G1, G2 = G2 + :G2, G3 = G3 + :G3, G4 = G4 + :G4, G5 = G5 + :G5, G6 = G6 + :G6,
          G7 = G7 + :G7, G8 = G8 + :G8, G9 = G9 + :G9, G10 = G10 + :G10, G11 = G11 + :G11, G12 = G12 + :G12,
          C1 = C1 + :C1, C2 = C2 + :C2, C3 = C3 + :C3, C4 = C4 + :C4, C5 = C5 + :C5, C6 = C6 + :C6,
          C7 = C7 + :C7, C8 = C8 + :C8, C9 = C9 + :C9, C10 = C10 + :C10, C11 = C11 + :C11, C12 = C12 + :C12
        WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
    END
  END
  -- a year whose movements were all deleted keeps no row
  DELETE FROM STOK_AYLIK WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX
    AND G1 = 0 AND G2 = 0 AND G3 = 0 AND G4 = 0 AND G5 = 0 AND G6 = 0
    AND G7 = 0 AND G8 = 0 AND G9 = 0 AND G10 = 0 AND G11 = 0 AND G12 = 0
    AND C1 = 0 AND C2 = 0 AND C3 = 0 AND C4 = 0 AND C5 = 0 AND C6 = 0
    AND C7 = 0 AND C8 = 0 AND C9 = 0 AND C10 = 0 AND C11 = 0 AND C12 = 0;
END^

/*
  One turn of the fold, run by the program in a transaction of its own
  (snapshot, no wait) and committed at once. A turn folds the keys with more
  than one committed row among those written by transactions numbered from
  the stored ESIK on; HEPSI = 1 looks at every key instead. ESIK moves to the
  oldest transaction still running when the turn began: every transaction
  before it had ended, so its rows were seen by this turn, while a
  transaction that was running (a till's sale open across the turn) is
  looked at again by the next one. KATLANAN counts the keys folded. A turn
  that meets another copy's turn fails with a lock conflict and leaves
  everything as it was.
*/
CREATE PROCEDURE SP_BAKIYE_TOPLA (HEPSI SMALLINT)
RETURNS (KATLANAN INTEGER)
AS
  DECLARE ESIK BIGINT;
  DECLARE SONRAKI BIGINT;
  DECLARE K1 INTEGER;
  DECLARE K2 INTEGER;
BEGIN
  KATLANAN = 0;
  -- as it was when this (snapshot) transaction began
  SELECT MON$OLDEST_ACTIVE FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION
    INTO :SONRAKI;
  UPDATE BAKIYE_BAKIM SET ZAMAN = CURRENT_TIMESTAMP, ESIK = COALESCE(:SONRAKI, CURRENT_TRANSACTION) WHERE ID = 2
    RETURNING OLD.ESIK INTO :ESIK;
  IF (HEPSI = 1) THEN
  BEGIN
    FOR SELECT STOK_ID, DEPO_ID FROM STOK_BAKIYE GROUP BY STOK_ID, DEPO_ID HAVING COUNT(*) > 1 INTO :K1, :K2
    DO
    BEGIN
      EXECUTE PROCEDURE SP_STOK_BAKIYE_TOPLA (:K1, :K2);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT CARI_ID FROM CARI_BAKIYE GROUP BY CARI_ID HAVING COUNT(*) > 1 INTO :K1
    DO
    BEGIN
      EXECUTE PROCEDURE SP_CARI_BAKIYE_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT BANKA_ID FROM BANKA_BAKIYE GROUP BY BANKA_ID HAVING COUNT(*) > 1 INTO :K1
    DO
    BEGIN
      EXECUTE PROCEDURE SP_BANKA_BAKIYE_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT KASA_ID FROM KASA_BAKIYE GROUP BY KASA_ID HAVING COUNT(*) > 1 INTO :K1
    DO
    BEGIN
      EXECUTE PROCEDURE SP_KASA_BAKIYE_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT STOK_ID, YIL FROM STOK_AYLIK GROUP BY STOK_ID, YIL HAVING COUNT(*) > 1 INTO :K1, :K2
    DO
    BEGIN
      EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLA (:K1, :K2);
      KATLANAN = KATLANAN + 1;
    END
    SUSPEND;
    EXIT;
  END

  FOR SELECT DISTINCT STOK_ID, DEPO_ID FROM STOK_BAKIYE WHERE TX_NO >= :ESIK INTO :K1, :K2
  DO
    IF ((SELECT COUNT(*) FROM STOK_BAKIYE WHERE STOK_ID = :K1 AND DEPO_ID = :K2) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_STOK_BAKIYE_TOPLA (:K1, :K2);
      KATLANAN = KATLANAN + 1;
    END
  FOR SELECT DISTINCT CARI_ID FROM CARI_BAKIYE WHERE TX_NO >= :ESIK INTO :K1
  DO
    IF ((SELECT COUNT(*) FROM CARI_BAKIYE WHERE CARI_ID = :K1) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_CARI_BAKIYE_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
  FOR SELECT DISTINCT BANKA_ID FROM BANKA_BAKIYE WHERE TX_NO >= :ESIK INTO :K1
  DO
    IF ((SELECT COUNT(*) FROM BANKA_BAKIYE WHERE BANKA_ID = :K1) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_BANKA_BAKIYE_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
  FOR SELECT DISTINCT KASA_ID FROM KASA_BAKIYE WHERE TX_NO >= :ESIK INTO :K1
  DO
    IF ((SELECT COUNT(*) FROM KASA_BAKIYE WHERE KASA_ID = :K1) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_KASA_BAKIYE_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
  FOR SELECT DISTINCT STOK_ID, YIL FROM STOK_AYLIK WHERE TX_NO >= :ESIK INTO :K1, :K2
  DO
    IF ((SELECT COUNT(*) FROM STOK_AYLIK WHERE STOK_ID = :K1 AND YIL = :K2) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLA (:K1, :K2);
      KATLANAN = KATLANAN + 1;
    END
  SUSPEND;
END^

/* ------------------------------------------------------------ checking */

/*
  Every kept table against its ledger or documents, as the caller's snapshot
  sees them (the program runs it in a snapshot transaction, no wait, and
  commits it): one row per mend, logged in BAKIYE_ONARIM as well. A poster's
  ledger rows and kept rows commit together, so a difference seen here is
  one that committed work left, and a row of that difference makes the key
  exact without touching a row anyone else writes. The VAT summary of a
  document that differs is summed again from its lines. A second copy
  checking at the same time finds the check row locked and fails.
*/
CREATE PROCEDURE SP_BAKIYE_DENETLE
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
BEGIN
  TX = CURRENT_TRANSACTION;
  UPDATE BAKIYE_BAKIM SET ZAMAN = CURRENT_TIMESTAMP WHERE ID = 1;

  TABLO = 'STOK_BAKIYE';
  FOR SELECT STOK_ID, DEPO_ID, SUM(M), SUM(G), SUM(C), SUM(N)
        FROM (SELECT STOK_ID, COALESCE(DEPO_ID, 0) AS DEPO_ID, COALESCE(GIRIS, 0) - COALESCE(CIKIS, 0) AS M,
                     COALESCE(GIRIS, 0) AS G, COALESCE(CIKIS, 0) AS C, CAST(1 AS BIGINT) AS N
                FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL
              UNION ALL
              SELECT STOK_ID, DEPO_ID, -MIKTAR, -GIRIS, -CIKIS, -SAYI FROM STOK_BAKIYE) X
       GROUP BY STOK_ID, DEPO_ID
      HAVING SUM(M) <> 0 OR SUM(G) <> 0 OR SUM(C) <> 0 OR SUM(N) <> 0
        INTO :K1, :K2, :M, :G, :C, :N
  DO
  BEGIN
    -- mended only as a read of the key through its indexes confirms it:
    -- after an unclean stop the engine's whole-table reads can skip a page
    -- its pointer page wrongly marks empty, while the indexes still lead to it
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

  TABLO = 'CARI_BAKIYE';
  FOR SELECT CARI_ID, SUM(G), SUM(C)
        FROM (SELECT CARI_ID, COALESCE(BORC, 0) AS G, COALESCE(ALACAK, 0) AS C
                FROM CARI_HAREKET WHERE CARI_ID IS NOT NULL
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

  -- month by month: a narrow row per ledger row sorts far faster than a
  -- row of every month's sums
  TABLO = 'STOK_AYLIK';
  FOR WITH RECURSIVE AYLAR (AY) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT AY + 1 FROM AYLAR WHERE AY < 12)
      SELECT STOK_ID, YIL, AY, SUM(G), SUM(C)
        FROM (SELECT STOK_ID, EXTRACT(YEAR FROM TARIH) AS YIL, EXTRACT(MONTH FROM TARIH) AS AY,
                     COALESCE(GIRIS, 0) AS G, COALESCE(CIKIS, 0) AS C
                FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
              UNION ALL
              SELECT A.STOK_ID, A.YIL, M.AY,
                     -DECODE(M.AY, 1, A.G1, 2, A.G2, 3, A.G3, 4, A.G4, 5, A.G5, 6, A.G6, 7, A.G7, 8, A.G8, 9, A.G9, 10, A.G10, 11, A.G11, 12, A.G12),
                     -DECODE(M.AY, 1, A.C1, 2, A.C2, 3, A.C3, 4, A.C4, 5, A.C5, 6, A.C6, 7, A.C7, 8, A.C8, 9, A.C9, 10, A.C10, 11, A.C11, 12, A.C12)
                FROM STOK_AYLIK A CROSS JOIN AYLAR M) X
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
