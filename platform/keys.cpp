#include "platform/keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace qv::platform {

WindowKeys::WindowKeys(QWidget* window) : QObject(window), m_window(window)
{
    // The application sees a key before the focused control does, whichever
    // control of the window has the focus.
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys()
{
    qApp->removeEventFilter(this);
}

void WindowKeys::bind(QKeyCombination key, QAbstractButton* button)
{
    m_bindings.push_back({key, button, {}});
}

void WindowKeys::bind(QKeyCombination key, std::function<void()> action)
{
    m_bindings.push_back({key, nullptr, [action = std::move(action)](QWidget*) { action(); }});
}

void WindowKeys::bind(QKeyCombination key, std::function<void(QWidget*)> action)
{
    m_bindings.push_back({key, nullptr, std::move(action)});
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    for (const Binding& b : m_bindings) {
        if (key->keyCombination() != b.key)
            continue;
        if (b.button) {
            if (b.button->isEnabled() && b.button->isVisibleTo(m_window))
                b.button->click();
        } else if (b.action) {
            b.action(w);
        }
        return true;
    }
    if (m_enterMovesFocus && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && key->modifiers() == Qt::NoModifier && !qobject_cast<QAbstractButton*>(w)
        && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w)) {
        // Enter becomes Tab, as the windows were designed with.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(w, &tab);
        return true;
    }
    return false;
}

} // namespace qv::platform
