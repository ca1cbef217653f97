#pragma once

#include <QMainWindow>

// The main window: every other window is opened from its menus.
class TFrm_Ana_Form : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm_Ana_Form(QWidget* parent = nullptr);
    ~TFrm_Ana_Form() override;
};

inline TFrm_Ana_Form* Frm_Ana_Form = nullptr;

// Creates and shows the main window after a successful login.
void Ana_Form_Ac();
