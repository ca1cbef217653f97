#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QShowEvent>
#include <QtGlobal>

#include "platform/dialogs.h"
#include "platform/modal.h"

#include <utility>

class QWidget;

namespace qv::ui {

// A member of a window that holds the one global pointer of its kind
// (`Frm_Stok_Liste`): set while the window lives, cleared as the window is
// destroyed, before its widgets go, unless a newer window took it already.
// The opener's rule goes with it: while the pointer is set, a second
// request does nothing.
template <class T>
class TekOrnek {
public:
    TekOrnek(T*& global, T* pencere)
        : m_global(global)
        , m_pencere(pencere)
    {
        global = pencere;
    }
    // Holds nothing until tut(): for a window that takes the pointer only
    // once it is built.
    explicit TekOrnek(T*& global)
        : m_global(global)
    {
    }
    // Takes the pointer; with yalnizBossa, only when no other window holds it.
    void tut(T* pencere, bool yalnizBossa = false)
    {
        m_pencere = pencere;
        if (!yalnizBossa || !m_global)
            m_global = pencere;
    }
    ~TekOrnek()
    {
        if (m_global == m_pencere)
            m_global = nullptr;
    }
    Q_DISABLE_COPY_MOVE(TekOrnek)

private:
    T*& m_global;
    T* m_pencere = nullptr;
};

// Gives a window the whole work area of the primary screen, its frame
// included, so nothing at its edges is cut off; once it is shown and its frame
// is known, the window is fitted again. A Pencere is placed so again as it is
// first shown.
void ekranaSigdir(QWidget* pencere);
bool ekraniKaplar(const QWidget* pencere);

// The events of a window as its rules are written: FormShow once, at the
// first show; FormCloseQuery before a close goes on; FormClose once, when a
// close was accepted. Base is QWidget, QDialog or a class over them.
template <class Base>
class Pencere : public Base {
public:
    using Base::Base;

    virtual void FormShow() {}
    virtual void FormClose() {}

protected:
    // False keeps the window open (unsaved changes the user chose to keep,
    // a window left only through its own buttons).
    virtual bool FormCloseQuery() { return true; }

    // What a window left only through its own buttons says of them.
    virtual QString kapatmaYolu() const
    {
        return QStringLiteral("Bu pencere \"Kaydet\" ya da \"İptal\" düğmesiyle kapatılır.");
    }

    bool gosterildi() const { return m_gosterildi; }
    bool kapandi() const { return m_kapandi; }

public:
    void setVisible(bool visible) override
    {
        // A window given the whole work area is placed again as it is first
        // created: a flag set after that (a list kept on top) moves it again
        // by its frame, and a window manager would put the frame, not the
        // window, where the window was meant to be.
        if (visible && !this->testAttribute(Qt::WA_WState_Created) && ekraniKaplar(this))
            ekranaSigdir(this);
        Base::setVisible(visible);
    }

protected:

    void showEvent(QShowEvent* event) override
    {
        Base::showEvent(event);
        if (!m_gosterildi) {
            m_gosterildi = true;
            FormShow();
        }
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (!kapanisiYap()) {
            event->ignore();
            // A window manager that shows the close button the window asked
            // not to have: the user is told the way out.
            if (event->spontaneous() && !(this->windowFlags() & Qt::WindowCloseButtonHint))
                platform::dialogs().info(kapatmaYolu(), QStringLiteral("Bilgi"));
            return;
        }
        Base::closeEvent(event);
    }

    // FormCloseQuery and, once, FormClose; false when the window stays.
    bool kapanisiYap()
    {
        if (m_kapandi)
            return true;
        if (!FormCloseQuery())
            return false;
        m_kapandi = true;
        FormClose();
        return true;
    }

    // FormClose once without FormCloseQuery: for a window freed without a
    // close, which must still give back what its opener changed.
    void kapanisiBitir()
    {
        if (m_kapandi)
            return;
        m_kapandi = true;
        FormClose();
    }

private:
    bool m_gosterildi = false;
    bool m_kapandi = false;
};

// A dialog left through accept(), reject() or done() (a picker's choice, a
// chooser's button) as well as through a close: those send no close event,
// so the same rules run there.
template <class Base = QDialog>
class DialogPencere : public Pencere<Base> {
public:
    using Pencere<Base>::Pencere;

    void done(int sonuc) override
    {
        if (this->kapanisiYap())
            Base::done(sonuc);
    }
};

// The opener of a single-instance modal window: nothing while one is open,
// else a new window run modally (freed when it closes).
template <class T, class... Args>
void tekModalAc(T* const& acik, Args&&... args)
{
    if (acik)
        return;
    auto* pencere = new T(std::forward<Args>(args)...);
    qv::platform::runModal(*pencere);
}

} // namespace qv::ui
