/*
  The label queue: which products to print labels for, how many of each and
  three free texts per label. Rows stay until deleted. A product deleted
  later leaves its rows behind, unshown (the queue is read joined to STOK),
  so deleting a product never fails on them.
*/

CREATE GENERATOR GEN_BARKOD_ID;
CREATE TABLE BARKOD (
    ID            INTEGER NOT NULL,
    STOK_KART_ID  INTEGER,
    BASIM_ADEDI   INTEGER,
    OZELALAN1     VARCHAR(100),
    OZELALAN2     VARCHAR(100),
    OZELALAN3     VARCHAR(100),
    CONSTRAINT PK_BARKOD PRIMARY KEY (ID)
);

SET TERM ^ ;
CREATE OR ALTER TRIGGER BARKOD_BI FOR BARKOD ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_BARKOD_ID, 1);
END^
SET TERM ; ^

-- The shipped label design, so that a new company prints the queue out of the box.
INSERT INTO SABLON (ACIKLAMA, DOSYA_YOLU, ISLEM_YERI, SORGU_GRUP) VALUES ('Barkod Etiketi', 'Rapor\Barkod\etiket.fr3', 3, 0);
