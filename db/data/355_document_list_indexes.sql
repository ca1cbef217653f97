/*
  The waybill, order and receipt lists show their rows as the invoice list
  does, newest first and ties by the newer key: their first screen is read
  through these indexes, the date range as the index's bounds. The invoice
  and receipt line lists show their lines newest first the same way.
*/

CREATE DESCENDING INDEX IRSALIYE_TARIH_ID_DESC ON IRSALIYE (TARIH, ID);
CREATE DESCENDING INDEX SIPARIS_TARIH_ID_DESC ON SIPARIS (TARIH, ID);
CREATE DESCENDING INDEX FIS_TARIH_ID_DESC ON FIS (TARIH, ID);
CREATE DESCENDING INDEX FATURA_SATIR_TARIH_ID_DESC ON FATURA_SATIR (TARIH, ID);
CREATE DESCENDING INDEX FIS_SATIR_TARIH_ID_DESC ON FIS_SATIR (TARIH, ID);
