/*
  What the program's own account search needs from the database.

  Each copy keeps the title and code of every account in memory. Before a
  search it reads GEN_CARI_DEGISIM alone; when that moved, an account was
  added, renamed or deleted, and the titles are read again. Only the searched
  columns count as a change: a balance or an address does not move it.
*/

CREATE GENERATOR GEN_CARI_DEGISIM;

SET TERM ^ ;
CREATE TRIGGER CARI_AIUD_DEGISIM FOR CARI ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS
DECLARE N BIGINT;
BEGIN
  IF (UPDATING) THEN
    IF (NEW.ID = OLD.ID
        AND NEW.UNVANI IS NOT DISTINCT FROM OLD.UNVANI
        AND NEW.KODU IS NOT DISTINCT FROM OLD.KODU) THEN
      EXIT;
  N = GEN_ID(GEN_CARI_DEGISIM, 1);
END^
SET TERM ; ^
