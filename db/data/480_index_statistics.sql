/*
  When the selectivity of every index was last recomputed. A company's
  indexes are made on empty tables and the engine keeps an index's figure
  only as of its creation or its last SET STATISTICS, so the program
  recomputes them in the background and records here when it finished; an
  open finding no time, or one older than a day, starts it again.
*/

CREATE TABLE INDEKS_ISTATISTIK (
    ID     INTEGER NOT NULL,
    ZAMAN  TIMESTAMP,
    CONSTRAINT PK_INDEKS_ISTATISTIK PRIMARY KEY (ID)
);
INSERT INTO INDEKS_ISTATISTIK (ID) VALUES (1);
