-- Company settings, exchange rates and print templates.
--
-- Conventions of every table in this schema:
--   * key ID (the group trees: PR_ID) filled by the program from GEN_<TABLE>_ID
--     before the insert; a trigger fills it when it still arrives NULL;
--   * money, prices and quantities are exact NUMERIC(18,4), rates NUMERIC(9,4);
--   * yes/no columns are VARCHAR(5) text flags holding 'True' or 'False';
--   * the datasets write every column of their fixed statements, so a value the
--     windows rely on but never write is filled by a BEFORE INSERT trigger when
--     it arrives NULL (a column DEFAULT alone would not be applied).

CREATE GENERATOR GEN_TANIMLAR_ID;

CREATE TABLE TANIMLAR (
    ID                   INTEGER NOT NULL,
    PARA_ONDALIK         SMALLINT,
    MIKTAR_ONDALIK       SMALLINT,
    DEPO_ID              INTEGER,
    VARSAYILAN_KDV       NUMERIC(9,4),
    VARSAYILAN_KDV_DURUM SMALLINT,
    TEVKIFAT_PAY         INTEGER,
    TEVKIFAT_PAYDA       INTEGER,
    FATURA_NO            VARCHAR(30),
    IRSALIYE_NO          VARCHAR(30),
    SIPARIS_NO           VARCHAR(30),
    PORTFOYNO            VARCHAR(30),
    BORDRONO             VARCHAR(30),
    FIS_NO               VARCHAR(30),
    HIZLI_SATIS_NO       VARCHAR(30),
    URETIM_NO            VARCHAR(30),
    FAIZ_ORAN            NUMERIC(9,4),
    OZEL_FIYAT_1         VARCHAR(50),
    OZEL_FIYAT_2         VARCHAR(50),
    OZEL_FIYAT_3         VARCHAR(50),
    FIYAT_GUNCEL         VARCHAR(5),
    HIZLI_SATIS_DEPO     INTEGER,
    HIZLI_SATIS_CARI     INTEGER,
    NAKIT_KASA           INTEGER,
    KREDI_KARTI_KASA     INTEGER,
    ACILIS_HIZLISATIS    VARCHAR(5),
    CONSTRAINT PK_TANIMLAR PRIMARY KEY (ID)
);

SET TERM ^ ;
CREATE TRIGGER TANIMLAR_BI FOR TANIMLAR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_TANIMLAR_ID, 1);
END^
SET TERM ; ^

-- The one settings row every company starts with; the program never inserts
-- or deletes it. Counters stay empty: numbering seeds them on first use.
INSERT INTO TANIMLAR (PARA_ONDALIK, MIKTAR_ONDALIK, VARSAYILAN_KDV, VARSAYILAN_KDV_DURUM,
                      FAIZ_ORAN, FIYAT_GUNCEL, ACILIS_HIZLISATIS)
VALUES (2, 2, 20, 1, 0, 'False', 'False');


CREATE GENERATOR GEN_KUR_ID;

-- Daily selling rates in lira; the program works on the first row and an
-- empty table reads as 0, so the template carries none.
CREATE TABLE KUR (
    ID    INTEGER NOT NULL,
    USD   NUMERIC(18,6),
    EURO  NUMERIC(18,6),
    CONSTRAINT PK_KUR PRIMARY KEY (ID)
);

SET TERM ^ ;
CREATE TRIGGER KUR_BI FOR KUR ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_KUR_ID, 1);
END^
SET TERM ; ^


CREATE GENERATOR GEN_SABLON_ID;

CREATE TABLE SABLON (
    ID          INTEGER NOT NULL,
    -- required by the row editor, but the add button posts the row first
    ACIKLAMA    VARCHAR(250),
    DOSYA_YOLU  VARCHAR(1000),
    ISLEM_YERI  INTEGER,
    SORGU_GRUP  INTEGER,
    CONSTRAINT PK_SABLON PRIMARY KEY (ID)
);

CREATE INDEX SABLON_ISLEM_YERI ON SABLON (ISLEM_YERI);

SET TERM ^ ;
CREATE TRIGGER SABLON_BI FOR SABLON ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(GEN_SABLON_ID, 1);
  IF (NEW.SORGU_GRUP IS NULL) THEN NEW.SORGU_GRUP = 0;
END^
SET TERM ; ^
