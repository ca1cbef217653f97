-- The upgrade steps this database has had, one row a step; its version is
-- the highest. Databases made before the table came count as version 0, and
-- so does one whose upgrade from there was cut off before its end.
CREATE TABLE SEMA_SURUM (
    ADIM      INTEGER NOT NULL,
    ACIKLAMA  VARCHAR(200),
    ZAMAN     TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
    CONSTRAINT PK_SEMA_SURUM PRIMARY KEY (ADIM)
);

-- What the upgrade of a version 0 database still has to fill once its new
-- tables and columns are committed: written before they are made, so a cut
-- off upgrade resumes with the same list. Empty outside an upgrade.
CREATE TABLE SEMA_BEKLEYEN (
    TABLO     VARCHAR(63) NOT NULL,
    KOLON     VARCHAR(63) DEFAULT '' NOT NULL,
    CONSTRAINT PK_SEMA_BEKLEYEN PRIMARY KEY (TABLO, KOLON)
);
