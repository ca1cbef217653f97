/*
  An account movement moved to another day of its month posts the
  difference to its month once instead of taking the old figures off and
  putting the new ones on, and a post to a month's row of the transaction
  judges whether the row is left empty on what its update returned instead
  of reading the row again. The rows come out the same.
*/

SET TERM ^ ;

-- Adds to this transaction's row of the account's month of TARIH; SON_TARIH
-- raises the row's last date, SILINEN counts rows taken out.
CREATE OR ALTER PROCEDURE SP_CARI_AYLIK_TOPLAM_EKLE (CARI_ID INTEGER, TARIH DATE, BORC NUMERIC(18,4),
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

CREATE OR ALTER TRIGGER CARI_HAREKET_AYLIK_TOPLAM FOR CARI_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 12 AS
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

SET TERM ; ^
