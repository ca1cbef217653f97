#pragma once

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;

namespace qv::platform {

// The keys of one window: pressed anywhere in it, a key clicks its button
// (F2 "Kaydet", F3 "İptal", Insert, Ctrl+P ...) but only while that button
// is enabled; and, where the window wants it, Enter moves to the next field
// as Tab does.
class WindowKeys : public QObject {
    Q_OBJECT
public:
    explicit WindowKeys(QWidget* window);
    ~WindowKeys() override;

    void bind(QKeyCombination key, QAbstractButton* button);
    void bind(QKeyCombination key, std::function<void()> action);
    // The action learns which control of the window the key reached.
    void bind(QKeyCombination key, std::function<void(QWidget*)> action);
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
    // A picker's result list: Enter in it picks; elsewhere Enter moves on and
    // Up and Down move between the criteria, as Tab and Shift+Tab do.
    void setPickList(QWidget* list, std::function<void()> pick);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QKeyCombination key;
        QAbstractButton* button;
        std::function<void(QWidget*)> action;
    };
    QWidget* m_window;
    std::vector<Binding> m_bindings;
    bool m_enterMovesFocus = false;
    QWidget* m_pickList = nullptr;
    std::function<void()> m_pick;
};

} // namespace qv::platform
