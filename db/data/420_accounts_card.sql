-- Special prices agreed with an account for a product, and what the account
-- card needs of the database beyond the account tables.

CREATE GENERATOR GEN_OZEL_FIYAT_ID;
CREATE TABLE OZEL_FIYAT (
    ID           INTEGER NOT NULL,
    CARI_ID      INTEGER,
    STOK_ID      INTEGER,
    ALIS_FIYAT   NUMERIC(18,4),
    SATIS_FIYAT  NUMERIC(18,4),
    CONSTRAINT PK_OZEL_FIYAT PRIMARY KEY (ID),
    -- Prices belong to their account and product: they go when either goes.
    CONSTRAINT FK_OZEL_FIYAT_CARI FOREIGN KEY (CARI_ID) REFERENCES CARI (ID) ON DELETE CASCADE,
    CONSTRAINT FK_OZEL_FIYAT_STOK FOREIGN KEY (STOK_ID) REFERENCES STOK (ID) ON DELETE CASCADE
);
-- Document lines look a price up by account and product.
CREATE INDEX OZEL_FIYAT_CARI_STOK ON OZEL_FIYAT (CARI_ID, STOK_ID);

-- A region may be deleted while accounts still use it; they are then simply
-- without a region instead of pointing at a row that is gone.
ALTER TABLE CARI DROP CONSTRAINT FK_CARI_BOLGE;
ALTER TABLE CARI ADD CONSTRAINT FK_CARI_BOLGE FOREIGN KEY (BOLGE_ID) REFERENCES CARI_BOLGE (ID)
    ON DELETE SET NULL;

SET TERM ^ ;
CREATE TRIGGER OZEL_FIYAT_BI FOR OZEL_FIYAT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_OZEL_FIYAT_ID, 1);
END^

-- A person (an 11-character tax number) is known by name and surname: once
-- either is filled, the title every list shows is composed from them. A
-- person without names keeps the title it has.
CREATE TRIGGER CARI_KISI_UNVANI FOR CARI ACTIVE BEFORE INSERT OR UPDATE POSITION 10 AS
  DECLARE ADI_SOYADI VARCHAR(250);
BEGIN
  IF (CHAR_LENGTH(COALESCE(NEW.VERGI_NO, '')) = 11) THEN
  BEGIN
    ADI_SOYADI = TRIM(TRIM(COALESCE(NEW.ADI, '')) || ' ' || TRIM(COALESCE(NEW.SOYADI, '')));
    IF (ADI_SOYADI <> '') THEN NEW.UNVANI = ADI_SOYADI;
  END
END^
SET TERM ; ^
