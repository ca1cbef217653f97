/*
  The last purchase price of each product, kept: the price of its latest
  priced entry of a purchase kind (purchase invoices 70, waybills 50 and
  receipts 161 whose GIRIS and FIYAT are above 0), latest by date and then by
  movement, an undated entry before every dated one, as the ledger's
  descending index orders them. The profit reports cost a sale by it; read
  from the ledger, each sold product's latest purchase is a page of its own.

  Kept like the monthly sums (460_kept_balance_rows.sql): a writing
  transaction has one row a product (TX_NO), holding the latest purchase it
  wrote, and never touches another's; the background fold keeps the latest
  of a product's rows in one. A latest cannot be taken back: SILINEN counts
  the purchases a transaction took away or changed, and while any is counted
  the product's latest purchase is searched in the ledger (the fold searches
  it once and clears the count). A row without a purchase (HAREKET_ID NULL)
  only counts what was taken away.
*/

CREATE TABLE STOK_SON_ALIS (
    STOK_ID     INTEGER NOT NULL,
    TX_NO       BIGINT NOT NULL,
    TARIH       DATE,
    HAREKET_ID  INTEGER,
    FIYAT       NUMERIC(18,4),
    SILINEN     INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_STOK_SON_ALIS PRIMARY KEY (STOK_ID, TX_NO)
);
CREATE INDEX STOK_SON_ALIS_TX ON STOK_SON_ALIS (TX_NO);

-- Movements already present when the schema is applied (none in a template).
INSERT INTO STOK_SON_ALIS (STOK_ID, TX_NO, TARIH, HAREKET_ID, FIYAT, SILINEN)
  SELECT STOK_ID, 0, TARIH, ID, FIYAT, 0
    FROM (SELECT STOK_ID, TARIH, ID, FIYAT,
                 ROW_NUMBER() OVER (PARTITION BY STOK_ID ORDER BY TARIH DESC NULLS LAST, ID DESC) AS SIRA
            FROM STOK_HAREKET
           WHERE TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0 AND STOK_ID IS NOT NULL) X
   WHERE SIRA = 1;

SET TERM ^ ;

-- 1 when the movement (T1, I1) comes after (T2, I2): a later date, or the
-- same date and a later movement; an undated one comes before every dated
-- one. Nothing comes after a missing movement (I1 NULL); every movement
-- comes after none (I2 NULL).
CREATE FUNCTION QV_DAHA_SONRA (T1 DATE, I1 INTEGER, T2 DATE, I2 INTEGER) RETURNS SMALLINT AS
BEGIN
  IF (I1 IS NULL) THEN RETURN 0;
  IF (I2 IS NULL) THEN RETURN 1;
  IF (T1 IS NOT DISTINCT FROM T2) THEN RETURN IIF(I1 > I2, 1, 0);
  IF (T2 IS NULL) THEN RETURN 1;
  IF (T1 IS NULL) THEN RETURN 0;
  RETURN IIF(T1 > T2, 1, 0);
END^

-- The product's latest purchase searched in the ledger: the latest entry of
-- each purchase kind through the (STOK_ID, TIPI, TARIH, ID) descending
-- index, so the sales after it are never read; NULLs when it has none.
CREATE PROCEDURE SP_STOK_SON_ALIS_ARA (STOK_ID INTEGER)
RETURNS (TARIH DATE, HAREKET_ID INTEGER, FIYAT NUMERIC(18,4))
AS
BEGIN
  SELECT FIRST 1 A.TARIH, A.ID, A.FIYAT
    FROM (SELECT * FROM (SELECT FIRST 1 H.TARIH, H.ID, H.FIYAT FROM STOK_HAREKET H
                          WHERE H.STOK_ID = :STOK_ID AND H.TIPI = 70 AND H.GIRIS > 0 AND H.FIYAT > 0
                          ORDER BY H.STOK_ID DESC, H.TIPI DESC, H.TARIH DESC, H.ID DESC)
          UNION ALL
          SELECT * FROM (SELECT FIRST 1 H.TARIH, H.ID, H.FIYAT FROM STOK_HAREKET H
                          WHERE H.STOK_ID = :STOK_ID AND H.TIPI = 50 AND H.GIRIS > 0 AND H.FIYAT > 0
                          ORDER BY H.STOK_ID DESC, H.TIPI DESC, H.TARIH DESC, H.ID DESC)
          UNION ALL
          SELECT * FROM (SELECT FIRST 1 H.TARIH, H.ID, H.FIYAT FROM STOK_HAREKET H
                          WHERE H.STOK_ID = :STOK_ID AND H.TIPI = 161 AND H.GIRIS > 0 AND H.FIYAT > 0
                          ORDER BY H.STOK_ID DESC, H.TIPI DESC, H.TARIH DESC, H.ID DESC)) A
   ORDER BY A.TARIH DESC, A.ID DESC
    INTO :TARIH, :HAREKET_ID, :FIYAT;
END^

-- The product's last purchase price as the kept rows give it, searched in
-- the ledger while any of them counts a purchase taken away; NULL when it
-- has no purchase.
CREATE PROCEDURE SP_STOK_SON_ALIS (STOK_ID INTEGER)
RETURNS (FIYAT NUMERIC(18,4))
AS
  DECLARE T DATE;
  DECLARE H INTEGER;
  DECLARE F NUMERIC(18,4);
  DECLARE S INTEGER;
  DECLARE KT DATE;
  DECLARE KID INTEGER;
  DECLARE SL INTEGER = 0;
BEGIN
  FOR SELECT TARIH, HAREKET_ID, FIYAT, SILINEN FROM STOK_SON_ALIS WHERE STOK_ID = :STOK_ID
      INTO :T, :H, :F, :S
  DO
  BEGIN
    SL = SL + S;
    -- a folded product has one row: taken without comparing
    IF ((KID IS NULL AND H IS NOT NULL) OR QV_DAHA_SONRA(T, H, KT, KID) = 1) THEN
    BEGIN
      KT = T;
      KID = H;
      FIYAT = F;
    END
  END
  IF (SL > 0) THEN
    EXECUTE PROCEDURE SP_STOK_SON_ALIS_ARA (:STOK_ID) RETURNING_VALUES :KT, :KID, :FIYAT;
END^

/*
  This transaction's row of the product: ESKI_ID names a purchase taken away
  (or put back changed), HAREKET_ID one put in. What is taken away counts in
  SILINEN, except where this transaction's own row, counting nothing taken
  away, holds a later purchase (the kept latest stays what it is) or holds
  this very one, put back on its date with another price: a purchase its own
  row holds with nothing counted is one it wrote itself, since changing
  another transaction's would have been counted, so no other row names it.
*/
CREATE PROCEDURE SP_STOK_SON_ALIS_YAZ (STOK_ID INTEGER, ESKI_TARIH DATE, ESKI_ID INTEGER,
    TARIH DATE, HAREKET_ID INTEGER, FIYAT NUMERIC(18,4))
AS
  DECLARE TX BIGINT;
  DECLARE VAR SMALLINT;
  DECLARE KT DATE;
  DECLARE KID INTEGER;
  DECLARE KF NUMERIC(18,4);
  DECLARE KS INTEGER;
  DECLARE SL INTEGER = 0;
  DECLARE DEGISTI SMALLINT = 0;
BEGIN
  TX = CURRENT_TRANSACTION;
  SELECT TARIH, HAREKET_ID, FIYAT, SILINEN FROM STOK_SON_ALIS WHERE STOK_ID = :STOK_ID AND TX_NO = :TX
    INTO :KT, :KID, :KF, :KS;
  VAR = ROW_COUNT;
  IF (ESKI_ID IS NOT NULL) THEN
  BEGIN
    SL = 1;
    IF (VAR = 1 AND KS = 0 AND KID IS NOT NULL) THEN
      IF (QV_DAHA_SONRA(KT, KID, ESKI_TARIH, ESKI_ID) = 1
          OR (KID = ESKI_ID AND HAREKET_ID IS NOT DISTINCT FROM ESKI_ID AND TARIH IS NOT DISTINCT FROM ESKI_TARIH)) THEN
        SL = 0;
  END
  IF (HAREKET_ID IS NOT NULL AND (KID IS NOT DISTINCT FROM HAREKET_ID OR QV_DAHA_SONRA(TARIH, HAREKET_ID, KT, KID) = 1)) THEN
  BEGIN
    KT = TARIH;
    KID = HAREKET_ID;
    KF = FIYAT;
    DEGISTI = 1;
  END
  IF (VAR = 0) THEN
    INSERT INTO STOK_SON_ALIS (STOK_ID, TX_NO, TARIH, HAREKET_ID, FIYAT, SILINEN)
      VALUES (:STOK_ID, :TX, :KT, :KID, :KF, :SL);
  ELSE IF (DEGISTI = 1 OR SL > 0) THEN
    UPDATE STOK_SON_ALIS SET TARIH = :KT, HAREKET_ID = :KID, FIYAT = :KF, SILINEN = SILINEN + :SL
      WHERE STOK_ID = :STOK_ID AND TX_NO = :TX;
END^

CREATE TRIGGER STOK_HAREKET_SON_ALIS FOR STOK_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 13 AS
  DECLARE ESKI SMALLINT = 0;
  DECLARE YENI SMALLINT = 0;
BEGIN
  IF (NOT INSERTING) THEN
    ESKI = IIF(OLD.STOK_ID IS NOT NULL AND OLD.TIPI IN (50, 70, 161) AND OLD.GIRIS > 0 AND OLD.FIYAT > 0, 1, 0);
  IF (NOT DELETING) THEN
    YENI = IIF(NEW.STOK_ID IS NOT NULL AND NEW.TIPI IN (50, 70, 161) AND NEW.GIRIS > 0 AND NEW.FIYAT > 0, 1, 0);
  IF (ESKI = 1 AND YENI = 1 AND OLD.STOK_ID = NEW.STOK_ID) THEN
  BEGIN
    -- still the same purchase: a repost of its line
    IF (OLD.ID = NEW.ID AND OLD.TARIH IS NOT DISTINCT FROM NEW.TARIH AND OLD.FIYAT = NEW.FIYAT) THEN
      EXIT;
    EXECUTE PROCEDURE SP_STOK_SON_ALIS_YAZ (NEW.STOK_ID, OLD.TARIH, OLD.ID, NEW.TARIH, NEW.ID, NEW.FIYAT);
    EXIT;
  END
  IF (ESKI = 1) THEN
    EXECUTE PROCEDURE SP_STOK_SON_ALIS_YAZ (OLD.STOK_ID, OLD.TARIH, OLD.ID, NULL, NULL, NULL);
  IF (YENI = 1) THEN
    EXECUTE PROCEDURE SP_STOK_SON_ALIS_YAZ (NEW.STOK_ID, NULL, NULL, NEW.TARIH, NEW.ID, NEW.FIYAT);
END^

SET TERM ; ^
