#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableView;

namespace qv::data {
class Binder;
class DataSet;
class DataSetModel;
} // namespace qv::data

class TFrm_Ozel_Barkod;
inline TFrm_Ozel_Barkod* Frm_Ozel_Barkod = nullptr;
class TFrm_OzelBarkod_Kart;
inline TFrm_OzelBarkod_Kart* Frm_OzelBarkod_Kart = nullptr;

// The weighed-item layouts (`OZEL_BARKOD`) the till cuts scale barcodes by:
// a read-only list; a layout is added or changed on its card.
class TFrm_Ozel_Barkod : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Ozel_Barkod(QWidget* parent = nullptr);
    ~TFrm_Ozel_Barkod() override;

    QTableView* cxGrid1;
    QPushButton* cxButton1; // "Kayıt Ekle"
    QPushButton* cxButton2; // "Düzenle"
    QPushButton* cxButton3; // "Kayıt Sil"
    QPushButton* cxButton4; // "Kapat"

    void FormShow() override;
    void cxButton1Click();
    void cxButton2Click();
    void cxButton3Click();

private:
    qv::data::DataSet* m_ds;
    qv::data::DataSetModel* m_model;
    qv::ui::TekOrnek<TFrm_Ozel_Barkod> m_tek{Frm_Ozel_Barkod, this};
};

// One layout, on the current row of the list's dataset (a new row is already
// inserted). "Kaydet" keeps it only when its mark is set and used once;
// "İptal" gives back everything uncommitted of the cards transaction.
class TFrm_OzelBarkod_Kart : public qv::ui::Pencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_OzelBarkod_Kart(QWidget* parent = nullptr);
    ~TFrm_OzelBarkod_Kart() override;

    QComboBox* DB_ISARET_KODU;     // "İşaret Kodu :"
    QComboBox* DB_FIYAT_MIKTAR;    // "Fiyat/Miktar :"
    QSpinBox* DB_PLU_UZUNLUK;      // "PLU Uzunluğu (1-9) :"
    QSpinBox* DB_FM_UZUNLUK;       // "Fiyat/Miktar Uzunluğu (1-9) :"
    QSpinBox* DB_ONDALIK_UZUNLUK;  // "Ondalık Uzunluğu (0-3) :"
    QPushButton* cxButton1;        // "Kaydet"
    QPushButton* cxButton2;        // "İptal"

    void FormShow() override;
    void cxButton1Click();
    void cxButton2Click();

protected:
    bool FormCloseQuery() override { return m_kapaniyor; }
    void reject() override;

private:
    void kapat();
    qv::data::DataSet* m_ds;
    bool m_kapaniyor = false;
    qv::ui::TekOrnek<TFrm_OzelBarkod_Kart> m_tek{Frm_OzelBarkod_Kart, this};
};

// Opens the list modally; nothing while it is open.
void Ozel_Barkod_Ac(QWidget* parent = nullptr);
// Opens the card modally on the list dataset's current row.
void OzelBarkod_Kart_Ac(QWidget* parent = nullptr);
