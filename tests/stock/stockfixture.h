#pragma once

// A logged-in company for the stock windows: a user with the stock module and
// the operation rights, the settings row open as the main window leaves it,
// and helpers that write and read committed rows beside the windows.

#include "tests/shell/shellfixture.h"

#include <QVariant>

#include <functional>

class QComboBox;
class QDialog;
class QWidget;

namespace qv::test {

class StockFixture : public ShellFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rights of the logged-in user (columns that get "True").
    virtual QStringList rights() const;

    int count(const QString& table);
    // A committed product; returns its ID.
    qint64 addProduct(const QString& code, const QString& name, const QString& barcode = {});

    // Queues a handler for the next modal window of that objectName.
    template <class W> void expectWindow(const QString& objectName, std::function<void(W&)> drive)
    {
        modal.queue(objectName, [drive](QDialog& d) { drive(static_cast<W&>(d)); });
    }
    // Types text into a widget key by key, Turkish letters included (the
    // test library's own typing knows only ASCII).
    static void typeText(QWidget* widget, const QString& text);
    // Picks an item of a bound combo as a user does.
    static void choose(QComboBox* box, const QString& text);
    // Problems of the modal runner and unexpected messages, as test output.
    void expectQuiet();
};

} // namespace qv::test
