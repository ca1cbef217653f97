/*
  Indexes of the movement lists, each in the order a list shows its rows, so
  that the first screen is read through the index instead of after sorting
  the whole result, and a product's or an account's rows are read alone.

  The stock ledger, newest first (ties by the newer key): one product, one
  account (the account list's stock movements), and every product for a
  date range.
*/

CREATE DESCENDING INDEX STOK_HAREKET_STOK_TARIH_DESC ON STOK_HAREKET (STOK_ID, TARIH, ID);
CREATE DESCENDING INDEX STOK_HAREKET_CARI_TARIH_DESC ON STOK_HAREKET (CARI_ID, TARIH, ID);
CREATE DESCENDING INDEX STOK_HAREKET_TARIH_ID_DESC ON STOK_HAREKET (TARIH, ID);

/*
  The account ledger, oldest first (the running balance adds from the top),
  by date or by due date: one account, and every account.
*/

CREATE INDEX CARI_HAREKET_CARI_TARIH ON CARI_HAREKET (CARI_ID, TARIH, ID);
CREATE INDEX CARI_HAREKET_CARI_VADE ON CARI_HAREKET (CARI_ID, VADE_TARIHI, ID);
CREATE INDEX CARI_HAREKET_TARIH_ID ON CARI_HAREKET (TARIH, ID);
CREATE INDEX CARI_HAREKET_VADE_ID ON CARI_HAREKET (VADE_TARIHI, ID);
