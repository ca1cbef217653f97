/*
 * Builds the about window in code and shows it modally over the main form, with the application
 * title in enlarged bold type above a close button. Pressing the button closes the window.
 */
#include "shell/hakkinda.h"

#include "platform/application.h"
#include "platform/modal.h"
#include "shell/mainform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFRMHAKKINDA::TFRMHAKKINDA(QWidget* parent)
    // No border icons; "Kapat" and Esc close it.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    m_tek.tut(this);
    setObjectName(QStringLiteral("FRMHAKKINDA"));
    setWindowTitle(QStringLiteral("Hakkında"));
    // Nothing here deletes the window, so closing it is what frees it: create it with new and
    // don't touch it after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    Lbl_Program = new QLabel(qv::platform::applicationTitle(), this);
    Lbl_Program->setObjectName(QStringLiteral("Lbl_Program"));
    Lbl_Program->setAlignment(Qt::AlignCenter);
    QFont font = Lbl_Program->font();
    // Scales the label's own default size, so a 10 point font becomes 15.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    Lbl_Program->setFont(font);

    Btn_Kapat = new QPushButton(QStringLiteral("Kapat"), this);
    Btn_Kapat->setObjectName(QStringLiteral("Btn_Kapat"));
    connect(Btn_Kapat, &QPushButton::clicked, this, &TFRMHAKKINDA::Btn_KapatClick);

    auto* buttons = new QHBoxLayout;
    // Equal stretches on both sides keep the button centred.
    buttons->addStretch();
    buttons->addWidget(Btn_Kapat);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Lbl_Program);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

TFRMHAKKINDA::~TFRMHAKKINDA() = default;

void TFRMHAKKINDA::Btn_KapatClick()
{
    close();
}

void Hakkinda_Ac()
{
    auto* window = new TFRMHAKKINDA(Frm_Ana_Form);
    qv::platform::runModal(*window);
}
