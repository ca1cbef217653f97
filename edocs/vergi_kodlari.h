#pragma once

#include "ui/tanimpenceresi.h"

class TFrm_Vergi_Kodlari;
inline TFrm_Vergi_Kodlari* Frm_Tevkifat = nullptr;
inline TFrm_Vergi_Kodlari* Frm_Istisna = nullptr;

// The VAT withholding codes (TEVKIFAT_KODU through Tbl_Tevkifat_Kodu) and
// the VAT exemption codes (ISTISNA_KODLARI through Tbl_Istisna): one grid
// editor for either table, edited in place in Tr_Tanim, the rows in the
// order of their keys. Invoice lines keep a deleted code as their text.
class TFrm_Vergi_Kodlari : public TFrm_Tanim_Liste {
    Q_OBJECT
public:
    enum class Tur { Tevkifat, Istisna };

    explicit TFrm_Vergi_Kodlari(Tur tur, QWidget* parent = nullptr);
    ~TFrm_Vergi_Kodlari() override;

    Tur tur() const { return m_tur; }

    // The base's widgets under this window's names.
    QPushButton* const& bt_kayit_ekle = cxButton3; // "Kayıt Ekle" (Insert)
    QPushButton* const& bt_kayit_sil = cxButton4;  // "Kayıt Sil" (Shift+Delete)
    QPushButton* const& bt_kaydet = cxButton1;     // "Kaydet" (F2)
    QPushButton* const& bt_iptal = cxButton2;      // "İptal" (F3)

    void FormShow() override;

private:
    Tur m_tur;
    qv::ui::TekOrnek<TFrm_Vergi_Kodlari> m_tek;
};

// "Tevkifat Tanımları" and "İstisna Tanımları", shown modally. The caller
// has opened the table's dataset; the window opens it when not.
void Tevkifat_Goster(QWidget* parent);
void Istisna_Goster(QWidget* parent);
