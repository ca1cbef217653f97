/*
  What the program's own product search needs from the database.

  Each copy keeps the searched texts of every product in memory. Before a
  search it reads GEN_STOK_DEGISIM alone; when that moved, the rows of
  STOK_DEGISIM above the number it saw a while ago name the products another
  copy added, changed or deleted (a deleted product keeps its row here, so its
  absence from STOK is what tells it). Only the searched columns count as a
  change: a price update does not touch the log.

  The lists sort by the collated code and name; these indexes let the first
  screen come before the whole table is sorted.
*/

CREATE GENERATOR GEN_STOK_DEGISIM;

CREATE TABLE STOK_DEGISIM (
    STOK_ID  INTEGER NOT NULL,
    DEGISIM_NO BIGINT NOT NULL,
    CONSTRAINT PK_STOK_DEGISIM PRIMARY KEY (STOK_ID)
);
CREATE INDEX STOK_DEGISIM_NO ON STOK_DEGISIM (DEGISIM_NO);

CREATE INDEX STOK_KODU_TR ON STOK COMPUTED BY (STOK_KODU COLLATE PXW_TURK);
CREATE INDEX STOK_ADI_TR ON STOK COMPUTED BY (STOK_ADI COLLATE PXW_TURK);

SET TERM ^ ;
CREATE TRIGGER STOK_AIUD_DEGISIM FOR STOK ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS
DECLARE N BIGINT;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ID = OLD.ID
        AND NEW.STOK_KODU IS NOT DISTINCT FROM OLD.STOK_KODU
        AND NEW.STOK_ADI IS NOT DISTINCT FROM OLD.STOK_ADI
        AND NEW.BARKOD IS NOT DISTINCT FROM OLD.BARKOD
        AND NEW.URETICI_KODU IS NOT DISTINCT FROM OLD.URETICI_KODU
        AND NEW.OZELKOD1 IS NOT DISTINCT FROM OLD.OZELKOD1
        AND NEW.OZELKOD2 IS NOT DISTINCT FROM OLD.OZELKOD2
        AND NEW.OZELKOD3 IS NOT DISTINCT FROM OLD.OZELKOD3
        AND NEW.STOK_GRUP_ID IS NOT DISTINCT FROM OLD.STOK_GRUP_ID) THEN
      EXIT;
  N = GEN_ID(GEN_STOK_DEGISIM, 1);
  -- The transaction's first number: its rows from there on are numbered
  -- again as it commits (STOK_DEGISIM_ONAY).
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'STOK_DEGISIM') IS NULL) THEN
    RDB$SET_CONTEXT('USER_TRANSACTION', 'STOK_DEGISIM', N);
  IF (UPDATING) THEN
    IF (NEW.ID <> OLD.ID) THEN
      UPDATE OR INSERT INTO STOK_DEGISIM (STOK_ID, DEGISIM_NO) VALUES (OLD.ID, :N) MATCHING (STOK_ID);
  IF (DELETING) THEN
    UPDATE OR INSERT INTO STOK_DEGISIM (STOK_ID, DEGISIM_NO) VALUES (OLD.ID, :N) MATCHING (STOK_ID);
  ELSE
    UPDATE OR INSERT INTO STOK_DEGISIM (STOK_ID, DEGISIM_NO) VALUES (NEW.ID, :N) MATCHING (STOK_ID);
END^

/* A copy reads the rows above the numbers it has seen for a while; a change
   numbered when it was made and committed long after (an import, a card left
   open) would lie below them. Its rows take a number as it commits. */
CREATE TRIGGER STOK_DEGISIM_ONAY ACTIVE ON TRANSACTION COMMIT POSITION 10 AS
DECLARE ILK BIGINT;
DECLARE N BIGINT;
BEGIN
  ILK = RDB$GET_CONTEXT('USER_TRANSACTION', 'STOK_DEGISIM');
  IF (ILK IS NOT NULL) THEN
  BEGIN
    N = GEN_ID(GEN_STOK_DEGISIM, 1);
    UPDATE STOK_DEGISIM SET DEGISIM_NO = :N
     WHERE DEGISIM_NO >= :ILK AND RDB$RECORD_VERSION = CURRENT_TRANSACTION;
    RDB$SET_CONTEXT('USER_TRANSACTION', 'STOK_DEGISIM', NULL);
  END
END^
SET TERM ; ^
