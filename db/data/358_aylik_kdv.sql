/*
  The monthly VAT detail the "Kdv Raporu -2" prints: one row per invoice and
  VAT rate, of every invoice that is not cancelled, with the month and year
  it falls in, its base and its VAT (the lines' MATRAH and KDV_TUTARI summed
  as they are stored). Purchases and sales keep their direction so a
  template can set them against each other.
*/

CREATE VIEW AYLIKKDVDETAY (ID, TARIH, YIL, AY, EVRAK_NO, TIPI, GIRIS_CIKIS, UNVANI, VERGI_NO,
                           KDV_ORANI, MATRAH, KDV_TUTARI)
AS
SELECT f.ID, f.TARIH, EXTRACT(YEAR FROM f.TARIH), EXTRACT(MONTH FROM f.TARIH), f.EVRAK_NO, f.TIPI,
       f.GIRIS_CIKIS, f.UNVANI, f.VERGI_NO, s.KDV_ORANI, SUM(s.MATRAH), SUM(s.KDV_TUTARI)
  FROM FATURA f
  JOIN FATURA_SATIR s ON s.FATURA_ID = f.ID
 WHERE COALESCE(f.IPTAL_DURUMU, 0) = 0
 GROUP BY f.ID, f.TARIH, f.EVRAK_NO, f.TIPI, f.GIRIS_CIKIS, f.UNVANI, f.VERGI_NO, s.KDV_ORANI;
