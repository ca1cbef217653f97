#pragma once

#include "ui/tanimpenceresi.h"

class TFrm_Kasa_Kart;
inline TFrm_Kasa_Kart* Frm_Kasa_Kart = nullptr;

// The cash boxes (KASA through Tbl_Kasa), named in a grid edited in place.
// The window saves and cancels its own rows only: it has a transaction of
// its own, so the voucher that opened it keeps its unsaved work.
class TFrm_Kasa_Kart : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    explicit TFrm_Kasa_Kart(QWidget* parent = nullptr);
    ~TFrm_Kasa_Kart() override;

    void FormClose() override;

protected:
    // Vouchers, documents and the ledgers name a box by a foreign key.
    bool kullaniliyor() override;
    QString kullanimMesaji() const override;

private:
    qv::ui::TekOrnek<TFrm_Kasa_Kart> m_tek{Frm_Kasa_Kart, this};
};

// Shows the cash-box definitions modally, nothing while they are open; with
// yeniKasa a new empty box is added first. The boxes offered for choosing
// (Tbl_Kasa_Lkp) are read again afterwards.
void Kasa_Kart_Ac(QWidget* parent = nullptr, bool yeniKasa = false);
