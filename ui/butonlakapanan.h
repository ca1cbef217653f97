#pragma once

#include "ui/pencere.h"

#include <QDialog>

namespace qv::ui {

// A window left only through its own buttons ("Kaydet", "İptal"): it has no
// border icons, and Esc or a close from outside does nothing until one of
// them calls kapat().
template <class Base = QDialog>
class ButonlaKapanan : public Pencere<Base> {
public:
    explicit ButonlaKapanan(QWidget* parent)
        : Pencere<Base>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
    }

protected:
    void kapat()
    {
        m_kapaniyor = true;
        this->close();
    }
    bool kapaniyor() const { return m_kapaniyor; }
    bool FormCloseQuery() override { return m_kapaniyor; }
    void reject() override
    {
        if (m_kapaniyor)
            Base::reject();
    }

private:
    bool m_kapaniyor = false;
};

} // namespace qv::ui
