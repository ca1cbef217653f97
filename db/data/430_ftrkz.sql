/*
  FTRKZ: the profit of every sales document line, one row per line, with its
  cost by the method whose code comes in (as text).

  Lines: sales and sales-return invoices (74, 75), sale and sale-return
  receipts (162, 164) and the till's sales and returns (80, 81); cancelled
  invoices are left out. Amounts stay positive whatever the direction: the
  callers sum sales and returns apart by OP_TIPI.

  Amount and cost are on the same footing: an invoice or till line's amount
  is its KDVLI_MATRAH (VAT included) and its cost carries the line's VAT
  rate as well; a receipt carries no VAT, so its amount (MATRAH) and cost are
  net. A price that includes VAT (a card price whose KDV_DURUM is 2) is
  brought to the line's rate by (100 + line rate) / (100 + product rate).

  Cost methods (the till's numbering):
     1 average purchase price        (plain average of the purchase prices)
     2 average sale price            (plain average of the sale prices)
     3 card purchase price  ALIS_FIYAT
     4 card sale price      SATIS_FIYAT
     5, 6, 7 card prices    FIYAT_1, FIYAT_2, FIYAT_3
    18 quick-sale price     HIZLI_SATIS_FIYAT
     9 last purchase price
    10 weighted average purchase price (purchase amounts / quantities)
    11 weighted average sale price
    12 cheapest purchase price
    13 dearest purchase price
  Purchases are the priced entries of purchase invoices, waybills and
  receipts (70, 50, 161) in STOK_HAREKET, sales its priced exits of kinds
  54, 72, 74, 80 and 162; their prices are net (the movement's FIYAT). The
  figures are the product's whole ledger as it stands now. A code the
  procedure does not know, a product without purchases or a line without a
  product costs 0.

  The two optional dates bound the documents' date (either may be NULL), so
  a report of a day or a month reads that period's documents through the
  date indexes instead of every sales line ever written; called with the
  code alone, the procedure gives every line.

  The lines come in product order and each product's figure is read once,
  from its own movements through the (STOK_ID, TARIH, ID) indexes, so one
  call reads each sold product's movements once, never the whole ledger per
  line.
*/

SET TERM ^ ;

-- Quantity times a unit price that carries VAT at PRICE_RATE, brought to
-- LINE_RATE; 0 when there is no price.
CREATE FUNCTION QV_MALIYET (MIKTAR NUMERIC(18,4), FIYAT NUMERIC(18,4), ORAN NUMERIC(9,2), FIYAT_ORAN NUMERIC(9,2))
RETURNS NUMERIC(18,4) AS
BEGIN
  RETURN COALESCE(ROUND(CAST(ROUND(MIKTAR * FIYAT, 4) AS NUMERIC(18,4)) * (100 + COALESCE(ORAN, 0))
                        / (100 + COALESCE(FIYAT_ORAN, 0)), 4), 0);
END^

CREATE PROCEDURE FTRKZ (MALIYET_KODU VARCHAR(10), ILK_TARIH DATE = NULL, SON_TARIH DATE = NULL)
RETURNS (
    OP_FTR_ID         INTEGER,
    OP_CARI_ID        INTEGER,
    OP_CARI_KODU      VARCHAR(50),
    OP_CARI_UNVANI    VARCHAR(250),
    OP_BOLGE_ID       INTEGER,
    OP_TARIH          DATE,
    OP_SAAT           TIME,
    OP_TIPI           INTEGER,
    OP_FATURA_TURU    VARCHAR(30),
    OP_EVRAK_NO       VARCHAR(30),
    OP_STOKID         INTEGER,
    OP_STOK_KODU      VARCHAR(50),
    OP_STOK_ADI       VARCHAR(250),
    OP_MIKTAR         NUMERIC(18,4),
    OP_TUTAR          NUMERIC(18,4),
    OP_MALIYET_TUTAR  NUMERIC(18,4),
    OP_KULLANICI      VARCHAR(100))
AS
  DECLARE KOD VARCHAR(10);
  DECLARE HAREKETTEN SMALLINT;
  DECLARE ORAN NUMERIC(9,2);
  DECLARE KDV NUMERIC(9,2);
  DECLARE KART_FIYAT NUMERIC(18,4);
  DECLARE KART_DURUM SMALLINT;
  DECLARE ONCEKI INTEGER;
  DECLARE BIRIM NUMERIC(18,4);
  DECLARE ILK DATE;
  DECLARE SON DATE;
BEGIN
  KOD = TRIM(MALIYET_KODU);
  -- Plain bounds rather than "IS NULL OR" keep the date indexes usable.
  ILK = COALESCE(ILK_TARIH, DATE '0001-01-01');
  SON = COALESCE(SON_TARIH, DATE '9999-12-31');
  HAREKETTEN = IIF(KOD IN ('1', '2', '9', '10', '11', '12', '13'), 1, 0);
  BIRIM = NULL;
  ONCEKI = NULL;
  FOR SELECT L.FTR_ID, L.CARI_ID, C.KODU, COALESCE(C.UNVANI, L.UNVANI), C.BOLGE_ID, L.TARIH, L.SAAT, L.TIPI,
             L.EVRAK_NO, L.STOK_ID, K.STOK_KODU, K.STOK_ADI, COALESCE(L.MIKTAR, 0), COALESCE(L.TUTAR, 0),
             L.KULLANICI, L.ORAN, K.KDV,
             CASE :KOD WHEN '3' THEN K.ALIS_FIYAT WHEN '4' THEN K.SATIS_FIYAT WHEN '5' THEN K.FIYAT_1
                       WHEN '6' THEN K.FIYAT_2 WHEN '7' THEN K.FIYAT_3 WHEN '18' THEN K.HIZLI_SATIS_FIYAT END,
             CASE :KOD WHEN '3' THEN K.ALIS_KDV_DURUM WHEN '4' THEN K.SATIS_KDV_DURUM
                       WHEN '5' THEN K.FIYAT_1_KDV_DURUM WHEN '6' THEN K.FIYAT_2_KDV_DURUM
                       WHEN '7' THEN K.FIYAT_3_KDV_DURUM
                       WHEN '18' THEN COALESCE(K.HIZLI_SATIS_KDV_DURUM, K.SATIS_KDV_DURUM) END
        FROM (SELECT F.ID AS FTR_ID, F.CARI_ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI,
                     COALESCE(NULLIF(F.EVRAK_NO, ''), F.FIS_NO) AS EVRAK_NO, S.STOK_ID, S.MIKTAR,
                     S.KDVLI_MATRAH AS TUTAR, COALESCE(S.KULLANICI, F.KULLANICI) AS KULLANICI,
                     COALESCE(S.KDV_ORANI, 0) AS ORAN
                FROM FATURA F JOIN FATURA_SATIR S ON S.FATURA_ID = F.ID
               WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (74, 75, 80, 81) AND COALESCE(F.IPTAL_DURUMU, 0) = 0
              UNION ALL
              SELECT F.ID, F.CARI_ID, F.UNVANI, F.TARIH, F.SAAT, F.TIPI, F.EVRAK_NO, S.STOK_ID, S.MIKTAR,
                     S.MATRAH, S.KULLANICI, 0
                FROM FIS F JOIN FIS_SATIR S ON S.FIS_ID = F.ID
               WHERE F.TARIH BETWEEN :ILK AND :SON AND F.TIPI IN (162, 164)) L
        LEFT JOIN STOK K ON K.ID = L.STOK_ID
        LEFT JOIN CARI C ON C.ID = L.CARI_ID
       ORDER BY L.STOK_ID
        INTO :OP_FTR_ID, :OP_CARI_ID, :OP_CARI_KODU, :OP_CARI_UNVANI, :OP_BOLGE_ID, :OP_TARIH, :OP_SAAT, :OP_TIPI,
             :OP_EVRAK_NO, :OP_STOKID, :OP_STOK_KODU, :OP_STOK_ADI, :OP_MIKTAR, :OP_TUTAR,
             :OP_KULLANICI, :ORAN, :KDV, :KART_FIYAT, :KART_DURUM
  DO
  BEGIN
    OP_FATURA_TURU = DECODE(OP_TIPI, 74, 'Satış Faturası', 75, 'Satış İade Faturası', 162, 'Satış Fişi',
                            164, 'Satış İade Fişi', 80, 'Hızlı Satış', 81, 'Hızlı Satış İade');
    IF (HAREKETTEN = 1) THEN
    BEGIN
      IF (OP_STOKID IS DISTINCT FROM ONCEKI) THEN
      BEGIN
        BIRIM = NULL;
        IF (KOD = '9') THEN
          SELECT FIRST 1 FIYAT FROM STOK_HAREKET
           WHERE STOK_ID = :OP_STOKID AND TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0
           ORDER BY STOK_ID DESC, TARIH DESC, ID DESC
            INTO :BIRIM;
        ELSE IF (KOD IN ('2', '11')) THEN
          SELECT IIF(:KOD = '2', QV_BIRIM_FIYAT(SUM(FIYAT), COUNT(*)), QV_BIRIM_FIYAT(SUM(TUTAR), SUM(CIKIS)))
            FROM STOK_HAREKET
           WHERE STOK_ID = :OP_STOKID AND TIPI IN (54, 72, 74, 80, 162) AND CIKIS > 0 AND FIYAT > 0
            INTO :BIRIM;
        ELSE
          SELECT CASE :KOD WHEN '1' THEN QV_BIRIM_FIYAT(SUM(FIYAT), COUNT(*))
                           WHEN '10' THEN QV_BIRIM_FIYAT(SUM(TUTAR), SUM(GIRIS))
                           WHEN '12' THEN MIN(FIYAT) ELSE MAX(FIYAT) END
            FROM STOK_HAREKET
           WHERE STOK_ID = :OP_STOKID AND TIPI IN (50, 70, 161) AND GIRIS > 0 AND FIYAT > 0
            INTO :BIRIM;
        ONCEKI = OP_STOKID;
      END
      OP_MALIYET_TUTAR = QV_MALIYET(OP_MIKTAR, BIRIM, ORAN, 0);
    END
    ELSE
      OP_MALIYET_TUTAR = QV_MALIYET(OP_MIKTAR, KART_FIYAT, ORAN, IIF(KART_DURUM = 2, KDV, 0));
    SUSPEND;
  END
END^

SET TERM ; ^
