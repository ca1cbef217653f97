#pragma once

#include <QWidget>

class TFrm_Fatura;

// The invoice window's "eFatura-eArşiv" tab.
class TFaturaEBelge : public QWidget {
    Q_OBJECT
public:
    explicit TFaturaEBelge(TFrm_Fatura* fatura);
    ~TFaturaEBelge() override;

    void sekmeGosterildi();
    void FormShow();
    void FormClose();

private:
    TFrm_Fatura* m_fatura;
};
