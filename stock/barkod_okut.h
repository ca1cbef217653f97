#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv::data {
class DataSet;
}

// The document that scanned products go into: 1 stock voucher, 11 warehouse
// transfer, 2 waybill, 3 invoice, 4 order, 5 receipt; anything else adds
// nothing. Set by the opener, back to 0 when the window closes.
inline int Okut_Turu = 0;

class TFrm_Barkod_Okut;
inline TFrm_Barkod_Okut* Frm_Barkod_Okut = nullptr;

// Barcode entry: each barcode scanned or typed (Enter) adds its product with
// the quantity as a line of the document open behind it. It stays open for
// the next scan; an unknown barcode adds nothing, silently.
class TFrm_Barkod_Okut : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Barkod_Okut(QWidget* parent = nullptr);
    ~TFrm_Barkod_Okut() override;

    QLineEdit* ed_barkod; // "Barkod Kodu :"
    QLineEdit* ed_miktar; // "Miktar :"
    QPushButton* bt_ekle; // "Ekle"
    QPushButton* bt_kapat; // "&Kapat"

    // The product query, rebuilt on every scan (Tr_List).
    qv::data::DataSet* Tbl_Urun;

    void bt_ekleClick();
    void bt_kapatClick();
    // Every way of closing (Kapat, Esc, the title bar) ends here.
    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_Barkod_Okut> m_tek{Frm_Barkod_Okut};
};

// Opens the barcode entry modally for Okut_Turu (set by the caller).
void Barkod_Okut_Ac(QWidget* parent = nullptr);
// The same for a target: sets Okut_Turu first.
void Barkod_Okut_Ac(QWidget* parent, int okutTuru);
