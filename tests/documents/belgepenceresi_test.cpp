/*
 * Tests what document windows have in common, using a minimal window on the invoice's datasets.
 * The fixture registers ac() as the opener of the "Fatura" window, so Yeni_Belge ends up running
 * TTestBelge modally. A test's steps run in a handler queued beforehand, while that call is still
 * blocked, and the dialog's result is left in sonuc. Rows not yet saved are read through the
 * document transaction with icerde(), saved ones with committed(). The datasets and Fatura_Modu
 * are global, so the steps finish by leaving the window through save, cancel or, in a view, Esc.
 */
#include "documents/belgepenceresi.h"
#include "documents/fatura_satir.h"

#include "data/dataset.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"
#include "shell/yenibelge.h"
#include "stock/stok_sec.h"
#include "tests/shell/shellfixture.h"

#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using qv::data::DataSet;

// The smallest window on the frame: the invoice's datasets with the line
// buttons that the keys reach.
class TTestBelge : public TBelgePenceresi {
public:
    TTestBelge() : TBelgePenceresi(qv::shell::belgeAilesi(qv::shell::BelgeAilesiTuru::Fatura))
    {
        // The modal queue finds the window by this name; yeni() and the view test queue their
        // handlers for it.
        setObjectName(QStringLiteral("Frm_TestBelge"));
        bt_ekle = new QPushButton(QStringLiteral("Ürün Ekle"), this);
        bt_ekle->setObjectName(QStringLiteral("bt_ekle"));
        bt_sil = new QPushButton(QStringLiteral("Ürün Sil"), this);
        bt_sil->setObjectName(QStringLiteral("bt_sil"));
        bt_yazdir = new QPushButton(QStringLiteral("Yazdır"), this);
        bt_yazdir->setObjectName(QStringLiteral("bt_yazdir"));
        // Each click is noted by the button's name, so a test can check which buttons the keys
        // reached and in what order.
        for (QPushButton* b : {bt_ekle, bt_sil, bt_yazdir})
            connect(b, &QPushButton::clicked, this, [this, b] { basilan << b->objectName(); });
        // The order of the arguments decides the keys: Insert for the first button, Shift+Delete
        // for the second, Ctrl+P for the third.
        tuslariBagla(bt_ekle, bt_sil, bt_yazdir);
    }
    QPushButton* bt_ekle;
    QPushButton* bt_sil;
    QPushButton* bt_yazdir;
    QStringList basilan;
    // The answer kaydetmeyeUygun() gives when a save is tried; a test sets it to false to have the
    // save refused.
    bool izin = true;
    // What the parts asked of the account lock.
    QList<bool> kilitler;
    void cariKilitle(bool kilitli) override { kilitler << kilitli; }

protected:
    void FormShow() override
    {
        TBelgePenceresi::FormShow();
        // Runs after the base class has shown the form. In a view the three buttons must not
        // react, which the view test checks by pressing their keys and finding basilan empty.
        incelemedeKapat({bt_ekle, bt_sil, bt_yazdir});
    }
    bool kaydetmeyeUygun() override { return izin; }
};

// Works with a user who holds only the EKLE and FATURA rights, and with the test window standing
// in for the invoice.
class DocumentFrame : public qv::test::ShellFixture {
protected:
    DocumentFrame()
    {
        addCompany(QStringLiteral("01"), QStringLiteral("2025_10_00_00"));
        addUser(QStringLiteral("satis"), QStringLiteral("p"), {QStringLiteral("EKLE"), QStringLiteral("FATURA")});
        loginAs(QStringLiteral("01"), QStringLiteral("satis"));
        qv::shell::setDocumentWindow(QStringLiteral("Fatura"), {[] { return false; }, [this] { ac(); }});
        // The mode is a global and could still hold what an earlier test left in it.
        Fatura_Modu = 0;
    }
    // The registered opener captures this fixture, so it is replaced by an empty one before the
    // fixture is gone.
    ~DocumentFrame() override { qv::shell::setDocumentWindow(QStringLiteral("Fatura"), {}); }

    // Opens the window modally; the test drives it through `surus`.
    void ac()
    {
        // The window lives on the stack of this call. The reference a handler gets is valid only
        // until runModal returns, so later checks use sonuc and the database.
        TTestBelge w;
        sonuc = qv::platform::runModal(w);
    }
    void yeni(const char* caption, std::function<void(TTestBelge&)> surus)
    {
        // Queued before Yeni_Belge, which returns only after the window has closed. The steps are
        // captured by value, and the cast relies on the object name belonging to TTestBelge alone.
        modal.queue(QStringLiteral("Frm_TestBelge"), [surus](QDialog& d) { surus(static_cast<TTestBelge&>(d)); });
        ASSERT_TRUE(qv::shell::Yeni_Belge(QStringLiteral("Fatura"), QString::fromUtf8(caption)));
        EXPECT_TRUE(modal.problems().isEmpty()) << modal.problems().join(u'\n').toStdString();
    }
    static void satirEkle(int miktar, int fiyat)
    {
        // Takes the header's ID from Tbl_Fatura, so a new document has to be open already. The
        // line is posted into the document transaction and not committed. Its rate of 20 and
        // KDV_DURUM of 1 are what the expected sums in the tests are based on.
        DataSet* l = Frm_DataModule->Tbl_Fatura_Satir;
        l->append();
        l->fieldByName(QStringLiteral("FATURA_ID")).setValue(Frm_DataModule->Tbl_Fatura->value(QStringLiteral("ID")));
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(miktar);
        l->fieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
        l->fieldByName(QStringLiteral("KDV_ORANI")).setValue(20);
        l->fieldByName(QStringLiteral("KDV_DURUM")).setValue(1);
        l->post();
    }
    // Rows as the document transaction sees them, saved or not.
    qlonglong icerde(const char* sql)
    {
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit, QString::fromLatin1(sql))
            .toLongLong();
    }
    static QString sayi(DataSet* ds, const char* kolon)
    {
        // The numeric keeps its scale in the text, hence expected values such as "10.0000".
        return ds->fieldByName(QString::fromLatin1(kolon)).asNumeric().toString();
    }

    // Neither Rejected (0) nor Accepted (1), so a window that never ran cannot pass for one that
    // was cancelled.
    int sonuc = -1;
};

TEST_F(DocumentFrame, CancelRemovesThePrePostedHeaderAndItsLinesAndOnlyTheButtonsClose)
{
    // Read before the window opens, to show at the end that a cancelled invoice used up no number.
    const QString sayac = committed(QStringLiteral("select fatura_no from tanimlar")).toString();
    yeni("Toptan Satış Faturası", [this](TTestBelge& w) {
        satirEkle(2, 10);
        EXPECT_EQ(icerde("select count(*) from fatura_satir"), 1);
        // No title-bar close and no Esc: only "Kaydet" and "İptal" leave.
        w.close();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        // A window manager that shows a close button anyway gets the way out.
        ASSERT_NE(w.windowHandle(), nullptr);
        // Sent to the native window's QWindow and not to the widget, which is the way a close
        // request from the desktop comes in.
        QCloseEvent fromTheWindowManager;
        QCoreApplication::sendEvent(w.windowHandle(), &fromTheWindowManager);
        EXPECT_TRUE(w.isVisible());
        // Exactly one message: the close() call and the Esc before it were ignored without a word.
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Bu pencere \"Kaydet\" ya da \"İptal\" düğmesiyle kapatılır.")});
        dialogs.clear();
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        // F3 is the key for cancelling.
        QTest::keyClick(&w, Qt::Key_F3);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(sonuc, QDialog::Rejected);
    // Counted inside the document transaction, so neither the header posted on opening nor its
    // line is left there as unsaved work.
    EXPECT_EQ(icerde("select count(*) from fatura"), 0);
    EXPECT_EQ(icerde("select count(*) from fatura_satir"), 0);
    EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), sayac);
    EXPECT_EQ(Fatura_Modu, 0);
    EXPECT_FALSE(Frm_DataModule->Tbl_Fatura->isActive());
}

TEST_F(DocumentFrame, SaveCommitsAndAdvancesTheCounterOnceARefusedSaveNever)
{
    const QString sayac = committed(QStringLiteral("select fatura_no from tanimlar")).toString();
    yeni("Toptan Satış Faturası", [this, sayac](TTestBelge& w) {
        satirEkle(1, 5);
        // The first F2 is refused: the window stays open, the counter keeps its value and no
        // invoice is committed. The second F2 goes through.
        w.izin = false;
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), sayac);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 0);
        w.izin = true;
        QTest::keyClick(&w, Qt::Key_F2);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(sonuc, QDialog::Accepted);
    // F2 was pressed twice, but the counter moved by one step only, for the save that succeeded.
    EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), QStringLiteral("000001"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura_satir")).toInt(), 1);
    EXPECT_EQ(Fatura_Modu, 0);

    // The next one is proposed and saved one further; an outgoing invoice
    // without a number and an incoming one leave the counter alone.
    yeni("Toptan Satış Faturası", [](TTestBelge& w) {
        EXPECT_EQ(Frm_DataModule->Tbl_Fatura->value(QStringLiteral("EVRAK_NO")).toString(), QStringLiteral("000002"));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), QStringLiteral("000002"));
    for (const char* caption : {"Satış Faturası", "Alış Faturası"}) {
        SCOPED_TRACE(caption);
        yeni(caption, [](TTestBelge& w) {
            // A number typed by hand must not find its way into the counter.
            Frm_DataModule->Tbl_Fatura->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("X-9"));
            w.bt_kaydet->click();
        });
        EXPECT_EQ(committed(QStringLiteral("select fatura_no from tanimlar")).toString(), QStringLiteral("000002"));
    }
    // Two wholesale invoices, one sale and one purchase.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 4);
}

TEST_F(DocumentFrame, TheDiscountHandshakeRecomputesEveryLine)
{
    yeni("Alış Faturası", [this](TTestBelge& w) {
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        DataSet* l = Frm_DataModule->Tbl_Fatura_Satir;
        satirEkle(1, 100);
        satirEkle(3, 50); // the current line
        // The lines are 1 × 100 and 3 × 50. Ten per cent off gives discounts of 10 and 15, a base
        // of 250 - 25 = 225, VAT of 45 at 20 per cent and a total of 270.
        h->fieldByName(QStringLiteral("ALT_ISK_ORAN")).setValue(10);
        w.ed38PropertiesEditValueChanged();

        // The recalculation must leave the header in edit state, so that the user can go on
        // typing, and the ISLEM column back at 0.
        EXPECT_EQ(h->state(), DataSet::State::Edit);
        EXPECT_EQ(icerde("select islem from fatura"), 0);
        // Both lines are visited, because a recalculation of the current line alone would leave
        // the first without its discount.
        l->first();
        EXPECT_EQ(sayi(l, "ALT_ISK_TUTAR"), QStringLiteral("10.0000"));
        l->next();
        EXPECT_EQ(sayi(l, "ALT_ISK_TUTAR"), QStringLiteral("15.0000"));
        EXPECT_EQ(sayi(h, "MATRAH"), QStringLiteral("225.0000"));
        EXPECT_EQ(sayi(h, "GENEL_TOPLAM"), QStringLiteral("270.0000"));
        EXPECT_EQ(sayi(Frm_DataModule->Tbl_Kdv_Toplam, "KDVTUTAR"), QStringLiteral("45.0000"));

        // A changed cell: the line is posted and the VAT summary re-read.
        l->first();
        l->edit();
        // The first line becomes 2 × 100 less 10 per cent, which is 180. With the other line's 135
        // the base is 315 and the VAT 63.
        l->fieldByName(QStringLiteral("MIKTAR")).setValue(2);
        w.satirDegisti();
        EXPECT_EQ(sayi(h, "MATRAH"), QStringLiteral("315.0000"));
        EXPECT_EQ(sayi(Frm_DataModule->Tbl_Kdv_Toplam, "KDVTUTAR"), QStringLiteral("63.0000"));
        w.bt_iptal->click();
    });
}

TEST_F(DocumentFrame, HeaderChangesReachEveryLineButANumberWaitsForALine)
{
    yeni("Alış Faturası", [this](TTestBelge& w) {
        DataSet* h = Frm_DataModule->Tbl_Fatura;
        h->fieldByName(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("A-1"));
        w.baslikKolonuDegisti(QStringLiteral("EVRAK_NO"));
        // With no line in the document yet, the number stays in the header's edit buffer and is
        // not written to the table.
        EXPECT_EQ(icerde("select count(*) from fatura where evrak_no is not null and evrak_no <> ''"), 0);

        satirEkle(1, 1);
        satirEkle(1, 1);
        // Yesterday differs from the date a new document would carry today, so a match in the
        // lines can only come from this change.
        const QDate dun = QDate::currentDate().addDays(-1);
        h->fieldByName(QStringLiteral("TARIH")).setValue(dun);
        w.baslikKolonuDegisti(QStringLiteral("TARIH"));
        // The number entered earlier is passed on now that there are lines to take it.
        w.baslikKolonuDegisti(QStringLiteral("EVRAK_NO"));
        EXPECT_EQ(h->state(), DataSet::State::Edit);
        // The join counts a line only when its date equals both the given day and the header's own
        // date and it carries the number, so 2 means that header and lines agree.
        EXPECT_EQ(qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit,
                                        QStringLiteral("select count(*) from fatura_satir s join fatura f on f.id = s.fatura_id "
                                                       "where s.tarih = ? and s.evrak_no = 'A-1' and f.tarih = s.tarih"),
                                        {dun})
                      .toInt(),
                  2);
        w.bt_iptal->click();
    });
}

TEST_F(DocumentFrame, AViewChangesNothingLeavesTheTransactionAloneAndClosesOnEsc)
{
    yeni("Alış Faturası", [](TTestBelge& w) {
        satirEkle(1, 10);
        w.bt_kaydet->click();
    });
    const qlonglong id = committed(QStringLiteral("select id from fatura")).toLongLong();
    // Unsaved work of another document in the same transaction.
    qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Edit);
    // Executed in the document transaction and left uncommitted. If closing the view rolled the
    // transaction back, this row would vanish and the count at the end would be 1 and not 2.
    st.setSql(QStringLiteral("insert into fatura (id, tipi, giris_cikis) values (gen_id(gen_fatura_id, 1), 74, 2)"));
    st.execute();

    DataSet* h = Frm_DataModule->Tbl_Fatura;
    DataSet* l = Frm_DataModule->Tbl_Fatura_Satir;
    TFrm_DataModule::ensureOpen(h);
    TFrm_DataModule::ensureOpen(l);
    ASSERT_TRUE(h->locate(QStringLiteral("ID"), id));
    // Sets up by hand what a view needs: the datasets open on the saved invoice and closed to
    // changes, and the mode at 3. Closing the window has to undo both, as the last lines check.
    h->setCanModify(false);
    l->setCanModify(false);
    Fatura_Modu = 3;
    modal.queue(QStringLiteral("Frm_TestBelge"), [](QDialog& d) {
        auto& w = static_cast<TTestBelge&>(d);
        EXPECT_FALSE(w.bt_kaydet->isEnabled());
        // Save, add line, delete line and print: none may close the window or reach a button.
        for (auto key : {QKeyCombination(Qt::Key_F2), QKeyCombination(Qt::Key_Insert),
                         QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete), QKeyCombination(Qt::ControlModifier, Qt::Key_P)})
            QTest::keyClick(&w, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.basilan.isEmpty());
        // The change handlers post nothing in a view.
        w.ed38PropertiesEditValueChanged();
        w.baslikKolonuDegisti(QStringLiteral("TARIH"));
        w.satirDegisti();
        // A view is left by Esc as by its "İptal": the other document's
        // unsaved work stays.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    // Opened directly and not through Yeni_Belge, which would start a new document. The handler is
    // already queued.
    ac();
    EXPECT_TRUE(modal.problems().isEmpty());
    EXPECT_EQ(icerde("select count(*) from fatura"), 2);
    EXPECT_EQ(Fatura_Modu, 0);
    EXPECT_TRUE(h->canModify());
    EXPECT_TRUE(l->canModify());
}

TEST_F(DocumentFrame, KeysReachTheLineButtonsWhileEditing)
{
    yeni("Alış Faturası", [](TTestBelge& w) {
        QTest::keyClick(&w, Qt::Key_Insert);
        QTest::keyClick(&w, Qt::Key_Delete, Qt::ShiftModifier);
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        // One click for each key, in the order pressed.
        EXPECT_EQ(w.basilan, (QStringList{QStringLiteral("bt_ekle"), QStringLiteral("bt_sil"), QStringLiteral("bt_yazdir")}));
        w.bt_iptal->click();
    });
}

// The invoice's line grid on a window of the frame that is not the
// invoice's: what it needs of a document it asks its host.
TEST_F(DocumentFrame, TheLineGridWorksThroughItsHost)
{
    yeni("Satış Faturası", [this](TTestBelge& w) {
        // Made a child of the window, so it is deleted together with it.
        auto* satirlar = new TFaturaSatirlari(&w);
        dialogs.clear();
        // No account yet: the host refuses and no picker opens.
        satirlar->bt_ekleClick();
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Cari Hesap Seçiniz.")});
        // The global stays null, so the picker was not even created.
        EXPECT_EQ(Frm_Stok_Sec, nullptr);

        satirEkle(2, 10);
        satirEkle(1, 5);
        // Called by hand, since the test window knows nothing of this grid and does not show it
        // along with itself.
        satirlar->FormShow();
        EXPECT_EQ(satirlar->lbl_satir_sayisi->text(), QStringLiteral("Toplam Satır: 2"));
        // The grid turned to its host once for the account lock, asking for it to be off.
        EXPECT_EQ(w.kilitler, QList<bool>{false});

        // Closed beforehand, so that finding it active afterwards proves that kdvDurumuAyarla
        // opened it again.
        Frm_DataModule->Tbl_Kdv_Toplam->close();
        satirlar->kdvDurumuAyarla(2);
        // satirEkle wrote 1 into both lines, so two rows with 2 mean that the change went beyond
        // the current line.
        EXPECT_EQ(icerde("select count(*) from fatura_satir where kdv_durum = 2"), 2);
        EXPECT_TRUE(Frm_DataModule->Tbl_Kdv_Toplam->isActive());
        w.bt_iptal->click();
    });
    EXPECT_EQ(icerde("select count(*) from fatura_satir"), 0);
}

} // namespace
