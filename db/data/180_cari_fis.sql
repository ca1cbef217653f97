/*
  Current-account vouchers: an amount on one account's debit or credit side
  (kinds 1 to 8), or moved from one account to another (kind 9, CARI_ID the
  debtor, VIRMAN_CARI_ID the creditor). Their ledger rows are written by
  370_cari_fis_hareket.sql.

  An account named by a voucher cannot be deleted. The voucher list reads the
  newest vouchers by date or by due date, ties by the key, through the two
  ordered indexes.
*/

CREATE GENERATOR GEN_CARI_FIS_ID;
CREATE TABLE CARI_FIS (
    ID              INTEGER NOT NULL,
    TIPI            INTEGER,
    BORC_ALACAK     SMALLINT,
    CARI_ID         INTEGER,
    VIRMAN_CARI_ID  INTEGER,
    TARIH           DATE,
    SAAT            TIME,
    EVRAK_NO        VARCHAR(30),
    TUTAR           NUMERIC(18,4),
    VADE_TARIHI     DATE,
    ACIKLAMA        VARCHAR(250),
    NOTLAR          BLOB SUB_TYPE TEXT,
    OZEL_ALAN1      VARCHAR(150),
    OZEL_ALAN2      VARCHAR(150),
    OZEL_ALAN3      VARCHAR(150),
    CONSTRAINT PK_CARI_FIS PRIMARY KEY (ID),
    CONSTRAINT FK_CARI_FIS_CARI FOREIGN KEY (CARI_ID) REFERENCES CARI (ID) ON DELETE NO ACTION,
    CONSTRAINT FK_CARI_FIS_VIRMAN FOREIGN KEY (VIRMAN_CARI_ID) REFERENCES CARI (ID) ON DELETE NO ACTION
);
CREATE INDEX CARI_FIS_TARIH_ID ON CARI_FIS (TARIH, ID);
CREATE INDEX CARI_FIS_VADE_ID ON CARI_FIS (VADE_TARIHI, ID);

SET TERM ^ ;
CREATE TRIGGER CARI_FIS_BI FOR CARI_FIS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_CARI_FIS_ID, 1);
END^
SET TERM ; ^
