#pragma once

#include "ui/pencere.h"

#include <QDialog>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The kind of number the dialog gives, set by its opener just before it
// opens and back to 0 when it closes: 1 e-invoice, 2 e-archive invoice,
// 3 e-archive invoice of an internet sale, 4 paper invoice, 5 e-waybill.
inline int EvrakNo_Turu = 0;
// 1 after "Evrak Numarası Ver" wrote an invoice number, 0 after "Kapat";
// Esc leaves it alone.
inline int EvrakNo_Verildi = 0;
// The kind (1-4) of the number last written into an invoice since an
// invoice window opened (that resets it, and EvrakNo_Verildi, to 0).
inline int Verilen_EvrakNo_Turu = 0;

// The integrator's last issued number of a series, or why it gave none.
struct SonBelgeNo {
    QString no;
    QString hata; // set when there is no number: the service's message
};
// The integrator's last issued number of a series (`appType` 1, 3 or 5,
// `seri` the settings column's text). Empty until the integrator client
// exists; the dialog then refuses the electronic kinds.
inline std::function<SonBelgeNo(int appType, const QString& seri)> EvrakNo_Son_Numara;

class TFrm_EvrakNo_Sec;
inline TFrm_EvrakNo_Sec* Frm_EvrakNo_Sec = nullptr;

// "Evrak No Ver": proposes the next number of the open invoice or waybill
// and writes it into the document row (uncommitted, in the document's own
// transaction).
class TFrm_EvrakNo_Sec : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_EvrakNo_Sec(QWidget* parent = nullptr);
    ~TFrm_EvrakNo_Sec() override;

    QGroupBox* grup;          // "Fatura Evrak No"
    QLineEdit* ed_evrakno;    // "Evrak No :"
    QLabel* lbl_son;          // the last number of the series
    QPushButton* bt_kapat;    // "&Kapat"
    QPushButton* bt_ver;      // "Evrak Numarası Ver"

    void FormShow();
    // Why the dialog has no number to propose; it then does not open.
    QString oneriYok() const { return m_oneriYok; }
    void bt_verClick();
    void bt_kapatClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString m_oneriYok;
    qv::ui::TekOrnek<TFrm_EvrakNo_Sec> m_tek{Frm_EvrakNo_Sec, this};
};

// Opens the dialog modally for EvrakNo_Turu.
void EvrakNo_Ver_Goster(QWidget* parent = nullptr);
