/*
 * Drives the e-document tab of the invoice form through its widgets and checks what ends up in the
 * invoice header, its lines and its returned-invoice references. A test creates an account, opens
 * a form with a callback, picks the account, moves to the tab and then clicks, types or writes
 * header columns. Results are read back with SQL inside the document transaction, or from
 * committed data once the form is done. Sending and tax-number queries go through two global
 * hooks, which the fixture replaces with recorders, so a test can check which calls were made and
 * in what order.
 */
#include "tests/documents/faturafixture.h"

#include "data/dataset.h"
#include "documents/fatura.h"
#include "documents/fatura_ebelge.h"
#include "shell/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

using qv::data::DataSet;

// Adds to the invoice fixture one product, recorders for the two hooks, and short helpers for
// writing and reading the open invoice's header. The helpers take column names as plain literals
// so that the tests read like tables.
class FaturaEBelge : public qv::test::FaturaFixture {
protected:
    FaturaEBelge()
    {
        // The VAT rate of 20 matters: the type-change test expects this product's line to return
        // to it.
        kalem = addProduct(QStringLiteral("KLM-01"), QStringLiteral("Tükenmez Kalem"), 20, QStringLiteral("10"));
        // The hooks are globals shared with the form code and these lambdas capture this, so they
        // must not outlive the fixture object.
        Fatura_EFatura_Gonder = [this](TFrm_Fatura*, int kip) { gonderimler << kip; };
        Fatura_Gib_Sorgu = [this](TFrm_Fatura*, const QString& vkn) { sorgular << vkn; };
    }
    // Clears the hooks because their lambdas point into this object; a form opened later would
    // otherwise call into a destroyed fixture.
    ~FaturaEBelge() override
    {
        Fatura_EFatura_Gonder = nullptr;
        Fatura_Gib_Sorgu = nullptr;
    }

    // The e-document settings row the rules take their defaults from.
    void efTanim()
    {
        // The three template names differ, so a test that reads EF_XSLT_ADI can tell which rule
        // chose the template. The IBAN is the one expected on the public-body page.
        exec(QStringLiteral("insert into EFATURA_TANIM (ID, IBAN, EF_XSLT, EAF_XSLT, EAIF_XSLT) "
                            "values (1, 'TR330006100519786457841326', 'efatura.xslt', 'earsiv.xslt', 'internet.xslt')"));
    }
    // Creates the account first and then marks it as an e-invoice user with a label and a
    // scenario. The invoice is expected to take these over when the account is picked.
    qint64 efKullanicisi(const QString& unvani, const QString& vkn)
    {
        const qint64 id = addAccount(unvani, vkn);
        exec(QStringLiteral("update CARI set EF_KULLANICISI = 'True', EF_ETIKET = 'urn:mail:pk@firma.com', "
                            "EF_SENARYO = 'TICARIFATURA' where ID = ?"),
             {id});
        return id;
    }
    static void sekmeyeGec(TFrm_Fatura& w)
    {
        // A failed ASSERT returns from this helper only; the calling test goes on, with the tab
        // not switched.
        ASSERT_TRUE(w.eBelge->isEnabled());
        w.sekmeler->setCurrentWidget(w.eBelge);
    }
    // A header column as the document transaction sees the open invoice.
    QVariant kolon(TFrm_Fatura& w, const char* ad)
    {
        // A column name cannot be a bound parameter, so it is placed in the SQL text, while the
        // invoice ID is bound. The ID comes from the form's own header dataset, so the form must
        // still be open.
        return inside(QStringLiteral("select %1 from FATURA where ID = ?").arg(QString::fromLatin1(ad)),
                      {w.baslik()->value(QStringLiteral("ID"))});
    }
    // Writes several header columns in one edit and then saves the header, so that kolon can read
    // them at once. An empty QVariant clears a column.
    static void baslikYaz(TFrm_Fatura& w, std::initializer_list<std::pair<const char*, QVariant>> degerler)
    {
        DataSet* h = w.baslik();
        h->edit();
        for (const auto& [ad, deger] : degerler)
            h->fieldByName(QString::fromLatin1(ad)).setValue(deger);
        w.basligiKaydet();
    }
    static void tikla(QCheckBox* kutu)
    {
        // click() emits clicked as a user's click does, which setChecked() would not, and it does
        // nothing on a disabled box.
        kutu->click();
    }
    // One change of the whole text, as a paste does.
    static void degistir(QLineEdit* e, const QString& metin)
    {
        // setText() does not emit textEdited, so the signal is raised by hand. The length jumps
        // straight from old to new, for example from 11 digits to 10, with no shorter lengths in
        // between.
        e->setText(metin);
        emit e->textEdited(metin);
    }

    // ID of the product KLM-01, used to find its line among the invoice's lines.
    qint64 kalem = 0;
    // The mode passed on each call, in call order: 0 comes from the send button, 1 from the
    // preview button.
    QList<int> gonderimler;
    // The tax numbers handed to the query hook, in call order.
    QStringList sorgular;
};

TEST_F(FaturaEBelge, TaxNumberLengthDecidesBetweenCompanyAndPersonNames)
{
    const qint64 cari = addAccount(QStringLiteral("Deniz Ticaret"), QStringLiteral("1234567890"));
    // One typed number with the state expected of the tab. The editable flags are checked while
    // typing, the kept values only after the editor has been left.
    struct Durum {
        const char* vkn;
        bool adlar;     // first and last name kept and editable
        bool unvan;     // title editable
        // Whether the title is still stored after leaving the editor. It is separate from unvan
        // because an 11-digit number locks the title but keeps it.
        bool unvanKalir;
        const char* adEtiketi;
        const char* soyadEtiketi;
        const char* unvanEtiketi;
        bool sorgu;
    };
    // Ten digits mean a company, so the names go and the title stays. Eleven mean a person, so the
    // names are required and the title is locked. Lengths 5 and 1 are neither: all three values
    // are emptied and the query is off.
    const Durum durumlar[] = {
        {"9876543210", false, true, true, "Adı :", "Soyadı :", "Ünvan *:", true},
        {"12345678901", true, false, true, "Adı * :", "Soyadı *:", "Ünvan :", true},
        {"12345", false, false, false, "Adı :", "Soyadı :", "Ünvan:", false},
        {"1", false, false, false, "Adı :", "Soyadı :", "Ünvan:", false},
    };
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;
        for (const Durum& d : durumlar) {
            SCOPED_TRACE(d.vkn);
            // Refills what the previous row emptied. After the 10-digit row ADI and SOYADI are
            // gone, and the 11-digit row could not show that it keeps them.
            baslikYaz(w, {{"VERGI_NO", QVariant()},
                          {"ADI", QStringLiteral("Ayşe")},
                          {"SOYADI", QStringLiteral("Yılmaz")},
                          {"UNVANI", QStringLiteral("Ayşe Yılmaz")}});
            e->ed_vergi_no->selectAll();
            typeText(e->ed_vergi_no, QString::fromLatin1(d.vkn));
            const QString girilen = QString::fromLatin1(d.vkn);
            EXPECT_EQ(e->lbl_vkn_sayac->text(), QString::number(girilen.size()));
            EXPECT_EQ(e->ed_adi->isEnabled(), d.adlar);
            EXPECT_EQ(e->ed_soyadi->isEnabled(), d.adlar);
            EXPECT_EQ(e->ed_unvani->isEnabled(), d.unvan);
            EXPECT_EQ(e->lbl_adi->text(), QString::fromUtf8(d.adEtiketi));
            EXPECT_EQ(e->lbl_soyadi->text(), QString::fromUtf8(d.soyadEtiketi));
            EXPECT_EQ(e->lbl_unvani->text(), QString::fromUtf8(d.unvanEtiketi));
            EXPECT_EQ(e->bt_gib_sorgu->isEnabled(), d.sorgu);
            // Typing passes through every shorter length: nothing is
            // emptied before the editor is left.
            EXPECT_EQ(w.baslik()->value(QStringLiteral("UNVANI")).toString(), QStringLiteral("Ayşe Yılmaz"));
            // The emptying rule runs when the editor is left, so the signal is raised by hand. The
            // header is then saved, because kolon reads the database row and not the widgets.
            emit e->ed_vergi_no->editingFinished();
            w.basligiKaydet();
            EXPECT_EQ(kolon(w, "VERGI_NO").toString(), girilen);
            // A null column reads as an empty string, which compares equal to QString(), so this
            // check accepts both null and empty.
            EXPECT_EQ(kolon(w, "ADI").toString(), d.adlar ? QStringLiteral("Ayşe") : QString());
            EXPECT_EQ(kolon(w, "SOYADI").toString(), d.adlar ? QStringLiteral("Yılmaz") : QString());
            EXPECT_EQ(kolon(w, "UNVANI").toString(), d.unvanKalir ? QStringLiteral("Ayşe Yılmaz") : QString());
        }
        // The last row, with one digit, left this button disabled, and click() on a disabled
        // button does nothing.
        e->bt_gib_sorgu->setEnabled(true);
        baslikYaz(w, {{"VERGI_NO", QStringLiteral("9876543210")}});
        e->bt_gib_sorgu->click();
        // A single entry also proves that typing the four numbers above started no query by
        // itself.
        EXPECT_EQ(sorgular, QStringList{QStringLiteral("9876543210")});

        // Off the tab the rule leaves the names alone.
        w.ilkSekmeyiGoster();
        // With the tab showing, a two-digit number would empty ADI just as the 5- and 1-digit rows
        // did. The value is written again because the last row cleared it.
        baslikYaz(w, {{"ADI", QStringLiteral("Ayşe")}});
        // Selecting the text makes the typed digits replace the old number; added to it they would
        // give a different length.
        e->ed_vergi_no->selectAll();
        typeText(e->ed_vergi_no, QStringLiteral("12"));
        emit e->ed_vergi_no->editingFinished();
        w.basligiKaydet();
        EXPECT_EQ(kolon(w, "ADI").toString(), QStringLiteral("Ayşe"));
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Starts from an e-invoice so that the retail box has something to undo: kind 1 must become 3, and
// the user flag, label and scenario must be emptied.
TEST_F(FaturaEBelge, RetailCustomerBecomesAnEArchiveBuyerWithThePersonNumber)
{
    efTanim();
    const qint64 cari = efKullanicisi(QStringLiteral("Mavi Gıda A.Ş."), QStringLiteral("1234567890"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;
        // The account is an e-invoice user: the invoice became an e-invoice.
        EXPECT_EQ(kolon(w, "EF_FATURA_TIPI").toString(), QStringLiteral("1"));
        EXPECT_EQ(kolon(w, "EF_SENARYO").toString(), QStringLiteral("TICARIFATURA"));
        EXPECT_FALSE(e->lbl_efatura_amblem->isHidden());

        tikla(e->cb_ea_perakende);
        EXPECT_EQ(kolon(w, "EA_PERAKENDE").toString(), QStringLiteral("True"));
        // The retail number replaces the account's own 1234567890. It has eleven digits, so the
        // person rule applies to the names below.
        EXPECT_EQ(kolon(w, "VERGI_NO").toString(), QStringLiteral("11111111111"));
        EXPECT_EQ(kolon(w, "EF_FATURA_TIPI").toString(), QStringLiteral("3"));
        // Null here, whereas unticking the user box by hand stores 'False', as the next test
        // checks.
        EXPECT_TRUE(kolon(w, "EF_KULLANICISI").isNull());
        EXPECT_TRUE(kolon(w, "EF_ETIKET").isNull());
        EXPECT_TRUE(kolon(w, "EF_SENARYO").isNull());
        EXPECT_FALSE(e->cb_ef_kullanicisi->isChecked());
        // The free editor gives way to a box with the fixed retail numbers, and the query button
        // is hidden along with it.
        EXPECT_TRUE(e->ed_vergi_no->isHidden());
        EXPECT_FALSE(e->cb_vergi_no_perakende->isHidden());
        EXPECT_EQ(e->cb_vergi_no_perakende->currentData().toString(), QStringLiteral("11111111111"));
        EXPECT_TRUE(e->bt_gib_sorgu->isHidden());
        EXPECT_FALSE(e->ed_ef_etiket->isEnabled());
        EXPECT_FALSE(e->cb_ef_senaryo->isEnabled());
        EXPECT_TRUE(e->cb_ea_gonderim->isEnabled());
        EXPECT_EQ(e->cb_ef_fatura_tipi->currentText(), QStringLiteral("E-ARŞİV FATURA"));
        // A person's number: the names are asked for, the title is not.
        EXPECT_TRUE(e->ed_adi->isEnabled());
        EXPECT_FALSE(e->ed_unvani->isEnabled());

        // The company number of the retail box.
        choose(e->cb_vergi_no_perakende, QStringLiteral("2222222222 (FİRMA)"));
        // The choice is saved explicitly before the column is read back. Ten digits then switch
        // the tab to the company rule, so the title opens and the counter shows 10.
        w.basligiKaydet();
        EXPECT_EQ(kolon(w, "VERGI_NO").toString(), QStringLiteral("2222222222"));
        EXPECT_TRUE(e->ed_unvani->isEnabled());
        EXPECT_EQ(e->lbl_vkn_sayac->text(), QStringLiteral("10"));

        // Clearing it brings the editor back and posts nothing.
        tikla(e->cb_ea_perakende);
        EXPECT_FALSE(e->ed_vergi_no->isHidden());
        EXPECT_TRUE(e->cb_vergi_no_perakende->isHidden());
        EXPECT_FALSE(e->bt_gib_sorgu->isHidden());
        // The stored flag still reads True because this click changed only the widgets; the row
        // lags behind the screen at this point.
        EXPECT_EQ(kolon(w, "EA_PERAKENDE").toString(), QStringLiteral("True"));
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Walks one invoice from e-archive to e-invoice, through the public-body scenario and back. Each
// step depends on the state left by the one before, so the order of the blocks matters.
TEST_F(FaturaEBelge, EInvoiceUserFlagSetsKindTemplateAndPublicBodyPayment)
{
    efTanim();
    const qint64 cari = addAccount(QStringLiteral("Kuzey Yapı"), QStringLiteral("1234567890"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        TFaturaEBelge* e = w.eBelge;
        // These values are set before the tab is shown so that the later steps have something to
        // act on. The delivery and payment means must be cleared for an e-invoice, and IADE must
        // force the basic scenario.
        baslikYaz(w, {{"EA_GONDERIM", QStringLiteral("KAGIT")},
                      {"EF_ODEME_SEKLI", QStringLiteral("42")},
                      {"EF_FATURA_TURU", QStringLiteral("IADE")}});
        // Showing the tab gives a new invoice its kind: not a user, e-archive.
        sekmeyeGec(w);
        EXPECT_EQ(kolon(w, "EF_FATURA_TIPI").toString(), QStringLiteral("3"));
        EXPECT_EQ(kolon(w, "EF_XSLT_ADI").toString(), QStringLiteral("earsiv.xslt"));
        EXPECT_EQ(kolon(w, "EF_IRSALIYE_YGECER").toString(), QStringLiteral("True"));
        EXPECT_FALSE(e->cb_internet_satis->isHidden());
        EXPECT_TRUE(e->lbl_efatura_amblem->isHidden());
        // The button for returned invoices shows because the type is IADE.
        EXPECT_FALSE(e->bt_iade_ekle->isHidden());

        tikla(e->cb_ef_kullanicisi);
        EXPECT_EQ(kolon(w, "EF_KULLANICISI").toString(), QStringLiteral("True"));
        EXPECT_EQ(kolon(w, "EF_FATURA_TIPI").toString(), QStringLiteral("1"));
        // A return is sent in the basic scenario.
        EXPECT_EQ(kolon(w, "EF_SENARYO").toString(), QStringLiteral("TEMELFATURA"));
        EXPECT_TRUE(kolon(w, "EA_GONDERIM").isNull());
        EXPECT_TRUE(kolon(w, "EF_ODEME_SEKLI").isNull());
        // The settings row does hold an IBAN, but it is copied only once the public-body scenario
        // is chosen.
        EXPECT_TRUE(kolon(w, "EF_IBAN").isNull());
        EXPECT_EQ(kolon(w, "EF_INTERNET_SATIS").toString(), QStringLiteral("False"));
        EXPECT_EQ(kolon(w, "EF_XSLT_ADI").toString(), QStringLiteral("efatura.xslt"));
        EXPECT_TRUE(e->cb_ef_senaryo->isEnabled());
        EXPECT_FALSE(e->cb_ea_gonderim->isEnabled());
        EXPECT_FALSE(e->lbl_efatura_amblem->isHidden());
        EXPECT_TRUE(e->cb_internet_satis->isHidden());
        EXPECT_TRUE(e->odemeAlani->isHidden());

        // A public body: its payment page with the company's IBAN and today.
        choose(e->cb_ef_senaryo, QStringLiteral("KAMU FATURA"));
        EXPECT_EQ(kolon(w, "EF_SENARYO").toString(), QStringLiteral("KAMU"));
        EXPECT_EQ(kolon(w, "EF_IBAN").toString(), QStringLiteral("TR330006100519786457841326"));
        EXPECT_EQ(kolon(w, "EF_ODEME_TARIHI").toDate(), QDate::currentDate());
        EXPECT_FALSE(e->odemeAlani->isHidden());
        EXPECT_EQ(e->odemeAlani->currentWidget(), e->page_kamu);
        EXPECT_EQ(e->ed_kamu_iban->text(), QStringLiteral("TR330006100519786457841326"));

        // The copy button takes the buyer's tax number, title and province from the header into
        // the public-body columns. The province has to be filled first for its copy to be
        // provable.
        baslikYaz(w, {{"IL", QStringLiteral("Ankara")}});
        e->bt_alici_kopyala->click();
        EXPECT_EQ(kolon(w, "EF_KAMU_VKN").toString(), QStringLiteral("1234567890"));
        EXPECT_EQ(kolon(w, "EF_KAMU_UNVAN").toString(), QStringLiteral("Kuzey Yapı"));
        EXPECT_EQ(kolon(w, "EF_KAMU_IL").toString(), QStringLiteral("Ankara"));

        // Another scenario drops the public body's details.
        choose(e->cb_ef_senaryo, QStringLiteral("TİCARİ FATURA"));
        EXPECT_TRUE(kolon(w, "EF_IBAN").isNull());
        EXPECT_TRUE(kolon(w, "EF_ODEME_TARIHI").isNull());
        EXPECT_TRUE(kolon(w, "EF_KAMU_VKN").isNull());
        EXPECT_TRUE(kolon(w, "EF_KAMU_IL").isNull());
        EXPECT_TRUE(e->odemeAlani->isHidden());

        // Back to e-archive.
        baslikYaz(w, {{"EF_ETIKET", QStringLiteral("urn:mail:pk@kuzey.com")}});
        tikla(e->cb_ef_kullanicisi);
        EXPECT_EQ(kolon(w, "EF_KULLANICISI").toString(), QStringLiteral("False"));
        EXPECT_EQ(kolon(w, "EF_FATURA_TIPI").toString(), QStringLiteral("3"));
        EXPECT_TRUE(kolon(w, "EF_SENARYO").isNull());
        EXPECT_TRUE(kolon(w, "EF_ETIKET").isNull());
        EXPECT_EQ(kolon(w, "EF_XSLT_ADI").toString(), QStringLiteral("earsiv.xslt"));
        EXPECT_FALSE(e->cb_ef_senaryo->isEnabled());
        EXPECT_TRUE(e->cb_ea_gonderim->isEnabled());
        EXPECT_FALSE(e->cb_internet_satis->isHidden());
        w.bt_iptal->click();
    });
    expectQuiet();
}

// The invoice stays an e-archive one throughout; only the internet-sale box switches the template
// and opens the page with payment and carrier details.
TEST_F(FaturaEBelge, InternetSaleUsesItsTemplateAndClearingItEmptiesItsDetails)
{
    efTanim();
    const qint64 cari = addAccount(QStringLiteral("Ege Market"), QStringLiteral("12345678901"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;
        tikla(e->cb_internet_satis);
        EXPECT_EQ(kolon(w, "EF_XSLT_ADI").toString(), QStringLiteral("internet.xslt"));
        EXPECT_FALSE(e->odemeAlani->isHidden());
        EXPECT_EQ(e->odemeAlani->currentWidget(), e->page_internet);

        // "Diğer" asks for a detail; any other means drops it.
        choose(e->cb_internet_odeme_sekli, QStringLiteral("Diğer"));
        EXPECT_TRUE(e->ed_internet_odeme_detayi->isEnabled());
        typeText(e->ed_internet_odeme_detayi, QStringLiteral("Hediye çeki"));
        // The detail typed just above must disappear with this choice. The shown text EFT/Havale
        // is stored as the code 30.
        choose(e->cb_internet_odeme_sekli, QStringLiteral("EFT/Havale"));
        EXPECT_FALSE(e->ed_internet_odeme_detayi->isEnabled());
        EXPECT_EQ(kolon(w, "EF_ODEME_SEKLI").toString(), QStringLiteral("30"));
        EXPECT_TRUE(kolon(w, "EF_ODEME_SEKLI_DIGER").isNull());

        // A person as carrier has no title, a company no names.
        baslikYaz(w, {{"EF_TASIYICI_UNVAN", QStringLiteral("Hızlı Kargo")},
                      {"EF_TASIYICI_ADI", QStringLiteral("Can")},
                      {"EF_TASIYICI_SOYADI", QStringLiteral("Er")}});
        // Eleven digits drop the title as soon as the text changes, unlike the buyer's number,
        // where values survive until the editor is left. The enabled states are checked only after
        // editingFinished.
        degistir(e->ed_tasiyici_tcvkn, QStringLiteral("12345678901"));
        EXPECT_TRUE(kolon(w, "EF_TASIYICI_UNVAN").isNull());
        EXPECT_EQ(kolon(w, "EF_TASIYICI_ADI").toString(), QStringLiteral("Can"));
        emit e->ed_tasiyici_tcvkn->editingFinished();
        EXPECT_FALSE(e->ed_tasiyici_unvan->isEnabled());
        EXPECT_TRUE(e->ed_tasiyici_adi->isEnabled());
        // The title was dropped a moment ago and is written again, so that the 10-digit number can
        // show that it keeps the title and drops the names.
        baslikYaz(w, {{"EF_TASIYICI_UNVAN", QStringLiteral("Hızlı Kargo")}});
        degistir(e->ed_tasiyici_tcvkn, QStringLiteral("1234567890"));
        EXPECT_TRUE(kolon(w, "EF_TASIYICI_ADI").isNull());
        EXPECT_TRUE(kolon(w, "EF_TASIYICI_SOYADI").isNull());
        EXPECT_EQ(kolon(w, "EF_TASIYICI_UNVAN").toString(), QStringLiteral("Hızlı Kargo"));
        emit e->ed_tasiyici_tcvkn->editingFinished();
        EXPECT_TRUE(e->ed_tasiyici_unvan->isEnabled());
        EXPECT_FALSE(e->ed_tasiyici_adi->isEnabled());

        // Adds a web site and a date, so that the check below covers columns with values; payment
        // means, carrier number and carrier title are still filled from above.
        baslikYaz(w, {{"EF_SATIS_WEB_SITE", QStringLiteral("www.ege.com")},
                      {"EF_ODEME_TARIHI", QDate(2025, 3, 1)}});
        tikla(e->cb_internet_satis);
        EXPECT_EQ(kolon(w, "EF_INTERNET_SATIS").toString(), QStringLiteral("False"));
        EXPECT_EQ(kolon(w, "EF_XSLT_ADI").toString(), QStringLiteral("earsiv.xslt"));
        // Looping over the names keeps the checks short, and the streamed column name tells which
        // one failed.
        for (const char* c : {"EF_ODEME_SEKLI", "EF_SATIS_WEB_SITE", "EF_ODEME_TARIHI", "EF_TASIYICI_TCVKN",
                              "EF_TASIYICI_UNVAN"})
            EXPECT_TRUE(kolon(w, c).isNull()) << c;
        EXPECT_TRUE(e->odemeAlani->isHidden());
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Uses two products with different VAT rates, 20 and 10, so that restoring one rate to both lines
// would be noticed.
TEST_F(FaturaEBelge, TypeChangeUndoesExemptionAndWithholdingAndDropsReturnReferences)
{
    const qint64 cari = addAccount(QStringLiteral("Batı Tekstil"), QStringLiteral("1234567890"));
    const qint64 defter = addProduct(QStringLiteral("DFT-02"), QStringLiteral("Defter"), 10, QStringLiteral("5"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("KLM-01"), QStringLiteral("2"));
        urunEkle(w, QStringLiteral("DFT-02"), QStringLiteral("4"));
        DataSet* l = w.satirlar();
        const QVariant id = w.baslik()->value(QStringLiteral("ID"));
        // Writes the same values to each line, posting row by row, and leaves the dataset at its
        // end.
        auto satirlariYaz = [&](std::initializer_list<std::pair<const char*, QVariant>> degerler) {
            for (l->first(); !l->eof(); l->next()) {
                l->edit();
                for (const auto& [ad, deger] : degerler)
                    l->fieldByName(QString::fromLatin1(ad)).setValue(deger);
                l->post();
            }
        };
        // Counts this invoice's lines that meet a condition, so 2 means both lines. The condition
        // is pasted after an "and", so one containing "or" would need its own parentheses.
        auto say = [&](const char* kosul) {
            return inside(QStringLiteral("select count(*) from FATURA_SATIR where FATURA_ID = ? and %1")
                              .arg(QString::fromLatin1(kosul)),
                          {id})
                .toInt();
        };
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;

        choose(e->cb_ef_fatura_turu, QStringLiteral("İSTİSNA"));
        satirlariYaz({{"KDV_ISTISNA_KODU", QStringLiteral("301")}, {"KDV_ORANI", 0}});
        // Confirms that both lines really carry no VAT; without that, the restored rates below
        // would prove nothing.
        ASSERT_EQ(say("KDV_TUTARI = 0 and KDV_ISTISNA_KODU = '301'"), 2);

        // Leaving the exemption: each line gets its product's VAT back.
        choose(e->cb_ef_fatura_turu, QStringLiteral("TEVKİFAT"));
        EXPECT_EQ(kolon(w, "EF_FATURA_TURU").toString(), QStringLiteral("TEVKIFAT"));
        EXPECT_EQ(say("KDV_ISTISNA_KODU is null"), 2);
        // The cast gives a whole number whatever scale the column is stored with.
        EXPECT_EQ(inside(QStringLiteral("select cast(KDV_ORANI as integer) from FATURA_SATIR where FATURA_ID = ? and STOK_ID = ?"),
                         {id, kalem})
                      .toInt(),
                  20);
        EXPECT_EQ(inside(QStringLiteral("select cast(KDV_ORANI as integer) from FATURA_SATIR where FATURA_ID = ? and STOK_ID = ?"),
                         {id, defter})
                      .toInt(),
                  10);
        EXPECT_EQ(say("KDV_TUTARI > 0"), 2);

        satirlariYaz({{"TEVKIFAT_KODU", QStringLiteral("601")}, {"TEVKIFAT_ORAN", 50}});
        ASSERT_EQ(say("TEVKIFAT_TUTAR > 0"), 2);
        // The header must have a withholding total as well, so that the drop to zero further down
        // is a real change.
        ASSERT_EQ(inside(QStringLiteral("select count(*) from FATURA where ID = ? and TEVKIFAT > 0"), {id}).toInt(), 1);
        // The references live in a table of the shared data module, which has to be open before a
        // row can be appended. FATURA_ID ties the row to the open invoice.
        DataSet* iade = Frm_DataModule->Tbl_Fatura_iade;
        TFrm_DataModule::ensureOpen(iade);
        iade->append();
        iade->fieldByName(QStringLiteral("FATURA_ID")).setValue(id);
        iade->fieldByName(QStringLiteral("FATURA_NO")).setValue(QStringLiteral("ABC2025000000001"));
        iade->post();

        // Leaving withholding: no line withholds any more; a return keeps
        // its returned-invoice references.
        choose(e->cb_ef_fatura_turu, QStringLiteral("TEVKİFAT İADE"));
        // The code becomes null, but the rate and the amount become 0.
        EXPECT_EQ(say("TEVKIFAT_KODU is null and TEVKIFAT_ORAN = 0 and TEVKIFAT_TUTAR = 0"), 2);
        // Multiplying by 100 before the cast keeps the cents visible: a leftover 0.25 would give
        // 25, not 0.
        EXPECT_EQ(inside(QStringLiteral("select cast(TEVKIFAT * 100 as integer) from FATURA where ID = ?"), {id}).toInt(), 0);
        EXPECT_FALSE(e->bt_iade_ekle->isHidden());
        EXPECT_EQ(inside(QStringLiteral("select count(*) from IADE_FATURA where FATURA_ID = ?"), {id}).toInt(), 1);

        // A plain sale is not a return, so the reference kept by the previous type is deleted and
        // the button goes away.
        choose(e->cb_ef_fatura_turu, QStringLiteral("SATIŞ"));
        EXPECT_EQ(inside(QStringLiteral("select count(*) from IADE_FATURA where FATURA_ID = ?"), {id}).toInt(), 0);
        EXPECT_TRUE(e->bt_iade_ekle->isHidden());
        EXPECT_EQ(kolon(w, "EF_FATURA_TURU").toString(), QStringLiteral("SATIS"));
        w.bt_iptal->click();
    });
    expectQuiet();
}

// For an e-archive invoice, having an address means electronic delivery and having none means
// paper.
TEST_F(FaturaEBelge, EMailDecidesTheEArchiveDelivery)
{
    const qint64 cari = addAccount(QStringLiteral("Gül Çiçekçilik"), QStringLiteral("1234567890"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;
        ASSERT_EQ(kolon(w, "EF_FATURA_TIPI").toString(), QStringLiteral("3"));
        // Typed in mixed case on purpose: the stored address is expected in lower case.
        typeText(e->ed_eposta, QStringLiteral("Info@Gul.com"));
        EXPECT_EQ(kolon(w, "EPOSTA").toString(), QStringLiteral("info@gul.com"));
        EXPECT_EQ(kolon(w, "EA_GONDERIM").toString(), QStringLiteral("ELEKTRONIK"));
        // clear() does not emit textEdited, so the signal is raised by hand for the rule to see
        // the empty address.
        e->ed_eposta->clear();
        emit e->ed_eposta->textEdited(QString());
        EXPECT_EQ(kolon(w, "EA_GONDERIM").toString(), QStringLiteral("KAGIT"));

        // An e-invoice has no e-archive delivery.
        tikla(e->cb_ef_kullanicisi);
        // The same typing set ELEKTRONIK above; as an e-invoice, the delivery column must stay
        // null.
        typeText(e->ed_eposta, QStringLiteral("x@gul.com"));
        w.basligiKaydet();
        EXPECT_TRUE(kolon(w, "EA_GONDERIM").isNull());
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Sending needs at least one line, and an empty document number unless the box for a failed
// earlier send is ticked.
TEST_F(FaturaEBelge, SendRefusesAnInvoiceThatAlreadyHasANumber)
{
    const qint64 cari = addAccount(QStringLiteral("Doğu Enerji"), QStringLiteral("1234567890"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;
        // Nothing to send without a line.
        EXPECT_FALSE(e->bt_gonder->isEnabled());
        w.ilkSekmeyiGoster();
        urunEkle(w, QStringLiteral("KLM-01"));
        baslikYaz(w, {{"EVRAK_NO", QStringLiteral("ABC2025000000007")}});
        sekmeyeGec(w);
        ASSERT_TRUE(e->bt_gonder->isEnabled());
        EXPECT_TRUE(e->bt_onizleme->isEnabled());

        // The refusal shows one message, returns to the general tab with the focus on the number,
        // and does not reach the send hook.
        e->bt_gonder->click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        const auto& m = dialogs.messages().first();
        EXPECT_EQ(m.text, QStringLiteral("\"Evrak No\" mevcut !\neFATURA gönderim için \"Evrak No\" boş olması gerekli."));
        EXPECT_EQ(m.caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(w.sekmeler->currentWidget(), w.tab_genel);
        EXPECT_EQ(w.focusWidget(), w.ed_evrakno);
        EXPECT_TRUE(gonderimler.isEmpty());
        // Drops the refusal message so that the empty check below covers only the next two clicks.
        dialogs.clear();

        // A failed earlier send may be sent again with its number.
        sekmeyeGec(w);
        e->cb_hatali_gonder->click();
        e->bt_gonder->click();
        e->bt_onizleme->click();
        // Send records 0 and preview records 1, in the order of the clicks.
        EXPECT_EQ(gonderimler, (QList<int>{0, 1}));
        EXPECT_TRUE(dialogs.messages().isEmpty());

        // The number is removed and the second click unticks the box, so this send passes by the
        // ordinary route and adds another 0.
        baslikYaz(w, {{"EVRAK_NO", QVariant()}});
        e->cb_hatali_gonder->click();
        e->bt_gonder->click();
        EXPECT_EQ(gonderimler, (QList<int>{0, 1, 0}));
        w.bt_iptal->click();
    });
    expectQuiet();
}

TEST_F(FaturaEBelge, ReceivedInvoicesAndMissingHooksNeverEnableSending)
{
    const qint64 cari = addAccount(QStringLiteral("Tedarik A.Ş."), QStringLiteral("1234567890"));
    // Both kinds have a line and both hooks are in place, so it is the kind of invoice that keeps
    // the buttons off.
    for (const char* tur : {"Alış Faturası", "Satış İade Faturası"}) {
        SCOPED_TRACE(tur);
        yeniFatura(tur, [&](TFrm_Fatura& w) {
            cariSec(w, cari);
            urunEkle(w, QStringLiteral("KLM-01"));
            sekmeyeGec(w);
            EXPECT_FALSE(w.eBelge->bt_gonder->isEnabled());
            EXPECT_FALSE(w.eBelge->bt_onizleme->isEnabled());
            w.bt_iptal->click();
        });
    }
    // Cleared before the form opens. The invoice below is a sale with a line, which could be sent
    // in the previous test, so the missing hook is what disables it.
    Fatura_EFatura_Gonder = nullptr;
    Fatura_Gib_Sorgu = nullptr;
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("KLM-01"));
        sekmeyeGec(w);
        EXPECT_FALSE(w.eBelge->bt_gonder->isEnabled());
        EXPECT_FALSE(w.eBelge->bt_onizleme->isEnabled());
        // The account's 10-digit number would allow a query, as the first test showed; without the
        // hook the button stays off.
        EXPECT_FALSE(w.eBelge->bt_gib_sorgu->isEnabled());
        w.bt_iptal->click();
    });
    expectQuiet();
}

// Saves an invoice whose data the tab's rules would change in edit mode, then opens it for
// viewing, shows the tab, clicks two boxes and compares the committed row.
TEST_F(FaturaEBelge, ViewModeChangesNothing)
{
    // A three-digit number is neither a company's nor a person's, the case in which editing on the
    // tab empties the title.
    const qint64 cari = addAccount(QStringLiteral("Sarı Lojistik"), QStringLiteral("123"));
    yeniFatura("Satış Faturası", [&](TFrm_Fatura& w) {
        cariSec(w, cari);
        urunEkle(w, QStringLiteral("KLM-01"));
        w.bt_kaydet->click();
    });
    // The highest ID is taken as that of the invoice just saved.
    const qint64 id = committed(QStringLiteral("select max(ID) from FATURA")).toLongLong();
    // Saved without ever showing the tab: no e-document kind yet, and a
    // title that the tax-number rule would empty.
    ASSERT_TRUE(committed(QStringLiteral("select EF_FATURA_TIPI from FATURA where ID = ?"), {id}).isNull());
    faturaAc(id, true, [&](TFrm_Fatura& w) {
        // On a new invoice, showing the tab already stores a kind; here it must not write one.
        sekmeyeGec(w);
        TFaturaEBelge* e = w.eBelge;
        for (QWidget* b : std::initializer_list<QWidget*>{e->bt_gonder, e->bt_onizleme, e->bt_gib_sorgu,
                                                          e->bt_iade_ekle, e->bt_cari_guncelle, e->bt_alici_kopyala})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // The click must leave the box unticked, and the same holds for the retail box below.
        e->cb_ef_kullanicisi->click();
        EXPECT_FALSE(e->cb_ef_kullanicisi->isChecked());
        e->cb_ea_perakende->click();
        EXPECT_FALSE(e->cb_ea_perakende->isChecked());
        w.bt_iptal->click();
    });
    // Read from committed data after the form has finished, so a change written by merely showing
    // the tab would be found here.
    EXPECT_TRUE(committed(QStringLiteral("select EF_FATURA_TIPI from FATURA where ID = ?"), {id}).isNull());
    EXPECT_EQ(committed(QStringLiteral("select UNVANI from FATURA where ID = ?"), {id}).toString(),
              QStringLiteral("Sarı Lojistik"));
    EXPECT_TRUE(committed(QStringLiteral("select EA_PERAKENDE from FATURA where ID = ?"), {id}).isNull());
    expectQuiet();
}

} // namespace
