/*
  The till's default cash box and card terminal (TANIMLAR.NAKIT_KASA,
  KREDI_KARTI_KASA) are cash boxes: keys to KASA keep them so. A company
  whose settings already name a box that no longer exists has that default
  cleared first, so the keys can always be added; deleting a box later
  clears the default that names it rather than being refused.
*/

UPDATE TANIMLAR SET NAKIT_KASA = NULL
 WHERE NAKIT_KASA IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM KASA WHERE KASA.ID = TANIMLAR.NAKIT_KASA);

UPDATE TANIMLAR SET KREDI_KARTI_KASA = NULL
 WHERE KREDI_KARTI_KASA IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM KASA WHERE KASA.ID = TANIMLAR.KREDI_KARTI_KASA);

/* The table cannot be altered while the updates above are uncommitted. */
COMMIT;

ALTER TABLE TANIMLAR ADD CONSTRAINT FK_TANIMLAR_NAKIT_KASA
    FOREIGN KEY (NAKIT_KASA) REFERENCES KASA (ID) ON DELETE SET NULL;

ALTER TABLE TANIMLAR ADD CONSTRAINT FK_TANIMLAR_KREDI_KARTI_KASA
    FOREIGN KEY (KREDI_KARTI_KASA) REFERENCES KASA (ID) ON DELETE SET NULL;
