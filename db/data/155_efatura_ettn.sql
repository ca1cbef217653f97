-- One received e-invoice is saved once. The import looks first, but two
-- copies importing the same document at once both pass that look; here the
-- rule holds where the invoice is written. An imported invoice (sending
-- state 3) keys its ETTN, upper case and without blanks, in FATURA_ETTN in
-- its own transaction: a second copy's key meets the first one's (a lock
-- conflict while that is not committed, a duplicate once it is) and its
-- post is refused. An invoice saved before the key was kept is found by its
-- ETTN in FATURA itself; two such invoices an earlier build let in stay as
-- they are and may still be edited. A deleted invoice, or one given another
-- ETTN, gives its key back.
CREATE TABLE FATURA_ETTN (
    ETTN       VARCHAR(40) NOT NULL,
    FATURA_ID  INTEGER NOT NULL,
    CONSTRAINT PK_FATURA_ETTN PRIMARY KEY (ETTN)
);
CREATE INDEX FATURA_ETTN_FATURA ON FATURA_ETTN (FATURA_ID);
-- the ETTN in any case: the import's look and the rule below
CREATE INDEX FATURA_EF_UUID_BUYUK ON FATURA COMPUTED BY (UPPER(TRIM(EF_UUID)));

CREATE EXCEPTION E_FATURA_ETTN_KAYITLI 'Bu fatura daha önce kaydedilmiş; ikinci kez kaydedilmez.';

SET TERM ^ ;

CREATE TRIGGER FATURA_ETTN_AIUD FOR FATURA ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 90 AS
  DECLARE ESKI VARCHAR(40);
  DECLARE YENI VARCHAR(40);
BEGIN
  IF (NOT INSERTING AND OLD.EF_GONDERIM_DURUM = 3) THEN
    ESKI = NULLIF(UPPER(TRIM(OLD.EF_UUID)), '');
  IF (NOT DELETING AND NEW.EF_GONDERIM_DURUM = 3) THEN
    YENI = NULLIF(UPPER(TRIM(NEW.EF_UUID)), '');
  IF (ESKI IS NOT DISTINCT FROM YENI) THEN EXIT;
  IF (ESKI IS NOT NULL) THEN
    DELETE FROM FATURA_ETTN WHERE ETTN = :ESKI AND FATURA_ID = OLD.ID;
  IF (YENI IS NULL) THEN EXIT;
  IF (EXISTS (SELECT 1 FROM FATURA WHERE UPPER(TRIM(EF_UUID)) = :YENI AND ID <> NEW.ID)) THEN
    EXCEPTION E_FATURA_ETTN_KAYITLI;
  BEGIN
    INSERT INTO FATURA_ETTN (ETTN, FATURA_ID) VALUES (:YENI, NEW.ID);
    WHEN GDSCODE UNIQUE_KEY_VIOLATION, GDSCODE NO_DUP, GDSCODE LOCK_CONFLICT, GDSCODE UPDATE_CONFLICT,
         GDSCODE DEADLOCK DO
      EXCEPTION E_FATURA_ETTN_KAYITLI;
  END
END^

SET TERM ; ^
