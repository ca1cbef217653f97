#pragma once

// A company with a till set up: the walk-in customer, the till's warehouse,
// a cash box and a card terminal in the settings, the till and its payment
// windows registered, receipts printed into a list instead of a printer.

#include "tests/documents/faturafixture.h"

#include "platform/sound.h"
#include "report/report.h"

#include <QList>

#include <initializer_list>

class QWidget;
class TFrm_Hizli_Satis;

namespace qv::test {

class TillFixture : public FaturaFixture {
protected:
    TillFixture();
    ~TillFixture() override;

    // A product with a barcode and a quick-sale price (VAT included).
    qint64 urun(const QString& barkod, const QString& ad, const QString& fiyat, int kdv = 20);
    // A weighed-item layout, committed.
    void tanim(const char* isaret, int fiyatMiktar, int p, int f, int d);

    // Starts a sale from the main window's command and drives the till.
    void tillAc(std::function<void(TFrm_Hizli_Satis&)> drive);
    // Types a code into the barcode box and presses Enter, as a scanner does.
    static void okut(TFrm_Hizli_Satis& w, const QString& barkod);
    // A cashier's step at the keyboard: typed into the focused field, then
    // Enter, which leaves the focus on the next field.
    struct Tuslama {
        const char* yazilan;
        QWidget* odak;
        QWidget* sonraki;
    };
    // Each step typed where the focus is; the window stays open throughout.
    static void tusla(const QWidget& pencere, std::initializer_list<Tuslama> adimlar);
    // The current sale's header as the till's transaction sees it.
    QVariant baslikDegeri(const char* kolon);

    qint64 perakende = 0; // the walk-in customer
    qint64 depo = 0;
    qint64 kasa = 0;
    qint64 pos = 0;
    qint64 pos2 = 0;
    platform::RecordingSound ses;
    QList<report::PreparedReport> basilanlar;

private:
    platform::Sound* m_oldSound;
};

} // namespace qv::test
