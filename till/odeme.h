#pragma once

#include "data/numeric.h"
#include "ui/aramakutusu.h"
#include "ui/pencere.h"

#include <QDialog>
#include <QVariant>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace qv::data {
class DataSet;
}
namespace qv::platform {
class WindowKeys;
}
namespace qv::report {
struct PreparedReport;
}

// The sale was paid and committed but the next sale could not be started:
// the till closes instead of taking lines into the paid sale.
inline bool Odeme_Sonrasi_Kapat = false;
// Prints the prepared sale receipt without asking; false when it could not
// (the default prints to the system's default printer).
inline std::function<bool(const qv::report::PreparedReport&)> Fis_Yazici;

// What the four payment windows share: the total, the print setting
// (`Ayarlar/FYazdir.ini`), the receipt and its designers, and "Tamam"'s
// closing of the sale: receipt, counter, header, one KAPALI_FATURA row per
// payment, one commit, the lists told, the next sale started.
class TOdemePenceresi : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    ~TOdemePenceresi() override;

    QLineEdit* Ed_Toplam;
    QCheckBox* cb1;             // "Tamam tıklayınca fiş yazdır."
    QPushButton* cxButton1;     // "Tamam" (F2)
    QPushButton* cxButton2;     // "İptal" (F5)
    QPushButton* bt_fis;        // "FİŞ" (F6)
    QPushButton* bt_fatura;     // "FATURA" (F7)
    QPushButton* bt_tasarla_fatura; // "Çıktı Tasarla (Fatura)"
    QPushButton* bt_tasarla_fis;    // "Çıktı Tasarla (Fiş)"

    void FormShow() override;
    void cxButton1Click();
    void bt_fisClick();

protected:
    TOdemePenceresi(QWidget* parent, const char* nesne, const QString& baslik);
    // Rows between the total and the buttons.
    QGridLayout* m_govde;
    // The keys of the buttons.
    qv::platform::WindowKeys* m_tuslar;
    qv::data::Numeric toplam() const;
    // Checked before anything is printed or written; false keeps the window.
    virtual bool denetle() { return true; }
    // The payment rows of step 4.
    virtual void odemeleriYaz() = 0;
    void odemeSatiri(int tipi, const QVariant& kasaId, const qv::data::Numeric& tutar);
    void FormClose() override;

    // A list of cash boxes (`Tbl_Kasa`), starting on the settings' box.
    QComboBox* kasaKutusu(const char* nesne, const QVariant& varsayilan);
    // The customer list bound to the sale's CARI_ID, and its two card buttons.
    qv::ui::AramaKutusu* cariKutusu(const char* nesne);
    void cariKartButonlari(QPushButton*& ekle, QPushButton*& bilgi);

private:
    // The sale brought up to date and bound to the receipt's slots.
    void fisSlotlariniBagla();
    bool fisiHazirla();
    qv::data::Numeric m_toplam;
};

// Cash: received money, change, the total in USD and EUR, a keypad.
class TFrm_Nakit_Satis;
inline TFrm_Nakit_Satis* Frm_Nakit_Satis = nullptr;
class TFrm_Nakit_Satis : public TOdemePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Nakit_Satis(QWidget* parent = nullptr);
    ~TFrm_Nakit_Satis() override;

    QComboBox* Lkp_Kasa;
    QLineEdit* Ed_Alinan;   // "ALINAN PARA"
    QLineEdit* Ed_ParaUstu; // "PARA ÜSTÜ"
    QLineEdit* ed_usd;      // "USD TOPLAM ($)"
    QLineEdit* ed_euro;     // "EURO TOPLAM (€)"
    QPushButton* bt_kur;    // "Günlük Kur Girişi"

    void FormShow() override;
    void Ed_AlinanChange();
    void GKur();

protected:
    void odemeleriYaz() override;

private:
    qv::data::Numeric m_paraUstu;
    qv::ui::TekOrnek<TFrm_Nakit_Satis> m_tek{Frm_Nakit_Satis, this};
};

class TFrm_KKarti_Satis;
inline TFrm_KKarti_Satis* Frm_KKarti_Satis = nullptr;
class TFrm_KKarti_Satis : public TOdemePenceresi {
    Q_OBJECT
public:
    explicit TFrm_KKarti_Satis(QWidget* parent = nullptr);
    ~TFrm_KKarti_Satis() override;
    QComboBox* Lkp_Kasa; // " POS SEÇİNİZ :"
    void FormShow() override;

protected:
    void odemeleriYaz() override;

private:
    qv::ui::TekOrnek<TFrm_KKarti_Satis> m_tek{Frm_KKarti_Satis, this};
};

class TFrm_Veresiye_Satis;
inline TFrm_Veresiye_Satis* Frm_Veresiye_Satis = nullptr;
class TFrm_Veresiye_Satis : public TOdemePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Veresiye_Satis(QWidget* parent = nullptr);
    ~TFrm_Veresiye_Satis() override;
    qv::ui::AramaKutusu* Lkp_Cari; // " CARİ HESAP SEÇİNİZ :"
    QPushButton* btn_cari;       // "Cari Kart" / "Ekle"
    QPushButton* btn_cari_bilgi; // "Cari Kart" / "Bilgisi"
    void FormShow() override;

protected:
    void odemeleriYaz() override;

private:
    qv::ui::TekOrnek<TFrm_Veresiye_Satis> m_tek{Frm_Veresiye_Satis, this};
};

// Split: two card terminals, cash and the rest on the customer's account.
class TFrm_Parcali_Odeme;
inline TFrm_Parcali_Odeme* Frm_Parcali_Odeme = nullptr;
class TFrm_Parcali_Odeme : public TOdemePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Parcali_Odeme(QWidget* parent = nullptr);
    ~TFrm_Parcali_Odeme() override;
    QComboBox* Lkp_Pos1;
    QLineEdit* Ed_Pos1_Tutar; // " POS 1 TUTAR"
    QComboBox* Lkp_Pos2;
    QLineEdit* Ed_Pos2_Tutar; // " POS 2 TUTAR"
    QComboBox* Lkp_Kasa;
    QLineEdit* Ed_Kasa_Tutar; // " NAKİT TUTAR"
    qv::ui::AramaKutusu* Lkp_Cari;
    QLineEdit* Ed_Kalan;      // " KALAN TUTAR"
    QPushButton* btn_cari;
    QPushButton* btn_cari_bilgi;
    void FormShow() override;
    // The remainder from what the boxes and amounts hold now.
    qv::data::Numeric kalaniHesapla();

protected:
    bool denetle() override;
    void odemeleriYaz() override;

private:
    qv::data::Numeric m_kalan;
    qv::ui::TekOrnek<TFrm_Parcali_Odeme> m_tek{Frm_Parcali_Odeme, this};
};

void Nakit_Satis_Ac();
void KKarti_Satis_Ac();
void Veresiye_Satis_Ac();
void Parcali_Odeme_Ac();

namespace qv::till {
// The sale's customer changed: the header is posted (the database copies the
// account's details) and every line takes the account.
void Satis_Cari_Yaz(const QVariant& cariId);
} // namespace qv::till
