/*
  What the program's own account search needs from the database.

  Each copy keeps the title and code of every account in memory. Before a
  search it reads GEN_CARI_DEGISIM alone; when that moved, an account was
  added, renamed or deleted and committed, and the titles are read again. Only the searched
  columns count as a change: a balance or an address does not move it.
*/

CREATE GENERATOR GEN_CARI_DEGISIM;

SET TERM ^ ;
CREATE TRIGGER CARI_AIUD_DEGISIM FOR CARI ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ID = OLD.ID
        AND NEW.UNVANI IS NOT DISTINCT FROM OLD.UNVANI
        AND NEW.KODU IS NOT DISTINCT FROM OLD.KODU) THEN
      EXIT;
  RDB$SET_CONTEXT('USER_TRANSACTION', 'CARI_DEGISIM', 1);
END^

/* Moved as the change commits, not as it is made: a copy that read the titles
   while a long transaction was open reads them again once it has committed. */
CREATE TRIGGER CARI_DEGISIM_ONAY ACTIVE ON TRANSACTION COMMIT POSITION 20 AS
DECLARE N BIGINT;
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'CARI_DEGISIM') IS NOT NULL) THEN
  BEGIN
    N = GEN_ID(GEN_CARI_DEGISIM, 1);
    RDB$SET_CONTEXT('USER_TRANSACTION', 'CARI_DEGISIM', NULL);
  END
END^
SET TERM ; ^
