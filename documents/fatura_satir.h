#pragma once

#include <QWidget>

class QPushButton;
class QTableView;
class TFrm_Fatura;

// The line grid of the invoice window with everything that adds, prices,
// changes or removes invoice lines.
class TFaturaSatirlari : public QWidget {
    Q_OBJECT
public:
    explicit TFaturaSatirlari(TFrm_Fatura* fatura);
    ~TFaturaSatirlari() override;

    void FormShow();
    void FormClose();
    void satirlariYenile();

    QTableView* cxGrid1;
    QPushButton* bt_ekle; // "Ürün Ekle" (Insert)
    QPushButton* bt_sil;  // "Ürün Sil" (Shift+Delete)

    void bt_ekleClick();
    void bt_silClick();

private:
    TFrm_Fatura* m_fatura;
};
