// The stock voucher, the warehouse transfer and the voucher list, driven as a
// user does: new vouchers from the main window's commands, lines through the
// picker, header changes copied into the lines, saving, cancelling, viewing,
// copying, deleting and printing.

#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "documents/fatura_satir.h"
#include "documents/stok_fis.h"
#include "documents/stok_fis_liste.h"
#include "report/preview.h"
#include "shell/belgemodlari.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"
#include "stock/barkod_okut.h"
#include "tests/report/pdftext.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;

// Base of all tests below: a database seeded with two warehouses, one account and two products,
// plus helpers that open a window and run a callback inside it. Checks use two views of the data:
// inside() reads through the document's own transaction, so it sees lines not yet saved, while
// committed() shows what a save left behind.
class StokFis : public qv::test::FaturaFixture {
protected:
    StokFis()
    {
        // Has to come before the first Yeni_Belge call, which opens the windows registered here.
        // The destructor takes the registrations back.
        registerStockVoucherWindows();
        merkez = addWarehouse(QStringLiteral("ANA DEPO"));
        sube = addWarehouse(QStringLiteral("ŞUBE DEPO"));
        cari = addAccount(QStringLiteral("Çağlar Yapı"));
        // The "6" is the sale price that the scanning test later expects on an exit line as
        // 6.0000.
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Kalem"), 20, QStringLiteral("6"),
                           QStringLiteral("4"));
        defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Defter"), 20, QStringLiteral("9"),
                            QStringLiteral("7"));
    }
    ~StokFis() override
    {
        // An empty function replaces each window's registration, so nothing registered here
        // outlives the test.
        qv::shell::setDocumentWindow(QStringLiteral("StokFis"), {});
        qv::shell::setDocumentWindow(QStringLiteral("DepoTransfer"), {});
        if (Frm_Stok_Fis_Liste) {
            Frm_Stok_Fis_Liste->close();
            // A deferred deletion is carried out only when its event is delivered. No event loop
            // runs between tests, so it is delivered by hand; otherwise the list window could live
            // on into the next one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // These are globals shared by all tests. A pointer or mode left over from one window would
        // change how the next one opens, so each test must end with both pointers null and both
        // modes 0, also after a view that set mode 3.
        EXPECT_EQ(Frm_Stok_Fis, nullptr);
        EXPECT_EQ(Frm_Depo_Transfer, nullptr);
        EXPECT_EQ(Stok_Fis_Modu, 0);
        EXPECT_EQ(Depo_Transfer_Modu, 0);
    }

    // Opens a voucher by its menu caption and runs drive inside the window. The caption decides
    // the kind of voucher; the trace names it when a check in the callback fails. The drive
    // callback has to end by saving or cancelling, which closes the window.
    void yeni(const char* caption, std::function<void(TFrm_Stok_Fis&)> drive)
    {
        SCOPED_TRACE(caption);
        ac<TFrm_Stok_Fis>([caption] { return qv::shell::Yeni_Belge(QStringLiteral("Stok"), QString::fromUtf8(caption)); },
                          std::move(drive));
    }
    void yeniTransfer(std::function<void(TFrm_Depo_Transfer&)> drive)
    {
        ac<TFrm_Depo_Transfer>(
            [] { return qv::shell::Yeni_Belge(QStringLiteral("Stok"), QStringLiteral("Depo Transfer Fişi")); },
            std::move(drive));
    }
    // The picker's answer is set up first because the click opens the picker; prepared afterwards,
    // it would come too late.
    void ekle(TStokFisPenceresi& w, const QString& kod, const QString& miktar)
    {
        urunSec(kod, miktar);
        w.Satirlar->bt_ekle->click();
    }
    static qint64 id(TBelgePenceresi& w) { return w.baslik()->value(QStringLiteral("ID")).toLongLong(); }
    // The lines' values of a column as the document transaction sees them.
    QStringList satirlar(qint64 fis, const char* kolon)
    {
        // list() skips nulls, so coalesce turns them into "-" and each line keeps its place: two
        // lines without an account give "-,-". The inner query puts the lines in the order they
        // were added. With no lines at all the result is one empty string, not an empty list. The
        // column name is spliced in because an identifier cannot be bound as a parameter.
        return inside(QStringLiteral("select list(coalesce(cast(%1 as varchar(20)), '-'), ',') from "
                                     "(select * from stok_fis_satir where fis_id = ? order by id)")
                          .arg(QLatin1String(kolon)),
                      {fis})
            .toString()
            .split(u',');
    }
    // A committed voucher with one line, as another user saved it.
    qint64 kayitli(int tipi, const QString& no, const QVariant& depo, const QVariant& hedef = {})
    {
        // The ID is drawn beforehand because the header, its line and the caller all need it.
        const qint64 fis = committed(QStringLiteral("select gen_id(GEN_STOK_FIS_ID, 1) from rdb$database")).toLongLong();
        // All vouchers made here share one date, so the list test's newest-first order has to come
        // from the order of creation.
        exec(QStringLiteral("insert into STOK_FIS (ID, TIPI, TARIH, EVRAK_NO, DEPO_ID, TRANSFER_DEPO_ID) "
                            "values (?, ?, '2026-01-15', ?, ?, ?)"),
             {fis, tipi, no, depo, hedef});
        // The line is 2 pieces of kalem at 3. Only the header and the line are inserted, yet the
        // copy test finds two stock movements for such a transfer: the database books them itself.
        exec(QStringLiteral("insert into STOK_FIS_SATIR (FIS_ID, STOK_ID, MIKTAR, FIYAT) values (?, ?, 2, 3)"),
             {fis, kalem});
        return fis;
    }
    TFrm_Stok_Fis_Liste& liste()
    {
        // The list does not block as the document windows do: trigger() returns with it open, and
        // the test goes on to work with it.
        qv::shell::commands().action(QStringLiteral("Stok"), QStringLiteral("Ürün Fiş Listesi"))->trigger();
        EXPECT_NE(Frm_Stok_Fis_Liste, nullptr);
        return *Frm_Stok_Fis_Liste;
    }
    static QStringList numaralar(TFrm_Stok_Fis_Liste& w)
    {
        // Numbers are collected in row order, so one comparison checks both the filter and the
        // sorting.
        QStringList out;
        DataSet* ds = w.liste();
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->valueAt(r, ds->fieldIndex(QStringLiteral("EVRAK_NO"))).toString();
        return out;
    }
    void sablonlar()
    {
        // QFile::copy creates no folders and does not overwrite, so the path is made first.
        // Creating the inner folder creates Rapor as well.
        QDir(programFolder()).mkpath(QStringLiteral("Rapor/Barkod"));
        for (const char* f : {"RpF1.fr3", "RpDepo.fr3", "Barkod/barkod1.fr3"})
            ASSERT_TRUE(QFile::copy(QFINDTESTDATA(QStringLiteral("../../Rapor/") + QString::fromLatin1(f)),
                                    QDir(programFolder()).filePath(QStringLiteral("Rapor/") + QString::fromLatin1(f))))
                << f;
    }
    // The next preview exported to PDF; its text, squeezed, once it ran.
    void pdfye(const QString& pdf)
    {
        // This answers one preview, so it must be called before each click that prints. The path
        // is captured by value because the handler runs after this function has returned.
        // Rejecting the dialog lets the click return.
        onModal(QStringLiteral("frxPreview"), [pdf](QDialog& d) {
            EXPECT_TRUE(static_cast<qv::report::PreviewDialog&>(d).exportTo(qv::report::ExportFormat::Pdf, pdf));
            d.reject();
        });
    }

    qint64 merkez = 0;
    qint64 sube = 0;
    qint64 cari = 0;
    qint64 kalem = 0;
    qint64 defter = 0;
};

TEST_F(StokFis, CountSurplusTakesLinesFollowsItsHeaderAndMovesStockIn)
{
    qint64 fis = 0;
    yeni("Sayım Fazlası", [&](TFrm_Stok_Fis& w) {
        // Kept for the queries after the window has closed, when its header can no longer be
        // asked.
        fis = id(w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Stok Fişi"));
        EXPECT_EQ(w.lbl_tipi->text(), QStringLiteral("SAYIM FAZLASI"));
        EXPECT_EQ(w.Satirlar->bt_stok_karti->text(), QStringLiteral("&Stok Kartı"));
        EXPECT_EQ(w.baslik()->value(QStringLiteral("GIRIS_CIKIS")).toInt(), 2);
        // Kind 3 is the same key that the list test ticks for this voucher.
        EXPECT_EQ(w.baslik()->value(QStringLiteral("TIPI")).toInt(), 3);
        // Both lines are added while the header has no warehouse, so the warehouse found in them
        // later can only have come from the header change.
        EXPECT_TRUE(w.baslik()->value(QStringLiteral("DEPO_ID")).isNull());
        // No account is needed for the lines.
        ekle(w, QStringLiteral("KLM-01"), QStringLiteral("3"));
        ekle(w, QStringLiteral("DFT-02"), QStringLiteral("2"));
        EXPECT_EQ(w.Satirlar->lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 2"));

        choose(w.ed_depo, QStringLiteral("ANA DEPO"));
        w.ed_tarih->setDate(QDate(2026, 2, 3));
        cariSec(w, cari);
        const QString m = QString::number(merkez);
        const QString c = QString::number(cari);
        EXPECT_EQ(satirlar(fis, "DEPO_ID"), (QStringList{m, m}));
        EXPECT_EQ(satirlar(fis, "TARIH"), (QStringList{QStringLiteral("2026-02-03"), QStringLiteral("2026-02-03")}));
        EXPECT_EQ(satirlar(fis, "CARI_ID"), (QStringList{c, c}));
        // Emptying the account empties the lines' account.
        w.activateWindow();
        // A widget gets the keyboard focus only in an active window, hence the activation just
        // before.
        w.ed_cari->setFocus();
        QTest::keyClick(w.ed_cari, Qt::Key_Delete);
        EXPECT_EQ(satirlar(fis, "CARI_ID"), (QStringList{QStringLiteral("-"), QStringLiteral("-")}));
        w.bt_kaydet->click();
    });
    expectQuiet();
    // A count surplus adds stock, in the chosen warehouse, on the voucher's date.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(GIRIS) - sum(CIKIS) from STOK_HAREKET where STOK_REF = ? "
                                       "and DEPO_ID = ? and TARIH = '2026-02-03' and ISLEM_YERI = '1'"),
                        {fis, merkez})),
              QStringLiteral("5.0000"));
}

TEST_F(StokFis, CancelLeavesNoVoucherLineOrMovement)
{
    yeni("Stok Giriş Fişi", [&](TFrm_Stok_Fis& w) {
        ekle(w, QStringLiteral("KLM-01"), QStringLiteral("3"));
        // The movement exists as soon as the line is added, before any save. Cancelling therefore
        // has something to undo in all three tables.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from STOK_HAREKET")).toInt(), 1);
        w.bt_iptal->click();
    });
    for (const char* t : {"STOK_FIS", "STOK_FIS_SATIR", "STOK_HAREKET"})
        EXPECT_EQ(inside(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInt(), 0) << t;
}

TEST_F(StokFis, TransferNeedsTwoDifferentWarehousesAndMovesBetweenThem)
{
    yeniTransfer([&](TFrm_Depo_Transfer& w) {
        DataSet* h = w.baslik();
        EXPECT_EQ(h->value(QStringLiteral("TIPI")).toInt(), 10);
        for (const char* k : {"GIRIS_CIKIS", "DEPO_ID", "TRANSFER_DEPO_ID", "CARI_ID"})
            EXPECT_TRUE(h->value(QString::fromLatin1(k)).isNull()) << k;
        // isVisibleTo asks whether the field itself is hidden, whatever the state of the window
        // around it.
        EXPECT_FALSE(w.ed_cari->isVisibleTo(&w));
        EXPECT_EQ(w.Satirlar->bt_stok_karti->text(), QStringLiteral("Stok &Kartı"));

        // No product is prepared for the picker: without a warehouse the click is refused before a
        // picker opens.
        w.Satirlar->bt_ekle->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Depo Seçiniz.")});
        dialogs.clear();
        // One warehouse is enough to add lines, not to save.
        choose(w.ed_transfer_depo, QStringLiteral("ŞUBE DEPO"));
        ekle(w, QStringLiteral("KLM-01"), QStringLiteral("3"));
        ekle(w, QStringLiteral("DFT-02"), QStringLiteral("1"));
        // First refusal: only the receiving warehouse is set. The second follows when both are the
        // same. Each time the window stays open and keeps its two lines, so the third save can
        // succeed.
        w.bt_kaydet->click();
        choose(w.ed_depo, QStringLiteral("ŞUBE DEPO"));
        w.bt_kaydet->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Çıkış Depo ve Giriş Depo seçilmeden transfer kaydedilemez."),
                                                QStringLiteral("Çıkış Depo ile Giriş Depo aynı olamaz.")}));
        // Messages already checked are dropped, so the check at the end meets only unexpected
        // ones.
        dialogs.clear();
        choose(w.ed_depo, QStringLiteral("ANA DEPO"));
        // The lines were added before the issuing warehouse was known and still receive it from
        // the header.
        EXPECT_EQ(satirlar(id(w), "DEPO_ID"), (QStringList{QString::number(merkez), QString::number(merkez)}));
        w.bt_kaydet->click();
    });
    expectQuiet();
    auto eldeki = [this](qint64 depo) {
        return text(committed(QStringLiteral("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ? and DEPO_ID = ?"),
                              {kalem, depo}));
    };
    // Nothing was in stock beforehand, so moving 3 leaves the issuing warehouse at -3; a negative
    // balance is accepted.
    EXPECT_EQ(eldeki(merkez), QStringLiteral("-3.0000"));
    EXPECT_EQ(eldeki(sube), QStringLiteral("3.0000"));
    // The two movements of a transfer, -3 and +3, cancel out: the product's total over all
    // warehouses stays the same.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(GIRIS - CIKIS) from STOK_HAREKET where STOK_ID = ?"), {kalem})),
              QStringLiteral("0.0000"));
}

TEST_F(StokFis, ScannedLinesTakeTheHeadersWarehousesAndTheirPrice)
{
    exec(QStringLiteral("update STOK set BARKOD = '8690000000011' where ID = ?"), {kalem});
    // Prepares one run of the scanning window and must be called before the click that opens it.
    // Return enters the scanned code with quantity 2, Escape closes the window.
    auto okut = [this] {
        onModal(QStringLiteral("Frm_Barkod_Okut"), [](QDialog& d) {
            auto& b = static_cast<TFrm_Barkod_Okut&>(d);
            b.ed_miktar->setText(QStringLiteral("2"));
            b.ed_barkod->setText(QStringLiteral("8690000000011"));
            QTest::keyClick(b.ed_barkod, Qt::Key_Return);
            QTest::keyClick(b.ed_barkod, Qt::Key_Escape);
        });
    };
    // An exit takes the card's sale price as stored.
    yeni("Stok Çıkış Fişi", [&](TFrm_Stok_Fis& w) {
        choose(w.ed_depo, QStringLiteral("ANA DEPO"));
        okut();
        w.Satirlar->bt_barkod->click();
        EXPECT_EQ(satirlar(id(w), "FIYAT"), QStringList{QStringLiteral("6.0000")});
        EXPECT_EQ(satirlar(id(w), "DEPO_ID"), QStringList{QString::number(merkez)});
        w.bt_kaydet->click();
    });
    // A transfer's scanned line carries both warehouses and no price.
    yeniTransfer([&](TFrm_Depo_Transfer& w) {
        choose(w.ed_depo, QStringLiteral("ANA DEPO"));
        choose(w.ed_transfer_depo, QStringLiteral("ŞUBE DEPO"));
        okut();
        w.Satirlar->bt_barkod->click();
        EXPECT_EQ(satirlar(id(w), "TRANSFER_DEPO_ID"), QStringList{QString::number(sube)});
        EXPECT_EQ(satirlar(id(w), "FIYAT"), QStringList{QStringLiteral("-")});
        // One transfer line books two movements, one out of the first warehouse and one into the
        // second. STOK_REF holds the voucher's ID.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from STOK_HAREKET where STOK_REF = ?"), {id(w)}).toInt(), 2);
        w.bt_kaydet->click();
    });
    expectQuiet();
    // The exit took 2 and the transfer another 2, which gives -4.
    EXPECT_EQ(text(committed(QStringLiteral("select sum(MIKTAR) from STOK_BAKIYE where STOK_ID = ? and DEPO_ID = ?"),
                             {kalem, merkez})),
              QStringLiteral("-4.0000"));
}

TEST_F(StokFis, ListFiltersByKindNewestFirstAndOpensEachKindInItsWindow)
{
    kayitli(1, QStringLiteral("GIRIS"), merkez);
    const qint64 sayim = kayitli(3, QStringLiteral("SAYIM"), merkez);
    const qint64 transfer = kayitli(10, QStringLiteral("TRANSFER"), merkez, sube);
    TFrm_Stok_Fis_Liste& w = liste();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Ürün Fiş Listesi"));
    EXPECT_EQ(numaralar(w), (QStringList{QStringLiteral("TRANSFER"), QStringLiteral("SAYIM"), QStringLiteral("GIRIS")}));

    // "Sayım Fazlası" and "Depo Transfer Fişi" ticked; one date alone restricts nothing.
    w.cb_tipi->setTicked(3, true);
    w.cb_tipi->setTicked(10, true);
    // The popup is opened and closed as a user would do it before the selection is read as text.
    // The leading space in " 3,10" is part of the expected value.
    w.cb_tipi->showPopup();
    w.cb_tipi->hidePopup();
    EXPECT_EQ(w.Secilen_Tipler, QStringLiteral(" 3,10"));
    w.Sorgu_ftarih->setDate(QDate(2027, 1, 1));
    w.bt_sorgula->click();
    EXPECT_EQ(numaralar(w), (QStringList{QStringLiteral("TRANSFER"), QStringLiteral("SAYIM")}));
    // With no kind ticked the query is not restricted by kind, so all three vouchers return.
    w.cb_tipi->setTicked(3, false);
    w.cb_tipi->setTicked(10, false);
    w.cb_tipi->showPopup();
    w.cb_tipi->hidePopup();
    w.bt_sorgula->click();
    EXPECT_EQ(numaralar(w).size(), 3);

    // A transfer opens the transfer window, any other kind the voucher's.
    ASSERT_TRUE(w.liste()->locate(QStringLiteral("ID"), transfer));
    // The handler is set before the click on bt_incele, which does not return until the window
    // closes. The cast relies on the name: only a transfer window may answer to it.
    onModal(QStringLiteral("Frm_Depo_Transfer"), [&](QDialog& d) {
        auto& t = static_cast<TFrm_Depo_Transfer&>(d);
        // Mode 3 is viewing: buttons that change or print are disabled, and closing through
        // bt_iptal still works.
        EXPECT_EQ(Depo_Transfer_Modu, 3);
        EXPECT_EQ(id(t), transfer);
        for (QWidget* b : std::initializer_list<QWidget*>{t.bt_kaydet, t.Satirlar->bt_ekle, t.Satirlar->bt_sil,
                                                          t.Satirlar->bt_barkod, t.bt_yazdir, t.ed_depo})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(t.bt_iptal->isEnabled());
        // The shortcut must be as dead as the print button. No preview is prepared here, since
        // none is expected.
        QTest::keyClick(&t, Qt::Key_P, Qt::ControlModifier);
        t.bt_iptal->click();
    });
    w.bt_incele->click();
    ASSERT_TRUE(w.liste()->locate(QStringLiteral("ID"), sayim));
    onModal(QStringLiteral("Frm_Stok_Fis"), [&](QDialog& d) {
        auto& f = static_cast<TFrm_Stok_Fis&>(d);
        // Editing runs in mode 0, the resting value, so it is the dataset's Edit state that tells
        // it from a new voucher.
        EXPECT_EQ(Stok_Fis_Modu, 0);
        EXPECT_EQ(f.baslik()->state(), DataSet::State::Edit);
        EXPECT_EQ(f.lbl_tipi->text(), QStringLiteral("SAYIM FAZLASI"));
        f.bt_iptal->click();
    });
    w.bt_duzenle->click();
    EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(StokFis, CopyKeepsEverythingUntilCancelledAndDeleteTakesTheVoucher)
{
    const qint64 transfer = kayitli(10, QStringLiteral("T-7"), merkez, sube);
    TFrm_Stok_Fis_Liste& w = liste();
    ASSERT_TRUE(w.liste()->locate(QStringLiteral("ID"), transfer));
    onModal(QStringLiteral("Frm_Depo_Transfer"), [&](QDialog& d) {
        auto& t = static_cast<TFrm_Depo_Transfer&>(d);
        DataSet* h = t.baslik();
        EXPECT_NE(id(t), transfer);
        EXPECT_EQ(h->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("T-7"));
        EXPECT_EQ(h->value(QStringLiteral("TARIH")).toDate(), QDate(2026, 1, 15));
        EXPECT_EQ(h->value(QStringLiteral("TRANSFER_DEPO_ID")).toLongLong(), sube);
        EXPECT_EQ(satirlar(id(t), "MIKTAR"), QStringList{QStringLiteral("2.0000")});
        // The original's two movements plus two for the copied line, visible before the copy is
        // saved.
        EXPECT_EQ(inside(QStringLiteral("select count(*) from STOK_HAREKET")).toInt(), 4);
        t.bt_iptal->click();
    });
    w.bt_kopyala->click();
    // Cancelling removes the copy alone: one voucher and its two movements remain.
    EXPECT_EQ(inside(QStringLiteral("select count(*) from STOK_FIS")).toInt(), 1);
    EXPECT_EQ(inside(QStringLiteral("select count(*) from STOK_HAREKET")).toInt(), 2);

    // The confirmation is answered from this queue, so the answer must be there before the click.
    dialogs.queueAnswers({true});
    w.bt_sil->click();
    EXPECT_EQ(dialogs.messages().value(0).caption, QStringLiteral("Dikkat"));
    // Read as committed data: deleting takes effect at once, without a separate save, and the
    // lines and movements go with the header.
    for (const char* t : {"STOK_FIS", "STOK_FIS_SATIR", "STOK_HAREKET"})
        EXPECT_EQ(committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInt(), 0) << t;
    EXPECT_TRUE(numaralar(w).isEmpty());
    dialogs.clear();
    // With the list empty no question is asked, so no answer is queued; only the message appears.
    w.bt_sil->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Silinecek kayıt bulunumadı !")});
}

TEST_F(StokFis, AddingNeedsTheExactRight)
{
    // A voucher must be in the list, so that a refused copy is due to the missing right and not to
    // an empty list.
    kayitli(1, QStringLiteral("A"), merkez);
    // EKLE neither "True" nor "False".
    loginWith({QStringLiteral("STOK"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE"), QStringLiteral("SIL")});
    TFrm_Stok_Fis_Liste& w = liste();
    EXPECT_FALSE(w.bt_yeni->isEnabled());
    // The count before the click shows that the refusal comes before any window is opened.
    const auto acilan = modal.runs().size();
    w.bt_kopyala->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Giriş Yetkiniz Yok !")});
    EXPECT_EQ(modal.runs().size(), acilan);
}

TEST_F(StokFis, VoucherTransferAndLabelsPrintTheirTemplates)
{
    // The templates have to be in the program folder before the first print.
    sablonlar();
    const QString pdf = QDir(programFolder()).filePath(QStringLiteral("fis.pdf"));
    yeni("Stok Giriş Fişi", [&](TFrm_Stok_Fis& w) {
        choose(w.ed_depo, QStringLiteral("ANA DEPO"));
        ekle(w, QStringLiteral("KLM-01"), QStringLiteral("3"));
        w.ed_evrakno->setFocus();
        typeText(w.ed_evrakno, QStringLiteral("SF-1"));
        pdfye(pdf);
        // Printed before saving: the report shows the number and line as they stand in the open
        // window.
        w.bt_yazdir->click();
        const QString metin = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
        for (const char* parca : {"STOK FİŞİ", "SF-1", "ANA DEPO", "KLM-01", "Kalem"})
            EXPECT_TRUE(metin.contains(QString::fromUtf8(parca))) << parca << "\n" << metin.toStdString();
        // The first PDF also contains "Kalem", so if it stayed, the label check could pass without
        // a label having been printed.
        QFile::remove(pdf);
        pdfye(pdf);
        w.bt_barkod_yazdir->click();
        EXPECT_TRUE(qv::test::squeezed(qv::test::pdfPages(pdf).join(u' ')).contains(QStringLiteral("Kalem")));
        w.bt_kaydet->click();
    });
    // Removed for the same reason: the texts of the transfer must come from a newly written file.
    QFile::remove(pdf);
    yeniTransfer([&](TFrm_Depo_Transfer& w) {
        choose(w.ed_depo, QStringLiteral("ANA DEPO"));
        choose(w.ed_transfer_depo, QStringLiteral("ŞUBE DEPO"));
        ekle(w, QStringLiteral("DFT-02"), QStringLiteral("1"));
        pdfye(pdf);
        w.bt_yazdir->click();
        const QString metin = qv::test::squeezed(qv::test::pdfPages(pdf).join(u' '));
        for (const char* parca : {"DEPO TRANSFER FİŞİ", "ANA DEPO", "ŞUBE DEPO", "Defter"})
            EXPECT_TRUE(metin.contains(QString::fromUtf8(parca))) << parca << "\n" << metin.toStdString();
        w.bt_kaydet->click();
    });
    expectQuiet();
}

} // namespace
