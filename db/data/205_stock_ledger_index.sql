/*
  A product's ledger rows of a period, for the monthly quantities and the
  dated stock lists. With the product and the date indexes apart, the engine
  ANDs them and reads the whole period of the date index again for every
  product; this one reads only the product's rows of that period.
*/

CREATE INDEX STOK_HAREKET_STOK_TARIH ON STOK_HAREKET (STOK_ID, TARIH);
