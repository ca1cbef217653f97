/*
  Balances the lists read instead of summing the ledgers: stock on hand per
  product and warehouse, and each account's debit and credit. The triggers
  below keep them from the ledger rows inside the poster's transaction, so
  they always equal the ledgers' sums as that transaction sees them.

  Two tills selling one product to one walk-in customer must still never
  wait for or conflict with each other, so a balance is not one shared row:
  each transaction adds its share to a row of its own (TX_NO = the writing
  transaction) and never touches another's, and a key's balance is the sum
  of its rows. The rows are folded into one per key later, outside the
  posting transactions (460_kept_balance_rows.sql).

  A movement without a warehouse counts under DEPO_ID 0; one without a
  product or an account has no balance to keep. Besides on hand, a stock key
  keeps what came in and went out and how many ledger rows it has, so the
  status list reads them here too. A transaction's own stock row that comes
  back to all zeros is removed (the sum is the same without it). Account
  rows that come back to zero stay until folded; readers sum them as they
  are.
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
    INSERT INTO STOK_BAKIYE (STOK_ID, DEPO_ID, TX_NO, MIKTAR, GIRIS, CIKIS, SAYI)
      VALUES (:STOK_ID, :DEPO_ID, :TX, :GIRIS - :CIKIS, :GIRIS, :CIKIS, :SAYI);
  ELSE
    -- a line posted and deleted again leaves nothing behind
    DELETE FROM STOK_BAKIYE
      WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND TX_NO = :TX
        AND MIKTAR = 0 AND GIRIS = 0 AND CIKIS = 0 AND SAYI = 0;
END^

CREATE PROCEDURE SP_CARI_BAKIYE_EKLE (CARI_ID INTEGER, BORC NUMERIC(18,4), ALACAK NUMERIC(18,4))
AS
  DECLARE TX BIGINT;
BEGIN
  BORC = COALESCE(BORC, 0);
  ALACAK = COALESCE(ALACAK, 0);
  IF (CARI_ID IS NULL OR (BORC = 0 AND ALACAK = 0)) THEN EXIT;
  TX = CURRENT_TRANSACTION;
  UPDATE CARI_BAKIYE SET BORC = BORC + :BORC, ALACAK = ALACAK + :ALACAK
    WHERE CARI_ID = :CARI_ID AND TX_NO = :TX;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO CARI_BAKIYE (CARI_ID, TX_NO, BORC, ALACAK) VALUES (:CARI_ID, :TX, :BORC, :ALACAK);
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
