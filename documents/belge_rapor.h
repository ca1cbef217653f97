#pragma once

#include "shell/raporpenceresi.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class TTipKutusu;

namespace qv::data {
class DataSet;
} // namespace qv::data

// What one of the document report dialogs is: its family's table and lines,
// its kinds and their templates.
struct BelgeRaporTanimi;

// "Fatura Sorgula", "İrsaliye Sorgula", "Fiş Sorgula": criteria, one query
// over the document headers (and their lines for the detailed kinds) and a
// fixed template previewed from the "Rapor" folder. One design, told by the
// family's table.
class TBelgeRaporu : public TRaporPenceresi {
    Q_OBJECT
public:
    QLineEdit* Sorgu_UNVANI;      // "Cari Hesap"
    QPushButton* bt_cari_sec;     // "Seç"
    QComboBox* Sorgu_giris_cikis; // "İşlem Türü" (or "Alış/Satış" of the VAT report)
    QComboBox* Sorgu_irs_if;      // "İrsaliye Durum", waybills only
    TTipKutusu* cb_tipi;          // "İşlem Tipi"

    qv::data::DataSet* Tbl_Rapor2; // lines of the current header

    void FormShow() override;
    void Cari_Sec();

protected:
    TBelgeRaporu(QWidget* parent, const BelgeRaporTanimi& tanim, int tur);

    void sorguyuKur() override;
    QList<std::pair<QString, qv::data::DataSet*>> ekSlotlar() const override;

private:
    const BelgeRaporTanimi& m_tanim;
};

class TFrm_Fatura_Rapor;
inline TFrm_Fatura_Rapor* Frm_Fatura_Rapor = nullptr;
class TFrm_Irsaliye_Rapor;
inline TFrm_Irsaliye_Rapor* Frm_Irsaliye_Rapor = nullptr;
class TFrm_Fis_Rapor;
inline TFrm_Fis_Rapor* Frm_Fis_Rapor = nullptr;

// Kinds 1 "Fatura Listesi", 2 "Fatura Listesi (Detaylı)", 3 "Kdv Raporu -1",
// 4 "Kdv Raporu -2" (Fatura_Rapor_Turu).
class TFrm_Fatura_Rapor : public TBelgeRaporu {
    Q_OBJECT
public:
    explicit TFrm_Fatura_Rapor(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Fatura_Rapor> m_tek;
};

// Kinds 1 "İrsaliye Listesi", 2 "İrsaliye Listesi (Detaylı)" (Irsaliye_Rapor_Turu).
class TFrm_Irsaliye_Rapor : public TBelgeRaporu {
    Q_OBJECT
public:
    explicit TFrm_Irsaliye_Rapor(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Irsaliye_Rapor> m_tek;
};

// Kinds 1 "Fiş Listesi", 2 "Fiş Listesi (Detaylı)" (Fis_Rapor_Turu).
class TFrm_Fis_Rapor : public TBelgeRaporu {
    Q_OBJECT
public:
    explicit TFrm_Fis_Rapor(QWidget* parent = nullptr);

private:
    qv::ui::TekOrnek<TFrm_Fis_Rapor> m_tek;
};

// Create the dialog of the kind set in its kind variable and show it modally.
void Fatura_Rapor_Goster();
void Irsaliye_Rapor_Goster();
void Fis_Rapor_Goster();
// The report menus' commands.
void registerDocumentReports();
