#include "shell/mainform.h"

#include <QApplication>

TFrm_Ana_Form::TFrm_Ana_Form(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Frm_Ana_Form"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QApplication::applicationDisplayName());
    resize(1024, 700);
}

TFrm_Ana_Form::~TFrm_Ana_Form()
{
    if (Frm_Ana_Form == this)
        Frm_Ana_Form = nullptr;
}

void Ana_Form_Ac()
{
    if (Frm_Ana_Form)
        return;
    Frm_Ana_Form = new TFrm_Ana_Form();
    Frm_Ana_Form->show();
}
