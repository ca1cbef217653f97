-- Two copies saving an outgoing invoice under the same paper number at the
-- same moment both pass the program's duplicate query; the database refuses
-- the second. Incoming invoices carry the supplier's numbers and may repeat;
-- an invoice without a number (an e-invoice numbered at sending) is NULL here,
-- and a unique index holds any number of NULLs.
CREATE UNIQUE INDEX FATURA_GIDEN_EVRAK_NO ON FATURA
    COMPUTED BY (IIF(GIRIS_CIKIS = 2 AND EVRAK_NO <> '', EVRAK_NO, NULL));
