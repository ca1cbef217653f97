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

-- SP_SIPARIS_TESLIM writes a line with SIPARIS_TESLIM naming it; the state
-- it computed from the quantities gives way to a closure made by hand.
CREATE TRIGGER SIPARIS_SATIR_BU_ELLE_KAPALI FOR SIPARIS_SATIR ACTIVE BEFORE UPDATE POSITION 15 AS
BEGIN
  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'SIPARIS_TESLIM') IS DISTINCT FROM '' || NEW.ID) THEN EXIT;
  IF (OLD.STATU = 2 AND NEW.STATU = 1
      AND NOT (COALESCE(OLD.MIKTAR, 0) > 0 AND COALESCE(OLD.TESLIM_MIKTARI, 0) >= OLD.MIKTAR)) THEN
    NEW.STATU = 2;
END^

CREATE TRIGGER IRSALIYE_BU_FATURALI FOR IRSALIYE ACTIVE BEFORE UPDATE POSITION 5 AS
BEGIN
  IF (OLD.FATURA_ID IS NOT NULL AND NEW.FATURA_ID IS NOT NULL AND NEW.FATURA_ID <> OLD.FATURA_ID) THEN
    EXCEPTION E_IRSALIYE_FATURALI;
END^

SET TERM ; ^
