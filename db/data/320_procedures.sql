/*
  Account balance, read as "select * from sp_cari_bakiye where cari_kart_id = ?".

  It is a view rather than a selectable procedure: the caller's condition on
  CARI_KART_ID then reaches the CARI primary key, and only that account's
  rows of CARI_BAKIYE (kept by the ledger's triggers, a few per account) are
  summed through its key, never the ledger itself. Both sums come from one
  read of those rows, joined and grouped: a subquery for each read them twice.

  One row per account, accounts without movements included (zeros).
  BAKIYE = BORC - ALACAK (positive: the account owes); BAKIYE_TXT tells the
  side in words for the label beside the amount.
*/
CREATE VIEW SP_CARI_BAKIYE (CARI_KART_ID, BORC, ALACAK, BAKIYE, BAKIYE_TXT) AS
SELECT T.CARI_KART_ID, T.BORC, T.ALACAK, T.BORC - T.ALACAK,
       CASE WHEN T.BORC > T.ALACAK THEN CAST('BORÇLU' AS VARCHAR(10))
            WHEN T.BORC < T.ALACAK THEN CAST('ALACAKLI' AS VARCHAR(10))
            ELSE CAST('' AS VARCHAR(10)) END
  FROM (SELECT C.ID AS CARI_KART_ID, COALESCE(SUM(B.BORC), 0) AS BORC, COALESCE(SUM(B.ALACAK), 0) AS ALACAK
          FROM CARI C LEFT JOIN CARI_BAKIYE B ON B.CARI_ID = C.ID
         GROUP BY C.ID) T;
