/*
  Monthly stock quantities of a year, read as
  "select * from STOK_AYLIK_MIKTAR(null, 1)" (quantities in) or
  "(null, 2)" (quantities out); any other direction gives no rows.

  YIL is the calendar year; null means the current one. One row per product,
  in product code order, products without movements of the year included
  with zeros, so the table lists the whole catalogue. AY1 .. AY12 are the sums of GIRIS (or CIKIS) of
  the product's ledger rows dated in that month; TOPLAM is their sum.
  YIL_ORTALAMA is the monthly average over the months of the year that have
  begun: TOPLAM / 12 for a past year, TOPLAM / the current month for the
  current year (a year still to come has none begun and averages 0), rounded
  to four decimals. STOK_KODU and STOK_ADI are the product's.

  Everything stays NUMERIC(18,4): the ledger's quantities are summed as they
  are stored, never through floating point.

  The sums are kept, not summed from the ledger at each read: a year of a
  shop's ledger is a million rows spread over the whole table, while the kept
  sums are one row per product and year. STOK_AYLIK holds what came in
  (G1 .. G12) and went out (C1 .. C12) in each month, kept by the trigger
  below from the ledger rows inside the poster's transaction, the way the
  stock balances are (see the balances): each transaction adds its share to
  a row of its own (TX_NO) and never touches another's, so two tills never
  wait for or conflict with each other; the rows are folded later, outside
  the posting transactions. A ledger row without a product or a
  date has no month to count in. The procedure walks the products through
  the index on (STOK_KODU, ID) and reads each one's rows of the year by the
  key, so the rows come out in code order as they are summed.
*/

CREATE TABLE STOK_AYLIK (
    STOK_ID INTEGER NOT NULL,
    YIL     SMALLINT NOT NULL,
    TX_NO   BIGINT NOT NULL,
    G1      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G2      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G3      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G4      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G5      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G6      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G7      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G8      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G9      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G10     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G11     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    G12     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C1      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C2      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C3      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C4      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C5      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C6      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C7      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C8      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C9      NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C10     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C11     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    C12     NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_STOK_AYLIK PRIMARY KEY (STOK_ID, YIL, TX_NO)
);

-- Movements already present when the schema is applied (none in a template).
INSERT INTO STOK_AYLIK (STOK_ID, YIL, TX_NO,
      G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12,
      C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12)
  SELECT STOK_ID, EXTRACT(YEAR FROM TARIH), 0,
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 1, GIRIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 2, GIRIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 3, GIRIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 4, GIRIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 5, GIRIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 6, GIRIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 7, GIRIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 8, GIRIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 9, GIRIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 10, GIRIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 11, GIRIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 12, GIRIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 1, CIKIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 2, CIKIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 3, CIKIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 4, CIKIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 5, CIKIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 6, CIKIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 7, CIKIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 8, CIKIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 9, CIKIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 10, CIKIS, 0)),
         SUM(IIF(EXTRACT(MONTH FROM TARIH) = 11, CIKIS, 0)), SUM(IIF(EXTRACT(MONTH FROM TARIH) = 12, CIKIS, 0))
    FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
   GROUP BY 1, 2;

SET TERM ^ ;

CREATE PROCEDURE SP_STOK_AYLIK_EKLE (STOK_ID INTEGER, TARIH DATE, GIRIS NUMERIC(18,4), CIKIS NUMERIC(18,4))
AS
  DECLARE TX BIGINT;
  DECLARE YIL SMALLINT;
  DECLARE AY SMALLINT;
BEGIN
  GIRIS = COALESCE(GIRIS, 0);
  CIKIS = COALESCE(CIKIS, 0);
  IF (STOK_ID IS NULL OR TARIH IS NULL OR (GIRIS = 0 AND CIKIS = 0)) THEN EXIT;
  YIL = EXTRACT(YEAR FROM TARIH);
  AY = EXTRACT(MONTH FROM TARIH);
  TX = CURRENT_TRANSACTION;
  -- The transaction's row gains the month's figures; its first movement of
  -- the product and year writes the row with them at once.
  -- Only the month's two columns: the other 22 were written back as they
  -- were, each through an IIF, at every post.
  IF (AY = 1) THEN
    UPDATE STOK_AYLIK SET G1 = G1 + :GIRIS, C1 = C1 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 2) THEN
    UPDATE STOK_AYLIK SET G2 = G2 + :GIRIS, C2 = C2 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 3) THEN
    UPDATE STOK_AYLIK SET G3 = G3 + :GIRIS, C3 = C3 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 4) THEN
    UPDATE STOK_AYLIK SET G4 = G4 + :GIRIS, C4 = C4 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 5) THEN
    UPDATE STOK_AYLIK SET G5 = G5 + :GIRIS, C5 = C5 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 6) THEN
    UPDATE STOK_AYLIK SET G6 = G6 + :GIRIS, C6 = C6 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 7) THEN
    UPDATE STOK_AYLIK SET G7 = G7 + :GIRIS, C7 = C7 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 8) THEN
    UPDATE STOK_AYLIK SET G8 = G8 + :GIRIS, C8 = C8 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 9) THEN
    UPDATE STOK_AYLIK SET G9 = G9 + :GIRIS, C9 = C9 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 10) THEN
    UPDATE STOK_AYLIK SET G10 = G10 + :GIRIS, C10 = C10 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 11) THEN
    UPDATE STOK_AYLIK SET G11 = G11 + :GIRIS, C11 = C11 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  ELSE IF (AY = 12) THEN
    UPDATE STOK_AYLIK SET G12 = G12 + :GIRIS, C12 = C12 + :CIKIS
      WHERE STOK_ID = :STOK_ID AND YIL = :YIL AND TX_NO = :TX;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO STOK_AYLIK (STOK_ID, YIL, TX_NO,
        G1, G2, G3, G4, G5, G6, G7, G8, G9, G10, G11, G12,
        C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, C11, C12)
      VALUES (:STOK_ID, :YIL, :TX,
              IIF(:AY = 1, :GIRIS, 0), IIF(:AY = 2, :GIRIS, 0), IIF(:AY = 3, :GIRIS, 0), IIF(:AY = 4, :GIRIS, 0),
              IIF(:AY = 5, :GIRIS, 0), IIF(:AY = 6, :GIRIS, 0), IIF(:AY = 7, :GIRIS, 0), IIF(:AY = 8, :GIRIS, 0),
              IIF(:AY = 9, :GIRIS, 0), IIF(:AY = 10, :GIRIS, 0), IIF(:AY = 11, :GIRIS, 0), IIF(:AY = 12, :GIRIS, 0),
              IIF(:AY = 1, :CIKIS, 0), IIF(:AY = 2, :CIKIS, 0), IIF(:AY = 3, :CIKIS, 0), IIF(:AY = 4, :CIKIS, 0),
              IIF(:AY = 5, :CIKIS, 0), IIF(:AY = 6, :CIKIS, 0), IIF(:AY = 7, :CIKIS, 0), IIF(:AY = 8, :CIKIS, 0),
              IIF(:AY = 9, :CIKIS, 0), IIF(:AY = 10, :CIKIS, 0), IIF(:AY = 11, :CIKIS, 0), IIF(:AY = 12, :CIKIS, 0));
END^

CREATE TRIGGER STOK_HAREKET_AYLIK FOR STOK_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 11 AS
BEGIN
  IF (UPDATING) THEN
    IF (OLD.STOK_ID IS NOT DISTINCT FROM NEW.STOK_ID AND OLD.TARIH IS NOT DISTINCT FROM NEW.TARIH
        AND OLD.GIRIS = NEW.GIRIS AND OLD.CIKIS = NEW.CIKIS) THEN
      EXIT;
  -- Same product and day: one post of the difference (a repeated scan).
  IF (UPDATING AND OLD.STOK_ID IS NOT DISTINCT FROM NEW.STOK_ID AND OLD.TARIH IS NOT DISTINCT FROM NEW.TARIH) THEN
  BEGIN
    EXECUTE PROCEDURE SP_STOK_AYLIK_EKLE (NEW.STOK_ID, NEW.TARIH, COALESCE(NEW.GIRIS, 0) - COALESCE(OLD.GIRIS, 0),
        COALESCE(NEW.CIKIS, 0) - COALESCE(OLD.CIKIS, 0));
    EXIT;
  END
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE SP_STOK_AYLIK_EKLE (OLD.STOK_ID, OLD.TARIH, -OLD.GIRIS, -OLD.CIKIS);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE SP_STOK_AYLIK_EKLE (NEW.STOK_ID, NEW.TARIH, NEW.GIRIS, NEW.CIKIS);
END^

CREATE PROCEDURE STOK_AYLIK_MIKTAR (YIL INTEGER, GIRIS_CIKIS SMALLINT)
RETURNS (
    STOK_KART_ID  INTEGER,
    TOPLAM        NUMERIC(18,4),
    YIL_ORTALAMA  NUMERIC(18,4),
    AY1           NUMERIC(18,4),
    AY2           NUMERIC(18,4),
    AY3           NUMERIC(18,4),
    AY4           NUMERIC(18,4),
    AY5           NUMERIC(18,4),
    AY6           NUMERIC(18,4),
    AY7           NUMERIC(18,4),
    AY8           NUMERIC(18,4),
    AY9           NUMERIC(18,4),
    AY10          NUMERIC(18,4),
    AY11          NUMERIC(18,4),
    AY12          NUMERIC(18,4),
    STOK_KODU     VARCHAR(50),
    STOK_ADI      VARCHAR(250))
AS
  DECLARE AY_SAYISI INTEGER;
BEGIN
  IF (GIRIS_CIKIS IS NULL OR GIRIS_CIKIS NOT IN (1, 2)) THEN
    EXIT;
  IF (YIL IS NULL) THEN
    YIL = EXTRACT(YEAR FROM CURRENT_DATE);
  IF (YIL < EXTRACT(YEAR FROM CURRENT_DATE)) THEN
    AY_SAYISI = 12;
  ELSE IF (YIL = EXTRACT(YEAR FROM CURRENT_DATE)) THEN
    AY_SAYISI = EXTRACT(MONTH FROM CURRENT_DATE);
  ELSE
    AY_SAYISI = 0;

  -- The product's code and name come with its sums (its one row of STOK
  -- under each group), so a list reads no product again per row.
  FOR SELECT S.ID, S.STOK_KODU, MAX(S.STOK_ADI),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G1, A.C1)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G2, A.C2)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G3, A.C3)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G4, A.C4)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G5, A.C5)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G6, A.C6)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G7, A.C7)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G8, A.C8)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G9, A.C9)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G10, A.C10)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G11, A.C11)), 0),
             COALESCE(SUM(IIF(:GIRIS_CIKIS = 1, A.G12, A.C12)), 0)
        FROM STOK S
        LEFT JOIN STOK_AYLIK A ON A.STOK_ID = S.ID AND A.YIL = :YIL
        GROUP BY S.STOK_KODU, S.ID
        INTO :STOK_KART_ID, :STOK_KODU, :STOK_ADI, :AY1, :AY2, :AY3, :AY4, :AY5, :AY6, :AY7, :AY8, :AY9, :AY10, :AY11, :AY12
  DO
  BEGIN
    TOPLAM = AY1 + AY2 + AY3 + AY4 + AY5 + AY6 + AY7 + AY8 + AY9 + AY10 + AY11 + AY12;
    -- The quotient at six decimals (cut, not rounded, by the division), then
    -- rounded once to four by the cast.
    IF (AY_SAYISI > 0) THEN
      YIL_ORTALAMA = CAST(CAST(TOPLAM AS NUMERIC(18,6)) / AY_SAYISI AS NUMERIC(18,4));
    ELSE
      YIL_ORTALAMA = 0;
    SUSPEND;
  END
END^

SET TERM ; ^

/*
  Monthly sums per product and warehouse, for the reports that need a
  balance at a date: what came in and went out in each month, as quantities
  and amounts, and how many ledger rows the month has. A balance up to a
  date, or a statement's carry-over, then adds up the whole months here and
  reads the ledger only for the part of a month (through the index on its
  date), where the ledger alone would be summed row by row back to the
  shop's first day.

  A table of its own beside STOK_AYLIK, not more columns of it: STOK_AYLIK
  is one row per product and year with a column per month and no
  warehouse, while these are read as a range of months (AY, the month's
  first day, through its index), per warehouse.

  Kept as the balances are: each transaction adds to a row of its own
  (TX_NO), folded later (460_kept_balance_rows.sql). A movement without a
  warehouse counts under DEPO_ID 0; one without a product or a date has no
  month to count in (a balance reads those from the ledger). A
  transaction's own row that comes back to all zeros is removed.
*/

CREATE TABLE STOK_AYLIK_TOPLAM (
    STOK_ID      INTEGER NOT NULL,
    DEPO_ID      INTEGER NOT NULL,
    AY           DATE NOT NULL,
    TX_NO        BIGINT NOT NULL,
    GIRIS        NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CIKIS        NUMERIC(18,4) DEFAULT 0 NOT NULL,
    GIRIS_TUTAR  NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CIKIS_TUTAR  NUMERIC(18,4) DEFAULT 0 NOT NULL,
    SAYI         INTEGER DEFAULT 0 NOT NULL,
    CONSTRAINT PK_STOK_AYLIK_TOPLAM PRIMARY KEY (STOK_ID, DEPO_ID, AY, TX_NO)
);

CREATE INDEX STOK_AYLIK_TOPLAM_AY ON STOK_AYLIK_TOPLAM (AY);

-- Movements already present when the schema is applied (none in a template).
INSERT INTO STOK_AYLIK_TOPLAM (STOK_ID, DEPO_ID, AY, TX_NO, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, SAYI)
  SELECT STOK_ID, COALESCE(DEPO_ID, 0), DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH), 0,
         SUM(GIRIS), SUM(CIKIS), SUM(GIRIS_TUTAR), SUM(CIKIS_TUTAR), COUNT(*)
    FROM STOK_HAREKET WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
   GROUP BY 1, 2, 3;

SET TERM ^ ;

CREATE PROCEDURE SP_STOK_AYLIK_TOPLAM_EKLE (STOK_ID INTEGER, DEPO_ID INTEGER, TARIH DATE,
    GIRIS NUMERIC(18,4), CIKIS NUMERIC(18,4), GIRIS_TUTAR NUMERIC(18,4), CIKIS_TUTAR NUMERIC(18,4), SAYI INTEGER)
AS
  DECLARE TX BIGINT;
  DECLARE AY DATE;
  DECLARE K_GIRIS NUMERIC(18,4);
  DECLARE K_CIKIS NUMERIC(18,4);
  DECLARE K_GIRIS_TUTAR NUMERIC(18,4);
  DECLARE K_CIKIS_TUTAR NUMERIC(18,4);
  DECLARE K_SAYI INTEGER;
BEGIN
  GIRIS = COALESCE(GIRIS, 0);
  CIKIS = COALESCE(CIKIS, 0);
  GIRIS_TUTAR = COALESCE(GIRIS_TUTAR, 0);
  CIKIS_TUTAR = COALESCE(CIKIS_TUTAR, 0);
  SAYI = COALESCE(SAYI, 0);
  IF (STOK_ID IS NULL OR TARIH IS NULL
      OR (GIRIS = 0 AND CIKIS = 0 AND GIRIS_TUTAR = 0 AND CIKIS_TUTAR = 0 AND SAYI = 0)) THEN EXIT;
  DEPO_ID = COALESCE(DEPO_ID, 0);
  AY = DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH);
  TX = CURRENT_TRANSACTION;
  UPDATE STOK_AYLIK_TOPLAM SET GIRIS = GIRIS + :GIRIS, CIKIS = CIKIS + :CIKIS,
      GIRIS_TUTAR = GIRIS_TUTAR + :GIRIS_TUTAR, CIKIS_TUTAR = CIKIS_TUTAR + :CIKIS_TUTAR, SAYI = SAYI + :SAYI
    WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND AY = :AY AND TX_NO = :TX
    RETURNING GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, SAYI
      INTO :K_GIRIS, :K_CIKIS, :K_GIRIS_TUTAR, :K_CIKIS_TUTAR, :K_SAYI;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO STOK_AYLIK_TOPLAM (STOK_ID, DEPO_ID, AY, TX_NO, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, SAYI)
      VALUES (:STOK_ID, :DEPO_ID, :AY, :TX, :GIRIS, :CIKIS, :GIRIS_TUTAR, :CIKIS_TUTAR, :SAYI);
  -- removed only once the row the update wrote is all zeros
  ELSE IF (K_GIRIS = 0 AND K_CIKIS = 0 AND K_GIRIS_TUTAR = 0 AND K_CIKIS_TUTAR = 0 AND K_SAYI = 0) THEN
    DELETE FROM STOK_AYLIK_TOPLAM WHERE STOK_ID = :STOK_ID AND DEPO_ID = :DEPO_ID AND AY = :AY AND TX_NO = :TX;
END^

CREATE TRIGGER STOK_HAREKET_AYLIK_TOPLAM FOR STOK_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 12 AS
BEGIN
  IF (UPDATING) THEN
    IF (OLD.STOK_ID IS NOT DISTINCT FROM NEW.STOK_ID AND OLD.DEPO_ID IS NOT DISTINCT FROM NEW.DEPO_ID
        AND OLD.TARIH IS NOT DISTINCT FROM NEW.TARIH AND OLD.GIRIS = NEW.GIRIS AND OLD.CIKIS = NEW.CIKIS
        AND OLD.GIRIS_TUTAR = NEW.GIRIS_TUTAR AND OLD.CIKIS_TUTAR = NEW.CIKIS_TUTAR) THEN
      EXIT;
  -- Same product, warehouse and day: one post of the difference.
  IF (UPDATING AND OLD.STOK_ID IS NOT DISTINCT FROM NEW.STOK_ID AND OLD.DEPO_ID IS NOT DISTINCT FROM NEW.DEPO_ID
      AND OLD.TARIH IS NOT DISTINCT FROM NEW.TARIH) THEN
  BEGIN
    EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_EKLE (NEW.STOK_ID, NEW.DEPO_ID, NEW.TARIH,
        COALESCE(NEW.GIRIS, 0) - COALESCE(OLD.GIRIS, 0), COALESCE(NEW.CIKIS, 0) - COALESCE(OLD.CIKIS, 0),
        COALESCE(NEW.GIRIS_TUTAR, 0) - COALESCE(OLD.GIRIS_TUTAR, 0),
        COALESCE(NEW.CIKIS_TUTAR, 0) - COALESCE(OLD.CIKIS_TUTAR, 0), 0);
    EXIT;
  END
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_EKLE (OLD.STOK_ID, OLD.DEPO_ID, OLD.TARIH, -OLD.GIRIS, -OLD.CIKIS,
        -OLD.GIRIS_TUTAR, -OLD.CIKIS_TUTAR, -1);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE SP_STOK_AYLIK_TOPLAM_EKLE (NEW.STOK_ID, NEW.DEPO_ID, NEW.TARIH, NEW.GIRIS, NEW.CIKIS,
        NEW.GIRIS_TUTAR, NEW.CIKIS_TUTAR, 1);
END^

SET TERM ; ^

/*
  Monthly sums of the priced ledger rows per product, for an average price
  up to a date: what came in with an amount (GIRIS > 0 and GIRIS_TUTAR <> 0)
  and what went out with one (CIKIS > 0 and CIKIS_TUTAR <> 0), quantity and
  amount. An average purchase or sale price up to a date then adds up the
  whole months here and reads the ledger only for the part of a month, where
  summing a busy product's priced rows read thousands of ledger rows
  scattered over the file.

  Apart from STOK_AYLIK_TOPLAM, which sums every row per warehouse: an
  average needs only the priced rows, and reads one row a month a product.
  Kept as the other monthly sums: a row per writing transaction (TX_NO),
  folded later (460_kept_balance_rows.sql); a transaction's own row that
  comes back to all zeros is removed. A row without a product or a date
  has no month to count in.
*/

CREATE TABLE STOK_AYLIK_FIYATLI (
    STOK_ID      INTEGER NOT NULL,
    AY           DATE NOT NULL,
    TX_NO        BIGINT NOT NULL,
    GIRIS        NUMERIC(18,4) DEFAULT 0 NOT NULL,
    GIRIS_TUTAR  NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CIKIS        NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CIKIS_TUTAR  NUMERIC(18,4) DEFAULT 0 NOT NULL,
    CONSTRAINT PK_STOK_AYLIK_FIYATLI PRIMARY KEY (STOK_ID, AY, TX_NO)
);

-- Movements already present when the schema is applied (none in a template).
INSERT INTO STOK_AYLIK_FIYATLI (STOK_ID, AY, TX_NO, GIRIS, GIRIS_TUTAR, CIKIS, CIKIS_TUTAR)
  SELECT STOK_ID, DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH), 0,
         SUM(IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS, 0)), SUM(IIF(GIRIS > 0 AND GIRIS_TUTAR <> 0, GIRIS_TUTAR, 0)),
         SUM(IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS, 0)), SUM(IIF(CIKIS > 0 AND CIKIS_TUTAR <> 0, CIKIS_TUTAR, 0))
    FROM STOK_HAREKET
   WHERE STOK_ID IS NOT NULL AND TARIH IS NOT NULL
     AND ((GIRIS > 0 AND GIRIS_TUTAR <> 0) OR (CIKIS > 0 AND CIKIS_TUTAR <> 0))
   GROUP BY 1, 2;

SET TERM ^ ;

CREATE PROCEDURE SP_STOK_AYLIK_FIYATLI_EKLE (STOK_ID INTEGER, TARIH DATE,
    GIRIS NUMERIC(18,4), GIRIS_TUTAR NUMERIC(18,4), CIKIS NUMERIC(18,4), CIKIS_TUTAR NUMERIC(18,4))
AS
  DECLARE TX BIGINT;
  DECLARE AY DATE;
  DECLARE K_GIRIS NUMERIC(18,4);
  DECLARE K_GIRIS_TUTAR NUMERIC(18,4);
  DECLARE K_CIKIS NUMERIC(18,4);
  DECLARE K_CIKIS_TUTAR NUMERIC(18,4);
BEGIN
  GIRIS = COALESCE(GIRIS, 0);
  GIRIS_TUTAR = COALESCE(GIRIS_TUTAR, 0);
  CIKIS = COALESCE(CIKIS, 0);
  CIKIS_TUTAR = COALESCE(CIKIS_TUTAR, 0);
  IF (STOK_ID IS NULL OR TARIH IS NULL
      OR (GIRIS = 0 AND GIRIS_TUTAR = 0 AND CIKIS = 0 AND CIKIS_TUTAR = 0)) THEN EXIT;
  AY = DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH);
  TX = CURRENT_TRANSACTION;
  UPDATE STOK_AYLIK_FIYATLI SET GIRIS = GIRIS + :GIRIS, GIRIS_TUTAR = GIRIS_TUTAR + :GIRIS_TUTAR,
      CIKIS = CIKIS + :CIKIS, CIKIS_TUTAR = CIKIS_TUTAR + :CIKIS_TUTAR
    WHERE STOK_ID = :STOK_ID AND AY = :AY AND TX_NO = :TX
    RETURNING GIRIS, GIRIS_TUTAR, CIKIS, CIKIS_TUTAR INTO :K_GIRIS, :K_GIRIS_TUTAR, :K_CIKIS, :K_CIKIS_TUTAR;
  IF (ROW_COUNT = 0) THEN
    INSERT INTO STOK_AYLIK_FIYATLI (STOK_ID, AY, TX_NO, GIRIS, GIRIS_TUTAR, CIKIS, CIKIS_TUTAR)
      VALUES (:STOK_ID, :AY, :TX, :GIRIS, :GIRIS_TUTAR, :CIKIS, :CIKIS_TUTAR);
  ELSE IF (K_GIRIS = 0 AND K_GIRIS_TUTAR = 0 AND K_CIKIS = 0 AND K_CIKIS_TUTAR = 0) THEN
    DELETE FROM STOK_AYLIK_FIYATLI WHERE STOK_ID = :STOK_ID AND AY = :AY AND TX_NO = :TX;
END^

-- A row's share: its quantity and amount in when it came in with an amount,
-- out when it went out with one.
CREATE TRIGGER STOK_HAREKET_AYLIK_FIYATLI FOR STOK_HAREKET ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 14 AS
  DECLARE OG NUMERIC(18,4) = 0;
  DECLARE OGT NUMERIC(18,4) = 0;
  DECLARE OC NUMERIC(18,4) = 0;
  DECLARE OCT NUMERIC(18,4) = 0;
  DECLARE NG NUMERIC(18,4) = 0;
  DECLARE NGT NUMERIC(18,4) = 0;
  DECLARE NC NUMERIC(18,4) = 0;
  DECLARE NCT NUMERIC(18,4) = 0;
BEGIN
  IF (NOT INSERTING) THEN
  BEGIN
    IF (OLD.GIRIS > 0 AND OLD.GIRIS_TUTAR <> 0) THEN
    BEGIN
      OG = OLD.GIRIS;
      OGT = OLD.GIRIS_TUTAR;
    END
    IF (OLD.CIKIS > 0 AND OLD.CIKIS_TUTAR <> 0) THEN
    BEGIN
      OC = OLD.CIKIS;
      OCT = OLD.CIKIS_TUTAR;
    END
  END
  IF (NOT DELETING) THEN
  BEGIN
    IF (NEW.GIRIS > 0 AND NEW.GIRIS_TUTAR <> 0) THEN
    BEGIN
      NG = NEW.GIRIS;
      NGT = NEW.GIRIS_TUTAR;
    END
    IF (NEW.CIKIS > 0 AND NEW.CIKIS_TUTAR <> 0) THEN
    BEGIN
      NC = NEW.CIKIS;
      NCT = NEW.CIKIS_TUTAR;
    END
  END
  -- Same product and month: one post of the difference (none when it is nil).
  IF (UPDATING AND OLD.STOK_ID IS NOT DISTINCT FROM NEW.STOK_ID
      AND DATEADD(1 - EXTRACT(DAY FROM OLD.TARIH) DAY TO OLD.TARIH)
          IS NOT DISTINCT FROM DATEADD(1 - EXTRACT(DAY FROM NEW.TARIH) DAY TO NEW.TARIH)) THEN
  BEGIN
    EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_EKLE (NEW.STOK_ID, NEW.TARIH, NG - OG, NGT - OGT, NC - OC, NCT - OCT);
    EXIT;
  END
  IF (NOT INSERTING) THEN
    EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_EKLE (OLD.STOK_ID, OLD.TARIH, -OG, -OGT, -OC, -OCT);
  IF (NOT DELETING) THEN
    EXECUTE PROCEDURE SP_STOK_AYLIK_FIYATLI_EKLE (NEW.STOK_ID, NEW.TARIH, NG, NGT, NC, NCT);
END^

SET TERM ; ^
