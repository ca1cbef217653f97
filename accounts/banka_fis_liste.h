#pragma once

#include "shell/fislistesi.h"
#include "shell/kaynakacici.h"
#include "ui/listepenceresi.h"
#include "ui/tipkutusu.h"

#include <QList>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::accounts {

// The bank voucher kinds by their captions, in the filter's order.
const QList<TipTanimi>& bankaFisTipleri();
// The same plus the cheque and note payroll kinds of the bank ledger.
const QList<TipTanimi>& bankaHareketTipleri();

} // namespace qv::accounts

// The bank voucher window, set by the program; tests put fakes in.
inline qv::shell::FisAcicilari Banka_Fis_Acicilari;

// What the two bank lists share: the criteria over the voucher or the
// movement table, each bound, and their buttons.
class TBanka_Listesi : public qv::ui::ListePenceresi {
    Q_OBJECT
public:
    ~TBanka_Listesi() override;

    QLineEdit* Sorgu_evrak_no;    // "Evrak No "
    QDateEdit* Sorgu_ftarih;      // "Evrak Tarihi": both ends or none
    QDateEdit* Sorgu_etarih;
    QLineEdit* Sorgu_hesap;       // "Hesap No"
    QComboBox* Sorgu_giris_cikis; // "Borç" 1, "Alacak" 2, "Tümü"
    TTipKutusu* cb_tipi;          // "Hareket  Tipi"
    QLineEdit* Sorgu_aciklama;    // "Açıklama"
    QLineEdit* Sorgu_ozel_alan1;  // "Özel Alan :"
    QLineEdit* Sorgu_ozel_alan2;
    QLineEdit* Sorgu_ozel_alan3;
    // The ticked kinds (" 131,1310"), a blank alone for none.
    QString Secilen_Tipler = QStringLiteral(" ");

    QLineEdit* ed_filtre;
    QLabel* lbl_kayit_sayisi;

    QPushButton* cxButton2;  // "Sorgula"
    QPushButton* cxButton25; // "&Düzenle"
    QPushButton* cxButton3;  // "İ&ncele"
    QPushButton* cxButton26; // "Excel'e &Aktar >>"
    QPushButton* btn8;       // "Kolon Gizle/&Göster"
    QPushButton* bt_kapat;   // "KAPAT"

    void FormShow() override;

protected:
    // `tablo` qualifies the criteria's columns ("banka_fis", "banka_hareket").
    TBanka_Listesi(QWidget* parent, const QString& tablo, const QList<TipTanimi>& tipler, Tanim tanim);

    // Lays the window out: criteria, filter, grid, the footer's labels, then
    // `dugmeler`.
    void yerlesim(const QList<QPushButton*>& dugmeler, const QList<QLabel*>& toplamlar = {});
};

// "Banka Fiş Listesi": the bank vouchers, newest first; creates, edits,
// copies, views and deletes them. Modeless and single.
class TFrm_Banka_Fis_Liste;
inline TFrm_Banka_Fis_Liste* Frm_Banka_Fis_Liste = nullptr;

class TFrm_Banka_Fis_Liste : public TFisListesi<TBanka_Listesi> {
    Q_OBJECT
public:
    explicit TFrm_Banka_Fis_Liste(QWidget* parent = nullptr);
    ~TFrm_Banka_Fis_Liste() override;

    qv::data::DataSet* Tbl_Rapor1;

    QPushButton* cxButton36; // "&Kopyala"
    QPushButton* cxButton4;  // "&Sil"

private:
    qv::ui::TekOrnek<TFrm_Banka_Fis_Liste> m_tek;
};

// Opens the bank voucher list, or does nothing while it is open.
void Banka_Fis_Liste_Ac();
