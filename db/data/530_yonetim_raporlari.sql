/*
  The management reports, the BA/BS forms and the monthly VAT summary.

  Every amount here is read from the ledgers and the kept balances the
  posting triggers write, never from a figure of its own, so a report says
  what the account, cash, bank and stock lists say.

  A balance "on a date" is the kept balance (every movement so far) less the
  movements dated after that date, read through the ledgers' date indexes:
  a report of today reads the kept rows alone, one of last month only the
  month since.

  Invoice kinds: purchases 70, purchase returns 71, sales 72 and 74, sales
  returns 73 and 75; the till's sales 80 and returns 81. Cancelled invoices
  (IPTAL_DURUMU <> 0) count nowhere. Amounts without VAT are the header's
  MATRAH (its lines' bases after discounts), VAT its KDV_TOPLAM.
*/

SET TERM ^ ;

/*
  SP_GENEL_DURUM: the general status on RAPOR_TARIHI, one row per figure
  (SIRA orders them, GRUP heads them, KALEM names them, TUTAR is positive
  for what it says):
    1 Kasa                    cash boxes: GELIR_TUTAR - GIDER_TUTAR (KASA_BAKIYE, KASA_HAREKET)
    2 Banka                   bank accounts: BORC - ALACAK (BANKA_BAKIYE, BANKA_HAREKET)
    3 Cari Alacaklar          the accounts whose BORC - ALACAK is above zero, summed
                              per account (CARI_BAKIYE, CARI_HAREKET)
    4 Portföydeki Çekler      customer cheques (TIP 1) in the portfolio (DURUM 1, 14, 15)
    5 Portföydeki Senetler    customer notes (TIP 2) in the portfolio
    6 Bankadaki Çek/Senetler  customer cheques and notes given to a bank for
                              collection or as collateral (DURUM 5, 6)
    7 Stok Değeri             on hand (GIRIS - CIKIS: STOK_BAKIYE, STOK_HAREKET) times the
                              card's purchase price without VAT
    8 Toplam Varlıklar        1 to 7
    9 Cari Borçlar            the accounts whose balance is below zero, as a positive sum
   10 Kendi Çek/Senetlerimiz  own cheques and notes still to pay (TIP 3, 4 in DURUM 3, 4)
   11 Toplam Borçlar          9 and 10
   12 Net Durum               8 less 11
  A card keeps its present state only, so the cheques and notes count as
  they stand now among those drawn up to the report date.
*/
CREATE PROCEDURE SP_GENEL_DURUM (RAPOR_TARIHI DATE)
RETURNS (SIRA INTEGER, GRUP VARCHAR(50), KALEM VARCHAR(100), TUTAR NUMERIC(18,4))
AS
  DECLARE D DATE;
  DECLARE V_KASA NUMERIC(18,4);
  DECLARE V_BANKA NUMERIC(18,4);
  DECLARE V_ALACAK NUMERIC(18,4);
  DECLARE V_BORC NUMERIC(18,4);
  DECLARE V_CEK NUMERIC(18,4);
  DECLARE V_SENET NUMERIC(18,4);
  DECLARE V_BANKADA NUMERIC(18,4);
  DECLARE V_STOK NUMERIC(18,4);
  DECLARE V_KENDI NUMERIC(18,4);
BEGIN
  IF (RAPOR_TARIHI IS NULL) THEN EXIT;
  D = RAPOR_TARIHI;

  SELECT COALESCE(SUM(GELIR_TUTAR - GIDER_TUTAR), 0) FROM KASA_BAKIYE INTO :V_KASA;
  SELECT :V_KASA - COALESCE(SUM(GELIR_TUTAR - GIDER_TUTAR), 0) FROM KASA_HAREKET WHERE TARIH > :D INTO :V_KASA;

  SELECT COALESCE(SUM(BORC - ALACAK), 0) FROM BANKA_BAKIYE INTO :V_BANKA;
  SELECT :V_BANKA - COALESCE(SUM(BORC - ALACAK), 0) FROM BANKA_HAREKET WHERE TARIH > :D INTO :V_BANKA;

  SELECT COALESCE(SUM(IIF(H.B > 0, H.B, 0)), 0), COALESCE(SUM(IIF(H.B < 0, -H.B, 0)), 0)
    FROM (SELECT U.CARI_ID, SUM(U.B) AS B
            FROM (SELECT CARI_ID, BORC - ALACAK AS B FROM CARI_BAKIYE
                  UNION ALL
                  SELECT CARI_ID, ALACAK - BORC FROM CARI_HAREKET WHERE TARIH > :D AND CARI_ID IS NOT NULL) U
           GROUP BY U.CARI_ID) H
    INTO :V_ALACAK, :V_BORC;

  SELECT COALESCE(SUM(IIF(TIP = 1 AND DURUM IN (1, 14, 15), TUTAR, 0)), 0),
         COALESCE(SUM(IIF(TIP = 2 AND DURUM IN (1, 14, 15), TUTAR, 0)), 0),
         COALESCE(SUM(IIF(TIP IN (1, 2) AND DURUM IN (5, 6), TUTAR, 0)), 0),
         COALESCE(SUM(IIF(TIP IN (3, 4) AND DURUM IN (3, 4), TUTAR, 0)), 0)
    FROM CEKSENET WHERE TANZIMTARIHI <= :D OR TANZIMTARIHI IS NULL
    INTO :V_CEK, :V_SENET, :V_BANKADA, :V_KENDI;

  -- Each row's quantity at its product's price, summed: the same exact
  -- decimal as each product's quantity summed first, with no sort of the
  -- rows; the products are joined by a hash of their key (compared as an
  -- expression, not through its index, one lookup a row).
  SELECT COALESCE(SUM(M.MIKTAR * IIF(K.ALIS_KDV_DURUM = 2, K.ALIS_FIYAT * 100 / (100 + COALESCE(K.KDV, 0)),
                                     K.ALIS_FIYAT)), 0)
    FROM (SELECT STOK_ID, MIKTAR FROM STOK_BAKIYE
          UNION ALL
          SELECT STOK_ID, CIKIS - GIRIS FROM STOK_HAREKET WHERE TARIH > :D AND STOK_ID IS NOT NULL) M
    JOIN STOK K ON K.ID + 0 = M.STOK_ID
    INTO :V_STOK;
  V_STOK = ROUND(V_STOK, 2);

  GRUP = 'VARLIKLAR';
  SIRA = 1; KALEM = 'Kasa'; TUTAR = V_KASA; SUSPEND;
  SIRA = 2; KALEM = 'Banka'; TUTAR = V_BANKA; SUSPEND;
  SIRA = 3; KALEM = 'Cari Alacaklar'; TUTAR = V_ALACAK; SUSPEND;
  SIRA = 4; KALEM = 'Portföydeki Çekler'; TUTAR = V_CEK; SUSPEND;
  SIRA = 5; KALEM = 'Portföydeki Senetler'; TUTAR = V_SENET; SUSPEND;
  SIRA = 6; KALEM = 'Bankadaki Çek/Senetler'; TUTAR = V_BANKADA; SUSPEND;
  SIRA = 7; KALEM = 'Stok Değeri'; TUTAR = V_STOK; SUSPEND;
  SIRA = 8; KALEM = 'Toplam Varlıklar';
  TUTAR = V_KASA + V_BANKA + V_ALACAK + V_CEK + V_SENET + V_BANKADA + V_STOK;
  SUSPEND;
  GRUP = 'BORÇLAR';
  SIRA = 9; KALEM = 'Cari Borçlar'; TUTAR = V_BORC; SUSPEND;
  SIRA = 10; KALEM = 'Kendi Çek/Senetlerimiz'; TUTAR = V_KENDI; SUSPEND;
  SIRA = 11; KALEM = 'Toplam Borçlar'; TUTAR = V_BORC + V_KENDI; SUSPEND;
  GRUP = 'NET';
  SIRA = 12; KALEM = 'Net Durum';
  TUTAR = V_KASA + V_BANKA + V_ALACAK + V_CEK + V_SENET + V_BANKADA + V_STOK - V_BORC - V_KENDI;
  SUSPEND;
END^

/*
  SP_FAALIYET: the activity of the period ILK_TARIH..SON_TARIH, one row per
  figure as SP_GENEL_DURUM gives them; returns count against what they
  return:
    1 Satış Faturaları        MATRAH of sales invoices (72, 74)
    2 Satış İadeleri          less MATRAH of sales returns (73, 75)
    3 Hızlı Satışlar          the till: MATRAH of 80 less 81
    4 Satış Fişleri           receipts: GENEL_TOPLAM of 162 less 164
    5 Net Satışlar            1 to 4
    6 Alış Faturaları         MATRAH of purchase invoices (70)
    7 Alış İadeleri           less MATRAH of purchase returns (71)
    8 Alış Fişleri            receipts: GENEL_TOPLAM of 161 less 163
    9 Net Alışlar             6 to 8
   10 Brüt Fark               5 less 9
   11 Cari Tahsilatlar        credits of the accounts by cash, bank and payrolls
                              (CARI_HAREKET ISLEM_YERI 3, 13, 14)
   12 Cari Ödemeler           their debits
   13 Kasa Girişleri          KASA_HAREKET GELIR_TUTAR
   14 Kasa Çıkışları          KASA_HAREKET GIDER_TUTAR
   15 Banka Girişleri         BANKA_HAREKET BORC
   16 Banka Çıkışları         BANKA_HAREKET ALACAK
*/
CREATE PROCEDURE SP_FAALIYET (ILK_TARIH DATE, SON_TARIH DATE)
RETURNS (SIRA INTEGER, GRUP VARCHAR(50), KALEM VARCHAR(100), TUTAR NUMERIC(18,4))
AS
  DECLARE SF NUMERIC(18,4);
  DECLARE SI NUMERIC(18,4);
  DECLARE HS NUMERIC(18,4);
  DECLARE SFIS NUMERIC(18,4);
  DECLARE AF NUMERIC(18,4);
  DECLARE AI NUMERIC(18,4);
  DECLARE AFIS NUMERIC(18,4);
  DECLARE G NUMERIC(18,4);
  DECLARE C NUMERIC(18,4);
BEGIN
  IF (ILK_TARIH IS NULL OR SON_TARIH IS NULL) THEN EXIT;
  SELECT COALESCE(SUM(IIF(TIPI IN (72, 74), MATRAH, 0)), 0),
         COALESCE(SUM(IIF(TIPI IN (73, 75), -MATRAH, 0)), 0),
         COALESCE(SUM(IIF(TIPI = 80, MATRAH, IIF(TIPI = 81, -MATRAH, 0))), 0),
         COALESCE(SUM(IIF(TIPI = 70, MATRAH, 0)), 0),
         COALESCE(SUM(IIF(TIPI = 71, -MATRAH, 0)), 0)
    FROM FATURA
   WHERE TARIH BETWEEN :ILK_TARIH AND :SON_TARIH AND COALESCE(IPTAL_DURUMU, 0) = 0
    INTO :SF, :SI, :HS, :AF, :AI;
  SELECT COALESCE(SUM(IIF(TIPI = 162, GENEL_TOPLAM, IIF(TIPI = 164, -GENEL_TOPLAM, 0))), 0),
         COALESCE(SUM(IIF(TIPI = 161, GENEL_TOPLAM, IIF(TIPI = 163, -GENEL_TOPLAM, 0))), 0)
    FROM FIS WHERE TARIH BETWEEN :ILK_TARIH AND :SON_TARIH
    INTO :SFIS, :AFIS;

  GRUP = 'SATIŞLAR';
  SIRA = 1; KALEM = 'Satış Faturaları'; TUTAR = SF; SUSPEND;
  SIRA = 2; KALEM = 'Satış İadeleri'; TUTAR = SI; SUSPEND;
  SIRA = 3; KALEM = 'Hızlı Satışlar'; TUTAR = HS; SUSPEND;
  SIRA = 4; KALEM = 'Satış Fişleri'; TUTAR = SFIS; SUSPEND;
  SIRA = 5; KALEM = 'Net Satışlar'; TUTAR = SF + SI + HS + SFIS; SUSPEND;
  GRUP = 'ALIŞLAR';
  SIRA = 6; KALEM = 'Alış Faturaları'; TUTAR = AF; SUSPEND;
  SIRA = 7; KALEM = 'Alış İadeleri'; TUTAR = AI; SUSPEND;
  SIRA = 8; KALEM = 'Alış Fişleri'; TUTAR = AFIS; SUSPEND;
  SIRA = 9; KALEM = 'Net Alışlar'; TUTAR = AF + AI + AFIS; SUSPEND;
  GRUP = 'FARK';
  SIRA = 10; KALEM = 'Brüt Fark'; TUTAR = SF + SI + HS + SFIS - AF - AI - AFIS; SUSPEND;

  SELECT COALESCE(SUM(ALACAK), 0), COALESCE(SUM(BORC), 0) FROM CARI_HAREKET
   WHERE TARIH BETWEEN :ILK_TARIH AND :SON_TARIH AND ISLEM_YERI IN (3, 13, 14)
    INTO :G, :C;
  GRUP = 'TAHSİLAT VE ÖDEMELER';
  SIRA = 11; KALEM = 'Cari Tahsilatlar'; TUTAR = G; SUSPEND;
  SIRA = 12; KALEM = 'Cari Ödemeler'; TUTAR = C; SUSPEND;
  SELECT COALESCE(SUM(GELIR_TUTAR), 0), COALESCE(SUM(GIDER_TUTAR), 0) FROM KASA_HAREKET
   WHERE TARIH BETWEEN :ILK_TARIH AND :SON_TARIH
    INTO :G, :C;
  GRUP = 'KASA';
  SIRA = 13; KALEM = 'Kasa Girişleri'; TUTAR = G; SUSPEND;
  SIRA = 14; KALEM = 'Kasa Çıkışları'; TUTAR = C; SUSPEND;
  SELECT COALESCE(SUM(BORC), 0), COALESCE(SUM(ALACAK), 0) FROM BANKA_HAREKET
   WHERE TARIH BETWEEN :ILK_TARIH AND :SON_TARIH
    INTO :G, :C;
  GRUP = 'BANKA';
  SIRA = 15; KALEM = 'Banka Girişleri'; TUTAR = G; SUSPEND;
  SIRA = 16; KALEM = 'Banka Çıkışları'; TUTAR = C; SUSPEND;
END^

/*
  SP_NAKIT_AKIS: the cash flow of the period, one row per cash box (TUR
  'KASA') and bank account (TUR 'BANKA'): DEVIR what it held when the
  period began (kept balance less the movements from ILK_TARIH on), GIRIS
  and CIKIS its movements in the period (cash GELIR_TUTAR / GIDER_TUTAR,
  bank BORC / ALACAK), BAKIYE = DEVIR + GIRIS - CIKIS, what it held at the
  end. Boxes and accounts without any movement give no row.
*/
CREATE PROCEDURE SP_NAKIT_AKIS (ILK_TARIH DATE, SON_TARIH DATE)
RETURNS (TUR VARCHAR(10), HESAP_ID INTEGER, HESAP VARCHAR(150), DEVIR NUMERIC(18,4),
         GIRIS NUMERIC(18,4), CIKIS NUMERIC(18,4), BAKIYE NUMERIC(18,4))
AS
BEGIN
  IF (ILK_TARIH IS NULL OR SON_TARIH IS NULL) THEN EXIT;
  TUR = 'KASA';
  FOR SELECT K.ID, K.KASA, SUM(A.DEVIR), SUM(A.GIRIS), SUM(A.CIKIS)
        FROM (SELECT KASA_ID, GELIR_TUTAR - GIDER_TUTAR AS DEVIR, 0 AS GIRIS, 0 AS CIKIS FROM KASA_BAKIYE
              UNION ALL
              SELECT KASA_ID, GIDER_TUTAR - GELIR_TUTAR,
                     IIF(TARIH <= :SON_TARIH, GELIR_TUTAR, 0), IIF(TARIH <= :SON_TARIH, GIDER_TUTAR, 0)
                FROM KASA_HAREKET WHERE TARIH >= :ILK_TARIH) A
        JOIN KASA K ON K.ID = A.KASA_ID
       GROUP BY K.KASA, K.ID
       ORDER BY K.KASA COLLATE PXW_TURK, K.ID
        INTO :HESAP_ID, :HESAP, :DEVIR, :GIRIS, :CIKIS
  DO
  BEGIN
    BAKIYE = DEVIR + GIRIS - CIKIS;
    SUSPEND;
  END
  TUR = 'BANKA';
  FOR SELECT B.ID, TRIM(COALESCE(B.BANKA_ADI, '') || ' ' || COALESCE(B.HESAP_NO, '')),
             SUM(A.DEVIR), SUM(A.GIRIS), SUM(A.CIKIS)
        FROM (SELECT BANKA_ID, BORC - ALACAK AS DEVIR, 0 AS GIRIS, 0 AS CIKIS FROM BANKA_BAKIYE
              UNION ALL
              SELECT BANKA_ID, ALACAK - BORC, IIF(TARIH <= :SON_TARIH, BORC, 0), IIF(TARIH <= :SON_TARIH, ALACAK, 0)
                FROM BANKA_HAREKET WHERE TARIH >= :ILK_TARIH) A
        JOIN BANKA B ON B.ID = A.BANKA_ID
       GROUP BY B.BANKA_ADI, B.HESAP_NO, B.ID
       ORDER BY B.BANKA_ADI COLLATE PXW_TURK, B.HESAP_NO, B.ID
        INTO :HESAP_ID, :HESAP, :DEVIR, :GIRIS, :CIKIS
  DO
  BEGIN
    BAKIYE = DEVIR + GIRIS - CIKIS;
    SUSPEND;
  END
END^

/*
  SP_NAKIT_AKIS_DETAYLI: the movements behind SP_NAKIT_AKIS's GIRIS and
  CIKIS, one row each, by box or account, then date: the same TUR, HESAP_ID
  and HESAP, the movement's date, number, text and account title, and its
  GIRIS and CIKIS as SP_NAKIT_AKIS adds them up.
*/
CREATE PROCEDURE SP_NAKIT_AKIS_DETAYLI (ILK_TARIH DATE, SON_TARIH DATE)
RETURNS (TUR VARCHAR(10), HESAP_ID INTEGER, HESAP VARCHAR(150), TARIH DATE, EVRAK_NO VARCHAR(30),
         ACIKLAMA VARCHAR(250), UNVANI VARCHAR(250), GIRIS NUMERIC(18,4), CIKIS NUMERIC(18,4))
AS
BEGIN
  IF (ILK_TARIH IS NULL OR SON_TARIH IS NULL) THEN EXIT;
  TUR = 'KASA';
  FOR SELECT K.ID, K.KASA, H.TARIH, H.EVRAK_NO, H.ACIKLAMA, C.UNVANI, H.GELIR_TUTAR, H.GIDER_TUTAR
        FROM KASA_HAREKET H
        JOIN KASA K ON K.ID = H.KASA_ID
        LEFT JOIN CARI C ON C.ID = H.CARI_ID
       WHERE H.TARIH BETWEEN :ILK_TARIH AND :SON_TARIH
       ORDER BY K.KASA COLLATE PXW_TURK, K.ID, H.TARIH, H.ID
        INTO :HESAP_ID, :HESAP, :TARIH, :EVRAK_NO, :ACIKLAMA, :UNVANI, :GIRIS, :CIKIS
  DO SUSPEND;
  TUR = 'BANKA';
  FOR SELECT B.ID, TRIM(COALESCE(B.BANKA_ADI, '') || ' ' || COALESCE(B.HESAP_NO, '')), H.TARIH, H.EVRAK_NO,
             H.ACIKLAMA, C.UNVANI, H.BORC, H.ALACAK
        FROM BANKA_HAREKET H
        JOIN BANKA B ON B.ID = H.BANKA_ID
        LEFT JOIN CARI C ON C.ID = H.CARI_ID
       WHERE H.TARIH BETWEEN :ILK_TARIH AND :SON_TARIH
       ORDER BY B.BANKA_ADI COLLATE PXW_TURK, B.HESAP_NO, B.ID, H.TARIH, H.ID
        INTO :HESAP_ID, :HESAP, :TARIH, :EVRAK_NO, :ACIKLAMA, :UNVANI, :GIRIS, :CIKIS
  DO SUSPEND;
END^

/*
  SP_BABS: the BA (BABS 'A', purchases) or BS ('S', sales) form of the
  period: one row per account (its ID; two accounts sharing a title stay
  apart) whose invoices' amount without VAT (MATRAH) reaches ESIK, with the
  account's code, title and tax number, the number of its documents (SAYI)
  and that amount (TOPLAM). A return is reported by the side that issues
  it, as the forms want: the purchases take purchase invoices (70) and the
  sales returns customers send back (73, 75); the sales take sales invoices
  (72, 74) and the purchase returns sent to suppliers (71). Cancelled
  invoices and invoices without an account count nowhere. Any missing input
  gives no row.
*/
CREATE PROCEDURE SP_BABS (ILK_TARIH DATE, SON_TARIH DATE, ESIK NUMERIC(18,4), BABS VARCHAR(1))
RETURNS (CARI_ID INTEGER, KODU VARCHAR(50), UNVANI VARCHAR(250), VERGI_DAIRESI VARCHAR(100),
         VERGI_NO VARCHAR(20), SAYI INTEGER, TOPLAM NUMERIC(18,4))
AS
BEGIN
  IF (ILK_TARIH IS NULL OR SON_TARIH IS NULL OR ESIK IS NULL OR BABS IS NULL OR BABS NOT IN ('A', 'S')) THEN EXIT;
  FOR SELECT F.CARI_ID, COUNT(*), SUM(F.MATRAH)
        FROM FATURA F
       WHERE F.TARIH BETWEEN :ILK_TARIH AND :SON_TARIH AND F.CARI_ID IS NOT NULL
         AND COALESCE(F.IPTAL_DURUMU, 0) = 0
         AND ((:BABS = 'A' AND F.TIPI IN (70, 73, 75)) OR (:BABS = 'S' AND F.TIPI IN (71, 72, 74)))
       GROUP BY F.CARI_ID
      HAVING SUM(F.MATRAH) >= :ESIK
        INTO :CARI_ID, :SAYI, :TOPLAM
  DO
  BEGIN
    SELECT KODU, UNVANI, VERGI_DAIRESI, VERGI_NO FROM CARI WHERE ID = :CARI_ID
      INTO :KODU, :UNVANI, :VERGI_DAIRESI, :VERGI_NO;
    SUSPEND;
  END
END^

/*
  AYLIKKDV: the monthly VAT summary of the year YIL_TARIHI falls in, one row
  per month that has invoices: YIL, AY, TARIH (the month's first day), the
  purchases' base and VAT (70 less the returns 71), the sales' base and VAT
  (72, 74 and the till's 80, less the returns 73, 75 and 81) and KDV_FARKI,
  the sales' VAT less the purchases'. The figures are the invoices'
  MATRAH and KDV_TOPLAM, so a month equals the sum of its invoices.
*/
CREATE PROCEDURE AYLIKKDV (YIL_TARIHI DATE)
RETURNS (YIL INTEGER, AY INTEGER, TARIH DATE, ALIS_MATRAH NUMERIC(18,4), ALIS_KDV NUMERIC(18,4),
         SATIS_MATRAH NUMERIC(18,4), SATIS_KDV NUMERIC(18,4), KDV_FARKI NUMERIC(18,4))
AS
  DECLARE ILK DATE;
  DECLARE SON DATE;
BEGIN
  IF (YIL_TARIHI IS NULL) THEN EXIT;
  YIL = EXTRACT(YEAR FROM YIL_TARIHI);
  ILK = CAST(YIL || '-01-01' AS DATE);
  SON = CAST(YIL || '-12-31' AS DATE);
  FOR SELECT EXTRACT(MONTH FROM F.TARIH) AS AY,
             SUM(CASE WHEN F.TIPI = 70 THEN F.MATRAH WHEN F.TIPI = 71 THEN -F.MATRAH ELSE 0 END),
             SUM(CASE WHEN F.TIPI = 70 THEN F.KDV_TOPLAM WHEN F.TIPI = 71 THEN -F.KDV_TOPLAM ELSE 0 END),
             SUM(CASE WHEN F.TIPI IN (72, 74, 80) THEN F.MATRAH WHEN F.TIPI IN (73, 75, 81) THEN -F.MATRAH
                      ELSE 0 END),
             SUM(CASE WHEN F.TIPI IN (72, 74, 80) THEN F.KDV_TOPLAM
                      WHEN F.TIPI IN (73, 75, 81) THEN -F.KDV_TOPLAM ELSE 0 END)
        FROM FATURA F
       WHERE F.TARIH BETWEEN :ILK AND :SON AND COALESCE(F.IPTAL_DURUMU, 0) = 0
         AND F.TIPI IN (70, 71, 72, 73, 74, 75, 80, 81)
       GROUP BY EXTRACT(MONTH FROM F.TARIH)
       ORDER BY 1
        INTO :AY, :ALIS_MATRAH, :ALIS_KDV, :SATIS_MATRAH, :SATIS_KDV
  DO
  BEGIN
    TARIH = DATEADD(MONTH, AY - 1, ILK);
    KDV_FARKI = SATIS_KDV - ALIS_KDV;
    SUSPEND;
  END
END^

SET TERM ; ^
