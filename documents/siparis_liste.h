#pragma once

#include "documents/belgeliste.h"

class QMenu;
class QToolButton;

class TFrm_Siparis_Liste;
inline TFrm_Siparis_Liste* Frm_Siparis_Liste = nullptr;

// "Sipariş Listesi": order headers for the criteria filled in; creates,
// edits, views, copies and deletes orders, sets their approval, and turns an
// order's pending lines into a waybill, an invoice or a receipt. Modeless
// and single; it keeps no grid layout.
class TFrm_Siparis_Liste : public TBelgeListesi {
    Q_OBJECT
public:
    explicit TFrm_Siparis_Liste(QWidget* parent = nullptr);
    ~TFrm_Siparis_Liste() override;

    // Approval "Durumu" (STATU) and delivery "Teslimat" (KAPANDI), kept as
    // text like the kinds.
    TTipKutusu* cb_durumu;
    TTipKutusu* cb_teslimat;
    QString Secilen_Durumlar = QStringLiteral(" ");
    QString Secilen_Teslimatlar = QStringLiteral(" ");

    QToolButton* bt_yeni;       // "&Yeni": its face queries, its menu adds
    QPushButton* bt_durum;      // "Sipariş &Durumu"
    QMenu* pm_durum;
    QPushButton* cxButton6;     // "Aktar (İ&rsaliye)"
    QPushButton* cxButton7;     // "Aktar (&Fatura)"
    QPushButton* cxButton9;     // "Aktar (Fiş)"

    void FormShow() override;
    // "Bekliyor" 1, "Onaylandı" 2, "İptal" 3.
    void Durum(int statu);
    void Kopyala() override;
    void cxButton6Click();
    void cxButton7Click();
    void cxButton9Click();

protected:
    void ekleDurumu(bool yasak) override;

private:
    // The order's pending lines into a new document of `hedef`; false when
    // it had none (the new header is rolled back).
    bool aktar(qv::shell::BelgeAilesiTuru hedef);
    // The conversion into the window `W` of that family, and the window.
    template <class W> void aktarVeAc(W* const& acik, const QString& acikMesaji, qv::shell::BelgeAilesiTuru hedef);

    qv::ui::TekOrnek<TFrm_Siparis_Liste> m_tek;
};

void Siparis_Liste_Ac();
void registerOrderList();
