#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The family of the multi-account voucher, set by its opener: 1 debit and
// credit notes ("Çoklu Borç/Alacak Dekontu"), 2 payments and collections
// ("Çoklu Ödeme/Tahsilat"); 0 when it is closed.
inline int Coklu_Fis_Turu = 0;

// The kind a row of the family writes for its side (1 debit, 2 credit): 1 and
// 2 for family 1, 4 ("Ödeme") and 3 ("Tahsilat") for family 2; 0 for no side.
int cokluFisTipi(int aile, int borcAlacak);

// The multi-account voucher: many vouchers of one family typed into a grid
// (Tbl_TCari, in memory) and written as separate current-account vouchers,
// each committed on its own. Rows without an account or a side are left out
// and counted in the closing message. Modal and single.
class TFrm_Coklu_Cari_Fis;
inline TFrm_Coklu_Cari_Fis* Frm_Coklu_Cari_Fis = nullptr;

class TFrm_Coklu_Cari_Fis : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    explicit TFrm_Coklu_Cari_Fis(QWidget* parent = nullptr);
    ~TFrm_Coklu_Cari_Fis() override;

    // The grid's columns, by the fields of Tbl_TCari.
    enum Kolon { CARI_ID, EVRAK_NO, TUTAR, BORC_ALACAK, ACIKLAMA, TARIH, SAAT, NOTLAR, OZEL_ALAN1, OZEL_ALAN2, OZEL_ALAN3 };

    QStandardItemModel* Tbl_TCari;
    QTableView* cxGrid1;
    QLabel* lbl_kayit_sayisi; // "Kayıt: n" under the title column
    QLabel* lbl_tutar_toplam;
    QPushButton* bt_ekle;     // "Kayıt Ekle"
    QPushButton* bt_sil;      // "KayıtSil"
    QPushButton* bt_kaydet;   // "Kaydet"
    QPushButton* bt_iptal;    // "İptal"

    // A new row (today, now), made current; its number.
    int satirEkle();
    // A cell as an editor writes it: an account or a side by its key (shown
    // by its name), an amount as typed, a date or a time.
    void hucreYaz(int satir, Kolon kolon, const QVariant& deger);
    QVariant hucre(int satir, Kolon kolon) const;

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    void bt_ekleClick() { satirEkle(); }
    void bt_silClick();
    void bt_kaydetClick();
    void bt_iptalClick();

private:
    void altBilgiyiYaz();
    QString tarafAdi(int borcAlacak) const;

    qv::ui::TekOrnek<TFrm_Coklu_Cari_Fis> m_tek;
};

// Opens the multi-account voucher of a family modally; nothing while it or
// the account voucher is open.
void Coklu_Cari_Fis_Ac(QWidget* parent, int aile);
