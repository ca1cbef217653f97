#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

class QCheckBox;
class QComboBox;

class TFaturaSatirlari;
class TFaturaAktarim;

class TFrm_Fis;
inline TFrm_Fis* Frm_Fis = nullptr;

// "Fis İşlemler": purchase (161), sale (162), purchase return (163) and sale
// return (164) receipts on the document frame over Tbl_Fis and Tbl_Fis_Satir.
// A receipt has no VAT; its flags tell the database whether it posts to the
// account and to stock, and a closed receipt is paid at once into a cash box.
// Pending order lines of the account are pulled in from the third tab.
class TFrm_Fis : public TBelgePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Fis(QWidget* parent = nullptr);
    ~TFrm_Fis() override;

    void satirlarYenilendi() override;

    QCheckBox* cb_cari_isle;   // "Carilere İşle"
    QCheckBox* cb_stok_isle;   // "Stoklara İşle"
    QCheckBox* cb_kapali;      // "Kapalı Fiş"
    QComboBox* ed_kasa;        // its cash box
    QCheckBox* cb_yazdirildi;  // "Fiş Yazdırıldı mı ?"

    TFaturaSatirlari* satirPaneli;
    // Its "Aktarılacak &Siparişler" tab is this window's third.
    TFaturaAktarim* aktarim;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    qv::ui::TekOrnek<TFrm_Fis> m_tek{Frm_Fis, this};
};

// Openers of saved receipts (the lists, movements): "Düzenle" needs
// DEGISTIR, "İncele" INCELE. Nothing happens while a receipt window is open.
bool Fis_Duzenle(QWidget* parent, qint64 id);
bool Fis_Incele(QWidget* parent, qint64 id);
// The main window's new-receipt commands reach the window from here.
void registerReceiptWindow();
