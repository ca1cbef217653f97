#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TTipKutusu;

namespace qv::data {
class Criteria;
class DataSet;
} // namespace qv::data

// What one of the document report dialogs is: its family's table and lines,
// its kinds and their templates.
struct BelgeRaporTanimi;

// "Fatura Sorgula", "İrsaliye Sorgula", "Fiş Sorgula": criteria, one query
// over the document headers (and their lines for the detailed kinds) and a
// fixed template previewed from the "Rapor" folder. One design, told by the
// family's table.
class TBelgeRaporu : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    ~TBelgeRaporu() override;

    QLineEdit* Sorgu_UNVANI;      // "Cari Hesap"
    QPushButton* bt_cari_sec;     // "Seç"
    QDateEdit* Sorgu_ftarih;      // "Evrak Tarihi" / "Başlangıç Tarihi"
    QDateEdit* Sorgu_etarih;      // and to / "Bitiş Tarihi"
    QComboBox* Sorgu_giris_cikis; // "İşlem Türü" (or "Alış/Satış" of the VAT report)
    QComboBox* Sorgu_irs_if;      // "İrsaliye Durum", waybills only
    QLineEdit* Sorgu_ozel_alan1;  // "Özel Alan 1"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    TTipKutusu* cb_tipi;          // "İşlem Tipi"
    // The ticked kinds: " " for none, else a blank and the codes joined by
    // commas; rebuilt whenever the drop-down closes.
    QString Secilen_Tipler = QStringLiteral(" ");

    QPushButton* bt_raporla;      // "Raporla"
    QPushButton* bt_tasarla;      // "Çıktı Tasarla"
    QPushButton* bt_kapat;        // "Kapat"

    qv::data::DataSet* Tbl_Rapor1; // headers
    qv::data::DataSet* Tbl_Rapor2; // lines of the current header

    // The kind shown (1.. as the family's kind variable said at opening).
    int tur() const { return m_tur; }

    void FormShow() override;
    void FormClose() override;
    void Raporla();
    void Cikti_Tasarla();
    void Cari_Sec();

protected:
    TBelgeRaporu(QWidget* parent, const BelgeRaporTanimi& tanim, int tur);

private:
    QString sablon() const;
    bool detayli() const;
    // The header query with the filled criteria; false when it has no row.
    void sorguyuKur();

    const BelgeRaporTanimi& m_tanim;
    int m_tur;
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
