/*
  Account balance, read as "select * from sp_cari_bakiye where cari_kart_id = ?".

  It is a view rather than a selectable procedure: the caller's condition on
  CARI_KART_ID then reaches the CARI primary key, and only that account's
  movements are summed through the CARI_HAREKET index, instead of the whole
  ledger being aggregated for every call and filtered afterwards. Nothing is
  stored: two tills selling to one account never write a common row.

  One row per account, accounts without movements included (zeros).
  BAKIYE = BORC - ALACAK (positive: the account owes); BAKIYE_TXT tells the
  side in words for the label beside the amount.
*/
CREATE VIEW SP_CARI_BAKIYE (CARI_KART_ID, BORC, ALACAK, BAKIYE, BAKIYE_TXT) AS
SELECT T.CARI_KART_ID, T.BORC, T.ALACAK, T.BORC - T.ALACAK,
       CASE WHEN T.BORC > T.ALACAK THEN CAST('BORÇLU' AS VARCHAR(10))
            WHEN T.BORC < T.ALACAK THEN CAST('ALACAKLI' AS VARCHAR(10))
            ELSE CAST('' AS VARCHAR(10)) END
  FROM (SELECT C.ID AS CARI_KART_ID,
               COALESCE(S.BORC, 0) AS BORC,
               COALESCE(S.ALACAK, 0) AS ALACAK
          FROM CARI C
          LEFT JOIN (SELECT H.CARI_ID, SUM(H.BORC) AS BORC, SUM(H.ALACAK) AS ALACAK
                       FROM CARI_HAREKET H GROUP BY H.CARI_ID) S
            ON S.CARI_ID = C.ID) T;
