#pragma once

#include "platform/keys.h"
#include "platform/widgets.h"
#include "ui/pencere.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

#include <functional>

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
    // The two ways out: "Kaydet" (F2) as `bt_kaydet` under its caption and
    // "İptal" (F3) as `bt_iptal`, at the right of the row returned.
    QHBoxLayout* kaydetIptal(QPushButton*& kaydet, QPushButton*& iptal, std::function<void()> kaydetIse,
                             std::function<void()> iptalIse, const QString& kaydetBasligi = QStringLiteral("Kaydet"))
    {
        kaydet = platform::namedButton(this, "bt_kaydet", kaydetBasligi);
        iptal = platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
        QObject::connect(kaydet, &QPushButton::clicked, this, std::move(kaydetIse));
        QObject::connect(iptal, &QPushButton::clicked, this, std::move(iptalIse));
        auto* keys = new platform::WindowKeys(this);
        keys->bind(Qt::Key_F2, kaydet);
        keys->bind(Qt::Key_F3, iptal);
        auto* satir = new QHBoxLayout;
        satir->addStretch();
        satir->addWidget(kaydet);
        satir->addWidget(iptal);
        return satir;
    }
    // The window's body over its row of buttons.
    void govde(QLayout* icerik, QLayout* dugmeler)
    {
        auto* duzen = new QVBoxLayout(this);
        duzen->addLayout(icerik, 1);
        duzen->addLayout(dugmeler);
    }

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
