-- The document templates shipped in the program's Rapor folder, so that a new
-- company prints its invoices, waybills, orders and receipts out of the box.
-- The path is relative to the program's folder.

INSERT INTO SABLON (ACIKLAMA, DOSYA_YOLU, ISLEM_YERI, SORGU_GRUP) VALUES ('Fatura', 'Rapor\Fatura.fr3', 1, 0);
INSERT INTO SABLON (ACIKLAMA, DOSYA_YOLU, ISLEM_YERI, SORGU_GRUP) VALUES ('İrsaliye', 'Rapor\Irsaliye.fr3', 2, 0);
INSERT INTO SABLON (ACIKLAMA, DOSYA_YOLU, ISLEM_YERI, SORGU_GRUP) VALUES ('Sipariş', 'Rapor\Siparis.fr3', 4, 0);
INSERT INTO SABLON (ACIKLAMA, DOSYA_YOLU, ISLEM_YERI, SORGU_GRUP) VALUES ('Fiş', 'Rapor\Fis.fr3', 9, 0);
