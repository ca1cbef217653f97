-- The till's own rules beside its tables: the scale-barcode layouts it
-- decodes with, the code a line was scanned with, and what a payment row of
-- a closed sale must hold.

-- One layout per two-digit prefix of a scale's barcodes. The definitions
-- window checks that a prefix is used once; the database leaves it to it.
CREATE GENERATOR GEN_OZEL_BARKOD_ID;
CREATE TABLE OZEL_BARKOD (
    ID               INTEGER NOT NULL,
    ISARET_KODU      VARCHAR(2),
    FIYAT_MIKTAR     SMALLINT,
    PLU_UZUNLUK      SMALLINT,
    FM_UZUNLUK       SMALLINT,
    ONDALIK_UZUNLUK  SMALLINT,
    CONSTRAINT PK_OZEL_BARKOD PRIMARY KEY (ID)
);

-- The code a till line was scanned with, whole (a weighed item's code
-- carries its weight or price). A line that was not scanned shows its
-- product's barcode, as the line lists always have.
ALTER TABLE FATURA_SATIR ADD BARKOD VARCHAR(50);

SET TERM ^ ;

CREATE TRIGGER FATURA_SATIR_BIU_BARKOD FOR FATURA_SATIR ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
BEGIN
  IF (NEW.STOK_ID IS NOT NULL AND (NEW.BARKOD IS NULL
      OR (UPDATING AND NEW.STOK_ID IS DISTINCT FROM OLD.STOK_ID AND NEW.BARKOD IS NOT DISTINCT FROM OLD.BARKOD))) THEN
    SELECT BARKOD FROM STOK WHERE ID = NEW.STOK_ID INTO NEW.BARKOD;
END^

CREATE TRIGGER OZEL_BARKOD_BI FOR OZEL_BARKOD ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_OZEL_BARKOD_ID, 1);
END^

-- A payment is income on a sale and expense on a return, never both: the
-- direction is the row's own or, when it came without one, the sale's. Sums
-- over either column then need no other test.
CREATE TRIGGER KAPALI_FATURA_BIU_TUTAR FOR KAPALI_FATURA ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
BEGIN
  IF (NEW.GIRIS_CIKIS IS NULL) THEN
    SELECT QV_YON(TIPI, GIRIS_CIKIS) FROM FATURA WHERE ID = NEW.FATURA_ID INTO NEW.GIRIS_CIKIS;
  IF (NEW.TUTAR IS NULL) THEN
    NEW.TUTAR = COALESCE(NEW.TUTAR_GELIR, NEW.TUTAR_GIDER, 0);
  NEW.TUTAR_GELIR = IIF(NEW.GIRIS_CIKIS = 1, NULL, NEW.TUTAR);
  NEW.TUTAR_GIDER = IIF(NEW.GIRIS_CIKIS = 1, NEW.TUTAR, NULL);
END^

SET TERM ; ^

ALTER TABLE KAPALI_FATURA ADD CONSTRAINT CHK_KAPALI_FATURA_TUTAR
    CHECK ((TUTAR_GELIR IS NULL AND TUTAR_GIDER IS NOT NULL) OR (TUTAR_GELIR IS NOT NULL AND TUTAR_GIDER IS NULL));
