/*
  Indexes of the stock lists that read the whole catalogue.

  A product's ledger rows of a period, for the monthly quantities and the
  dated stock lists. With the product and the date indexes apart, the engine
  ANDs them and reads the whole period of the date index again for every
  product; this one reads only the product's rows of that period.
*/

CREATE INDEX STOK_HAREKET_STOK_TARIH ON STOK_HAREKET (STOK_ID, TARIH);

/*
  The catalogue in product code order, one product per key: the monthly
  quantities group by it and come out already in the order the summary list
  shows them, so its first screen does not wait for a sort of the whole
  year's table.
*/

CREATE INDEX STOK_KODU_ID ON STOK (STOK_KODU, ID);
