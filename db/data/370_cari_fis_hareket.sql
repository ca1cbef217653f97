/*
  Ledger rows of the current-account vouchers (CARI_HAREKET, ISLEM_YERI 1,
  CARI_FIS_ID), kept in step with every post of the voucher inside the
  poster's transaction; deleting a voucher takes its rows along, and the kept
  balances (CARI_BAKIYE) follow the rows through their own trigger.

  The side follows the kind, whatever BORC_ALACAK the window stored:
    debit  (1): 1 debit note, 4 payment, 5 opening debit, 7 carried debit;
    credit (2): 2 credit note, 3 collection, 6 opening credit, 8 carried credit;
    9 transfer: a debit row for CARI_ID and a credit row for VIRMAN_CARI_ID.
  A voucher without its account has no row on that side. TUTAR, the date,
  due date, paper number, description and free fields are copied; an empty
  amount posts 0. A voucher row finds its ledger rows by CARI_FIS_ID and side.
*/

ALTER TABLE CARI_HAREKET ADD CONSTRAINT FK_CARI_HAREKET_CARI_FIS
    FOREIGN KEY (CARI_FIS_ID) REFERENCES CARI_FIS (ID) ON DELETE CASCADE;

SET TERM ^ ;

-- The row of one side of a voucher: written, or removed when ACCOUNT is empty.
CREATE PROCEDURE SP_CARI_FIS_SATIR (
    FIS_ID INTEGER, BA SMALLINT, CARI_ID INTEGER, TIPI INTEGER, TARIH DATE, SAAT TIME,
    VADE_TARIHI DATE, EVRAK_NO VARCHAR(30), ACIKLAMA VARCHAR(250),
    OA1 VARCHAR(150), OA2 VARCHAR(150), OA3 VARCHAR(150), TUTAR NUMERIC(18,4))
AS
BEGIN
  IF (CARI_ID IS NULL) THEN
  BEGIN
    DELETE FROM CARI_HAREKET WHERE CARI_FIS_ID = :FIS_ID AND BORC_ALACAK = :BA;
    EXIT;
  END
  TUTAR = COALESCE(TUTAR, 0);
  UPDATE CARI_HAREKET SET
      CARI_ID = :CARI_ID, TARIH = :TARIH, SAAT = :SAAT, VADE_TARIHI = :VADE_TARIHI,
      EVRAK_NO = :EVRAK_NO, ACIKLAMA = :ACIKLAMA, OZEL_ALAN1 = :OA1, OZEL_ALAN2 = :OA2,
      OZEL_ALAN3 = :OA3, TIPI = :TIPI, TUTAR = :TUTAR,
      BORC = IIF(:BA = 1, :TUTAR, 0), ALACAK = IIF(:BA = 2, :TUTAR, 0)
    WHERE CARI_FIS_ID = :FIS_ID AND BORC_ALACAK = :BA;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO CARI_HAREKET (CARI_ID, TARIH, SAAT, VADE_TARIHI, EVRAK_NO, ACIKLAMA,
        OZEL_ALAN1, OZEL_ALAN2, OZEL_ALAN3, TIPI, ISLEM_YERI, BORC_ALACAK, TUTAR, BORC, ALACAK,
        CARI_FIS_ID)
    VALUES (:CARI_ID, :TARIH, :SAAT, :VADE_TARIHI, :EVRAK_NO, :ACIKLAMA,
        :OA1, :OA2, :OA3, :TIPI, 1, :BA, :TUTAR,
        IIF(:BA = 1, :TUTAR, 0), IIF(:BA = 2, :TUTAR, 0), :FIS_ID);
END^

CREATE TRIGGER CARI_FIS_AIU_HAREKET FOR CARI_FIS ACTIVE AFTER INSERT OR UPDATE POSITION 10 AS
  DECLARE BORCLU INTEGER;
  DECLARE ALACAKLI INTEGER;
BEGIN
  BORCLU = NULL;
  ALACAKLI = NULL;
  IF (NEW.TIPI = 9) THEN
  BEGIN
    BORCLU = NEW.CARI_ID;
    ALACAKLI = NEW.VIRMAN_CARI_ID;
  END
  ELSE IF (NEW.TIPI IN (1, 4, 5, 7)) THEN
    BORCLU = NEW.CARI_ID;
  ELSE IF (NEW.TIPI IN (2, 3, 6, 8)) THEN
    ALACAKLI = NEW.CARI_ID;

  EXECUTE PROCEDURE SP_CARI_FIS_SATIR (NEW.ID, 1, :BORCLU, NEW.TIPI, NEW.TARIH, NEW.SAAT,
      NEW.VADE_TARIHI, NEW.EVRAK_NO, NEW.ACIKLAMA, NEW.OZEL_ALAN1, NEW.OZEL_ALAN2,
      NEW.OZEL_ALAN3, NEW.TUTAR);
  EXECUTE PROCEDURE SP_CARI_FIS_SATIR (NEW.ID, 2, :ALACAKLI, NEW.TIPI, NEW.TARIH, NEW.SAAT,
      NEW.VADE_TARIHI, NEW.EVRAK_NO, NEW.ACIKLAMA, NEW.OZEL_ALAN1, NEW.OZEL_ALAN2,
      NEW.OZEL_ALAN3, NEW.TUTAR);
END^

SET TERM ; ^
