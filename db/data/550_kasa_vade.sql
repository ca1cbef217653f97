/*
  The cash ledger by due date, for the reminder's "cash due" page: a range
  of due dates read through the index instead of the whole ledger.
*/

CREATE INDEX KASA_HAREKET_VADE_ID ON KASA_HAREKET (VADE_TARIHI, ID);
