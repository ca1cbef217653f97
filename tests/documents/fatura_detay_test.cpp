/*
 * Exercises the invoice line detail dialog and its neighbours: return references, quick-sale
 * payments, and the windows for withholding and exemption codes. A test opens an invoice, runs the
 * dialog through a modal callback and compares what the controls show with the rows in the open
 * transaction. Entries in the line dialog are posted at once, so the database computes amounts
 * while it is open and cancelling the invoice takes them back. The code windows work in a separate
 * transaction, which their own save and cancel buttons end.
 */
#include "documents/fatura_detay.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "documents/fatura.h"
#include "edocs/vergi_kodlari.h"
#include "platform/displayformat.h"
#include "shell/datamodule.h"
#include "tests/documents/faturafixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;
using qv::platform::MessageIcon;

// A sale invoice with lines, the withholding and exemption code lists as
// they come with the company, and the detail dialog driven over it.
class FaturaDetay : public qv::test::FaturaFixture {
protected:
    // The digits in each product code are its VAT rate: K20 costs 10 at 20 percent, D18 costs 5 at
    // 18 and S0 costs 50 at 0. The expected amounts below follow from these values.
    FaturaDetay()
    {
        cari = addAccount(QStringLiteral("Yapı Denetim A.Ş."));
        addProduct(QStringLiteral("K20"), QStringLiteral("Kalem"), 20, QStringLiteral("10"));
        addProduct(QStringLiteral("D18"), QStringLiteral("Defter"), 18, QStringLiteral("5"));
        addProduct(QStringLiteral("S0"), QStringLiteral("Kitap"), 0, QStringLiteral("50"));
        tevkifat(QStringLiteral("601"), QStringLiteral("Yapım İşleri"), QStringLiteral("4/10"), 40);
        // Two rows with the same code: the first one found wins.
        tevkifat(QStringLiteral("602"), QStringLiteral("Etüt, Plan-Proje"), QStringLiteral("9/10"), 90);
        // Carries 50 percent, so a lookup that took this row instead of the first would be noticed
        // by its rate.
        tevkifat(QStringLiteral("602"), QStringLiteral("İkinci kayıt"), QStringLiteral("5/10"), 50);
        tevkifat(QStringLiteral("650"), QStringLiteral("Diğerleri"), QStringLiteral("7/10"), 70);
        istisna(QStringLiteral("301"), QStringLiteral("Mal İhracatı"));
        istisna(QStringLiteral("350"), QStringLiteral("Diğerleri"));
    }

    // The rate is stored twice, as a fraction for display and as a percentage; 4/10 goes with 40.
    // The tests expect the percentage to reach the invoice line.
    void tevkifat(const QString& kod, const QString& aciklama, const QString& oran, int yuzde)
    {
        exec(QStringLiteral("insert into TEVKIFAT_KODU (ID, KOD, ACIKLAMA, ORAN, ORAN_YUZDE) "
                            "values (gen_id(GEN_TEVKIFAT_KODU_ID, 1), ?, ?, ?, ?)"),
             {kod, aciklama, oran, yuzde});
    }
    void istisna(const QString& kodu, const QString& aciklama)
    {
        exec(QStringLiteral("insert into ISTISNA_KODLARI (ID, KODU, ACIKLAMA) "
                            "values (gen_id(GEN_ISTISNA_KODLARI_ID, 1), ?, ?)"),
             {kodu, aciklama});
    }

    // A new sale invoice of the given e-invoice type with one line per
    // product code, the line of the first code current.
    void fatura(const QString& tur, const QStringList& urunler, std::function<void(TFrm_Fatura&)> drive)
    {
        yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
            cariSec(w, cari);
            DataSet* h = w.baslik();
            // The type is posted before any line is added, so the lines are created under the
            // right type; the second edit leaves the header editable for the window.
            h->edit();
            h->fieldByName(QStringLiteral("EF_FATURA_TURU")).setValue(tur);
            h->post();
            h->edit();
            for (const QString& u : urunler)
                urunEkle(w, u);
            // The detail dialog works on the current line, so the first product is made current
            // again after the others were added. The list must therefore not be empty.
            ASSERT_TRUE(w.satirlar()->locate(QStringLiteral("STOK_KODU"), urunler.first()));
            drive(w);
            // Cancelling discards the lines, which lets a test open several invoices in a row with
            // the same products.
            w.bt_iptal->click();
        });
    }

    // Runs the dialog once and checks both ends of its life: the callback really ran, and the
    // global pointer is null again after closing.
    void detay(TFrm_Fatura& w, std::function<void(TFaturaSatir_Detay&)> drive)
    {
        bool acildi = false;
        onModal(QStringLiteral("FaturaSatir_Detay"), [&](QDialog& d) {
            acildi = true;
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Fatura Satır Bilgileri"));
            drive(static_cast<TFaturaSatir_Detay&>(d));
        });
        Satir_Detay_Goster(&w);
        EXPECT_TRUE(acildi);
        EXPECT_EQ(FaturaSatir_Detay, nullptr);
    }

    // A column of the line of that product, as the open invoice has it.
    QString satir(const char* kolon, const QString& urun)
    {
        // The line is found by product code alone, without the invoice id. This works as long as
        // the database holds one invoice with one line per product.
        return text(inside(QStringLiteral("select fs.%1 from fatura_satir fs join stok s on s.id = fs.stok_id "
                                          "where s.stok_kodu = ?")
                               .arg(QString::fromLatin1(kolon)),
                           {urun}));
    }

    // The text is selected first so that typing replaces it. The signal is sent by hand because
    // the focus does not leave the field here, and without it the value would not be posted.
    static void yaz(QLineEdit* e, const QString& metin)
    {
        e->selectAll();
        typeText(e, metin);
        emit e->editingFinished();
    }

    qint64 cari = 0;
};

// Opens the dialog for five combinations of invoice type and line rate and compares whole groups
// of controls, so a button that does not follow its field is caught too.
TEST_F(FaturaDetay, ControlsFollowTheInvoiceTypeAndTheLinesVatRate)
{
    struct Durum {
        const char* tur;
        const char* urun;
        bool tevkifat, istisna, kdv;
    };
    // Withholding depends on the type alone. Exemption is open for type ISTISNA or a rate of 0,
    // and the VAT field is its opposite: K20 on a SATIS invoice can change its rate, S0 can choose
    // an exemption instead.
    const Durum durumlar[] = {
        {"TEVKIFAT", "K20", true, false, true},
        {"TEVKIFAT", "S0", true, true, false},
        {"ISTISNA", "K20", false, true, false},
        {"SATIS", "K20", false, false, true},
        {"SATIS", "S0", false, true, false},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.tur) + " " + d.urun);
        fatura(QString::fromLatin1(d.tur), {QString::fromLatin1(d.urun)}, [&](TFrm_Fatura& w) {
            detay(w, [&](TFaturaSatir_Detay& s) {
                // The list is given the common base type explicitly, because a braced list of
                // different widget pointers has no type of its own to deduce.
                for (QWidget* c : std::initializer_list<QWidget*>{s.cb_tevkifat, s.ed_tevkifat_oran, s.bt_tevkifat_sil,
                                                                 s.bt_tevkifat_tumu, s.bt_tevkifat_kaldir,
                                                                 s.bt_tevkifat_yeni})
                    EXPECT_EQ(c->isEnabled(), d.tevkifat) << c->objectName().toStdString();
                for (QWidget* c : std::initializer_list<QWidget*>{s.cb_istisna, s.bt_istisna_sil, s.bt_istisna_tumu,
                                                                 s.bt_istisna_kaldir, s.bt_istisna_yeni})
                    EXPECT_EQ(c->isEnabled(), d.istisna) << c->objectName().toStdString();
                EXPECT_EQ(s.ed_kdv->isEnabled(), d.kdv);
                EXPECT_TRUE(s.bt_kapat->isEnabled());
                s.bt_kapat->click();
            });
        });
    }
    expectQuiet();
}

TEST_F(FaturaDetay, ShowsTheLineAndPostsAChangedQuantityAtOnce)
{
    fatura(QStringLiteral("SATIS"), {QStringLiteral("K20")}, [&](TFrm_Fatura& w) {
        detay(w, [&](TFaturaSatir_Detay& s) {
            EXPECT_EQ(s.ed_stok_kodu->text(), QStringLiteral("K20"));
            EXPECT_EQ(s.ed_stok_adi->text(), QStringLiteral("Kalem"));
            // The amounts are results of the database, so the dialog shows them without letting
            // the user type over them.
            EXPECT_TRUE(s.ed_tutar->isReadOnly());
            EXPECT_TRUE(s.ed_kdv_tutari->isReadOnly());
            yaz(s.ed_miktar, QStringLiteral("3"));
            // Posted and computed by the database while the dialog is open.
            EXPECT_EQ(satir("MIKTAR", QStringLiteral("K20")), QStringLiteral("3.0000"));
            // Three pieces at 10 make 30, although no amount was entered in the dialog.
            EXPECT_EQ(satir("TUTAR", QStringLiteral("K20")), QStringLiteral("30.0000"));
            // The invoice's VAT summary was read again.
            DataSet* kdv = Frm_DataModule->Tbl_Kdv_Toplam;
            ASSERT_TRUE(kdv->isActive());
            // The invoice has one line and therefore one VAT rate, so the first summary row must
            // equal that line's own VAT and base.
            kdv->first();
            EXPECT_EQ(text(kdv->value(QStringLiteral("KDVTUTAR"))), satir("KDV_TUTARI", QStringLiteral("K20")));
            EXPECT_EQ(text(kdv->value(QStringLiteral("MATRAH"))), satir("MATRAH", QStringLiteral("K20")));
            s.ed_aciklama->setText(QString());
            typeText(s.ed_aciklama, QStringLiteral("Mavi"));
            // Esc closes as "Kapat" does.
            QTest::keyClick(s.ed_aciklama, Qt::Key_Escape);
            EXPECT_FALSE(s.isVisible());
        });
        // The description had been typed but not confirmed when Esc was pressed; finding it in the
        // line shows that closing keeps the pending entry.
        EXPECT_EQ(w.satirlar()->value(QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("Mavi"));
    });
    expectQuiet();
}

// Follows the withholding fields through choosing a code, changing it, clearing it and typing a
// rate without a code. The dialog supplies code and rate, and the amount comes back from the
// database.
TEST_F(FaturaDetay, AWithholdingCodeBringsItsRateAndTheDatabaseTheAmount)
{
    fatura(QStringLiteral("TEVKIFAT"), {QStringLiteral("K20")}, [&](TFrm_Fatura& w) {
        detay(w, [&](TFaturaSatir_Detay& s) {
            EXPECT_EQ(s.cb_tevkifat->maxVisibleItems(), 12);
            choose(s.cb_tevkifat, QStringLiteral("650"));
            EXPECT_EQ(satir("TEVKIFAT_KODU", QStringLiteral("K20")), QStringLiteral("650"));
            EXPECT_EQ(satir("TEVKIFAT_ORAN", QStringLiteral("K20")), QStringLiteral("70.0000"));
            // The VAT is 2.00 on a price of 10, so 70 percent gives 1.40. The test for a positive
            // amount is needed because 0 = 0 would satisfy the equation when nothing was computed.
            EXPECT_EQ(inside(QStringLiteral("select iif(tevkifat_tutar = round(kdv_tutari * 70 / 100, 2) "
                                            "and tevkifat_tutar > 0, 1, 0) from fatura_satir"))
                          .toInt(),
                      1);
            // The field shows the rate without the four decimals in which the database stores it.
            EXPECT_EQ(s.ed_tevkifat_oran->text(), QStringLiteral("70"));

            // Of two rows with one code the first wins.
            choose(s.cb_tevkifat, QStringLiteral("602"));
            EXPECT_EQ(satir("TEVKIFAT_ORAN", QStringLiteral("K20")), QStringLiteral("90.0000"));

            // Clearing empties the code and sets the rate to 0, which in turn brings the computed
            // amount to 0. A rate left behind would go on withholding VAT without a code.
            s.bt_tevkifat_sil->click();
            EXPECT_EQ(satir("TEVKIFAT_KODU", QStringLiteral("K20")), QString());
            EXPECT_EQ(satir("TEVKIFAT_ORAN", QStringLiteral("K20")), QStringLiteral("0.0000"));
            EXPECT_EQ(satir("TEVKIFAT_TUTAR", QStringLiteral("K20")), QStringLiteral("0.0000"));
            EXPECT_EQ(s.cb_tevkifat->currentText(), QString());

            // A typed rate is posted like the other values.
            yaz(s.ed_tevkifat_oran, QStringLiteral("20"));
            EXPECT_EQ(satir("TEVKIFAT_ORAN", QStringLiteral("K20")), QStringLiteral("20.0000"));
            s.bt_kapat->click();
        });
        // After the dialog has closed, the header held by the window must agree with the database
        // total; a stale header would show the withholding from before the dialog.
        EXPECT_EQ(text(w.baslik()->value(QStringLiteral("TEVKIFAT"))),
                  text(inside(QStringLiteral("select tevkifat from fatura"))));
    });
    expectQuiet();
}

TEST_F(FaturaDetay, TheCurrentLinesWithholdingGoesToEveryLineAndCanBeRemovedFromAll)
{
    fatura(QStringLiteral("TEVKIFAT"), {QStringLiteral("K20"), QStringLiteral("D18"), QStringLiteral("S0")},
           [&](TFrm_Fatura& w) {
               // The id is remembered because the loop over the lines moves through the same
               // dataset that the dialog is bound to.
               const QVariant ilk = w.satirlar()->value(QStringLiteral("ID"));
               detay(w, [&](TFaturaSatir_Detay& s) {
                   choose(s.cb_tevkifat, QStringLiteral("601"));
                   // The code list is left on another code's row.
                   Frm_DataModule->Tbl_Tevkifat_Kodu->last();
                   // The rate must come from the current line's own code, 601 with 40, and not
                   // from the row on which the shared code list happens to stand.
                   s.bt_tevkifat_tumu->click();
                   // S0 gets the code and the rate as well, although its VAT is 0 and there is
                   // nothing to withhold from it.
                   for (const char* u : {"K20", "D18", "S0"}) {
                       EXPECT_EQ(satir("TEVKIFAT_KODU", QString::fromLatin1(u)), QStringLiteral("601")) << u;
                       EXPECT_EQ(satir("TEVKIFAT_ORAN", QString::fromLatin1(u)), QStringLiteral("40.0000")) << u;
                   }
                   // The units are the unscaled integer of the decimal, which is enough for a test
                   // of sign. At 40 percent K20 and D18 withhold from a VAT of 2.00 and 0.90.
                   EXPECT_GT(inside(QStringLiteral("select tevkifat from fatura")).value<qv::data::Numeric>().units(),
                             0);
                   // The dialog stays on its line.
                   EXPECT_EQ(w.satirlar()->value(QStringLiteral("ID")), ilk);
                   EXPECT_EQ(s.ed_stok_kodu->text(), QStringLiteral("K20"));

                   s.bt_tevkifat_kaldir->click();
                   // One query looks for a leftover in code, rate or amount on any line, so a
                   // partial removal would be counted.
                   EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir where tevkifat_kodu is not null "
                                                   "or tevkifat_oran <> 0 or tevkifat_tutar <> 0"))
                                 .toInt(),
                             0);
                   EXPECT_EQ(text(inside(QStringLiteral("select tevkifat from fatura"))), QStringLiteral("0.0000"));
                   s.bt_kapat->click();
               });
           });
    expectQuiet();
}

// An exemption and a VAT rate exclude each other: choosing the code sets the rate to 0 and closes
// the field. Removing the code reopens the field but does not bring the former rate back.
TEST_F(FaturaDetay, AnExemptionZeroesTheVatRateWhichStaysEditableAfterRemoval)
{
    fatura(QStringLiteral("ISTISNA"), {QStringLiteral("K20")}, [&](TFrm_Fatura& w) {
        detay(w, [&](TFaturaSatir_Detay& s) {
            choose(s.cb_istisna, QStringLiteral("301"));
            EXPECT_EQ(satir("KDV_ISTISNA_KODU", QStringLiteral("K20")), QStringLiteral("301"));
            EXPECT_EQ(satir("KDV_ORANI", QStringLiteral("K20")), QStringLiteral("0.0000"));
            EXPECT_EQ(satir("KDV_TUTARI", QStringLiteral("K20")), QStringLiteral("0.0000"));
            EXPECT_FALSE(s.ed_kdv->isEnabled());

            s.bt_istisna_sil->click();
            EXPECT_EQ(satir("KDV_ISTISNA_KODU", QStringLiteral("K20")), QString());
            // The product's 20 percent is not restored; the user has to enter a rate, as the next
            // steps do.
            EXPECT_EQ(satir("KDV_ORANI", QStringLiteral("K20")), QStringLiteral("0.0000"));
            ASSERT_TRUE(s.ed_kdv->isEnabled());
            // Ten percent of the price of 10 gives the VAT of 1.0000 expected below.
            yaz(s.ed_kdv, QStringLiteral("10"));
            EXPECT_EQ(satir("KDV_ORANI", QStringLiteral("K20")), QStringLiteral("10.0000"));
            EXPECT_EQ(satir("KDV_TUTARI", QStringLiteral("K20")), QStringLiteral("1.0000"));
            s.bt_kapat->click();
        });
    });
    expectQuiet();
}

TEST_F(FaturaDetay, TheCurrentLinesExemptionGoesToEveryLineWithoutTouchingTheirRates)
{
    fatura(QStringLiteral("ISTISNA"), {QStringLiteral("K20"), QStringLiteral("D18")}, [&](TFrm_Fatura& w) {
        detay(w, [&](TFaturaSatir_Detay& s) {
            choose(s.cb_istisna, QStringLiteral("350"));
            s.bt_istisna_tumu->click();
            EXPECT_EQ(satir("KDV_ISTISNA_KODU", QStringLiteral("D18")), QStringLiteral("350"));
            // The code is copied without its effect on the rate: D18 keeps 18, while K20 is at 0
            // because the code was chosen on that line.
            EXPECT_EQ(satir("KDV_ORANI", QStringLiteral("D18")), QStringLiteral("18.0000"));
            EXPECT_EQ(satir("KDV_ORANI", QStringLiteral("K20")), QStringLiteral("0.0000"));

            s.bt_istisna_kaldir->click();
            EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir where kdv_istisna_kodu is not null"))
                          .toInt(),
                      0);
            // Removing the code from the lines must also refresh the controls of the line on
            // display, not just the stored rows.
            EXPECT_TRUE(s.ed_kdv->isEnabled());
            s.bt_kapat->click();
        });
    });
    // "İptal" of the invoice takes back what the dialog posted.
    EXPECT_EQ(inside(QStringLiteral("select count(*) from fatura_satir")).toInt(), 0);
    expectQuiet();
}

TEST_F(FaturaDetay, ANewWithholdingCodeIsOfferedOnceDefined)
{
    fatura(QStringLiteral("TEVKIFAT"), {QStringLiteral("K20")}, [&](TFrm_Fatura& w) {
        detay(w, [&](TFaturaSatir_Detay& s) {
            // The callback has to be registered before the click below, since the click does not
            // return until the code window has closed.
            onModal(QStringLiteral("Frm_Tevkifat"), [&](QDialog& d) {
                auto& k = static_cast<TFrm_Vergi_Kodlari&>(d);
                // The button posts a new row at once, so the row is put back into edit before its
                // code and rate are filled in.
                k.bt_kayit_ekle->click();
                DataSet* ds = k.dataSet();
                ds->edit();
                ds->fieldByName(QStringLiteral("KOD")).setValue(QStringLiteral("624"));
                ds->fieldByName(QStringLiteral("ORAN_YUZDE")).setValue(20);
                ds->post();
                k.bt_kaydet->click();
            });
            s.bt_tevkifat_yeni->click();
            // Saving in the code window is final: the code is committed while the invoice around
            // it is still open and could be cancelled.
            EXPECT_EQ(text(committed(QStringLiteral("select oran_yuzde from tevkifat_kodu where kod = '624'"))),
                      QStringLiteral("20.0000"));
            // The new code can be chosen in the dialog that was open all along, so its list must
            // have been read again.
            choose(s.cb_tevkifat, QStringLiteral("624"));
            EXPECT_EQ(satir("TEVKIFAT_ORAN", QStringLiteral("K20")), QStringLiteral("20.0000"));
            s.bt_kapat->click();
        });
    });
    expectQuiet();
}

// ---- Returned invoices ------------------------------------------------------

TEST_F(FaturaDetay, AReturnReferenceNeedsNumberAndDateBeforeTheDialogCloses)
{
    // Fills in a return reference step by step and tries to close after each one. The dialog may
    // close when both number and date are present, and a refusal must not lose what was entered.
    yeniFatura("Satış İade Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        const QVariant faturaId = w.baslik()->value(QStringLiteral("ID"));
        bool acildi = false;
        onModal(QStringLiteral("Frm_Fatura_Iade"), [&](QDialog& dd) {
            acildi = true;
            auto& d = static_cast<TFrm_Fatura_Iade&>(dd);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("İadeye Konu Olan Fatura Bilgileri"));
            // With no row to delete there is a warning and no question, so no answer needs to be
            // queued for it.
            d.bt_fatura_sil->click();
            EXPECT_EQ(dialogs.messages().value(0),
                      (qv::platform::Message{qv::platform::MessageKind::Warning,
                                             QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"),
                                             MessageIcon::Warning}));
            dialogs.clear();

            d.bt_fatura_ekle->click();
            EXPECT_EQ(inside(QStringLiteral("select count(*) from iade_fatura where fatura_id = ?"), {faturaId}).toInt(),
                      1);
            const QModelIndex no = d.model()->index(0, 0);
            const QModelIndex tarih = d.model()->index(0, 1);
            // Adding a row starts editing its number cell; the editor is reached through the grid
            // because the dialog offers no field for it.
            auto* noEditoru = qobject_cast<QLineEdit*>(d.cxGrid1->indexWidget(no));
            ASSERT_NE(noEditoru, nullptr) << "the number cell is not being edited";
            typeText(noEditoru, QStringLiteral("SF2024000001"));

            const QString bosOlmaz = QStringLiteral("Fatura tarihi veya fatura no boş bırakılamaz !!!");
            d.bt_kapat->click();
            EXPECT_EQ(dialogs.texts(), QStringList{bosOlmaz});
            EXPECT_TRUE(d.isVisible());
            // The number was still being typed when the close was refused, yet it has been posted:
            // closing takes over the open cell before it checks the row.
            EXPECT_EQ(text(inside(QStringLiteral("select fatura_no from iade_fatura"))), QStringLiteral("SF2024000001"));

            d.cxGrid1->setCurrentIndex(tarih);
            d.cxGrid1->edit(tarih);
            auto* tarihEditoru = qobject_cast<QDateEdit*>(d.cxGrid1->indexWidget(tarih));
            ASSERT_NE(tarihEditoru, nullptr);
            tarihEditoru->setDate(QDate(2024, 3, 15));
            // Delete empties the date again.
            QTest::keyClick(tarihEditoru, Qt::Key_Delete);
            dialogs.clear();
            d.bt_kapat->click();
            EXPECT_EQ(dialogs.texts(), QStringList{bosOlmaz});
            // Emptying the date must store null. A substitute date would satisfy the check for a
            // missing value and let the dialog close.
            EXPECT_TRUE(inside(QStringLiteral("select tarih from iade_fatura")).isNull());

            d.cxGrid1->edit(tarih);
            // The editor is fetched again after reopening the cell, because the earlier one ended
            // with the refused close and its pointer must not be used.
            tarihEditoru = qobject_cast<QDateEdit*>(d.cxGrid1->indexWidget(tarih));
            ASSERT_NE(tarihEditoru, nullptr);
            tarihEditoru->setDate(QDate(2024, 3, 15));
            dialogs.clear();
            d.bt_kapat->click();
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
            EXPECT_FALSE(d.isVisible());
        });
        Iade_Fatura_Goster(&w);
        EXPECT_TRUE(acildi);
        EXPECT_EQ(Frm_Fatura_Iade, nullptr);
        // Read inside the transaction, since the reference belongs to the invoice and is committed
        // with it by the save that follows.
        EXPECT_EQ(inside(QStringLiteral("select tarih from iade_fatura")).toDate(), QDate(2024, 3, 15));
        w.bt_kaydet->click();
    });
    EXPECT_EQ(committed(QStringLiteral("select fatura_no from iade_fatura")).toString(), QStringLiteral("SF2024000001"));
    expectQuiet();
}

// The rule about number and date applies to existing rows, so deleting the incomplete ones is the
// other way out of the dialog.
TEST_F(FaturaDetay, AnIncompleteReturnReferenceMayBeDeletedInstead)
{
    yeniFatura("Satış İade Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        onModal(QStringLiteral("Frm_Fatura_Iade"), [&](QDialog& dd) {
            auto& d = static_cast<TFrm_Fatura_Iade&>(dd);
            d.bt_fatura_ekle->click();
            // A second row can be added while the first is still empty; completeness is checked on
            // closing, not on adding.
            d.bt_fatura_ekle->click();
            EXPECT_EQ(d.lbl_kayit_sayisi->text(), QStringLiteral("2"));
            // One answer for each of the three clicks below: the first is declined and leaves both
            // rows, the other two delete one row each.
            dialogs.queueAnswers({false, true, true});
            d.bt_fatura_sil->click();
            EXPECT_EQ(inside(QStringLiteral("select count(*) from iade_fatura")).toInt(), 2);
            d.bt_fatura_sil->click();
            d.bt_fatura_sil->click();
            EXPECT_EQ(inside(QStringLiteral("select count(*) from iade_fatura")).toInt(), 0);
            EXPECT_EQ(d.lbl_kayit_sayisi->text(), QStringLiteral("0"));
            EXPECT_EQ(dialogs.messages().value(0),
                      (qv::platform::Message{qv::platform::MessageKind::Question,
                                             QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                             QStringLiteral("Dikkat"), MessageIcon::Question}));
            dialogs.clear();
            // Esc does not leave it; "Kapat" with no rows does.
            QTest::keyClick(d.cxGrid1, Qt::Key_Escape);
            EXPECT_TRUE(d.isVisible());
            d.bt_kapat->click();
            EXPECT_FALSE(d.isVisible());
        });
        Iade_Fatura_Goster(&w);
        w.bt_iptal->click();
    });
    expectQuiet();
}

// ---- Quick-sale payments ----------------------------------------------------

TEST_F(FaturaDetay, TheQuickSalePaymentsAreListedReadOnlyWithTheirSum)
{
    // Builds a stored sale with three payments directly in the tables and opens it as a view, to
    // show that the payment list is a display and not an editor.
    const qint64 kasa = committed(QStringLiteral("select gen_id(GEN_KASA_ID, 1) from rdb$database")).toLongLong();
    exec(QStringLiteral("insert into KASA (ID, KASA) values (?, 'Merkez')"), {kasa});
    const qint64 id = committed(QStringLiteral("select gen_id(GEN_FATURA_ID, 1) from rdb$database")).toLongLong();
    // Account and stock processing are switched off, so this header stands alone and brings no
    // postings that the test would have to consider.
    exec(QStringLiteral("insert into FATURA (ID, TIPI, GIRIS_CIKIS, TARIH, CARI_ID, CARI_ISLE, STOK_ISLE) "
                        "values (?, 80, 2, current_date, ?, 'False', 'False')"),
         {id, cari});
    // One payment per kind with different amounts, 7.25 + 5.50 + 1 = 13.75, so a missing row would
    // change the sum.
    for (auto [tipi, tutar] : {std::pair{1, "7.25"}, std::pair{2, "5.50"}, std::pair{3, "1"}})
        exec(QStringLiteral("insert into KAPALI_FATURA (FATURA_ID, TIPI, KASA_ID, TARIH, GIRIS_CIKIS, TUTAR) "
                            "values (?, ?, ?, current_date, 2, ?)"),
             {id, tipi, kasa, QString::fromLatin1(tutar)});

    faturaAc(id, true, [&](TFrm_Fatura& w) {
        onModal(QStringLiteral("Frm_Kapali_Fatura_Edit"), [&](QDialog& dd) {
            auto& d = static_cast<TFrm_Kapali_Fatura_Edit&>(dd);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Kapalı Fatura"));
            auto* m = d.model();
            ASSERT_EQ(m->rowCount(), 3);
            EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N/KK/Veresiye"));
            EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tutar"));
            // The kinds 1, 2 and 3 are shown as words; the rows appear in the order in which they
            // were inserted.
            EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("NAKİT"));
            EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("KKARTI"));
            EXPECT_EQ(m->index(2, 0).data().toString(), QStringLiteral("VERESİYE"));
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 2; ++c)
                    EXPECT_FALSE(m->flags(m->index(r, c)) & Qt::ItemIsEditable);
            EXPECT_EQ(d.cxGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
            // The expected text is 1375 with two decimals, that is 13.75, put through the
            // application's own money format, so the check does not depend on separators.
            EXPECT_EQ(d.lbl_toplam->text(),
                      Frm_DataModule->para_ondalik_format->format(qint64(1375), 2).trimmed());
            d.bt_kapat->click();
            EXPECT_FALSE(d.isVisible());
        });
        Kapali_Fatura_Goster(&w);
        EXPECT_EQ(Frm_Kapali_Fatura_Edit, nullptr);
        w.bt_iptal->click();
    });
    expectQuiet();
}

// ---- Withholding and exemption code windows ----------------------------------

class VergiKodlari : public qv::test::FaturaFixture {
protected:
    // Opens one of the two code windows, which share a class and differ by this parameter. The
    // callback has to close the window itself, which is checked before the call returns. While it
    // is open just its own global points to it, and afterwards both are null.
    void pencere(TFrm_Vergi_Kodlari::Tur tur, std::function<void(TFrm_Vergi_Kodlari&)> drive)
    {
        const bool tevkifat = tur == TFrm_Vergi_Kodlari::Tur::Tevkifat;
        bool acildi = false;
        onModal(tevkifat ? QStringLiteral("Frm_Tevkifat") : QStringLiteral("Frm_Istisna"), [&](QDialog& d) {
            acildi = true;
            auto& k = static_cast<TFrm_Vergi_Kodlari&>(d);
            EXPECT_EQ(tevkifat ? Frm_Tevkifat : Frm_Istisna, &k);
            drive(k);
            EXPECT_FALSE(k.isVisible());
        });
        if (tevkifat)
            Tevkifat_Goster(nullptr);
        else
            Istisna_Goster(nullptr);
        EXPECT_TRUE(acildi);
        EXPECT_EQ(Frm_Tevkifat, nullptr);
        EXPECT_EQ(Frm_Istisna, nullptr);
    }

    // What the definitions transaction sees, unsaved rows included.
    QVariant tanimda(const QString& sql)
    {
        // Reads through the same transaction as the code windows. Compared with committed(), this
        // separates what has been posted from what has been saved.
        return qv::data::selectValue(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_Tanim, sql);
    }

    // Collects visible captions only; column 0 is hidden in these windows, which is why the code
    // is found in column 1.
    static QStringList basliklar(TFrm_Vergi_Kodlari& k)
    {
        QStringList b;
        for (int c = 0; c < k.gorunum()->columnCount(); ++c)
            if (!k.cxGrid1->isColumnHidden(c))
                b << k.gorunum()->headerData(c, Qt::Horizontal).toString();
        return b;
    }
};

// Runs the same steps in both windows: a row added by key is posted but not committed, its code
// cell opens for typing, and F2 saves. The table and column names are parameters because the two
// tables name their code column differently.
TEST_F(VergiKodlari, AnAddedCodeIsPostedAtOnceAndKeptBySaving)
{
    struct Durum {
        TFrm_Vergi_Kodlari::Tur tur;
        const char* tablo;
        const char* kod;
        QString baslik;
        QStringList kolonlar;
    };
    const Durum durumlar[] = {
        {TFrm_Vergi_Kodlari::Tur::Tevkifat, "tevkifat_kodu", "kod", QStringLiteral("Tevkifat Tanımları"),
         {QStringLiteral("Kodu"), QStringLiteral("Açıklama"), QStringLiteral("Oran"), QStringLiteral("Oran %")}},
        {TFrm_Vergi_Kodlari::Tur::Istisna, "istisna_kodlari", "kodu", QStringLiteral("İstisna Tanımları"),
         {QStringLiteral("Kodu"), QStringLiteral("Açıklama")}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.tablo);
        const QString tablo = QString::fromLatin1(d.tablo);
        const QString say = QStringLiteral("select count(*) from %1").arg(tablo);
        pencere(d.tur, [&](TFrm_Vergi_Kodlari& k) {
            EXPECT_EQ(k.windowTitle(), d.baslik);
            EXPECT_EQ(basliklar(k), d.kolonlar);
            EXPECT_EQ(k.lb_kayit_sayisi->text(), QStringLiteral("0"));
            QTest::keyClick(k.cxGrid1, Qt::Key_Insert);
            // Posted with its key, not yet committed; its code cell is being typed.
            EXPECT_EQ(tanimda(say).toInt(), 1);
            EXPECT_EQ(committed(say).toInt(), 0);
            EXPECT_EQ(k.lb_kayit_sayisi->text(), QStringLiteral("1"));
            // The cursor must land in the code column, so that typing can start right after the
            // insertion.
            EXPECT_EQ(k.cxGrid1->currentIndex().column(), 1);
            auto* editor = qobject_cast<QLineEdit*>(k.cxGrid1->indexWidget(k.cxGrid1->currentIndex()));
            ASSERT_NE(editor, nullptr);
            typeText(editor, QStringLiteral("701"));
            // F2 takes the cell still being typed.
            QTest::keyClick(editor, Qt::Key_F2);
        });
        // The code was still in the cell editor when F2 was pressed. Without taking over that cell
        // first, the row would be committed with no code.
        EXPECT_EQ(committed(QStringLiteral("select %1 from %2").arg(QString::fromLatin1(d.kod), tablo)).toString(),
                  QStringLiteral("701"));
    }
    expectQuiet();
}

// Makes one change of each sort in the same session and then cancels, so the rollback has to undo
// an edit, an insertion and a deletion together.
TEST_F(VergiKodlari, CancelTakesBackAddsEditsAndDeletes)
{
    // Each text is a piece of the value list with code, description and percentage; it is inserted
    // into the statement, not bound as a parameter.
    for (const char* satir : {"'601', 'Yapım', 40", "'602', 'Etüt', 90"})
        exec(QStringLiteral("insert into TEVKIFAT_KODU (ID, KOD, ACIKLAMA, ORAN_YUZDE) "
                            "values (gen_id(GEN_TEVKIFAT_KODU_ID, 1), %1)")
                 .arg(QString::fromUtf8(satir)));
    pencere(TFrm_Vergi_Kodlari::Tur::Tevkifat, [&](TFrm_Vergi_Kodlari& k) {
        EXPECT_EQ(k.lb_kayit_sayisi->text(), QStringLiteral("2"));
        k.gorunum()->setData(k.gorunum()->index(0, 2), QStringLiteral("Değişti"));
        k.bt_kayit_ekle->click();
        // Row 1 is code 602, the second of the stored rows; the newly added one comes after it.
        k.cxGrid1->setCurrentIndex(k.gorunum()->index(1, 1));
        dialogs.queueAnswer(true);
        QTest::keyClick(k.cxGrid1, Qt::Key_Delete, Qt::ShiftModifier);
        // Two stored rows plus one added minus one deleted leaves 2, so the count alone proves
        // little; the missing 602 below shows that the right row went.
        EXPECT_EQ(tanimda(QStringLiteral("select count(*) from tevkifat_kodu")).toInt(), 2);
        EXPECT_FALSE(tanimda(QStringLiteral("select id from tevkifat_kodu where kod = '602'")).isValid());
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Seçili kaydı silmek istiyor musunuz?")});
        dialogs.clear();
        QTest::keyClick(k.cxGrid1, Qt::Key_F3);
    });
    EXPECT_EQ(tanimda(QStringLiteral("select count(*) from tevkifat_kodu")).toInt(), 2);
    EXPECT_EQ(tanimda(QStringLiteral("select aciklama from tevkifat_kodu where kod = '601'")).toString(),
              QStringLiteral("Yapım"));
    // The shared dataset must be read again after the rollback. Otherwise the code lists of other
    // dialogs would still show the cancelled state.
    EXPECT_EQ(Frm_DataModule->Tbl_Tevkifat_Kodu->recordCount(), 2);
    expectQuiet();
}

TEST_F(VergiKodlari, DeletingAsksWithAWarningAndAnEmptyTableOnlyWarns)
{
    // Starts with an empty table, so the first deletion has nothing to ask about; the same button
    // asks once a row exists.
    pencere(TFrm_Vergi_Kodlari::Tur::Istisna, [&](TFrm_Vergi_Kodlari& k) {
        k.bt_kayit_sil->click();
        EXPECT_EQ(dialogs.messages(),
                  (QList<qv::platform::Message>{{qv::platform::MessageKind::Warning,
                                                 QStringLiteral("Silinecek kayıt bulunamadı !"),
                                                 QStringLiteral("Uyarı"), MessageIcon::Warning}}));
        dialogs.clear();
        k.bt_kayit_ekle->click();
        dialogs.queueAnswers({false, true});
        // The first answer is no, so the added row survives this click and goes with the next one.
        k.bt_kayit_sil->click();
        EXPECT_EQ(tanimda(QStringLiteral("select count(*) from istisna_kodlari")).toInt(), 1);
        k.bt_kayit_sil->click();
        EXPECT_EQ(tanimda(QStringLiteral("select count(*) from istisna_kodlari")).toInt(), 0);
        // The question carries a warning icon here, unlike the one for return references, so the
        // whole message is compared and not just its text.
        EXPECT_EQ(dialogs.messages().value(0),
                  (qv::platform::Message{qv::platform::MessageKind::Question,
                                         QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                         QStringLiteral("Dikkat"), MessageIcon::Warning}));
        dialogs.clear();
        // Only "Kaydet" or "İptal" leave the window.
        QTest::keyClick(k.cxGrid1, Qt::Key_Escape);
        EXPECT_TRUE(k.isVisible());
        k.bt_kaydet->click();
    });
    expectQuiet();
}

// The keys are inserted as 9, 3, 5 but must be listed as 3, 5, 9, so the order of insertion cannot
// pass for the expected one.
TEST_F(VergiKodlari, RowsShowInTheOrderOfTheirKeys)
{
    exec(QStringLiteral("insert into ISTISNA_KODLARI (ID, KODU) values (9, '350')"));
    exec(QStringLiteral("insert into ISTISNA_KODLARI (ID, KODU) values (3, '301')"));
    exec(QStringLiteral("insert into ISTISNA_KODLARI (ID, KODU) values (5, '302')"));
    pencere(TFrm_Vergi_Kodlari::Tur::Istisna, [&](TFrm_Vergi_Kodlari& k) {
        QStringList kodlar;
        for (int r = 0; r < k.gorunum()->rowCount(); ++r)
            kodlar << k.gorunum()->index(r, 1).data().toString();
        EXPECT_EQ(kodlar, (QStringList{QStringLiteral("301"), QStringLiteral("302"), QStringLiteral("350")}));
        // Choosing a row in the grid makes it the dataset's current row.
        k.cxGrid1->setCurrentIndex(k.gorunum()->index(2, 1));
        // The third row shown is the one inserted first, with key 9. The grid sorts on its own, so
        // its row number has to be translated into the dataset's record, or a deletion would hit
        // another code.
        EXPECT_EQ(k.dataSet()->value(QStringLiteral("ID")).toInt(), 9);
        k.bt_iptal->click();
    });
    expectQuiet();
}

} // namespace
