#pragma once

#include <QObject>

#include <functional>

class QPushButton;
class QTableView;
class QWidget;
class BelgeHostu;

namespace qv::data {
class DataSet;
class DataSetModel;
} // namespace qv::data

// The waybill and order windows, read-only from inside the invoice (the
// waybill or order is the current row of its shared dataset); each button
// stays disabled until its window exists.
inline std::function<void(QWidget*)> Irsaliye_Incele_Ac;
inline std::function<void(QWidget*)> Siparis_Incele_Ac;

// The invoice window's tabs that pull pending waybills and orders of the
// account into the invoice, and the list of waybills already linked to it.
// Everything is posted into the document transaction at once, so the
// invoice's "Kaydet" or "İptal" decides about the waybills and lines too.
class TFaturaAktarim : public QObject {
    Q_OBJECT
public:
    explicit TFaturaAktarim(BelgeHostu* belge);
    ~TFaturaAktarim() override;

    QWidget* tab_irsaliyeler; // "&Faturalandırılacak İrsaliyeler"
    QWidget* tab_bagli;       // "Bağlı İ&rsaliyeler"
    QWidget* tab_siparisler;  // "Faturalandırılacak &Siparişler"

    // Pending waybills of the account.
    QTableView* grid_irsaliyeler;
    QPushButton* bt_irsaliye_secili; // "<< Seçili İrsaliyeyi Aktar"
    QPushButton* bt_irsaliye_tumu;   // "<< Tümünü Aktar"
    QPushButton* bt_irsaliye_incele; // "İrsaliye İncele"
    // Waybills linked to this invoice.
    QTableView* grid_bagli;
    QPushButton* bt_bagli_incele;    // "İrsaliye İncele"
    // Pending order lines of the account.
    QTableView* grid_siparisler;
    QPushButton* bt_siparis_secili;  // "<< Seçili Siparişi Aktar"
    QPushButton* bt_siparis_tumu;    // "<< Tümünü Aktar"
    QPushButton* bt_siparis_incele;  // "Sipariş İncele"

    // The window's current tab changed to `page`.
    void sekmeGosterildi(QWidget* page);
    // When the window shows: a view disables the transfer buttons; an
    // invoice opened from a waybill takes that waybill's lines.
    void FormShow();
    void FormClose();
    // The pending and linked waybill lists re-read (a waybill given back by
    // a line delete).
    void listeleriYenile();

    void bt_irsaliye_seciliClick();
    void bt_irsaliye_tumuClick();
    void bt_siparis_seciliClick();
    void bt_siparis_tumuClick();
    // "İrsaliye İncele" of the pending (false) or linked (true) list.
    void irsaliyeIncele(bool bagli);
    void bt_siparis_inceleClick();

private:
    void bekleyenIrsaliyeleriAc();
    void bekleyenSiparisleriAc();
    void bagliIrsaliyeleriAc();
    // The current waybill of Tbl_Irsaliye_Aktar becomes this invoice's.
    void irsaliyeyiAktar();
    void irsaliyelerAktarildi();
    void siparisSatiriniAktar();
    void siparislerAktarildi();

    BelgeHostu* m_belge;
    qv::data::DataSetModel* m_irsaliyeModel;
    qv::data::DataSetModel* m_bagliModel;
    qv::data::DataSetModel* m_siparisModel;
    bool m_inceleniyor = false;
};
