-- The installation's companies and users. Users belong to the installation,
-- not to a company, and share one generator with the companies.

CREATE GENERATOR GEN_FIRMA_TANIM_ID;

CREATE TABLE FIRMA_TANIM (
    ID             INTEGER NOT NULL,
    FIRMA_KODU     VARCHAR(30),
    UNVANI         VARCHAR(250),
    ADRES_1        VARCHAR(250),
    ADRES_2        VARCHAR(250),
    POSTA_KODU     VARCHAR(10),
    ILCE           VARCHAR(50),
    IL             VARCHAR(50),
    TELEFON_1      VARCHAR(20),
    TELEFON_2      VARCHAR(20),
    FAKS           VARCHAR(20),
    GSM            VARCHAR(20),
    VERGI_DAIRESI  VARCHAR(100),
    VERGI_NO       VARCHAR(20),
    WEB_ADRESI     VARCHAR(100),
    EMAIL_ADRESI   VARCHAR(100),
    OZEL_ALAN_1    VARCHAR(100),
    OZEL_ALAN_2    VARCHAR(100),
    OZEL_ALAN_3    VARCHAR(100),
    OZEL_ALAN_4    VARCHAR(100),
    DATA_YOL       VARCHAR(100),
    NOTLAR         BLOB SUB_TYPE TEXT,
    CONSTRAINT PK_FIRMA_TANIM PRIMARY KEY (ID)
);

CREATE TABLE KULLANICI (
    ID             INTEGER NOT NULL,
    KULLANICI_ADI  VARCHAR(50),
    -- Argon2id hash ("$argon2id$..."); a password still in clear is hashed at
    -- its first successful login.
    SIFRE          VARCHAR(250),
    ADI_SOYADI     VARCHAR(100),
    CARI           VARCHAR(5),
    STOK           VARCHAR(5),
    FATURA         VARCHAR(5),
    FIS            VARCHAR(5),
    YONETIM        VARCHAR(5),
    IRSALIYE       VARCHAR(5),
    SIPARIS        VARCHAR(5),
    BANKA          VARCHAR(5),
    CS             VARCHAR(5),
    KASA           VARCHAR(5),
    YONETICI       VARCHAR(5),
    EKLE           VARCHAR(5),
    DEGISTIR       VARCHAR(5),
    SIL            VARCHAR(5),
    INCELE         VARCHAR(5),
    -- Hash of the random token a remembered login keeps instead of the
    -- password; empty when no login is remembered.
    ANIMSA_TOKEN   VARCHAR(80),
    CONSTRAINT PK_KULLANICI PRIMARY KEY (ID)
);
