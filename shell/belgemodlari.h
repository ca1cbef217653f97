#pragma once

// What the rest of the program sets before opening a document window, as
// the windows of invoices, waybills, orders, receipts and the till read it.
// It lives in the shell, whose new-document commands set the modes.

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

// What the rest of the program sets before opening the quick-sale till.

// 1: a new sale or return header has just been posted.
inline int Hizli_Satis_Modu = 0;
// The till's price level: 1 quick-sale price, 2 to 4 price levels 1 to 3,
// 5 sales price.
inline int Fiyat_Turu = 1;
inline int HSatis_Rapor_Turu = 0;
inline int Satis_Rapor_Turu = 0;

// The current-account voucher: 3 view only, 0 otherwise.
inline int Cari_Fis_Modu = 0;
// Stock vouchers and warehouse transfers: 3 view only, else edit; reset to
// 0 when the window closes.
inline int Stok_Fis_Modu = 0;
inline int Depo_Transfer_Modu = 0;
// The cash and bank vouchers: 3 view only, 0 otherwise.
inline int Kasa_Fis_Modu = 0;
inline int Banka_Fis_Modu = 0;
