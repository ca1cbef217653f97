#pragma once

#include "stock/uretim_ortak.h"

class QDateEdit;
class QPushButton;

// The production reports of the main window's "Üretim" menu: read-only
// lists, modeless, single and on top, each over a dataset of its own.

// The outputs of production orders, one row per order and output line of
// its recipe, with the quantity made (the line's quantity times the
// order's) and the output warehouse.
class TUretim_Cikti_Listesi : public qv::stock::TUretimListesi {
    Q_OBJECT
public:
    ~TUretim_Cikti_Listesi() override;

    QPushButton* cxButton1; // "Sorgula"
    QPushButton* cxButton2; // "Excel'e Aktar"
    QPushButton* cxButton3; // "KAPAT"

protected:
    // `bitenler`: finished orders only (the output report).
    TUretim_Cikti_Listesi(QWidget* parent, const QString& baslik, qv::stock::UretimKriterleri kriterler,
                          bool bitenler);
};

class TFrm_Cikti_Raporu;
inline TFrm_Cikti_Raporu* Frm_Cikti_Raporu = nullptr;

// "Çıktı Raporu": the outputs of finished orders (status 3). "Başlama" and
// "Bitiş" each match one day.
class TFrm_Cikti_Raporu : public TUretim_Cikti_Listesi {
    Q_OBJECT
public:
    explicit TFrm_Cikti_Raporu(QWidget* parent = nullptr);
    ~TFrm_Cikti_Raporu() override;

private:
    qv::ui::TekOrnek<TFrm_Cikti_Raporu> m_tek{Frm_Cikti_Raporu, this};
};

class TFrm_Uretim_Durum;
inline TFrm_Uretim_Durum* Frm_Uretim_Durum = nullptr;

// "Üretim Durum Listesi": the same rows for orders of any status, with the
// status, the dates and the account.
class TFrm_Uretim_Durum : public TUretim_Cikti_Listesi {
    Q_OBJECT
public:
    explicit TFrm_Uretim_Durum(QWidget* parent = nullptr);
    ~TFrm_Uretim_Durum() override;

private:
    qv::ui::TekOrnek<TFrm_Uretim_Durum> m_tek{Frm_Uretim_Durum, this};
};

class TFrm_Eksik_Listesi;
inline TFrm_Eksik_Listesi* Frm_Eksik_Listesi = nullptr;

// "Genel Üretim Eksik Listesi": the inputs of the orders still to be made
// with what is on hand and what is missing (SP_URETIM_EKSIK), narrowed by
// start, end and delivery ranges (each only with both ends).
class TFrm_Eksik_Listesi : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Eksik_Listesi(QWidget* parent = nullptr);
    ~TFrm_Eksik_Listesi() override;

    QDateEdit* Sorgu_FBASLAMA;
    QDateEdit* Sorgu_EBASLAMA;
    QDateEdit* Sorgu_FBITIS;
    QDateEdit* Sorgu_EBITIS;
    QDateEdit* Sorgu_FTESLIM;
    QDateEdit* Sorgu_ETESLIM;

    QPushButton* cxButton1; // "Sorgula"
    QPushButton* cxButton2; // "Listeyi\nExcel'e Aktar"
    QPushButton* cxButton3; // "KAPAT"

    qv::data::DataSet* Tbl_Eksik;

private:
    qv::ui::TekOrnek<TFrm_Eksik_Listesi> m_tek{Frm_Eksik_Listesi, this};
};

// The main window's three production reports: each opens its window, or
// does nothing while it is open.
void Cikti_Raporu_Ac();
void Uretim_Durum_Ac();
void Eksik_Listesi_Ac();

namespace qv::stock {
// The shortage list's statement, for the list and the scale benchmark.
QString eksikListesiKolonlari();
QString eksikListesiKaynagi();
} // namespace qv::stock
