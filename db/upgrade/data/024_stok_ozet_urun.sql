/*
  The monthly summary gives each product's code and name with its sums: the
  summary list no longer joins the product table again per row.
*/

SET TERM ^ ;

CREATE OR ALTER PROCEDURE STOK_AYLIK_MIKTAR (YIL INTEGER, GIRIS_CIKIS SMALLINT)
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
