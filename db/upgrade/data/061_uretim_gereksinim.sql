/*
  An order's requirement rows come from a procedure that takes the recipe,
  the quantity and the two warehouses: the order window reads them in a
  snapshot of its own from the order as it is typed, which that snapshot
  cannot see in the order's table. SP_URETIM_DETAY gives the same rows for
  a saved order through it.
*/

SET TERM ^ ;

-- The requirement rows of a recipe made P_MIKTAR times, inputs and outputs,
-- in line order, each with the on-hand of its warehouse: the inputs' from
-- P_GIRDI_DEPO, the outputs' from P_CIKTI_DEPO. An order's editing window
-- hands in the order as it is typed.
CREATE OR ALTER PROCEDURE SP_URETIM_GEREKSINIM (P_RECETE INTEGER, P_MIKTAR NUMERIC(18,4), P_GIRDI_DEPO INTEGER,
    P_CIKTI_DEPO INTEGER)
RETURNS (
    OP_ID             INTEGER,
    OP_TIPI           SMALLINT,
    OP_STOK_ADI       VARCHAR(250),
    OP_STOK_KODU      VARCHAR(50),
    OP_MIKTAR         NUMERIC(18,4),
    OP_BIRIM          VARCHAR(50),
    OP_FIRE_ORAN      NUMERIC(18,4),
    OP_OZEL_ALAN      VARCHAR(250),
    OP_FIRELI_MIKTAR  NUMERIC(18,4),
    OP_MEVCUT         NUMERIC(18,4),
    OP_EKSIK          NUMERIC(18,4))
AS
  DECLARE STOK INTEGER;
BEGIN
  IF (P_RECETE IS NULL) THEN EXIT;
  P_MIKTAR = COALESCE(P_MIKTAR, 0);
  FOR SELECT S.ID, S.TIPI, S.STOK_ID, ST.STOK_ADI, ST.STOK_KODU, B.BIRIM,
             COALESCE(S.MIKTAR, 0) * :P_MIKTAR, COALESCE(S.FIRE, 0), S.OZEL_ALAN
        FROM RECETE_SATIR S
        LEFT JOIN STOK ST ON ST.ID = S.STOK_ID
        LEFT JOIN BIRIM B ON B.EFKODU = ST.BIRIM
       WHERE S.RECETE_ID = :P_RECETE
       ORDER BY S.ID
        INTO :OP_ID, :OP_TIPI, :STOK, :OP_STOK_ADI, :OP_STOK_KODU, :OP_BIRIM, :OP_MIKTAR, :OP_FIRE_ORAN,
             :OP_OZEL_ALAN
  DO BEGIN
    OP_FIRELI_MIKTAR = OP_MIKTAR * (100 + OP_FIRE_ORAN) / 100;
    SELECT MEVCUT FROM SP_URETIM_MEVCUT (:STOK, IIF(:OP_TIPI = 2, :P_CIKTI_DEPO, :P_GIRDI_DEPO)) INTO :OP_MEVCUT;
    OP_EKSIK = 0;
    IF (OP_TIPI = 1 AND OP_FIRELI_MIKTAR > OP_MEVCUT) THEN
      OP_EKSIK = OP_FIRELI_MIKTAR - OP_MEVCUT;
    SUSPEND;
  END
END^

-- The requirement rows of one saved order.
CREATE OR ALTER PROCEDURE SP_URETIM_DETAY (P_ID INTEGER)
RETURNS (
    OP_ID             INTEGER,
    OP_TIPI           SMALLINT,
    OP_STOK_ADI       VARCHAR(250),
    OP_STOK_KODU      VARCHAR(50),
    OP_MIKTAR         NUMERIC(18,4),
    OP_BIRIM          VARCHAR(50),
    OP_FIRE_ORAN      NUMERIC(18,4),
    OP_OZEL_ALAN      VARCHAR(250),
    OP_FIRELI_MIKTAR  NUMERIC(18,4),
    OP_MEVCUT         NUMERIC(18,4),
    OP_EKSIK          NUMERIC(18,4))
AS
  DECLARE EMIR_MIKTAR NUMERIC(18,4);
  DECLARE RECETE INTEGER;
  DECLARE GIRDI_DEPO INTEGER;
  DECLARE CIKTI_DEPO INTEGER;
BEGIN
  SELECT MIKTAR, RECETE_ID, CIKIS_DEPO, GIRIS_DEPO FROM URETIM_EMRI WHERE ID = :P_ID
    INTO :EMIR_MIKTAR, :RECETE, :GIRDI_DEPO, :CIKTI_DEPO;
  FOR SELECT OP_ID, OP_TIPI, OP_STOK_ADI, OP_STOK_KODU, OP_MIKTAR, OP_BIRIM, OP_FIRE_ORAN, OP_OZEL_ALAN,
             OP_FIRELI_MIKTAR, OP_MEVCUT, OP_EKSIK
        FROM SP_URETIM_GEREKSINIM (:RECETE, :EMIR_MIKTAR, :GIRDI_DEPO, :CIKTI_DEPO)
        INTO :OP_ID, :OP_TIPI, :OP_STOK_ADI, :OP_STOK_KODU, :OP_MIKTAR, :OP_BIRIM, :OP_FIRE_ORAN, :OP_OZEL_ALAN,
             :OP_FIRELI_MIKTAR, :OP_MEVCUT, :OP_EKSIK
  DO
    SUSPEND;
END^

SET TERM ; ^
