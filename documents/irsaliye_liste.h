#pragma once

#include "documents/belgeliste.h"

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QRadioButton;

class TFrm_Irsaliye_Liste;
inline TFrm_Irsaliye_Liste* Frm_Irsaliye_Liste = nullptr;

// The list's e-waybill actions that need the integrator service; each button
// stays disabled while its hook is empty. The list checks the right and the
// row before it calls one.
inline std::function<void(TFrm_Irsaliye_Liste&)> Irsaliye_Liste_Durum_Guncelle;
inline std::function<void(TFrm_Irsaliye_Liste&, const QString& tur)> Irsaliye_Liste_Dosya_Goster;
inline std::function<void(TFrm_Irsaliye_Liste&, const QString& tur)> Irsaliye_Liste_Dosya_Indir;
inline std::function<void(TFrm_Irsaliye_Liste&)> Irsaliye_Liste_Eposta;

// The invoice kind a waybill is invoiced as, with the invoice's direction:
// outgoing 51 → 71, 52 → 72, 54 → 74 (direction 2), incoming 50 → 70,
// 53 → 73, 55 → 75 (direction 1). {0, 0} for any other kind.
struct FaturaTuru {
    int tipi = 0;
    int girisCikis = 0;
};
FaturaTuru Irsaliye_Fatura_Turu(int irsaliyeTipi);

// Invoices a waybill: a new invoice of its kind for its account, posted and
// opened modally; the invoice window takes the waybill's lines over and
// marks it invoiced when saved. False when nothing opened (an invoice window
// is open, a kind that is not invoiced).
bool Irsaliye_Faturalandir(QWidget* parent, qint64 irsaliyeId, int irsaliyeTipi, const QVariant& cariId);

// "İrsaliye Listesi": the company's waybills for the criteria filled in;
// creates, edits, views, deletes, copies and invoices waybills. A waybill
// once invoiced is no longer edited, copied, deleted or invoiced here.
// Modeless and single.
class TFrm_Irsaliye_Liste : public TBelgeListesi {
    Q_OBJECT
public:
    explicit TFrm_Irsaliye_Liste(QWidget* parent = nullptr);
    ~TFrm_Irsaliye_Liste() override;

    QCheckBox* Sorgu_taslak;       // "GİB'e Gönderilecek İrsaliyeler (Taslaklar)"
    // `faturali`: "Tüm İrsaliyeler" "0", "Faturalaştırılacak İrsaliyeler " "I",
    // "Faturalandırılan İrsaliyeler" "F".
    QRadioButton* rb_tumu;
    QRadioButton* rb_faturalasacak;
    QRadioButton* rb_faturalanan;

    QPushButton* bt_yeni;        // "&Yeni İrsaliye Ekle"
    QMenu* pm_yeni;
    QPushButton* bt_faturalandir; // "Faturalandır"

    // The invoicing criterion as stored: "0", "I" or "F".
    QString faturali() const;

    void Yeni(const QString& menuCaption);
    void Sil() override;
    void Kopyala() override;
    void Faturalandir();

protected:
    void satirDegisti() override { updateButtons(); }
    void ekleDurumu(bool yasak) override;
    bool duzenlenebilir() override;

private:
    void updateButtons();
    // The current row was invoiced: says `mesaj` and answers true.
    bool faturalandi(const QString& mesaj);

    qv::ui::TekOrnek<TFrm_Irsaliye_Liste> m_tek;
};

void Irsaliye_Liste_Ac();
// Gives the main window's command its handler.
void registerWaybillList();
