#pragma once

// What the rest of the program sets before opening the quick-sale till.

// 1: a new sale or return header has just been posted.
inline int Hizli_Satis_Modu = 0;
// The till's price level: 1 quick-sale price, 2 to 4 price levels 1 to 3,
// 5 sales price.
inline int Fiyat_Turu = 1;
inline int HSatis_Rapor_Turu = 0;
inline int Satis_Rapor_Turu = 0;
