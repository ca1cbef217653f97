/*
 * Drives the waybill window the way a user would, on top of the invoice fixture. The constructor
 * registers the window and zeroes the mode global; the destructor unregisters it and checks that
 * the test left no window or mode behind. In between, tests open a window and act on it inside the
 * drive callback.
 */
#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "documents/fatura_aktar.h"
#include "documents/irsaliye.h"
#include "shell/belgemodlari.h"
#include "shell/yenibelge.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace qv::test {

IrsaliyeFixture::IrsaliyeFixture()
{
    registerWaybillWindow();
    Irsaliye_Modu = 0;
}

IrsaliyeFixture::~IrsaliyeFixture()
{
    qv::shell::setDocumentWindow(QStringLiteral("Irsaliye"), {});
    Irsaliye_Incele_Ac = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion returns a value-less return, which a
    // destructor cannot compile.
    EXPECT_EQ(Frm_Irsaliye, nullptr);
    EXPECT_EQ(Irsaliye_Modu, 0);
}

void IrsaliyeFixture::yeniIrsaliye(const QString& caption, std::function<void(TFrm_Irsaliye&)> drive)
{
    SCOPED_TRACE(caption.toStdString());
    ac<TFrm_Irsaliye>([caption] { return qv::shell::Yeni_Belge(QStringLiteral("Irsaliye"), caption); },
                      std::move(drive));
}

void IrsaliyeFixture::irsaliyeAc(qint64 id, bool incele, std::function<void(TFrm_Irsaliye&)> drive)
{
    ac<TFrm_Irsaliye>([id, incele] { return incele ? Irsaliye_Incele(nullptr, id) : Irsaliye_Duzenle(nullptr, id); },
                      std::move(drive));
}

void IrsaliyeFixture::urunEkle(TFrm_Irsaliye& w, const QString& stokKodu, const QString& miktar)
{
    urunSec(stokKodu, miktar);
    w.bt_ekle->click();
}

// Finds the column by its visible header text, so renaming a header breaks callers. A failed
// ASSERT_TRUE leaves only this helper, not the calling test.
void IrsaliyeFixture::hucreyeYaz(TFrm_Irsaliye& w, int row, const QString& baslik, const QVariant& deger)
{
    auto* m = w.cxGrid1->model();
    for (int c = 0; c < m->columnCount(); ++c) {
        if (m->headerData(c, Qt::Horizontal).toString() == baslik) {
            w.cxGrid1->setCurrentIndex(m->index(row, c));
            ASSERT_TRUE(m->setData(m->index(row, c), deger, Qt::EditRole)) << baslik.toStdString();
            return;
        }
    }
    ADD_FAILURE() << "no column " << baslik.toStdString();
}

void IrsaliyeFixture::yaz(QLineEdit* e, const QString& metin)
{
    e->setFocus();
    e->selectAll();
    typeText(e, metin);
    // Selecting and typing do not emit this signal; QLineEdit sends it on Return or focus loss.
    emit e->editingFinished();
}

qint64 IrsaliyeFixture::irsaliyeId(TFrm_Irsaliye& w)
{
    // A null ID converts to 0.
    return w.baslik()->value(QStringLiteral("ID")).toLongLong();
}

} // namespace qv::test
