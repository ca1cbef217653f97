/*
  Sealing a mail password an earlier build kept as typed cannot always make
  sure no clear copy is left in the company file; the settings row keeps
  whether the user is still to be told of it, so that it is told once.
*/

ALTER TABLE EPOSTA ADD ACIK_KOPYA SMALLINT;
