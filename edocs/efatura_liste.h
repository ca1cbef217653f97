#pragma once

// The integrator's e-documents for a period: incoming and sent e-invoices,
// e-archive invoices, incoming and sent e-waybills, one design for the five
// kinds. The rows are a view of the integrator held in the scratch table
// EFATURA_LISTE inside a transaction of the window's own that is rolled back
// before each load and never committed.

#include "edocs/edocmodes.h"
#include "ui/listepenceresi.h"

#include <QDate>
#include <QString>

#include <utility>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace qv::data {
class Transaction;
}
namespace qv::edocs {
class Sozlesme;
}

class TFrm_eFatura_Liste;
class TFrm_eIrsaliye_Liste;
inline TFrm_eFatura_Liste* Frm_eFatura_Liste = nullptr;
inline TFrm_eIrsaliye_Liste* Frm_eIrsaliye_Liste = nullptr;

// The Monday and the Sunday of the week of `gun`, whatever year they fall in.
std::pair<QDate, QDate> haftaAraligi(const QDate& gun);

// The outcome of recording a cancellation in the program's own invoice.
enum class YerelIptal { Tamam, Bulunamadi, BirdenFazla };

// Marks the program's invoice of an e-document cancelled: found by its
// ETTN, else by its number among the outgoing invoices; refused when none
// or several match. The cancellation and the loss of its stock and account
// movements are committed at once.
YerelIptal Yerel_Iptal(const QString& uuid, const QString& belgeNo, const QString& sebep);
// Says why a local cancellation was refused; true when it was recorded.
bool Yerel_Iptal_Mesaji(YerelIptal sonuc);

// An answer whose IsSucceeded is false: its message, or ours when it gave none.
void Entegrator_Reddi(const qv::edocs::Sozlesme& cevap);

class TEBelge_Liste : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    ~TEBelge_Liste() override;

    // The service document kind (AppType) of every call, 1 to 5.
    int tur() const { return m_tur; }

    qv::data::DataSet* Tbl_EFRapor;

    QLabel* lbl_baslik;
    QLabel* lbl_bilgi;
    QComboBox* cb_DateType;    // "Fatura Tarihi" IssueDate, "İşlem Tarihi" CreatedDate
    QDateEdit* ed_StartDate;
    QDateEdit* ed_EndDate;
    QCheckBox* chk_IsNew;      // "Arşivlenmeyenler"
    QCheckBox* chk_okundu;     // "Okunmayanlar"
    QCheckBox* chk_aktarim;    // "Aktarılmayanlar"
    QPushButton* bt_gunluk;
    QPushButton* bt_haftalik;
    QPushButton* bt_aylik;
    QPushButton* bt_yillik;
    QPushButton* bt_listele;   // "Kayıt Listele"
    QPushButton* bt_pdf_indir;
    QPushButton* bt_html_goster;
    QPushButton* bt_pdf_goster;
    QPushButton* bt_xml_indir;
    QPushButton* bt_excel;
    QPushButton* bt_okundu;
    QPushButton* bt_okunmadi;
    QPushButton* bt_arsivle;
    QPushButton* bt_arsivden_cikar;
    QPushButton* bt_kabul_red; // "Fatura KABUL/RED", kind 1
    QPushButton* bt_iptal;     // "Faturayı İptal Et", kinds 2 and 3
    QPushButton* bt_aktar;     // "Faturayı Aktar", kind 1
    QPushButton* bt_eposta;    // "E-Posta Gönder"
    QPushButton* bt_kapat;

    // The criteria of the last load, for a reload after an action.
    void Kayit_Listele();
    enum class Donem { Gunluk, Haftalik, Aylik, Yillik };
    void Donem_Sec(Donem donem, const QDate& bugun = QDate::currentDate());

    // The row's flag at the integrator, then the list again.
    void Durum_Isaretle(const QString& uuid, int deger, const QString& ad);
    void Goster(const QString& tur);
    void Indir(const QString& tur);
    void Fatura_Iptal();
    void Kabul_Red();
    void Fatura_Aktar();
    void Eposta_Gonder();

    void FormClose() override;

protected:
    TEBelge_Liste(QWidget* parent, int tur);
    void listeDegisti() override;

private:
    QString satirMetni(const char* kolon) const;
    void dugmeleriAyarla();
    // The settings row holds the integrator's account.
    bool ayarVar();

    int m_tur;
    qv::data::Transaction* m_tr;
    bool m_yuklendi = false;
};

// "Fatura Listesi": kinds 1 incoming, 2 sent e-invoices, 3 e-archive invoices.
class TFrm_eFatura_Liste : public TEBelge_Liste {
    Q_OBJECT
public:
    TFrm_eFatura_Liste(QWidget* parent, int tur);
    ~TFrm_eFatura_Liste() override;

private:
    qv::ui::TekOrnek<TFrm_eFatura_Liste> m_tek{Frm_eFatura_Liste, this};
};

// "İrsaliye Listesi": kinds 4 incoming and 5 sent e-waybills.
class TFrm_eIrsaliye_Liste : public TEBelge_Liste {
    Q_OBJECT
public:
    TFrm_eIrsaliye_Liste(QWidget* parent, int tur);
    ~TFrm_eIrsaliye_Liste() override;

private:
    qv::ui::TekOrnek<TFrm_eIrsaliye_Liste> m_tek{Frm_eIrsaliye_Liste, this};
};

// The main window's openers: nothing while the list is open.
void eFatura_Liste_Ac(int tur);
void eIrsaliye_Liste_Ac(int tur);

// "Gelen Fatura", "Giden Fatura", "eArşiv Fatura", "Gelen İrsaliye" and
// "Giden İrsaliye".
void registerEBelgeListeleri();
