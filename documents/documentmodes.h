#pragma once

// What the rest of the program sets before opening a document window, as
// the windows of invoices, waybills, orders and receipts read it.

// 0 edit, 1 new outgoing document (its save writes the paper-number counter
// back), 3 view only; the window resets it to 0 when it closes.
inline int Fatura_Modu = 0;
inline int Irsaliye_Modu = 0;
inline int Siparis_Modu = 0;
inline int Fis_Modu = 0;

// An invoice opened from a waybill: the waybill's lines are taken over.
inline int Irsaliyeden_Ac = 0;
inline int Aktarilacak_Irsaliye = -1;

// Report dialogs: open flags and kinds, set just before they open.
inline int Fatura_Rapor_Acik = 0;
inline int Fis_Rapor_Acik = 0;
inline int Irsaliye_Rapor_Acik = 0;
inline int Irsaliye_Rapor_Turu = 0;
inline int Fatura_Rapor_Turu = 0;
inline int Fis_Rapor_Turu = 0;
