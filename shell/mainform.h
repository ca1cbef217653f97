#pragma once

#include "ui/pencere.h"

#include <QMainWindow>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QToolButton;

// "True" when the reminder window opens after login (Acilis.ini, UYARI/DURUM).
inline QString Uyari_Durum;

// Start-up steps that belong to windows of later parts of the program: each
// acts once its window exists.
inline std::function<void()> Uyari_Goster;       // the reminder window, modeless
inline std::function<void()> Hizli_Satis_Baslat; // a new quick sale in the till, modal
inline std::function<void()> EBelge_Acilis;      // the login at the integrator, then the settings row committed

class TFrm_Ana_Form;
inline TFrm_Ana_Form* Frm_Ana_Form = nullptr;

// The main window: its toolbar and menus open every other window.
class TFrm_Ana_Form : public qv::ui::Pencere<QMainWindow> {
    Q_OBJECT
public:
    explicit TFrm_Ana_Form(QWidget* parent = nullptr);
    ~TFrm_Ana_Form() override;

    QToolBar* tb_custom1;    // "Custom 1"
    QToolBar* tb_sag_menu;   // "Sag_Menu"
    QMenuBar* mainmenu;      // never shown
    QStatusBar* dxStatusBar1;
    QLabel* panels[8];
    QWidget* workArea;

    // The module buttons of the toolbar, by caption ("Cariler", ...).
    QToolButton* toolButton(const QString& caption) const;
    QToolButton* dxBarLargeButton1; // "Programdan Çıkış"
    QToolButton* btn_hatirlatici;
    QToolButton* btn_ayarlar;
    QToolButton* btn_tanimlar;
    QToolButton* btn_yardim;
    QToolButton* btn_firma_degistir;

    QMenu* pm_tanimlar;
    QMenu* pm_yardim;
    QMenu* pm_hizli_islem;
    QMenu* menu(const QString& objectName) const;

    void FormCreate();
    void FormShow() override;
    void Kullanici_Yetki();
    // The status bar's company and user panels; the start sizes them at 10
    // pixels a character plus 100, the company switch plus 50.
    void showCompanyAndUser(int extraWidth);
    void dxBarLargeButton1Click();
    void hizliIslemClick();

protected:
    bool FormCloseQuery() override;

private:
    QMenu* buildMenu(const QString& objectName, const QString& area, const QStringList& entries);
    QToolButton* addDropDown(QToolBar* bar, const QString& caption, QMenu* menu, const QString& icon);
    QToolButton* addCommandButton(QToolBar* bar, const QString& area, const QString& caption, const QString& icon);
    static void refreshButton(QToolButton* b);

    bool m_exiting = false;
    qv::ui::TekOrnek<TFrm_Ana_Form> m_tek{Frm_Ana_Form};
};

// The start after a successful login: creates and shows the main window,
// then the reminder window and the till when the settings say so.
void Ana_Form_Ac();

// Gives the commands of the shell's own windows their handlers.
void registerShellCommands();
