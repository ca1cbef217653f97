#pragma once

#include "documents/belgeliste.h"

class QLabel;
class QMenu;
class QToolButton;

class TFrm_Fis_Liste;
inline TFrm_Fis_Liste* Frm_Fis_Liste = nullptr;

// "Fiş Listesi": receipts for the criteria filled in, with their totals;
// creates, edits, views, copies and deletes receipts and turns one into an
// invoice that posts nothing. Modeless and single.
class TFrm_Fis_Liste : public TBelgeListesi {
    Q_OBJECT
public:
    explicit TFrm_Fis_Liste(QWidget* parent = nullptr);
    ~TFrm_Fis_Liste() override;

    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_genel_toplam;
    QLabel* lbl_toplam;
    QLabel* lbl_iskonto_toplam;

    QToolButton* bt_yeni;     // "&Yeni": its face queries, its menu adds
    QPushButton* bt_aktar;    // "Aktar (&Fatura)"

    void Kopyala() override;
    void Faturaya_Aktar();

protected:
    void ekleDurumu(bool yasak) override;

private:
    qv::ui::TekOrnek<TFrm_Fis_Liste> m_tek;
};

void Fis_Liste_Ac();
void registerReceiptList();
