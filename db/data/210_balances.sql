/*
  Balances the lists read instead of summing the ledgers: stock on hand per
  product and warehouse, and each account's debit and credit. The triggers
  below keep them from the ledger rows inside the poster's transaction, so
  they always equal the ledgers' sums as that transaction sees them.

  Two tills selling one product to one walk-in customer must still never
  wait for or conflict with each other, so a balance is not one shared row:
  each transaction adds its share to a row of its own (TX_NO = the writing
  transaction), and a key's balance is the sum of its rows. When a
  transaction first touches a key it folds the key's committed rows of other
  transactions into its own row, so a key keeps about one row per copy
  writing it at the same time. A fold that meets another copy's fold of the
  same row gives up quietly (the transactions do not wait): the row is folded
  by a later post instead, and the sum stays right either way.

  A movement without a warehouse counts under DEPO_ID 0; one without a
  product or an account has no balance to keep. Besides on hand, a stock key
  keeps what came in and went out and how many ledger rows it has, so the
  status list reads them here too. A transaction's own stock row that comes
  back to all zeros is removed (the sum is the same without it), so a key
  whose movements were all deleted has no rows, as in the ledger. Account
  rows that come back to zero stay; readers sum them as they are.
*/

CREATE TABLE STOK_BAKIYE (
    STOK_ID  INTEGER NOT NULL,
    DEPO_ID  INTEGER NOT NULL,
    TX_NO    BIGINT NOT NULL,
    MIKTAR   NUMERIC(18,4) DEFAULT 0 NOT NULL,
    GIRIS    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CIKIS    NUMERIC(18,4) DEFAULT 0 NOT NULL,
    SAYI     INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_STOK_BAKIYE PRIMARY KEY (STOK_ID, DEPO_ID, TX_NO)
);

CREATE TABLE CARI_BAKIYE (
    CARI_ID  INTEGER NOT NULL,
    TX_NO    BIGINT NOT NULL,
    BORC     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    ALACAK   NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_CARI_BAKIYE PRIMARY KEY (CARI_ID, TX_NO)
);

-- Movements already present when the schema is applied (none in a template).
INSERT INTO STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, CIKIS, SAYI)
  SELECT STOK_ID, COALESCE(DEPO_ID, 0), 0, SUM(GIRIS - CIKIS), SUM(GIRIS), SUM(CIKIS), COUNT(*)
    FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL
   GROUP BY STOK_ID, COALESCE(DEPO_ID, 0);

INSERT INTO CARI_BAKIYE (CARI_ID, TX_NO, BORC, ALACAK)
  SELECT CARI_ID, 0, SUM(BORC), SUM(ALACAK)
    FROM CARI_HAREKET WHERE CARI_ID IS NOT NULL
   GROUP BY CARI_ID;

SET TERM ^ ;

CREATE PROCEDURE SP_STOK_BAKIYE_EKLE (STOK_ID INTEGER, DEPO_ID INTEGER, GIRIS NUMERIC(18,4),
    CIKIS NUMERIC(18,4), SAYI INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE M NUMERIC(18,4);
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
  DECLARE N INTEGER;
  DECLARE TOPLAM NUMERIC(18,4);
  DECLARE TOPLAM_G NUMERIC(18,4);
  DECLARE TOPLAM_C NUMERIC(18,4);
  DECLARE TOPLAM_N INTEGER;
BEGIN
  GIRIS = COALESCE(GIRIS, 0);
  CIKIS = COALESCE(CIKIS, 0);
  SAYI = COALESCE(SAYI, 0);
  IF (STOK_ID IS NULL OR (GIRIS = 0 AND CIKIS = 0 AND SAYI = 0)) THEN EXIT;
  DEPO_ID = COALESCE(DEPO_ID, 0);
  TX = CURRENT_TRANSACTION;
  UPDATE STOK_BAKIYE SET MIKTAR = MIKTAR + :GIRIS - :CIKIS, GIRIS = GIRIS + :GIRIS,
      CIKIS = CIKIS + :CIKIS, SAYI = SAYI + :SAYI
    WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :TX;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    INSERT INTO STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, CIKIS, SAYI)
      VALUES (:STOK_ID, :DEPO_ID, :TX, :GIRIS - :CIKIS, :GIRIS, :CIKIS, :SAYI);

    BEGIN
      TOPLAM = 0;
      TOPLAM_G = 0;
      TOPLAM_C = 0;
      TOPLAM_N = 0;
      FOR SELECT TX_NO FROM STOK_BAKIYE
          WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO <> :TX
          INTO :DIGER
      DO
      BEGIN
        -- deleted by exact key, so a row another fold took meanwhile adds nothing
        M = NULL;
        G = NULL;
        C = NULL;
        N = NULL;
        DELETE FROM STOK_BAKIYE WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :DIGER
          RETURNING MIKTAR, GIRIS, CIKIS, SAYI INTO :M, :G, :C, :N;
        TOPLAM = TOPLAM + COALESCE(M, 0);
        TOPLAM_G = TOPLAM_G + COALESCE(G, 0);
        TOPLAM_C = TOPLAM_C + COALESCE(C, 0);
        TOPLAM_N = TOPLAM_N + COALESCE(N, 0);
      END
      IF (TOPLAM <> 0 OR TOPLAM_G <> 0 OR TOPLAM_C <> 0 OR TOPLAM_N <> 0) THEN
        UPDATE STOK_BAKIYE SET MIKTAR = MIKTAR + :TOPLAM, GIRIS = GIRIS + :TOPLAM_G,
            CIKIS = CIKIS + :TOPLAM_C, SAYI = SAYI + :TOPLAM_N
          WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :TX;
      WHEN ANY DO
        TOPLAM = 0;
    END
  END

  DELETE FROM STOK_BAKIYE
    WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :TX
      AND MIKTAR = 0 AND GIRIS = 0 AND CIKIS = 0 AND SAYI = 0;
END^

CREATE PROCEDURE SP_CARI_BAKIYE_EKLE (CARI_ID INTEGER, BORC NUMERIC(18,4), ALACAK NUMERIC(18,4))
AS
  DECLARE TX BIGINT;
  DECLARE DIGER BIGINT;
  DECLARE B NUMERIC(18,4);
  DECLARE A NUMERIC(18,4);
  DECLARE TOPLAM_B NUMERIC(18,4);
  DECLARE TOPLAM_A NUMERIC(18,4);
BEGIN
  BORC = COALESCE(BORC, 0);
  ALACAK = COALESCE(ALACAK, 0);
  IF (CARI_ID IS NULL OR (BORC = 0 AND ALACAK = 0)) THEN EXIT;
  TX = CURRENT_TRANSACTION;
  UPDATE CARI_BAKIYE SET BORC = BORC + :BORC, ALACAK = ALACAK + :ALACAK
    WHERE CARI_ID = :CARI_ID AND TX_NO = :TX;
  IF (ROW_COUNT > 0) THEN EXIT;
  INSERT INTO CARI_BAKIYE (CARI_ID, TX_NO, BORC, ALACAK) VALUES (:CARI_ID, :TX, :BORC, :ALACAK);

  BEGIN
    TOPLAM_B = 0;
    TOPLAM_A = 0;
    FOR SELECT TX_NO FROM CARI_BAKIYE WHERE CARI_ID = :CARI_ID AND TX_NO <> :TX INTO :DIGER
    DO
    BEGIN
      B = NULL;
      A = NULL;
      DELETE FROM CARI_BAKIYE WHERE CARI_ID = :CARI_ID AND TX_NO = :DIGER
        RETURNING BORC, ALACAK INTO :B, :A;
      TOPLAM_B = TOPLAM_B + COALESCE(B, 0);
      TOPLAM_A = TOPLAM_A + COALESCE(A, 0);
    END
    IF (TOPLAM_B <> 0 OR TOPLAM_A <> 0) THEN
      UPDATE CARI_BAKIYE SET BORC = BORC + :TOPLAM_B, ALACAK = ALACAK + :TOPLAM_A
        WHERE CARI_ID = :CARI_ID AND TX_NO = :TX;
    WHEN ANY DO
      TOPLAM_B = 0;
  END
END^

CREATE TRIGGER STOK_HAREKET_BAKIYE FOR STOK_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (UPDATING) THEN
    IF (OLD.STOK_ID IS NOT DISTINCT FROM NEW.STOK_ID AND OLD.DEPO_ID IS NOT DISTINCT FROM NEW.DEPO_ID
        AND OLD.GIRIS = NEW.GIRIS AND OLD.CIKIS = NEW.CIKIS) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE SP_STOK_BAKIYE_EKLE (OLD.STOK_ID, OLD.DEPO_ID, -OLD.GIRIS, -OLD.CIKIS, -1);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE SP_STOK_BAKIYE_EKLE (NEW.STOK_ID, NEW.DEPO_ID, NEW.GIRIS, NEW.CIKIS, 1);
END^

CREATE TRIGGER CARI_HAREKET_BAKIYE FOR CARI_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
BEGIN
  IF (UPDATING) THEN
    IF (OLD.CARI_ID IS NOT DISTINCT FROM NEW.CARI_ID AND OLD.BORC = NEW.BORC AND OLD.ALACAK = NEW.ALACAK) THEN
      EXIT;
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE SP_CARI_BAKIYE_EKLE (OLD.CARI_ID, -OLD.BORC, -OLD.ALACAK);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE SP_CARI_BAKIYE_EKLE (NEW.CARI_ID, NEW.BORC, NEW.ALACAK);
END^

SET TERM ; ^
