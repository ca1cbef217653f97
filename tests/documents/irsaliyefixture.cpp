#include "tests/documents/irsaliyefixture.h"

#include "data/dataset.h"
#include "documents/fatura_aktar.h"
#include "documents/irsaliye.h"
#include "shell/belgemodlari.h"
#include "shell/yenibelge.h"
#include "stock/stok_sec.h"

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
    EXPECT_EQ(Frm_Irsaliye, nullptr);
    EXPECT_EQ(Irsaliye_Modu, 0);
}

void IrsaliyeFixture::yeniIrsaliye(const QString& caption, std::function<void(TFrm_Irsaliye&)> drive)
{
    bool shown = false;
    onModal(QStringLiteral("Frm_Irsaliye"), [&shown, drive](QDialog& d) {
        shown = true;
        drive(static_cast<TFrm_Irsaliye&>(d));
    });
    EXPECT_TRUE(qv::shell::Yeni_Belge(QStringLiteral("Irsaliye"), caption)) << caption.toStdString();
    EXPECT_TRUE(shown) << caption.toStdString();
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
}

void IrsaliyeFixture::irsaliyeAc(qint64 id, bool incele, std::function<void(TFrm_Irsaliye&)> drive)
{
    bool shown = false;
    onModal(QStringLiteral("Frm_Irsaliye"), [&shown, drive](QDialog& d) {
        shown = true;
        drive(static_cast<TFrm_Irsaliye&>(d));
    });
    EXPECT_TRUE(incele ? Irsaliye_Incele(nullptr, id) : Irsaliye_Duzenle(nullptr, id));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
}

void IrsaliyeFixture::cariSec(TFrm_Irsaliye& w, qint64 cariId)
{
    const int i = w.ed_cari->findData(cariId);
    ASSERT_GE(i, 0) << "account " << cariId << " is not offered";
    w.ed_cari->setCurrentIndex(i);
    emit w.ed_cari->activated(i);
}

void IrsaliyeFixture::urunEkle(TFrm_Irsaliye& w, const QString& stokKodu, const QString& miktar)
{
    onModal(QStringLiteral("Frm_Stok_Sec"), [stokKodu, miktar](QDialog& d) {
        auto& p = static_cast<TFrm_Stok_Sec&>(d);
        p.Sorgu_STOK_KODU->setText(stokKodu);
        p.cxButton2->click();
        p.edmiktar->setText(miktar);
        p.cxButton9->click();
        p.cxButton8->click();
    });
    w.bt_ekle->click();
}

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
    emit e->editingFinished();
}

qint64 IrsaliyeFixture::irsaliyeId(TFrm_Irsaliye& w)
{
    return w.baslik()->value(QStringLiteral("ID")).toLongLong();
}

} // namespace qv::test
