/*
  Indexes in the order the large lists show their rows, so that the first
  screen is read through the index instead of after sorting the whole result:
  the invoice list (newest first, ties by the newer key) and the account list
  (by title, or by code from the last, both under the Turkish collation).
*/

CREATE DESCENDING INDEX FATURA_TARIH_ID_DESC ON FATURA (TARIH, ID);
CREATE INDEX CARI_UNVANI_TURK ON CARI COMPUTED BY (UNVANI COLLATE PXW_TURK);
CREATE DESCENDING INDEX CARI_KODU_TURK_DESC ON CARI COMPUTED BY (KODU COLLATE PXW_TURK);
