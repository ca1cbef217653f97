#pragma once

#include "documents/belgepenceresi.h"
#include "ui/pencere.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTimeEdit;

namespace qv::data {
class Binder;
class DataSetModel;
class DbError;
} // namespace qv::data

class TFaturaSatirlari;
class TFaturaAktarim;
class TFaturaEBelge;

// The document number as the window found it; the duplicate check compares
// a changed number with it.
inline QString Eski_Fatura_No;
// Set by every invoice save (the incoming e-invoice list reads it).
inline int Fatura_Kaydedildi = 0;

class TFrm_Fatura;
inline TFrm_Fatura* Frm_Fatura = nullptr;

// Windows of other parts of the program that the invoice opens. Each stays
// empty (its button disabled) until the window it names exists.
// The e-invoice send (0) and preview (1) of the open invoice.
inline std::function<void(TFrm_Fatura*, int)> Fatura_EFatura_Gonder;
// GİB's registered-user query for the invoice's tax number.
inline std::function<void(TFrm_Fatura*, const QString& vkn)> Fatura_Gib_Sorgu;

// "Fatura İşlemler": the one window for every invoice kind (70-75, and the
// till's 80 and 81 viewed read-only), on the document frame over Tbl_Fatura
// and Tbl_Fatura_Satir. The lines, the e-document tab and the tabs that pull
// waybills and orders in are parts of their own.
class TFrm_Fatura : public TBelgePenceresi {
    Q_OBJECT
public:
    explicit TFrm_Fatura(QWidget* parent = nullptr);
    ~TFrm_Fatura() override;

    void satirlarYenilendi() override;
    void bekleyenlerDegisti() override;

    QLineEdit* ed_irsaliye_no;     // "İrsaliye No :"
    QDateEdit* ed_irsaliye_tarihi; // "İrsaliye Tarihi :"
    QCheckBox* cb_cari_isle;       // "Carilere İşle"
    QCheckBox* cb_stok_isle;       // "Stoklara İşle"
    QCheckBox* cb_kapali;          // "Kapalı Fatura"
    QComboBox* ed_kasa;
    QPushButton* bt_kapali_fatura; // "Kapalı Fatura" of the till's sales
    QCheckBox* cb_yazdirildi;      // "Fatura Yazdırıldı mı ?"
    QPushButton* bt_irsaliye_aktar;  // "İrsaliye &Aktar"

    // "&Detay Bilgiler".
    QLineEdit* ed_tevkifat;       // "Tevkifat :"
    QLineEdit* ed_tevkifat_pay;   // hidden
    QLineEdit* ed_tevkifat_payda; // hidden

    TFaturaSatirlari* satirPaneli;
    TFaturaAktarim* aktarim;
    TFaturaEBelge* eBelge;

    // A sale without number first gets one from the number dialog.
    void bt_yazdirClick() override;
    void bt_irsaliye_aktarClick();
    // "Cari Kartı Güncelle" of the e-document tab.
    void cariKartiGuncelle();

protected:
    void FormShow() override;
    void FormClose() override;
    bool kaydetmeyeUygun() override;
    bool sayacYazilabilir() override;
    void yanTablolariKaydet() override;
    void yanTablolariIptal() override;
    void kaydedildi() override;

private:
    // A post refused by the database because another invoice already went
    // out under this number.
    static bool faturaNoCakisti(const qv::data::DbError& e);
    void faturaNoMevcut();
    void kur();
    void bagla();
    void cariDegisti() override;
    void numaraDegisti() override;

    qv::ui::TekOrnek<TFrm_Fatura> m_tek{Frm_Fatura, this};
};

// Openers of existing invoices (the lists, movements and the reminder):
// "Düzenle" needs DEGISTIR, "İncele" INCELE. Nothing happens while an
// invoice window is open.
bool Fatura_Duzenle(QWidget* parent, qint64 id);
bool Fatura_Incele(QWidget* parent, qint64 id);
// The main window's new-invoice commands reach the window from here.
void registerInvoiceWindow();
// The invoice window's send and preview buttons.
void registerEFaturaGonder();
// Sets the hooks of the account card, the invoice, the waybill and the
// carriers.
void registerGibSorgu();
