/*
  Order delivery rules on top of the delivery sums of SP_SIPARIS_TESLIM.

  A line's STATU follows its deliveries:
    2 (closed) once MIKTAR > 0 and TESLIM_MIKTARI >= MIKTAR;
    otherwise 1, unless the line was closed by hand before it was fully
    delivered: that choice stays over later delivery changes, so a line the
    user gave up on is never offered for conversion again. A line closed only
    because it was fully delivered opens again when a delivering line goes
    (a deleted waybill, invoice or receipt line gives its quantity back).
  BEKLEYEN_MIKTAR = max(MIKTAR - TESLIM_MIKTARI, 0) in every case.

  A deleted order leaves the lines that delivered it without a link: the
  foreign keys of SIPARIS_SATIR_ID are ON DELETE SET NULL, and the target
  lines' triggers find no order line to recount.

  A waybill is invoiced once. An invoice that takes a waybill over writes its
  own key into IRSALIYE.FATURA_ID; another invoice may take it only after the
  first one let it go (FATURA_ID back to null), so two copies of the program
  invoicing the same waybill at once cannot both succeed.
*/

CREATE EXCEPTION E_IRSALIYE_FATURALI 'İrsaliye faturalandırılmış !';

SET TERM ^ ;

CREATE OR ALTER PROCEDURE SP_SIPARIS_TESLIM (SIPARIS_SATIR_ID INTEGER)
AS
  DECLARE MIKTAR NUMERIC(18,4);
  DECLARE TESLIM NUMERIC(18,4);
  DECLARE ESKI_TESLIM NUMERIC(18,4);
  DECLARE ESKI_STATU SMALLINT;
  DECLARE STATU SMALLINT;
  DECLARE ONCEKI VARCHAR(40);
  DECLARE X INTEGER;
BEGIN
  IF (SIPARIS_SATIR_ID IS NULL) THEN EXIT;
  SELECT COALESCE(MIKTAR, 0), COALESCE(TESLIM_MIKTARI, 0), STATU FROM SIPARIS_SATIR
    WHERE ID = :SIPARIS_SATIR_ID INTO :MIKTAR, :ESKI_TESLIM, :ESKI_STATU;
  IF (ROW_COUNT = 0) THEN EXIT;

  TESLIM = COALESCE((SELECT SUM(L.MIKTAR) FROM FATURA_SATIR L JOIN FATURA H ON H.ID = L.FATURA_ID
                      WHERE L.SIPARIS_SATIR_ID = :SIPARIS_SATIR_ID AND L.IRSALIYE_ID IS NULL
                        AND COALESCE(H.IPTAL_DURUMU, 0) <> 1), 0)
         + COALESCE((SELECT SUM(MIKTAR) FROM IRSALIYE_SATIR
                      WHERE SIPARIS_SATIR_ID = :SIPARIS_SATIR_ID), 0)
         + COALESCE((SELECT SUM(MIKTAR) FROM FIS_SATIR
                      WHERE SIPARIS_SATIR_ID = :SIPARIS_SATIR_ID), 0);

  IF (MIKTAR > 0 AND TESLIM >= MIKTAR) THEN
    STATU = 2;
  ELSE IF (ESKI_STATU = 2 AND NOT (MIKTAR > 0 AND ESKI_TESLIM >= MIKTAR)) THEN
    STATU = 2;
  ELSE
    STATU = 1;

  ONCEKI = RDB$GET_CONTEXT('USER_TRANSACTION', 'SIPARIS_TESLIM');
  X = RDB$SET_CONTEXT('USER_TRANSACTION', 'SIPARIS_TESLIM', :SIPARIS_SATIR_ID);
  UPDATE SIPARIS_SATIR SET
      TESLIM_MIKTARI = :TESLIM,
      BEKLEYEN_MIKTAR = MAXVALUE(:MIKTAR - :TESLIM, 0),
      STATU = :STATU
    WHERE ID = :SIPARIS_SATIR_ID;
  X = RDB$SET_CONTEXT('USER_TRANSACTION', 'SIPARIS_TESLIM', :ONCEKI);

  WHEN ANY DO
  BEGIN
    X = RDB$SET_CONTEXT('USER_TRANSACTION', 'SIPARIS_TESLIM', :ONCEKI);
    EXCEPTION;
  END
END^

CREATE TRIGGER IRSALIYE_BU_FATURALI FOR IRSALIYE ACTIVE BEFORE UPDATE POSITION 5 AS
BEGIN
  IF (OLD.FATURA_ID IS NOT NULL AND NEW.FATURA_ID IS NOT NULL AND NEW.FATURA_ID <> OLD.FATURA_ID) THEN
    EXCEPTION E_IRSALIYE_FATURALI;
END^

SET TERM ; ^
