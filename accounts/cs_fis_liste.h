#pragma once

#include "shell/fislistesi.h"
#include "shell/kaynakacici.h"
#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QString>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The payroll window's openers, set by the program; tests put fakes in.
inline qv::shell::FisAcicilari Cs_Bordro_Acicilari;

class TFrm_Cs_Fis_Liste;
inline TFrm_Cs_Fis_Liste* Frm_Cs_Fis_Liste = nullptr;

// "Çek ve Senet Bordroları": the payrolls, newest first; creates, edits,
// views and deletes them. Modeless and single.
class TFrm_Cs_Fis_Liste : public TFisListesi<> {
    Q_OBJECT
public:
    explicit TFrm_Cs_Fis_Liste(QWidget* parent = nullptr);
    ~TFrm_Cs_Fis_Liste() override;

    qv::data::DataSet* Tbl_Rapor1;
    QLineEdit* Sorgu_evrak_no;   // "Bordro No"
    QDateEdit* Sorgu_ftarih;     // "Bordro Tarihi": both ends or none
    QDateEdit* Sorgu_etarih;
    TTipKutusu* cb_tipi;         // "Bordro Türü"
    QLineEdit* Sorgu_ozel_alan1; // "Özel Alan"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    // The ticked kinds (" 141,1411"), a blank alone for none.
    QString Secilen_Tipler = QStringLiteral(" ");
    QLabel* lbl_kayit_sayisi;
    QLineEdit* ed_filtre;     // the grid's filter

    QPushButton* cxButton2;  // "Kayıt Bul"
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton4;  // "&Sil"
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* bt_filtrele;     // "Kayıt &Filtrele"
    QPushButton* bt_filtre_iptal; // "Filtre İ&ptal"
    QPushButton* bt_tumu;         // "Kayıtların" / "Tümünü" / "Göster"
    QPushButton* btn8;            // "Kolon Gizle/&Göster", kept out of sight
    QPushButton* bt_kapat;   // "KAPAT"

    void FormShow() override;

protected:
    // A paper of the payroll that a later payroll names keeps it.
    bool reddet(FisEylemi eylem) override;

private:
    qv::ui::TekOrnek<TFrm_Cs_Fis_Liste> m_tek;
};

// Opens the payroll list, or does nothing while it is open.
void Cs_Fis_Liste_Ac();
