#pragma once

// "Fatura Durum Güncelleme": the answer to an incoming commercial invoice
// (acceptance or rejection) and the cancellation of an e-archive invoice,
// both for the current row of the e-invoice list that opened it.

#include "ui/pencere.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEBelge_Liste;

// 1 e-archive cancel, 2 accept or reject.
inline int Onay_Turu = 0;

class TFrm_ef_rapor_onay;
inline TFrm_ef_rapor_onay* Frm_ef_rapor_onay = nullptr;

class TFrm_ef_rapor_onay : public qv::ui::DialogPencere<QDialog> {
    Q_OBJECT
public:
    TFrm_ef_rapor_onay(TEBelge_Liste* liste);
    ~TFrm_ef_rapor_onay() override;

    QLabel* Label1;        // the document
    QLabel* Label2;        // the party
    QComboBox* cb_cevap;   // "FATURA RED" RED, "FATURA KABUL" KABUL
    QLabel* lbl_not;       // "İptal Sebebi :" or "Açıklama:"
    QLineEdit* ed_aciklama;
    QPushButton* bt_gonder; // "Gönder >>"
    QPushButton* bt_kapat;  // "Kapat"

    void bt_gonderClick();

private:
    // The call of the window's mode and what a success records here.
    void gonder(const QString& uuid, const QString& belgeNo, const QString& metin);

    TEBelge_Liste* m_liste;
    qv::ui::TekOrnek<TFrm_ef_rapor_onay> m_tek{Frm_ef_rapor_onay, this};
};
