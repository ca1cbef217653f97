/*
  The cheque and note reports' procedures: aging and rediscount. Each gives one
  row per card (ID, the card's other columns are the report's to join), every
  card, whatever its state; TUR is the card's state (CEKSENET.DURUM) and TIP
  its kind, so the report's state and kind choices are conditions on the
  result. CS_CARIADI is the account the paper belongs to: the one it came
  from for a customer's paper (TIP 1, 2), the one it went to for an own paper
  (TIP 3, 4); without one, the debtor written on it (CS_KART_HESAP).

  Aging from the start date BASLANGIC in steps of ADIM days:
    GUN     = VADE - BASLANGIC
    ARALIK  = 0 when GUN < 0 (due before the start, GECMIS),
              1 to 4 when GUN lies in [(n-1)*ADIM, n*ADIM - 1] (ARALIK1..4),
              5 when GUN >= 4*ADIM (SONRA),
              NULL for a card without a due date (VADESIZ)
  The card's TUTAR stands in the one amount column of its ARALIK, the
  others are 0. A step below one day gives no rows.

  Rediscount at the yearly rate FAIZ (percent) on the valuation date TARIH,
  with YIL_GUN days in a year, by inner discount:
    GUN       = VADE - TARIH when above 0, else 0 (due, or no due date)
    REESKONT  = TUTAR * FAIZ * GUN / (YIL_GUN * 100 + FAIZ * GUN),
                rounded to 2 decimals
    NET_DEGER = TUTAR - REESKONT (the paper's value on TARIH)
  A year below one day gives no rows.

  Each gives its rows in its report's order, so the report's first page
  comes as soon as its rows are read rather than after a sort of every card:
  the aging by CS_CARIADI in the Turkish order, then VADE and ID; the
  rediscount by VADE and ID (down the index of due dates).
*/

CREATE VIEW CS_KART_HESAP (ID, TIP, TUR, VADE, CS_CARIADI, TUTAR) AS
  SELECT C.ID, C.TIP, C.DURUM, C.VADE, COALESCE(CARI.UNVANI, C.BORCLU), COALESCE(C.TUTAR, 0)
    FROM CEKSENET C
    LEFT JOIN CARI ON CARI.ID = IIF(C.TIP IN (3, 4), C.I_CARI_ID, C.B_CARI_ID);

SET TERM ^ ;

CREATE OR ALTER PROCEDURE SP_CS_YASLANDIRMA (BASLANGIC DATE, ADIM INTEGER)
RETURNS (
    ID INTEGER, TIP SMALLINT, TUR SMALLINT, VADE DATE, CS_CARIADI VARCHAR(250), TUTAR NUMERIC(18,4),
    GUN         INTEGER,
    ARALIK      SMALLINT,
    GECMIS      NUMERIC(18,4),
    ARALIK1     NUMERIC(18,4),
    ARALIK2     NUMERIC(18,4),
    ARALIK3     NUMERIC(18,4),
    ARALIK4     NUMERIC(18,4),
    SONRA       NUMERIC(18,4),
    VADESIZ     NUMERIC(18,4),
    BASLANGIC_TARIHI DATE,
    GUN_ARALIGI INTEGER)
AS
  -- The accounts' names are walked through their Turkish index and each
  -- name's papers sorted alone by due date; the few papers named by their
  -- debtor (no account, or one without a name) are sorted apart and merged in.
  DECLARE AD VARCHAR(250) CHARACTER SET WIN1254 COLLATE PXW_TURK;
  DECLARE ONCEKI VARCHAR(250) CHARACTER SET WIN1254 COLLATE PXW_TURK;
  DECLARE ILK SMALLINT = 1;
  DECLARE ADLAR_BITTI SMALLINT = 0;
  DECLARE KARTLAR_ACIK SMALLINT = 0;
  DECLARE Y_ID INTEGER;
  DECLARE Y_TIP SMALLINT;
  DECLARE Y_TUR SMALLINT;
  DECLARE Y_VADE DATE;
  DECLARE Y_AD VARCHAR(250) CHARACTER SET WIN1254 COLLATE PXW_TURK;
  DECLARE Y_TUTAR NUMERIC(18,4);
  DECLARE Y_VAR SMALLINT = 0;
  DECLARE K_ID INTEGER;
  DECLARE K_TIP SMALLINT;
  DECLARE K_TUR SMALLINT;
  DECLARE K_VADE DATE;
  DECLARE K_AD VARCHAR(250);
  DECLARE K_TUTAR NUMERIC(18,4);
  DECLARE K_VAR SMALLINT = 0;
  DECLARE ADLAR CURSOR FOR (
    SELECT A.UNVANI FROM CARI A WHERE A.UNVANI IS NOT NULL
      PLAN (A ORDER CARI_UNVANI_TURK) ORDER BY A.UNVANI COLLATE PXW_TURK);
  -- the papers of the accounts named AD
  DECLARE KARTLAR CURSOR FOR (
    SELECT K.ID, K.TIP, K.DURUM, K.VADE, K.UNVANI, K.TUTAR FROM (
      SELECT C.ID, C.TIP, C.DURUM, C.VADE, A.UNVANI, C.TUTAR FROM CARI A JOIN CEKSENET C ON C.B_CARI_ID = A.ID
        WHERE A.UNVANI COLLATE PXW_TURK = :AD AND (C.TIP IS NULL OR C.TIP NOT IN (3, 4))
        PLAN JOIN (A INDEX (CARI_UNVANI_TURK), C INDEX (FK_CEKSENET_B_CARI))
      UNION ALL
      SELECT C.ID, C.TIP, C.DURUM, C.VADE, A.UNVANI, C.TUTAR FROM CARI A JOIN CEKSENET C ON C.I_CARI_ID = A.ID
        WHERE A.UNVANI COLLATE PXW_TURK = :AD AND C.TIP IN (3, 4)
        PLAN JOIN (A INDEX (CARI_UNVANI_TURK), C INDEX (FK_CEKSENET_I_CARI))) K
    ORDER BY K.VADE, K.ID);
  -- the papers whose account gives no name, under their debtor's name
  DECLARE YETIMLER CURSOR FOR (
    SELECT Y.ID, Y.TIP, Y.DURUM, Y.VADE, Y.BORCLU, Y.TUTAR FROM (
      SELECT C.ID, C.TIP, C.DURUM, C.VADE, C.BORCLU, C.TUTAR FROM CEKSENET C
        WHERE C.B_CARI_ID IS NULL AND (C.TIP IS NULL OR C.TIP NOT IN (3, 4))
        PLAN (C INDEX (FK_CEKSENET_B_CARI))
      UNION ALL
      SELECT C.ID, C.TIP, C.DURUM, C.VADE, C.BORCLU, C.TUTAR FROM CEKSENET C
        WHERE C.TIP IN (3, 4) AND C.I_CARI_ID IS NULL
        PLAN (C INDEX (CEKSENET_TIP_DURUM))
      UNION ALL
      SELECT C.ID, C.TIP, C.DURUM, C.VADE, C.BORCLU, C.TUTAR FROM CARI A JOIN CEKSENET C ON C.B_CARI_ID = A.ID
        WHERE A.UNVANI IS NULL AND (C.TIP IS NULL OR C.TIP NOT IN (3, 4))
        PLAN JOIN (A INDEX (CARI_UNVANI), C INDEX (FK_CEKSENET_B_CARI))
      UNION ALL
      SELECT C.ID, C.TIP, C.DURUM, C.VADE, C.BORCLU, C.TUTAR FROM CARI A JOIN CEKSENET C ON C.I_CARI_ID = A.ID
        WHERE A.UNVANI IS NULL AND C.TIP IN (3, 4)
        PLAN JOIN (A INDEX (CARI_UNVANI), C INDEX (FK_CEKSENET_I_CARI))) Y
    ORDER BY Y.BORCLU COLLATE PXW_TURK, Y.VADE, Y.ID);
BEGIN
  IF (BASLANGIC IS NULL OR ADIM IS NULL OR ADIM < 1) THEN EXIT;
  BASLANGIC_TARIHI = BASLANGIC;
  GUN_ARALIGI = ADIM;
  OPEN YETIMLER;
  FETCH YETIMLER INTO :Y_ID, :Y_TIP, :Y_TUR, :Y_VADE, :Y_AD, :Y_TUTAR;
  Y_VAR = ROW_COUNT;
  OPEN ADLAR;
  WHILE (1 = 1) DO
  BEGIN
    -- the accounts' next paper: the name's next one, else the next name's first
    WHILE (K_VAR = 0 AND ADLAR_BITTI = 0) DO
    BEGIN
      IF (KARTLAR_ACIK = 1) THEN
      BEGIN
        FETCH KARTLAR INTO :K_ID, :K_TIP, :K_TUR, :K_VADE, :K_AD, :K_TUTAR;
        K_VAR = ROW_COUNT;
        IF (K_VAR = 0) THEN
        BEGIN
          CLOSE KARTLAR;
          KARTLAR_ACIK = 0;
        END
      END
      ELSE
      BEGIN
        FETCH ADLAR INTO :AD;
        IF (ROW_COUNT = 0) THEN
          ADLAR_BITTI = 1;
        ELSE IF (ILK = 1 OR AD <> ONCEKI) THEN
        BEGIN
          ILK = 0;
          ONCEKI = AD;
          OPEN KARTLAR;
          KARTLAR_ACIK = 1;
        END
      END
    END
    -- the debtors' paper goes first when it comes before the accounts' one
    IF (Y_VAR = 1 AND (K_VAR = 0 OR Y_AD IS NULL OR Y_AD < AD OR Y_AD = AD AND (Y_VADE IS NULL AND K_VADE IS NOT NULL
        OR Y_VADE < K_VADE OR Y_VADE IS NOT DISTINCT FROM K_VADE AND Y_ID < K_ID))) THEN
    BEGIN
      ID = Y_ID; TIP = Y_TIP; TUR = Y_TUR; VADE = Y_VADE; CS_CARIADI = Y_AD; TUTAR = COALESCE(Y_TUTAR, 0);
      FETCH YETIMLER INTO :Y_ID, :Y_TIP, :Y_TUR, :Y_VADE, :Y_AD, :Y_TUTAR;
      Y_VAR = ROW_COUNT;
    END
    ELSE IF (K_VAR = 1) THEN
    BEGIN
      ID = K_ID; TIP = K_TIP; TUR = K_TUR; VADE = K_VADE; CS_CARIADI = K_AD; TUTAR = COALESCE(K_TUTAR, 0);
      K_VAR = 0;
    END
    ELSE
      LEAVE;
    GUN = VADE - BASLANGIC;
    ARALIK = CASE WHEN GUN IS NULL THEN NULL
                  WHEN GUN < 0 THEN 0
                  WHEN GUN >= 4 * ADIM THEN 5
                  ELSE GUN / ADIM + 1 END;
    GECMIS = IIF(ARALIK = 0, TUTAR, 0);
    ARALIK1 = IIF(ARALIK = 1, TUTAR, 0);
    ARALIK2 = IIF(ARALIK = 2, TUTAR, 0);
    ARALIK3 = IIF(ARALIK = 3, TUTAR, 0);
    ARALIK4 = IIF(ARALIK = 4, TUTAR, 0);
    SONRA = IIF(ARALIK = 5, TUTAR, 0);
    VADESIZ = IIF(ARALIK IS NULL, TUTAR, 0);
    SUSPEND;
  END
  CLOSE ADLAR;
  CLOSE YETIMLER;
END^

CREATE OR ALTER PROCEDURE SP_REESKONT (FAIZ NUMERIC(9,4), TARIH DATE, YIL_GUN INTEGER)
RETURNS (
    ID INTEGER, TIP SMALLINT, TUR SMALLINT, VADE DATE, CS_CARIADI VARCHAR(250), TUTAR NUMERIC(18,4),
    GUN         INTEGER,
    REESKONT    NUMERIC(18,2),
    NET_DEGER   NUMERIC(18,4),
    FAIZ_ORAN   NUMERIC(9,4),
    DEGERLEME_TARIHI DATE,
    YIL_GUNU    INTEGER)
AS
BEGIN
  IF (FAIZ IS NULL OR TARIH IS NULL OR YIL_GUN IS NULL OR YIL_GUN < 1) THEN EXIT;
  FAIZ_ORAN = FAIZ;
  DEGERLEME_TARIHI = TARIH;
  YIL_GUNU = YIL_GUN;
  FOR SELECT ID, TIP, TUR, VADE, CS_CARIADI, TUTAR FROM CS_KART_HESAP ORDER BY VADE, ID
      INTO :ID, :TIP, :TUR, :VADE, :CS_CARIADI, :TUTAR
  DO
  BEGIN
    GUN = COALESCE(VADE - TARIH, 0);
    IF (GUN < 0) THEN GUN = 0;
    -- in floating point: amount, rate and days multiplied as exact numbers
    -- overflow for a large paper
    REESKONT = IIF(GUN = 0 OR FAIZ <= 0, 0,
      ROUND(CAST(TUTAR AS DOUBLE PRECISION) * FAIZ * GUN / (YIL_GUN * 100.0 + FAIZ * GUN), 2));
    NET_DEGER = TUTAR - REESKONT;
    SUSPEND;
  END
END^

SET TERM ; ^
