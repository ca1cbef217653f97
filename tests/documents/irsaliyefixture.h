#pragma once

// A logged-in company for the waybill window, beside the invoice's: the
// waybill window registered with the main window's commands, and helpers
// that drive it as a user does.

#include "tests/documents/faturafixture.h"

class TFrm_Irsaliye;
class QLineEdit;

namespace qv::test {

class IrsaliyeFixture : public FaturaFixture {
protected:
    IrsaliyeFixture();
    ~IrsaliyeFixture() override;

    // Runs a menu command of the "Irsaliye" area ("Satış İrsaliyesi", ...)
    // and drives the window it opens; fails the test when none opens.
    void yeniIrsaliye(const QString& caption, std::function<void(TFrm_Irsaliye&)> drive);
    // Opens a saved waybill for editing (or viewing) and drives the window.
    void irsaliyeAc(qint64 id, bool incele, std::function<void(TFrm_Irsaliye&)> drive);

    // "Ürün Ekle" and the product picker: the product by code, the quantity given.
    void urunEkle(TFrm_Irsaliye& w, const QString& stokKodu, const QString& miktar);
    // Types into a grid cell of the current line ("Birim Fiyat", ...).
    static void hucreyeYaz(TFrm_Irsaliye& w, int row, const QString& baslik, const QVariant& deger);
    // Types into an editor and leaves it.
    static void yaz(QLineEdit* e, const QString& metin);

    static qint64 irsaliyeId(TFrm_Irsaliye& w);
};

} // namespace qv::test
