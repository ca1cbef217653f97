/*
 * Handles the key presses of one window ahead of its controls, through an event filter on the
 * application. A press is tried against the bindings in the order they were added, then against
 * the pick list's rules, then against the rule that Enter moves the focus. Returning true consumes
 * the press; false lets it go on to the control. Focus moves by sending a made-up Tab press, which
 * passes through this same filter, so a binding on Tab would catch it too.
 */
#include "platform/keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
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
    // Wrapped to drop the control, so that both kinds of action fit the one Binding type.
    m_bindings.push_back({key, nullptr, [action = std::move(action)](QWidget*) { action(); }});
}

void WindowKeys::bind(QKeyCombination key, std::function<void(QWidget*)> action)
{
    m_bindings.push_back({key, nullptr, std::move(action)});
}

void WindowKeys::setPickList(QWidget* list, std::function<void()> pick)
{
    m_pickList = list;
    m_pick = std::move(pick);
}

namespace {

void sendTab(QWidget* w, bool back)
{
    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(w, &tab);
}

} // namespace

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt hands a key press to the native window object before the widget; skipping what is no
    // widget keeps one press from acting twice.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // A combo box's open popup is a window of its own, so its keys are left alone.
    if (w->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    for (const Binding& b : m_bindings) {
        if (key->keyCombination() != b.key)
            continue;
        // The first match consumes the key even when its button is disabled or hidden, so the
        // control never receives it.
        if (b.button) {
            if (b.button->isEnabled() && b.button->isVisibleTo(m_window))
                b.button->click();
        } else if (b.action) {
            b.action(w);
        }
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (m_pickList && key->modifiers() == Qt::NoModifier) {
        // The control with the focus may be a child of the list, such as a cell editor, and counts
        // as the list.
        const bool inList = w == m_pickList || m_pickList->isAncestorOf(w);
        if (enter) {
            if (inList)
                m_pick();
            else
                sendTab(w, false);
            return true;
        }
        if (!inList && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            sendTab(w, key->key() == Qt::Key_Up);
            return true;
        }
        return false;
    }
    if (m_enterMovesFocus && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && key->modifiers() == Qt::NoModifier && !qobject_cast<QAbstractButton*>(w)
        && !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w)) {
        // An editable box takes what was typed first, as Enter does in it
        // anywhere else (a name typed whole chooses that row); straight to
        // its editor, not through this filter again.
        auto* kutu = qobject_cast<QComboBox*>(w);
        // The key may have reached the line edit inside the box, whose parent is the box.
        if (!kutu)
            kutu = qobject_cast<QComboBox*>(w->parentWidget());
        if (kutu && kutu->isEditable() && kutu->lineEdit()) {
            QKeyEvent kopya(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            static_cast<QObject*>(kutu->lineEdit())->event(&kopya);
        }
        // Enter becomes Tab, as the windows were designed with.
        sendTab(w, false);
        return true;
    }
    return false;
}

} // namespace qv::platform
