#pragma once

#include "data/numeric.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QList>

#include <utility>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Inputs and results of the till's line dialogs, set by the till just
// before it opens them and reset by each dialog as it closes.
inline int MiktarGiris_Modu = 0; // 1: opened for the line a tile click just added
inline qv::data::Numeric MiktarGiris_Yedek_Miktar;
inline qv::data::Numeric MiktarGiris_Yedek_Fiyat;
inline qv::data::Numeric FiyatGiris_Yedek_Fiyat;
inline qint64 Fiyat_Degistir_Urun = -1;
inline int Fiyat_Degisti = 0; // 1 the card was updated, -1 "Kapat"

namespace qv::till {
// An amount as an editor shows it: no trailing zeros, an empty value as "0".
QString kutuMetni(const QVariant& v);
} // namespace qv::till

class TFrm_MiktarGiris;
class TFrm_FiyatGiris;
class TFrm_Fiyat_Degistir;
inline TFrm_MiktarGiris* Frm_MiktarGiris = nullptr;
inline TFrm_FiyatGiris* Frm_FiyatGiris = nullptr;
inline TFrm_Fiyat_Degistir* Frm_Fiyat_Degistir = nullptr;

// What the quantity and price dialogs share: the line's code and name, and
// "Tamam (F2)" / "İptal (F3)" pressed by their keys.
class TSatirDiyalog : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TSatirDiyalog(QWidget* parent);

    QLabel* lbl_barkod;
    QLabel* lbl_stok_adi;
    QPushButton* bt_tamam; // "Tamam (F2)"
    QPushButton* bt_iptal; // "İptal (F3)"

    virtual void bt_tamamClick() = 0;
    virtual void bt_iptalClick() = 0;

protected:
    // The editors under the labels, the buttons below; Enter in an editor
    // presses "Tamam".
    void yerlestir(const QList<std::pair<QString, QWidget*>>& alanlar);
    void keyPressEvent(QKeyEvent* event) override;
};

// The quantity (and price) of the till's current line.
class TFrm_MiktarGiris : public TSatirDiyalog {
    Q_OBJECT
public:
    explicit TFrm_MiktarGiris(QWidget* parent = nullptr);
    ~TFrm_MiktarGiris() override;

    QLineEdit* Ed_Miktar; // "YENİ MİKTAR GİRİŞ :"
    QLineEdit* Ed_Fiyat;  // " YENİ FİYAT GİRİŞ"

    void bt_tamamClick() override;
    void bt_iptalClick() override;
    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_MiktarGiris> m_tek{Frm_MiktarGiris, this};
};

// The price of the till's current line, optionally written to the card.
class TFrm_FiyatGiris : public TSatirDiyalog {
    Q_OBJECT
public:
    explicit TFrm_FiyatGiris(QWidget* parent = nullptr);
    ~TFrm_FiyatGiris() override;

    QLineEdit* Ed_Fiyat;     // " YENİ FİYAT GİRİŞ :"
    QCheckBox* cb_guncelle;  // "Stok Kartı [Hızlı Satış Fiyatı] Güncelle"

    void bt_tamamClick() override;
    void bt_iptalClick() override;
    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_FiyatGiris> m_tek{Frm_FiyatGiris, this};
};

// The quick-sale and purchase prices of one product card (a till tile's).
class TFrm_Fiyat_Degistir : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Fiyat_Degistir(QWidget* parent = nullptr);
    ~TFrm_Fiyat_Degistir() override;

    QLineEdit* Ed_Hizli; // " YENİ HIZLI SATIŞ FİYAT"
    QLineEdit* Ed_Alis;  // " YENİ ALIŞ FİYAT"
    QPushButton* bt_guncelle; // "Fiyat Güncelle"
    QPushButton* bt_kapat;    // "Kapat"

    void bt_guncelleClick();
    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_Fiyat_Degistir> m_tek{Frm_Fiyat_Degistir, this};
};

void MiktarGiris_Ac();
void FiyatGiris_Ac();
void Fiyat_Degistir_Ac();
