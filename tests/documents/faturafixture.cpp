#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "shell/belgemodlari.h"
#include "documents/fatura.h"
#include "documents/fatura_satir.h"
#include "edocs/evrakno_sec.h"
#include "report/preview.h"
#include "shell/sablon.h"
#include "shell/datamodule.h"
#include "shell/passwords.h"
#include "shell/yenibelge.h"
#include "stock/stok_sec.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace qv::test {

namespace {

QStringList everyRight()
{
    return {QStringLiteral("FATURA"), QStringLiteral("STOK"), QStringLiteral("CARI"), QStringLiteral("EKLE"),
            QStringLiteral("DEGISTIR"), QStringLiteral("SIL"), QStringLiteral("INCELE")};
}

} // namespace

FaturaFixture::FaturaFixture()
{
    addCompany(QStringLiteral("01"), QStringLiteral("FATURA"));
    loginWith(everyRight());
    registerInvoiceWindow();
    Fatura_Modu = 0;
    Verilen_EvrakNo_Turu = 0;
    EvrakNo_Verildi = 0;
    Fatura_Kaydedildi = 0;
}

FaturaFixture::~FaturaFixture()
{
    qv::shell::setDocumentWindow(QStringLiteral("Fatura"), {});
    EXPECT_EQ(Frm_Fatura, nullptr);
    EXPECT_EQ(modal.pendingHandlers(), 0);
}

void FaturaFixture::loginWith(const QStringList& rights)
{
    static int n = 0;
    const QString name = QStringLiteral("kullanici%1").arg(++n);
    addUser(name, shell::hashPassword(QStringLiteral("x")), rights);
    loginAs(QStringLiteral("01"), name);
    // What the main window's start does.
    Frm_DataModule->Tbl_Tanimlar->close();
    Frm_DataModule->Tbl_Tanimlar->open();
    Frm_DataModule->Para_Ondalik();
    Frm_DataModule->Miktar_Ondalik();
}

qint64 FaturaFixture::addAccount(const QString& unvani, const QString& vergiNo)
{
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into CARI (ID, KODU, UNVANI, VERGI_NO) values (?, ?, ?, ?)"),
         {id, QStringLiteral("C%1").arg(id), unvani, vergiNo.isEmpty() ? QVariant() : QVariant(vergiNo)});
    return id;
}

qint64 FaturaFixture::addProduct(const QString& code, const QString& name, int kdv, const QString& satisFiyat,
                                 const QString& alisFiyat)
{
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_STOK_ID, 1) from rdb$database")).toLongLong();
    auto fiyat = [](const QString& f) { return f.isEmpty() ? QVariant() : QVariant(f); };
    exec(QStringLiteral("insert into STOK (ID, STOK_KODU, STOK_ADI, KDV, SATIS_FIYAT, ALIS_FIYAT) "
                        "values (?, ?, ?, ?, ?, ?)"),
         {id, code, name, kdv, fiyat(satisFiyat), fiyat(alisFiyat)});
    return id;
}

qint64 FaturaFixture::addWarehouse(const QString& name)
{
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_DEPO_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into DEPO (ID, DEPO_ADI) values (?, ?)"), {id, name});
    return id;
}

void FaturaFixture::yeniFatura(const char* caption, std::function<void(TFrm_Fatura&)> drive)
{
    SCOPED_TRACE(caption);
    ac<TFrm_Fatura>([caption] { return qv::shell::Yeni_Belge(QStringLiteral("Fatura"), QString::fromUtf8(caption)); },
                    std::move(drive));
}

void FaturaFixture::faturaAc(qint64 id, bool incele, std::function<void(TFrm_Fatura&)> drive)
{
    ac<TFrm_Fatura>([id, incele] { return incele ? Fatura_Incele(nullptr, id) : Fatura_Duzenle(nullptr, id); },
                    std::move(drive));
}

void FaturaFixture::cariSec(TBelgePenceresi& w, qint64 cariId)
{
    const int i = w.ed_cari->findData(cariId);
    ASSERT_GE(i, 0) << "account " << cariId << " is not offered";
    w.ed_cari->setCurrentIndex(i);
    emit w.ed_cari->activated(i);
}

void FaturaFixture::urunEkle(TFrm_Fatura& w, const QString& stokKodu, const QString& miktar)
{
    urunSec(stokKodu, miktar);
    w.satirPaneli->bt_ekle->click();
}

void FaturaFixture::urunSec(const QString& stokKodu, const QString& miktar)
{
    modal.queue(QStringLiteral("Frm_Stok_Sec"), [stokKodu, miktar](QDialog& d) {
        auto& p = static_cast<TFrm_Stok_Sec&>(d);
        p.Sorgu_STOK_KODU->setText(stokKodu);
        p.cxButton2->click();
        p.edmiktar->setText(miktar);
        p.cxButton9->click();
        p.cxButton8->click();
    });
}

void FaturaFixture::sablonaPdf(const QString& pdf)
{
    onModal(QStringLiteral("Frm_Sablon"), [](QDialog& d) {
        QTest::keyClick(static_cast<TFrm_Sablon&>(d).cxGrid1DBTableView1, Qt::Key_Return);
        if (d.isVisible())
            static_cast<TFrm_Sablon&>(d).cxButton1->click();
    });
    onModal(QStringLiteral("frxPreview"), [pdf](QDialog& d) {
        EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf));
        d.reject();
    });
}

void FaturaFixture::onModal(const QString& objectName, std::function<void(QDialog&)> drive)
{
    modal.queue(objectName, std::move(drive));
}

void FaturaFixture::typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void FaturaFixture::choose(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    emit box->activated(i);
}

QString FaturaFixture::text(const QVariant& v)
{
    if (v.canConvert<data::Numeric>() && v.metaType() == QMetaType::fromType<data::Numeric>())
        return v.value<data::Numeric>().toString();
    return v.toString();
}

QVariant FaturaFixture::inside(const QString& sql, const QVariantList& params)
{
    return data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, sql, params);
}

void FaturaFixture::expectQuiet()
{
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

} // namespace qv::test
