/*
  The mail password is kept sealed with a key of the program's settings
  folder: the sealed form is longer than the password typed. Passwords an
  earlier build kept as typed are sealed by the program when it opens the
  company, which holds the key.
*/

ALTER TABLE EPOSTA ALTER COLUMN SIFRE TYPE VARCHAR(500);
