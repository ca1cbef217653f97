#pragma once

#include "documents/belgeliste.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TFrm_Fatura_Liste;
inline TFrm_Fatura_Liste* Frm_Fatura_Liste = nullptr;

// The list's e-document actions that need the integrator service. Each
// button stays disabled while its hook is empty. The list checks the right
// and the row before it calls one; the hook does the rest.
// "GİB Durum Güncelle": the sending states of the listed rows from the
// integrator (the list is read again afterwards).
inline std::function<void(TFrm_Fatura_Liste&)> Fatura_Liste_Durum_Guncelle;
// "Göster" of the current row's rendering: "HTML" or "PDF".
inline std::function<void(TFrm_Fatura_Liste&, const QString& tur)> Fatura_Liste_Dosya_Goster;
// "indir" of the current row's file: "XML" or "PDF".
inline std::function<void(TFrm_Fatura_Liste&, const QString& tur)> Fatura_Liste_Dosya_Indir;
// "E-Posta" of the current row.
inline std::function<void(TFrm_Fatura_Liste&)> Fatura_Liste_Eposta;
// "Ubl-Xml Fatura Aktar".
inline std::function<void(TFrm_Fatura_Liste&)> Fatura_Liste_Ubl_Aktar;

// "Fatura Listesi": the company's invoices (kinds 70-75 and the till's quick
// sales) for the criteria filled in, with their totals; creates, edits,
// views, deletes and copies invoices. Modeless and single.
class TFrm_Fatura_Liste : public TBelgeListesi {
    Q_OBJECT
public:
    explicit TFrm_Fatura_Liste(QWidget* parent = nullptr);
    ~TFrm_Fatura_Liste() override;

    // Criteria of the invoices' own.
    QCheckBox* Sorgu_taslak;        // "GİB'e Gönderilecek Faturalar (Taslaklar)"

    // Footer.
    QLabel* lbl_kayit_sayisi;
    QLabel* lbl_genel_toplam;
    QLabel* lbl_kdv_toplam;
    QLabel* lbl_iskonto_toplam;
    QLabel* lbl_ara_toplam;
    QLabel* lbl_tevkifat_toplam;

    QPushButton* bt_yeni;           // "&Yeni Fatura Ekle"
    QMenu* pm_yeni;
    QAction* act_alis;              // "Alış (Fatura)"
    QAction* act_satis;             // "Satış (Fatura)"
    QAction* act_alis_iade;         // "Alış İade (Fatura)"
    QAction* act_satis_iade;        // "Satış İade (Fatura)"
    QPushButton* bt_ubl_aktar;      // "Ubl-Xml Fatura Aktar"


    void Yeni(const QString& menuCaption);
    void Sil() override;
    void Kopyala() override;
    void Ubl_Aktar();

protected:
    void satirDegisti() override { updateButtons(); }
    void ekleDurumu(bool yasak) override;

private:
    void updateButtons();

    qv::ui::TekOrnek<TFrm_Fatura_Liste> m_tek;
};

// The main window's "Fatura Listesi": opens the list (modeless), or does
// nothing while it is open.
void Fatura_Liste_Ac();
// Gives the main window's command its handler.
void registerInvoiceList();
