/*
  The till's purchase history lists one account's invoice lines newest
  first, every kind of invoice, or only those of one product: no index of
  the invoice lines was on the account, so a customer's history read every
  line ever sold. Read from this one in the order shown.
*/

CREATE DESCENDING INDEX FATURA_SATIR_CARI_TARIH_DESC ON FATURA_SATIR (CARI_ID, TARIH, ID);
