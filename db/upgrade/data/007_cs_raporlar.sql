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
BEGIN
  IF (BASLANGIC IS NULL OR ADIM IS NULL OR ADIM < 1) THEN EXIT;
  BASLANGIC_TARIHI = BASLANGIC;
  GUN_ARALIGI = ADIM;
  FOR SELECT ID, TIP, TUR, VADE, CS_CARIADI, TUTAR FROM CS_KART_HESAP
      INTO :ID, :TIP, :TUR, :VADE, :CS_CARIADI, :TUTAR
  DO
  BEGIN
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
  FOR SELECT ID, TIP, TUR, VADE, CS_CARIADI, TUTAR FROM CS_KART_HESAP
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
