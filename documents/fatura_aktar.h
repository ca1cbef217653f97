#pragma once

#include <QObject>

class QWidget;
class TFrm_Fatura;

// The invoice window's tabs that pull pending waybills and orders of the
// account into the invoice, and the list of waybills already linked to it.
class TFaturaAktarim : public QObject {
    Q_OBJECT
public:
    explicit TFaturaAktarim(TFrm_Fatura* fatura);
    ~TFaturaAktarim() override;

    QWidget* tab_irsaliyeler; // "&Faturalandırılacak İrsaliyeler"
    QWidget* tab_bagli;       // "Bağlı İ&rsaliyeler"
    QWidget* tab_siparisler;  // "Faturalandırılacak &Siparişler"

    void sekmeGosterildi(QWidget* page);
    void FormShow();
    void FormClose();
    void listeleriYenile();

private:
    TFrm_Fatura* m_fatura;
};
