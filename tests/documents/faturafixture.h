#pragma once

// A logged-in company for the invoice window: a user with every right, the
// invoice window registered with the main window's commands, and helpers
// that put committed rows beside the window and drive it as a user does.

#include "tests/shell/shellfixture.h"

#include <QString>
#include <QVariant>

#include <functional>

class QComboBox;
class QDialog;
class QWidget;
class TBelgePenceresi;
class TFrm_Fatura;

namespace qv::test {

class FaturaFixture : public ShellFixture {
protected:
    FaturaFixture();
    ~FaturaFixture() override;

    // Logs in again as a user with exactly these rights.
    void loginWith(const QStringList& rights);

    // Committed rows. Prices are text so they stay exact ("12.50").
    qint64 addAccount(const QString& unvani, const QString& vergiNo = {});
    qint64 addProduct(const QString& code, const QString& name, int kdv = 20, const QString& satisFiyat = {},
                      const QString& alisFiyat = {});
    qint64 addWarehouse(const QString& name);

    // Runs a menu command of the "Fatura" area ("Satış Faturası", ...) and
    // drives the invoice window it opens; fails the test when none opens.
    void yeniFatura(const char* caption, std::function<void(TFrm_Fatura&)> drive);
    // Opens a saved invoice for editing (or viewing) and drives the window.
    void faturaAc(qint64 id, bool incele, std::function<void(TFrm_Fatura&)> drive);

    // Drives the document window that `opener` shows (found by its class
    // name); fails when none shows.
    template <class W> void ac(const std::function<bool()>& opener, std::function<void(W&)> drive)
    {
        bool shown = false;
        modal.queue(QString::fromLatin1(W::staticMetaObject.className()).mid(1), [&shown, drive](QDialog& d) {
            shown = true;
            drive(static_cast<W&>(d));
        });
        EXPECT_TRUE(opener());
        EXPECT_TRUE(shown);
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    }

    // Chooses the account in the window's account box, as a user does.
    static void cariSec(TBelgePenceresi& w, qint64 cariId);
    // Adds a line through "Ürün Ekle" and the product picker: searches the
    // product by code and picks it with the quantity given.
    void urunEkle(TFrm_Fatura& w, const QString& stokKodu, const QString& miktar = QStringLiteral("1"));
    // The product picker that the next "Ürün Ekle" opens, as urunEkle drives it.
    void urunSec(const QString& stokKodu, const QString& miktar);

    // The template chooser of the next "Yazdır": the shipped template
    // previewed and exported to that PDF file.
    void sablonaPdf(const QString& pdf);
    // Queues a handler for the next modal window of that objectName.
    void onModal(const QString& objectName, std::function<void(QDialog&)> drive);
    // Types text into a widget key by key (Turkish letters too).
    static void typeText(QWidget* widget, const QString& text);
    // Picks the item of a combo box whose text is `text`, as a user does.
    static void choose(QComboBox* box, const QString& text);

    // A value read from the database as text; exact numbers keep their
    // scale ("3.0000").
    static QString text(const QVariant& v);

    // Reads as the document transaction sees it (the open invoice included).
    QVariant inside(const QString& sql, const QVariantList& params = {});
    // Problems of the modal runner and unexpected messages, as test output.
    void expectQuiet();
};

} // namespace qv::test
