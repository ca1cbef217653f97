/*
 * Drives the account picker dialog and the account search box against a database, with keys,
 * clicks and direct reads of the model. The picker tests register a handler first and then call
 * Cari_Sec_Ac or Cari_Sec_Ata, which run the dialog until the handler closes it. The outcome is
 * read afterwards from the return value, the globals Secilen_Cari_Id and Secilen_Cari_Unvan, and
 * the target field. The search box tests open no dialog: they compare the ids cariAra gives, order
 * included, with ids read by SQL or known from the rows inserted.
 */
#include "accounts/cari_kart.h"
#include "accounts/cari_sec.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/degisimsayaci.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "shell/carikutusu.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "tests/accounts/accountsfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

namespace {

using qv::data::DataSet;

class AccountPicker : public qv::test::AccountsFixture {
protected:
    AccountPicker() { loginWith(kKullaniciYetkiColumns); }

    // Has to be called before the picker is opened, because opening it blocks until the handler
    // has closed the dialog. The callback is copied into the handler, so a temporary lambda may be
    // passed. The cast is unchecked and relies on the dialog name belonging to TFrm_Cari_Sec.
    void pick(std::function<void(TFrm_Cari_Sec&)> drive)
    {
        onModal(QStringLiteral("Frm_Cari_Sec"), [drive](QDialog& d) { drive(static_cast<TFrm_Cari_Sec&>(d)); });
    }

    // Finds the column by its field name, so the titles come out in row order wherever the column
    // stands.
    static QStringList titles(TFrm_Cari_Sec& w)
    {
        QStringList out;
        for (int row = 0; row < w.model()->rowCount(); ++row)
            out << w.model()->displayText(row, w.model()->columnOf(QStringLiteral("UNVANI")));
        return out;
    }
};

// Two accounts share a title: the one chosen is the one the caller gets.
TEST_F(AccountPicker, TheChosenAccountIsTakenByItsIdNotItsTitle)
{
    const qint64 ilk = addAccount(QStringLiteral("A1"), QStringLiteral("Aynı Ünvan"));
    const qint64 ikinci = addAccount(QStringLiteral("A2"), QStringLiteral("Aynı Ünvan"));
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    pick([](TFrm_Cari_Sec& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cari Hesaplar"));
        EXPECT_EQ(w.model()->rowCount(), 0);
        EXPECT_EQ(w.focusWidget(), w.Sorgu_KODU);
        qv::test::typeText(w.Sorgu_ADI, QStringLiteral("aynı"));
        QTest::keyClick(w.Sorgu_ADI, Qt::Key_F5);
        ASSERT_EQ(w.model()->rowCount(), 2);
        EXPECT_EQ(w.lbl_kayit_sayisi->text(), QStringLiteral("2"));
        // Code order, descending: A2 first.
        EXPECT_EQ(w.focusWidget(), w.cxGrid1);
        // Moves from A2 down to A1, so the id expected below is ilk. A lookup by the shared title
        // could not tell the two rows apart.
        QTest::keyClick(w.cxGrid1, Qt::Key_Down);
        QTest::keyClick(w.cxGrid1, Qt::Key_Return);
    });
    ASSERT_TRUE(Cari_Sec_Ata(nullptr, tanimlar, QStringLiteral("HIZLI_SATIS_CARI")));
    expectModalRunsClean();
    EXPECT_EQ(Secilen_Cari_Id, QString::number(ilk));
    EXPECT_EQ(Secilen_Cari_Unvan, QStringLiteral("Aynı Ünvan"));
    EXPECT_EQ(tanimlar->fieldByName(QStringLiteral("HIZLI_SATIS_CARI")).asInteger(), ilk);

    // No criteria are typed and no row is moved to, so the choice falls on the first row, A2, and
    // the field has to change from ilk to ikinci.
    pick([](TFrm_Cari_Sec& w) {
        w.cxButton2->click();
        w.cxButton9->click();
    });
    ASSERT_TRUE(Cari_Sec_Ata(nullptr, tanimlar, QStringLiteral("HIZLI_SATIS_CARI")));
    EXPECT_EQ(tanimlar->fieldByName(QStringLiteral("HIZLI_SATIS_CARI")).asInteger(), ikinci);
    // Drops the uncommitted work of Tr_Edit1 while keeping the transaction itself open.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
}

// Both ways out, Escape and cxButton8, have to return false, leave the two globals empty and not
// touch the dataset.
TEST_F(AccountPicker, ClosingWithoutAChoiceAnswersNothing)
{
    addAccount(QStringLiteral("A1"), QStringLiteral("Var"));
    // Stands for an earlier choice: the first pass shows that opening the picker and leaving it
    // without a choice clears the old id.
    Secilen_Cari_Id = QStringLiteral("99");
    DataSet* tanimlar = Frm_DataModule->Tbl_Tanimlar;
    const QVariant before = tanimlar->value(QStringLiteral("HIZLI_SATIS_CARI"));
    for (const bool esc : {true, false}) {
        pick([esc](TFrm_Cari_Sec& w) {
            // Choosing from an empty result does nothing.
            w.cxButton9->click();
            EXPECT_TRUE(w.isVisible());
            if (esc)
                QTest::keyClick(w.Sorgu_KODU, Qt::Key_Escape);
            else
                w.cxButton8->click();
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_FALSE(Cari_Sec_Ata(nullptr, tanimlar, QStringLiteral("HIZLI_SATIS_CARI")));
        EXPECT_TRUE(Secilen_Cari_Id.isEmpty());
        EXPECT_TRUE(Secilen_Cari_Unvan.isEmpty());
    }
    expectModalRunsClean();
    // An edit opened and left pending could still show the old value, so the state is checked as
    // well as the value.
    EXPECT_EQ(tanimlar->state(), DataSet::State::Browse);
    EXPECT_EQ(tanimlar->value(QStringLiteral("HIZLI_SATIS_CARI")), before);
}

// Codes and titles are paired so that the two orders differ: by code descending (C, B, A) the
// titles read Mehmet, Ahmet, Zafer, and by title they read Ahmet, Mehmet, Zafer.
TEST_F(AccountPicker, OrdersByChoiceAndLeavesTheRegionAlone)
{
    exec(QStringLiteral("insert into CARI_BOLGE (ID, BOLGE) values (1, 'Marmara')"));
    const qint64 b = addAccount(QStringLiteral("B"), QStringLiteral("Ahmet"));
    addAccount(QStringLiteral("A"), QStringLiteral("Zafer"));
    addAccount(QStringLiteral("C"), QStringLiteral("Mehmet"));
    exec(QStringLiteral("update CARI set BOLGE_ID = 1 where ID = ?"), {b});
    pick([](TFrm_Cari_Sec& w) {
        // Only Ahmet is given a region, yet all three titles are expected below: the choice in
        // this box does not narrow the result.
        w.Sorgu_bolge_id->setCurrentIndex(0);
        w.cxButton2->click();
        EXPECT_EQ(titles(w), (QStringList{QStringLiteral("Mehmet"), QStringLiteral("Ahmet"), QStringLiteral("Zafer")}));
        w.Sorgu_SIRALA->setCurrentIndex(1);
        w.cxButton2->click();
        EXPECT_EQ(titles(w), (QStringList{QStringLiteral("Ahmet"), QStringLiteral("Mehmet"), QStringLiteral("Zafer")}));
        w.cxButton8->click();
    });
    Cari_Sec_Ac(nullptr);
    expectModalRunsClean();
}

TEST_F(AccountPicker, NewAccountFromThePickerCancelledLeavesNoRow)
{
    pick([this](TFrm_Cari_Sec& w) {
        // A second picker is not opened while this one is.
        EXPECT_FALSE(Cari_Sec_Ac(&w));
        // The card's handler is registered from inside the picker's, before Insert is pressed,
        // because the card runs modally on top of the picker and has to be closed before the key
        // click returns.
        onModal(QStringLiteral("Frm_Cari_Kart"), [](QDialog& d) {
            auto& card = static_cast<TFrm_Cari_Kart&>(d);
            card.DB_VERGI_NO->setFocus();
            qv::test::typeText(card.DB_VERGI_NO, QStringLiteral("1234567890"));
            card.cxButton8->click();
        });
        QTest::keyClick(w.Sorgu_KODU, Qt::Key_Insert);
        w.cxButton8->click();
    });
    Cari_Sec_Ac(nullptr);
    expectModalRunsClean();
    // The picker and the card make two runs; the refused second picker adds none.
    EXPECT_EQ(modal.runs().size(), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CARI")).toInt(), 0);
}

// The account box answers from the titles the program holds: what it offers
// for a text is what the database's own contains-match and title order give,
// Turkish letters, wildcards, namesakes past the page and accounts added,
// renamed or deleted after the first search included.
TEST_F(AccountPicker, TheAccountBoxOffersWhatTheDatabaseFindsInItsOrder)
{
    // The reference answer. Blank text means no condition, just the first 50 by title. Other text
    // is trimmed and matched anywhere in title or code, with both sides uppercased by Turkish
    // rules: "i" becomes "İ", so it finds "iğne Ödül Ümit" but not "Ilık Su".
    auto veritabani = [](const QString& metin) {
        QString sql = QStringLiteral("select first 50 ID from CARI");
        QVariantList params;
        if (!metin.trimmed().isEmpty()) {
            sql += QStringLiteral(
                " where upper(UNVANI collate PXW_TURK) like upper(cast(? as varchar(300) character set WIN1254) "
                "collate PXW_TURK) or upper(KODU collate PXW_TURK) like upper(cast(? as varchar(300) character set "
                "WIN1254) collate PXW_TURK)");
            // The text goes into the pattern unescaped, so a typed % or _ works as a wildcard.
            // With no escape clause a backslash is an ordinary character, and "c\_d" therefore
            // does not find "abc_def", while "c_d" does.
            params = {u'%' + metin.trimmed() + u'%', u'%' + metin.trimmed() + u'%'};
        }
        sql += QStringLiteral(" order by UNVANI collate PXW_TURK");
        qv::data::Statement st(Frm_DataModule->IBDatabase, Frm_DataModule->Tr_List);
        st.setSql(sql, false);
        st.setParams(params);
        QList<qint64> out;
        for (st.execute(); !st.eof(); st.next())
            out << st.field(0).asInteger();
        return out;
    };
    auto kutu = [](const QString& metin) {
        QList<qint64> out;
        for (const auto& s : qv::shell::cariAra()(metin))
            out << s.anahtar.toLongLong();
        return out;
    };
    auto karsilastir = [&](const QStringList& metinler) {
        // Ends the transaction the reference query reads in, so that an older snapshot cannot hide
        // rows written since the last comparison.
        Frm_DataModule->Tr_List->commit();
        for (const QString& metin : metinler) {
            SCOPED_TRACE(metin.toStdString());
            const QList<qint64> beklenen = veritabani(metin);
            EXPECT_EQ(kutu(metin), beklenen);
        }
    };
    for (const char* unvan : {"İzmir Işık Ticaret", "ızgara evi", "IŞIK YAPI", "Şişli Çiçek Ğ", "iğne Ödül Ümit",
                              "Ilık Su", "ÇÖĞÜŞİ Ltd.", "abc_def", "yüzde % oran"})
        addAccount({}, QString::fromUtf8(unvan));
    // Namesakes past the page, and an account known only by its code.
    for (int i = 0; i < 60; ++i)
        addAccount(QStringLiteral("K-%1").arg(i), QStringLiteral("Kaya Ltd."));
    addAccount(QStringLiteral("ÖZEL-KOD"), QString());
    // A null title makes the title condition unknown rather than true, so this account can be
    // found only through its code, as with "özel".
    exec(QStringLiteral("update CARI set UNVANI = null where KODU = 'ÖZEL-KOD'"));
    const QStringList metinler = {QString(), QStringLiteral("  "), QStringLiteral("i"), QStringLiteral("I"),
                                  QStringLiteral("ı"), QStringLiteral("İ"), QStringLiteral("ışık"), QStringLiteral("IŞIK"),
                                  QStringLiteral("şi"), QStringLiteral("ÇÖĞÜ"), QStringLiteral("ğü"), QStringLiteral("KAYA"),
                                  QStringLiteral(" kaya "), QStringLiteral("k-5"), QStringLiteral("özel"),
                                  QStringLiteral("c_d"), QStringLiteral("c\\_d"), QStringLiteral("%"), QStringLiteral("i%t"),
                                  QStringLiteral("_"), QStringLiteral("%%"), QStringLiteral("e % o"), QStringLiteral("qxz")};
    karsilastir(metinler);
    EXPECT_EQ(kutu(QStringLiteral("qxz")), QList<qint64>{});
    // Sixty accounts carry the title, and the answer stops at the page size of 50.
    EXPECT_EQ(kutu(QStringLiteral("kaya")).size(), 50);

    // Added, renamed and deleted once the box has searched.
    const qint64 yeni = addAccount(QStringLiteral("Y-1"), QStringLiteral("Qxz Yeni Hesap"));
    // The new title moves this account from among its namesakes to the front of the order, so its
    // place has to change along with its text.
    exec(QStringLiteral("update CARI set UNVANI = 'Aaa Kaya Ltd.' where KODU = 'K-59'"));
    exec(QStringLiteral("update CARI set UNVANI = 'Ilgaz' where UNVANI = 'Ilık Su'"));
    exec(QStringLiteral("delete from CARI where KODU = 'K-0'"));
    // The same texts are searched again, so an answer kept from the first round would show up as a
    // difference. "qxz", which found nothing before, now has to find the new account.
    karsilastir(metinler + QStringList{QStringLiteral("ilgaz"), QStringLiteral("aaa")});
    EXPECT_EQ(kutu(QStringLiteral("qxz")), QList<qint64>{yeni});
}

// An account saved in a transaction that stays open while others come and go
// is offered once it commits, however long after it was typed.
TEST_F(AccountPicker, AnAccountCommittedLongAfterItWasSavedIsOffered)
{
    // Every value seen is taken as visible at once: the while a commit may
    // take has passed between any two searches.
    qv::data::DegisimSayaci::gecikmeyiAyarla(0);
    // The delay is a static setting that outlives this test, so the guard puts it back however the
    // test ends.
    const auto geri = qScopeGuard([] { qv::data::DegisimSayaci::gecikmeyiAyarla(5000); });
    auto kutu = [](const QString& metin) {
        QList<qint64> out;
        for (const auto& s : qv::shell::cariAra()(metin))
            out << s.anahtar.toLongLong();
        return out;
    };
    addAccount(QStringLiteral("A-1"), QStringLiteral("Akın Ltd."));
    // Makes the box search once before either account exists, so both reach it as later changes.
    EXPECT_EQ(kutu(QStringLiteral("yıldız")), QList<qint64>{});

    qv::data::Transaction acik(Frm_DataModule->IBDatabase);
    // The id is drawn before the other account is added. Generator values stand outside
    // transactions, so the number stays taken while the insert below is uncommitted.
    const qint64 gec = committed(QStringLiteral("select gen_id(GEN_CARI_ID, 1) from rdb$database")).toLongLong();
    qv::data::Statement st(Frm_DataModule->IBDatabase, &acik);
    st.setSql(QStringLiteral("insert into CARI (ID, KODU, UNVANI) values (?, 'Y-2', 'Yıldız Geç')"), false);
    st.setParams({gec});
    st.execute();
    const qint64 erken = addAccount(QStringLiteral("Y-1"), QStringLiteral("Yıldız Erken"));
    EXPECT_EQ(kutu(QStringLiteral("yıldız")), QList<qint64>{erken});
    // Asked twice on purpose: after the first search the box has already taken in the later
    // account, and the earlier, still uncommitted one must neither appear nor be lost for good.
    EXPECT_EQ(kutu(QStringLiteral("yıldız")), QList<qint64>{erken});
    acik.commit();
    // The order is by title, "Yıldız Erken" before "Yıldız Geç", although the second was inserted
    // first.
    EXPECT_EQ(kutu(QStringLiteral("yıldız")), (QList<qint64>{erken, gec}));
}

} // namespace
