/*
  A paper's later lines read the card as its earlier lines left it (the
  account a 1414 gives it back from is the one a 143 gave it to), so a line
  or a payroll does not go while a later payroll names the same paper. The
  windows ask first; this holds where the delete commits, against a later
  payroll another copy committed meanwhile. Later is by line, the order the
  card's state is worked out in: a payroll saved empty and given its line
  after another's counts as the later. The card is locked before the look: a
  line another copy is adding to it fails, and never lands between the look
  and the delete.
*/
CREATE EXCEPTION E_CS_ISLEM_GORMUS 'Çek/Senet işlem görmüş silinemez !';
CREATE EXCEPTION E_CS_BORDRO_ISLEM_GORMUS 'Bordro içinde işlem gören çek/senet var !';

SET TERM ^ ;

CREATE TRIGGER CSBORDRODETAY_BD FOR CSBORDRODETAY ACTIVE BEFORE DELETE POSITION 0 AS
  DECLARE K INTEGER;
BEGIN
  SELECT ID FROM CEKSENET WHERE ID = OLD.CEKSENET_ID WITH LOCK INTO :K;
  IF (EXISTS (SELECT 1 FROM CSBORDRODETAY A
              WHERE A.CEKSENET_ID = OLD.CEKSENET_ID AND A.ID > OLD.ID AND A.BORDRO_ID <> OLD.BORDRO_ID)) THEN
    EXCEPTION E_CS_ISLEM_GORMUS;
END^

-- Before its lines go with it: the payroll's own message.
CREATE TRIGGER CSBORDRO_BD FOR CSBORDRO ACTIVE BEFORE DELETE POSITION 0 AS
  DECLARE K INTEGER;
BEGIN
  FOR SELECT CEKSENET_ID FROM CSBORDRODETAY WHERE BORDRO_ID = OLD.ID INTO :K DO
    SELECT ID FROM CEKSENET WHERE ID = :K WITH LOCK INTO :K;
  IF (EXISTS (SELECT 1 FROM CSBORDRODETAY S JOIN CSBORDRODETAY A ON A.CEKSENET_ID = S.CEKSENET_ID
              WHERE S.BORDRO_ID = OLD.ID AND A.ID > S.ID AND A.BORDRO_ID <> OLD.ID)) THEN
    EXCEPTION E_CS_BORDRO_ISLEM_GORMUS;
END^

SET TERM ; ^
