#pragma once

#include "ui/pencere.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TFRMHAKKINDA;
inline TFRMHAKKINDA* FRMHAKKINDA = nullptr;

// The about box: the program's name and version.
class TFRMHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget* parent = nullptr);
    ~TFRMHAKKINDA() override;

    QLabel* Lbl_Program;
    QPushButton* Btn_Kapat;

    void Btn_KapatClick();

private:
    qv::ui::TekOrnek<TFRMHAKKINDA> m_tek{FRMHAKKINDA};
};

// Creates the about box and shows it modally; it frees itself on close.
void Hakkinda_Ac();
