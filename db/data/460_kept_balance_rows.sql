/*
  Folding and checking the kept balances (STOK_BAKIYE, CARI_BAKIYE,
  BANKA_BAKIYE, KASA_BAKIYE, STOK_AYLIK, STOK_AYLIK_TOPLAM, STOK_AYLIK_FIYATLI,
  CARI_AYLIK_TOPLAM, the
  last purchases STOK_SON_ALIS, the documents' BELGE_KDV, and the cheques'
  debtors CEKSENET_BORCLU).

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
  as one snapshot sees them (the monthly totals with the ledgers, then the
  balances and the stock's months with those totals once they are exact,
  which sorts far fewer rows) and writes what differs: an extra row of the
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
CREATE INDEX STOK_AYLIK_TOPLAM_TX ON STOK_AYLIK_TOPLAM (TX_NO);
CREATE INDEX STOK_AYLIK_FIYATLI_TX ON STOK_AYLIK_FIYATLI (TX_NO);

-- The account ledger by account and month: debit, credit, the number of
-- rows and the month's last date, kept like STOK_AYLIK_TOPLAM (a row per
-- writing transaction, folded). A last date cannot be taken back by a
-- delete: SILINEN counts the rows a transaction took out of the month, and
-- while any is counted the month's last date is read from the ledger (the
-- fold reads it again and clears the count). Rows without an account or a
-- date have no month here.
CREATE TABLE CARI_AYLIK_TOPLAM (
    CARI_ID    INTEGER NOT NULL,
    AY         DATE NOT NULL,
    TX_NO      BIGINT NOT NULL,
    BORC       NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ALACAK     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    SAYI       INTEGER DEFAULT 0 NOT NULL,
    SON_TARIH  DATE,
    SILINEN    INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_CARI_AYLIK_TOPLAM PRIMARY KEY (CARI_ID, AY, TX_NO)
);
CREATE INDEX CARI_AYLIK_TOPLAM_TX ON CARI_AYLIK_TOPLAM (TX_NO);

-- Every debtor of the cheques and notes with its number of papers, for the
-- picker's debtor box rather than a sort of every paper: a row per
-- debtor and writing transaction, folded like the balances, so two copies
-- entering papers of the same new debtor never meet. A debtor is listed
-- while its rows sum above zero. BORCLU is the papers' column as it is (a
-- paper without one counts under NULL), in the database's order; a text
-- that differs only in trailing blanks, which the database counts as the
-- same, is a debtor of its own here (by its length), so the box shows the
-- text the papers hold.
CREATE TABLE CEKSENET_BORCLU (
    BORCLU  VARCHAR(250),
    TX_NO   BIGINT NOT NULL,
    SAYI    INTEGER DEFAULT 0 NOT NULL
);
CREATE INDEX CEKSENET_BORCLU_AD ON CEKSENET_BORCLU (BORCLU, TX_NO);
CREATE INDEX CEKSENET_BORCLU_TX ON CEKSENET_BORCLU (TX_NO);

SET TERM ^ ;

/* ------------------------------------------------------------ cheque debtors */

-- Adds to this transaction's row of the debtor; a row back at zero goes.
CREATE PROCEDURE SP_CEKSENET_BORCLU_EKLE (BORCLU VARCHAR(250), SAYI INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE U INTEGER;
  DECLARE N INTEGER;
BEGIN
  IF (COALESCE(SAYI, 0) = 0) THEN EXIT;
  TX = CURRENT_TRANSACTION;
  U = OCTET_LENGTH(BORCLU);
  UPDATE CEKSENET_BORCLU SET SAYI = SAYI + :SAYI
    WHERE BORCLU IS NOT DISTINCT FROM :BORCLU AND OCTET_LENGTH(BORCLU) IS NOT DISTINCT FROM :U AND TX_NO = :TX
    RETURNING SAYI INTO :N;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO CEKSENET_BORCLU (BORCLU, TX_NO, SAYI) VALUES (:BORCLU, :TX, :SAYI);
  ELSE IF (N = 0) THEN
    DELETE FROM CEKSENET_BORCLU
      WHERE BORCLU IS NOT DISTINCT FROM :BORCLU AND OCTET_LENGTH(BORCLU) IS NOT DISTINCT FROM :U AND TX_NO = :TX;
END^

-- The check reads the papers, made after this file: it gets its body with
-- them (495_cek_senet.sql, beside the papers' trigger); the accounts' check
-- group below runs it.
CREATE PROCEDURE SP_DENETLE_CEKSENET_BORCLU
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
BEGIN
  IF (1 = 0) THEN SUSPEND;
END^

/* ------------------------------------------------------------ monthly account sums */

-- Adds to this transaction's row of the account's month of TARIH; SON_TARIH
-- raises the row's last date, SILINEN counts rows taken out.
CREATE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (CARI_ID INTEGER, TARIH DATE, BORC NUMERIC(18,4),
    ALACAK NUMERIC(18,4), SAYI INTEGER, SON_TARIH DATE, SILINEN INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE AY DATE;
  DECLARE B NUMERIC(18,4);
  DECLARE A NUMERIC(18,4);
  DECLARE N INTEGER;
  DECLARE SL INTEGER;
BEGIN
  BORC = COALESCE(BORC, 0);
  ALACAK = COALESCE(ALACAK, 0);
  SAYI = COALESCE(SAYI, 0);
  SILINEN = COALESCE(SILINEN, 0);
  IF (CARI_ID IS NULL OR TARIH IS NULL
      OR (BORC = 0 AND ALACAK = 0 AND SAYI = 0 AND SILINEN = 0 AND SON_TARIH IS NULL)) THEN EXIT;
  AY = DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH);
  TX = CURRENT_TRANSACTION;
  -- a row left with only a date that the month's other rows hold anyway is
  -- deleted, as the update returned it (a row that stays is not read again)
  UPDATE CARI_AYLIK_TOPLAM SET BORC = BORC + :BORC, ALACAK = ALACAK + :ALACAK, SAYI = SAYI + :SAYI,
      SON_TARIH = IIF(SON_TARIH IS NULL OR :SON_TARIH > SON_TARIH, :SON_TARIH, SON_TARIH),
      SILINEN = SILINEN + :SILINEN
    WHERE CARI_ID = :CARI_ID AND AY = :AY AND TX_NO = :TX
    RETURNING BORC, ALACAK, SAYI, SILINEN INTO :B, :A, :N, :SL;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO CARI_AYLIK_TOPLAM (CARI_ID, AY, TX_NO, BORC, ALACAK, SAYI, SON_TARIH, SILINEN)
      VALUES (:CARI_ID, :AY, :TX, :BORC, :ALACAK, :SAYI, :SON_TARIH, :SILINEN);
  ELSE IF (B = 0 AND A = 0 AND N = 0 AND SL = 0) THEN
    DELETE FROM CARI_AYLIK_TOPLAM WHERE CARI_ID = :CARI_ID AND AY = :AY AND TX_NO = :TX;
END^

CREATE TRIGGER CARI_HAREKET_AYLIK_TOPLAM FOR CARI_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 12 AS
BEGIN
  IF (UPDATING) THEN
  BEGIN
    IF (OLD.CARI_ID IS NOT DISTINCT FROM NEW.CARI_ID AND OLD.TARIH IS NOT DISTINCT FROM NEW.TARIH) THEN
    BEGIN
      -- the row stays in its month, which keeps its last date
      IF (OLD.BORC <> NEW.BORC OR OLD.ALACAK <> NEW.ALACAK) THEN
        EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (NEW.CARI_ID, NEW.TARIH, NEW.BORC - OLD.BORC,
            NEW.ALACAK - OLD.ALACAK, 0, NULL, 0);
      EXIT;
    END
    -- Another day of the same month: one post of the difference. The old day
    -- counts as taken out, as when the row is taken off and put on again, so
    -- the month's last date is read from the ledger until the fold.
    IF (OLD.CARI_ID = NEW.CARI_ID
        AND DATEADD(1 - EXTRACT(DAY FROM OLD.TARIH) DAY TO OLD.TARIH)
          = DATEADD(1 - EXTRACT(DAY FROM NEW.TARIH) DAY TO NEW.TARIH)) THEN
    BEGIN
      EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (NEW.CARI_ID, NEW.TARIH, NEW.BORC - OLD.BORC,
          NEW.ALACAK - OLD.ALACAK, 0, NEW.TARIH, 1);
      EXIT;
    END
  END
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (OLD.CARI_ID, OLD.TARIH, -OLD.BORC, -OLD.ALACAK, -1, NULL, 1);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (NEW.CARI_ID, NEW.TARIH, NEW.BORC, NEW.ALACAK, 1, NEW.TARIH, 0);
END^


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

CREATE PROCEDURE SP_STOK_AYLIK_TOPLAM_TOPLA (STOK_ID INTEGER, DEPO_ID INTEGER, AY DATE)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE GT NUMERIC(18,4);
  DECLARE CT NUMERIC(18,4);
  DECLARE N INTEGER;
  DECLARE TG NUMERIC(18,4) = 0;
  DECLARE TC NUMERIC(18,4) = 0;
  DECLARE TGT NUMERIC(18,4) = 0;
  DECLARE TCT NUMERIC(18,4) = 0;
  DECLARE TN INTEGER = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM STOK_AYLIK_TOPLAM
       WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND AY = :AY AND TX_NO <> :TX
      INTO :DIGER
  DO
  BEGIN
    N = NULL;
    DELETE FROM STOK_AYLIK_TOPLAM WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND AY = :AY AND TX_NO = :DIGER
      RETURNING GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, SAYI INTO :G, :C, :GT, :CT, :N;
    IF (N IS NOT NULL) THEN
    BEGIN
      TG = TG + G;
      TC = TC + C;
      TGT = TGT + GT;
      TCT = TCT + CT;
      TN = TN + N;
    END
  END
  EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_EKLE (:STOK_ID, :DEPO_ID, :AY, :TG, :TC, :TGT, :TCT, :TN);
END^

CREATE PROCEDURE SP_STOK_AYLIK_FIYATLI_TOPLA (STOK_ID INTEGER, AY DATE)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE G NUMERIC(18,4);
  DECLARE GT NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE CT NUMERIC(18,4);
  DECLARE TG NUMERIC(18,4) = 0;
  DECLARE TGT NUMERIC(18,4) = 0;
  DECLARE TC NUMERIC(18,4) = 0;
  DECLARE TCT NUMERIC(18,4) = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM STOK_AYLIK_FIYATLI WHERE STOK_ID = :STOK_ID AND AY = :AY AND TX_NO <> :TX
      INTO :DIGER
  DO
  BEGIN
    G = NULL;
    DELETE FROM STOK_AYLIK_FIYATLI WHERE STOK_ID = :STOK_ID AND AY = :AY AND TX_NO = :DIGER
      RETURNING GIRIS, GIRIS_TUTAR, CIKIS, CIKIS_TUTAR INTO :G, :GT, :C, :CT;
    IF (G IS NOT NULL) THEN
    BEGIN
      TG = TG + G;
      TGT = TGT + GT;
      TC = TC + C;
      TCT = TCT + CT;
    END
  END
  EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_EKLE (:STOK_ID, :AY, :TG, :TGT, :TC, :TCT);
END^

-- A key's rows folded as for the stock months; a month that lost rows reads
-- its last date from the ledger again.
CREATE PROCEDURE SP_CARI_AYLIK_TOPLAM_TOPLA (CARI_ID INTEGER, AY DATE)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE B NUMERIC(18,4);
  DECLARE A NUMERIC(18,4);
  DECLARE N INTEGER;
  DECLARE S DATE;
  DECLARE SL INTEGER;
  DECLARE TB NUMERIC(18,4) = 0;
  DECLARE TA NUMERIC(18,4) = 0;
  DECLARE TN INTEGER = 0;
  DECLARE TS DATE;
  DECLARE TSL INTEGER = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  FOR SELECT TX_NO FROM CARI_AYLIK_TOPLAM WHERE CARI_ID = :CARI_ID AND AY = :AY AND TX_NO <> :TX
      INTO :DIGER
  DO
  BEGIN
    N = NULL;
    DELETE FROM CARI_AYLIK_TOPLAM WHERE CARI_ID = :CARI_ID AND AY = :AY AND TX_NO = :DIGER
      RETURNING BORC, ALACAK, SAYI, SON_TARIH, SILINEN INTO :B, :A, :N, :S, :SL;
    IF (N IS NOT NULL) THEN
    BEGIN
      TB = TB + B;
      TA = TA + A;
      TN = TN + N;
      TS = IIF(TS IS NULL OR S > TS, S, TS);
      TSL = TSL + SL;
    END
  END
  IF (TSL <> 0) THEN
    -- through the account's index: the date's alone reads every account's month
    SELECT MAX(TARIH) FROM CARI_HAREKET
     WHERE CARI_ID = :CARI_ID AND TARIH >= :AY AND TARIH < DATEADD(1 MONTH TO :AY)
      PLAN (CARI_HAREKET INDEX (CARI_HAREKET_CARI_TARIH)) INTO :TS;
  EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (:CARI_ID, :AY, :TB, :TA, :TN, :TS, 0);
END^

-- A product's rows into one of this transaction: the latest purchase they
-- hold or, when any counts a purchase taken away, the latest the ledger
-- holds as this transaction sees it.
CREATE PROCEDURE SP_STOK_SON_ALIS_TOPLA (STOK_ID INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE T DATE;
  DECLARE H INTEGER;
  DECLARE F NUMERIC(18,4);
  DECLARE S INTEGER;
  DECLARE TT DATE;
  DECLARE TH INTEGER;
  DECLARE TF NUMERIC(18,4);
  DECLARE TS INTEGER = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  -- this transaction's own row too: it is written anew below
  FOR SELECT TX_NO FROM STOK_SON_ALIS WHERE STOK_ID = :STOK_ID INTO :DIGER
  DO
  BEGIN
    S = NULL;
    DELETE FROM STOK_SON_ALIS WHERE STOK_ID = :STOK_ID AND TX_NO = :DIGER
      RETURNING TARIH, HAREKET_ID, FIYAT, SILINEN INTO :T, :H, :F, :S;
    IF (S IS NOT NULL) THEN
    BEGIN
      TS = TS + S;
      IF (QV_DAHA_SONRA(T, H, TT, TH) = 1) THEN
      BEGIN
        TT = T;
        TH = H;
        TF = F;
      END
    END
  END
  IF (TS > 0) THEN
    EXECUTE PROCEDURE SP_STOK_SON_ALIS_ARA (:STOK_ID) RETURNING_VALUES :TT, :TH, :TF;
  -- a product left without purchases keeps no row
  IF (TH IS NOT NULL) THEN
    INSERT INTO STOK_SON_ALIS (STOK_ID, TX_NO, TARIH, HAREKET_ID, FIYAT, SILINEN)
      VALUES (:STOK_ID, :TX, :TT, :TH, :TF, 0);
END^


CREATE PROCEDURE SP_CEKSENET_BORCLU_TOPLA (BORCLU VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE U INTEGER;
  DECLARE DIGER BIGINT;
  DECLARE N INTEGER;
  DECLARE TN INTEGER = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  U = OCTET_LENGTH(BORCLU);
  FOR SELECT TX_NO FROM CEKSENET_BORCLU
       WHERE BORCLU IS NOT DISTINCT FROM :BORCLU AND OCTET_LENGTH(BORCLU) IS NOT DISTINCT FROM :U AND TX_NO <> :TX
      INTO :DIGER
  DO
  BEGIN
    N = NULL;
    DELETE FROM CEKSENET_BORCLU
      WHERE BORCLU IS NOT DISTINCT FROM :BORCLU AND OCTET_LENGTH(BORCLU) IS NOT DISTINCT FROM :U AND TX_NO = :DIGER
      RETURNING SAYI INTO :N;
    IF (N IS NOT NULL) THEN TN = TN + N;
  END
  EXECUTE PROCEDURE SP_CEKSENET_BORCLU_EKLE (:BORCLU, :TN);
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
  DECLARE AY DATE;
  DECLARE AD VARCHAR(250);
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
    FOR SELECT STOK_ID, DEPO_ID, AY FROM STOK_AYLIK_TOPLAM GROUP BY STOK_ID, DEPO_ID, AY HAVING COUNT(*) > 1
        INTO :K1, :K2, :AY
    DO
    BEGIN
      EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_TOPLA (:K1, :K2, :AY);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT STOK_ID, AY FROM STOK_AYLIK_FIYATLI GROUP BY STOK_ID, AY HAVING COUNT(*) > 1 INTO :K1, :AY
    DO
    BEGIN
      EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_TOPLA (:K1, :AY);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT CARI_ID, AY FROM CARI_AYLIK_TOPLAM GROUP BY CARI_ID, AY HAVING COUNT(*) > 1 OR MAX(SILINEN) > 0
        INTO :K1, :AY
    DO
    BEGIN
      EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_TOPLA (:K1, :AY);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT STOK_ID FROM STOK_SON_ALIS GROUP BY STOK_ID HAVING COUNT(*) > 1 OR MAX(SILINEN) > 0 INTO :K1
    DO
    BEGIN
      EXECUTE PROCEDURE SP_STOK_SON_ALIS_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
    FOR SELECT BORCLU FROM CEKSENET_BORCLU GROUP BY BORCLU, OCTET_LENGTH(BORCLU) HAVING COUNT(*) > 1 INTO :AD
    DO
    BEGIN
      EXECUTE PROCEDURE SP_CEKSENET_BORCLU_TOPLA (:AD);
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
  FOR SELECT DISTINCT STOK_ID, DEPO_ID, AY FROM STOK_AYLIK_TOPLAM WHERE TX_NO >= :ESIK INTO :K1, :K2, :AY
  DO
    IF ((SELECT COUNT(*) FROM STOK_AYLIK_TOPLAM WHERE STOK_ID = :K1 AND DEPO_ID = :K2 AND AY = :AY) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_TOPLA (:K1, :K2, :AY);
      KATLANAN = KATLANAN + 1;
    END
  FOR SELECT DISTINCT STOK_ID, AY FROM STOK_AYLIK_FIYATLI WHERE TX_NO >= :ESIK INTO :K1, :AY
  DO
    IF ((SELECT COUNT(*) FROM STOK_AYLIK_FIYATLI WHERE STOK_ID = :K1 AND AY = :AY) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_TOPLA (:K1, :AY);
      KATLANAN = KATLANAN + 1;
    END
  -- a month that lost a row is folded alone too: its last date is read again
  FOR SELECT DISTINCT CARI_ID, AY FROM CARI_AYLIK_TOPLAM WHERE TX_NO >= :ESIK INTO :K1, :AY
  DO
    IF (EXISTS (SELECT 1 FROM CARI_AYLIK_TOPLAM WHERE CARI_ID = :K1 AND AY = :AY
                 HAVING COUNT(*) > 1 OR MAX(SILINEN) > 0)) THEN
    BEGIN
      EXECUTE PROCEDURE SP_CARI_AYLIK_TOPLAM_TOPLA (:K1, :AY);
      KATLANAN = KATLANAN + 1;
    END
  -- a product that lost a purchase is folded alone too: its latest is searched again
  FOR SELECT DISTINCT STOK_ID FROM STOK_SON_ALIS WHERE TX_NO >= :ESIK INTO :K1
  DO
    IF (EXISTS (SELECT 1 FROM STOK_SON_ALIS WHERE STOK_ID = :K1 HAVING COUNT(*) > 1 OR MAX(SILINEN) > 0)) THEN
    BEGIN
      EXECUTE PROCEDURE SP_STOK_SON_ALIS_TOPLA (:K1);
      KATLANAN = KATLANAN + 1;
    END
  FOR SELECT DISTINCT BORCLU, OCTET_LENGTH(BORCLU) FROM CEKSENET_BORCLU WHERE TX_NO >= :ESIK INTO :AD, :K1
  DO
    IF ((SELECT COUNT(*) FROM CEKSENET_BORCLU
          WHERE BORCLU IS NOT DISTINCT FROM :AD AND OCTET_LENGTH(BORCLU) IS NOT DISTINCT FROM :K1) > 1) THEN
    BEGIN
      EXECUTE PROCEDURE SP_CEKSENET_BORCLU_TOPLA (:AD);
      KATLANAN = KATLANAN + 1;
    END
  SUSPEND;
END^

/* ------------------------------------------------------------ checking */

/*
  Every kept table against its ledger or documents, as the caller's snapshot
  sees them: one row per mend, logged in BAKIYE_ONARIM as well. The check is
  eight groups, a procedure each, so the program can run them side by side,
  each in a snapshot transaction of its own (no wait) on an attachment of its
  own; SP_BAKIYE_DENETLE runs them one after another in the caller's
  transaction. The monthly totals are checked against the ledgers; the
  balances and the stock's months are read against those totals, and a key
  that differs is confirmed against the ledger itself before it is mended,
  so a group reading totals another group has not made exact yet mends
  nothing wrongly, but may miss what that group's mend reveals: the program
  runs it again once the totals' group has mended something. A poster's
  ledger rows and kept rows commit together, so a difference seen here is one
  that committed work left, and a row of that difference makes the key exact
  without touching a row anyone else writes. The VAT summary of a document
  that differs is summed again from its lines. The check row of BAKIYE_BAKIM
  is held by whoever runs the check (SP_BAKIYE_DENETLE itself, or the
  program's transaction beside the groups): a second copy checking at the
  same time finds it locked and fails.
*/
CREATE PROCEDURE SP_DENETLE_STOK_AYLIK_TOPLAM
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE K2 INTEGER;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N BIGINT;
  DECLARE AY_BASI DATE;
  DECLARE GT NUMERIC(18,4);
  DECLARE CT NUMERIC(18,4);
BEGIN
  TX = CURRENT_TRANSACTION;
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
END^

CREATE PROCEDURE SP_DENETLE_CARI_AYLIK_TOPLAM
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N BIGINT;
  DECLARE AY_BASI DATE;
  DECLARE SON DATE;
  DECLARE KSON DATE;
  DECLARE SL INTEGER;
BEGIN
  TX = CURRENT_TRANSACTION;
  TABLO = 'CARI_AYLIK_TOPLAM';
  -- an empty table is filled in one statement, as the stock's monthly totals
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
    -- confirmed through the indexes, as the stock's monthly totals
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
END^

CREATE PROCEDURE SP_DENETLE_STOK_BAKIYE
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE K2 INTEGER;
  DECLARE M NUMERIC(18,4);
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N BIGINT;
BEGIN
  TX = CURRENT_TRANSACTION;
  -- against the monthly totals SP_DENETLE_STOK_AYLIK_TOPLAM made exact, with the ledger's undated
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
    -- confirmed through the ledger's indexes, as the monthly totals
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
END^

CREATE PROCEDURE SP_DENETLE_HESAP_BAKIYE
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
BEGIN
  TX = CURRENT_TRANSACTION;
  -- against the monthly totals SP_DENETLE_CARI_AYLIK_TOPLAM made exact, as the stock's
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

  -- the cheques' debtors, a short read of the papers beside the accounts'
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_CEKSENET_BORCLU INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
END^

CREATE PROCEDURE SP_DENETLE_STOK_AYLIK
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE K1 INTEGER;
  DECLARE K2 INTEGER;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N BIGINT;
  DECLARE AY_BASI DATE;
BEGIN
  -- against the monthly totals SP_DENETLE_STOK_AYLIK_TOPLAM made exact, month by month: a narrow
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
END^

CREATE PROCEDURE SP_DENETLE_STOK_SON_ALIS
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N BIGINT;
  DECLARE SON DATE;
BEGIN
  TX = CURRENT_TRANSACTION;
  -- The latest purchase of each product in the ledger against the kept
  -- one; a product whose rows count a purchase taken away is searched in
  -- the ledger anyway. A difference, confirmed through the indexes, is
  -- counted as a purchase taken away: the product is searched until the
  -- fold keeps its latest again.
  TABLO = 'STOK_SON_ALIS';
  -- an empty table is filled in one statement, as the stock's monthly totals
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
END^

CREATE PROCEDURE SP_DENETLE_BELGE_KDV
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE K1 INTEGER;
  DECLARE AILE CHAR(1);
  DECLARE N BIGINT;
BEGIN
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
    -- confirmed through the indexes, as the stock's monthly totals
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

CREATE PROCEDURE SP_DENETLE_STOK_AYLIK_FIYATLI
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
  DECLARE TX BIGINT;
  DECLARE K1 INTEGER;
  DECLARE N BIGINT;
  DECLARE AY_BASI DATE;
  DECLARE G NUMERIC(18,4);
  DECLARE GT NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE CT NUMERIC(18,4);
BEGIN
  TX = CURRENT_TRANSACTION;
  TABLO = 'STOK_AYLIK_FIYATLI';
  -- an empty table is filled in one statement, as the stock's monthly totals
  IF (NOT EXISTS (SELECT 1 FROM STOK_AYLIK_FIYATLI)) THEN
  BEGIN
    INSERT INTO STOK_AYLIK_FIYATLI (STOK_ID, AY, TX_NO, GIRIS, GIRIS_TUTAR, CIKIS, CIKIS_TUTAR)
      SELECT STOK_ID, DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH), :TX,
             SUM(IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS, 0)), SUM(IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS_TUTAR, 0)),
             SUM(IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS, 0)), SUM(IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS_TUTAR, 0))
        FROM STOK_HAREKET
       WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
         AND ((GIRIS > 0 AND GIRIS_TUTAR <> 0) OR (CIKIS > 0 AND CIKIS_TUTAR <> 0))
       GROUP BY 1, 2;
    N = ROW_COUNT;
    IF (N > 0) THEN
    BEGIN
      ANAHTAR = 'STOK_AYLIK_FIYATLI';
      ACIKLAMA = 'Aylık fiyatlı stok toplamları hareketlerden dolduruldu: ' || N || ' satır';
      INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
        VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
      SUSPEND;
    END
  END
  FOR SELECT STOK_ID, AY, SUM(G), SUM(GT), SUM(C), SUM(CT)
        FROM (SELECT STOK_ID, DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH) AS AY,
                     IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS, 0) AS G,
                     IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS_TUTAR, 0) AS GT,
                     IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS, 0) AS C,
                     IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS_TUTAR, 0) AS CT
                FROM STOK_HAREKET
               WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
                 AND ((GIRIS > 0 AND GIRIS_TUTAR <> 0) OR (CIKIS > 0 AND CIKIS_TUTAR <> 0))
              UNION ALL
              SELECT STOK_ID, AY, -GIRIS, -GIRIS_TUTAR, -CIKIS, -CIKIS_TUTAR FROM STOK_AYLIK_FIYATLI) X
       GROUP BY STOK_ID, AY
      HAVING SUM(G) <> 0 OR SUM(GT) <> 0 OR SUM(C) <> 0 OR SUM(CT) <> 0
        INTO :K1, :AY_BASI, :G, :GT, :C, :CT
  DO
  BEGIN
    -- mended only as a read of the key through its indexes confirms it, as
    -- the monthly totals are
    SELECT COALESCE(SUM(IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS, 0)), 0),
           COALESCE(SUM(IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS_TUTAR, 0)), 0),
           COALESCE(SUM(IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS, 0)), 0),
           COALESCE(SUM(IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS_TUTAR, 0)), 0)
      FROM STOK_HAREKET
     WHERE STOK_ID = :K1 AND TARIH >= :AY_BASI AND TARIH < DATEADD(1 MONTH TO :AY_BASI)
      INTO :G, :GT, :C, :CT;
    SELECT :G - COALESCE(SUM(GIRIS), 0), :GT - COALESCE(SUM(GIRIS_TUTAR), 0), :C - COALESCE(SUM(CIKIS), 0),
           :CT - COALESCE(SUM(CIKIS_TUTAR), 0)
      FROM STOK_AYLIK_FIYATLI WHERE STOK_ID = :K1 AND AY = :AY_BASI INTO :G, :GT, :C, :CT;
    IF (G = 0 AND GT = 0 AND C = 0 AND CT = 0) THEN CONTINUE;
    EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_EKLE (:K1, :AY_BASI, :G, :GT, :C, :CT);
    ANAHTAR = 'STOK_ID ' || K1 || ', AY ' || EXTRACT(MONTH FROM AY_BASI) || '/' || EXTRACT(YEAR FROM AY_BASI);
    -- cut to the column: a long code and large figures could pass it
    ACIKLAMA = LEFT('Ürün ' || COALESCE((SELECT STOK_KODU FROM STOK WHERE ID = :K1), CAST(K1 AS VARCHAR(12)))
                    || ', ' || EXTRACT(MONTH FROM AY_BASI) || '/' || EXTRACT(YEAR FROM AY_BASI)
                    || ' ayı fiyatlı hareketler: hareketlere göre düzeltme: giriş ' || G || ', giriş tutarı ' || GT
                    || ', çıkış ' || C || ', çıkış tutarı ' || CT, 250);
    INSERT INTO BAKIYE_ONARIM (ID, ZAMAN, TABLO, ANAHTAR, ACIKLAMA)
      VALUES (GEN_ID(GEN_BAKIYE_ONARIM_ID, 1), CURRENT_TIMESTAMP, :TABLO, :ANAHTAR, :ACIKLAMA);
    SUSPEND;
  END
END^

CREATE PROCEDURE SP_BAKIYE_DENETLE
RETURNS (TABLO VARCHAR(31), ANAHTAR VARCHAR(60), ACIKLAMA VARCHAR(250))
AS
BEGIN
  UPDATE BAKIYE_BAKIM SET ZAMAN = CURRENT_TIMESTAMP WHERE ID = 1;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_STOK_AYLIK_TOPLAM INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_CARI_AYLIK_TOPLAM INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_STOK_BAKIYE INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_HESAP_BAKIYE INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_STOK_AYLIK INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_STOK_SON_ALIS INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_BELGE_KDV INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
  FOR SELECT TABLO, ANAHTAR, ACIKLAMA FROM SP_DENETLE_STOK_AYLIK_FIYATLI INTO :TABLO, :ANAHTAR, :ACIKLAMA DO SUSPEND;
END^

SET TERM ; ^
