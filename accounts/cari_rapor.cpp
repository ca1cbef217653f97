/*
 * Asks for the criteria of the account reports and turns them into SQL, with one window class
 * serving all report types. tur() decides three things: which editors the constructor lays out,
 * which query sorguyuKur builds, and which extra datasets ekSlotlar hands to the template. The
 * main rows go to Tbl_Rapor1; the detailed statement adds invoice and voucher lines that follow it
 * as master, and the monthly report adds totals in Tbl_Rapor3. Typed values are bound and not
 * written into the SQL, so each value list must be in the same order as the placeholders in its
 * text.
 */
#include "accounts/cari_rapor.h"

#include "accounts/accountsui.h"
#include "accounts/cari_hareket.h"
#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "ui/tipkutusu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using qv::data::Criteria;
using qv::data::DataSet;

namespace {

// Static, so the description is built on first use and the reference given to the base class stays
// valid. Eight templates are listed; the switches below name types 1 to 7 and leave the eighth to
// their default branch.
const RaporPenceresiTanimi& cariRaporu()
{
    static const RaporPenceresiTanimi t{
        QStringLiteral("Cari Sorgula"), Cari_Rapor, &Cari_Rapor_Acik, &Cari_Rapor_Turu,
        {QStringLiteral("Rp1.fr3"), QStringLiteral("Rp2.fr3"), QStringLiteral("Rp3.fr3"), QStringLiteral("Rp4.fr3"),
         QStringLiteral("Rp5.fr3"), QStringLiteral("Rp6.fr3"), QStringLiteral("Rp7.fr3"), QStringLiteral("Rp8.fr3")}};
    return t;
}

// Line rows of one document with their stock and unit. The parameter carries the name of the key
// column so that it can be filled from the master row: "fatura_satir" and "fatura_id" give "where
// fatura_satir.fatura_id = :fatura_id", and the statement returns a FATURA_ID. The outer joins
// keep lines whose stock or unit is not found.
QString satirlar(const char* tablo, const char* anahtar)
{
    return QStringLiteral("select %1.*, stok.stok_kodu, stok.stok_adi, BIRIM.BIRIM from %1 "
                          "left outer join stok on (%1.stok_id = stok.id) "
                          "left outer join BIRIM on (STOK.BIRIM = BIRIM.EFKODU) "
                          "where %1.%2 = :%2 order by %1.id")
        .arg(QLatin1String(tablo), QLatin1String(anahtar));
}


// The statement as one selectable block: per account in the order asked
// (then key), its carry-over ("DEVİR", dated the start: every movement
// before it, whatever the row criteria) and the period's rows in the order
// of the ledger's (account, date, key) index, each with the running balance
// BAKIYE. Rows come out as the engine reads them, so the first page is
// printed while later accounts are still to be read, and nothing is ever
// sorted but the accounts. The whole months before the start come from
// their kept sums, the days of the start's month from the ledger.
std::pair<QString, QVariantList> cariEkstresiSorgusu(const Criteria& hesaplar, const Criteria& satirlar,
                                                     const QVariant& bas, const QVariant& son, const QString& sira)
{
    // parca takes a piece of SQL with its values and returns the text to use in the body. That
    // text may be used more than once, as the start date is below, while its value is handed over
    // once.
    PsqlBlogu blok;
    const QString kartlar = blok.parca(hesaplar.andClause(), hesaplar.values());
    // A valid start date switches on both the carry-over and the period filter. The caller passes
    // both dates or neither, so son is usable whenever bas is.
    const bool tarihli = bas.isValid() && !bas.isNull();
    QString devir;
    QString donemSarti;
    if (tarihli) {
        const QDate b = bas.toDate();
        const QString ilk = blok.parca(QStringLiteral("?"), {bas});
        // First day of the start's month, where the kept sums end and the ledger takes over. For a
        // start of 15 March, the months up to February come from CARI_AYLIK_TOPLAM and 1 to 14
        // March from CARI_HAREKET; for 1 March the ledger part is empty.
        const QString ay = blok.parca(QStringLiteral("?"), {QDate(b.year(), b.month(), 1)});
        // The sums return one row even when nothing matches, so SAYI, BORC and ALACAK are
        // overwritten for each account and keep nothing of the previous one. With no earlier
        // movement SAYI is null or 0, the condition fails and no carry-over row is printed.
        // CARI_ID with the colon is the block's own variable, set by the outer loop, not a bound
        // value.
        devir = QStringLiteral("select sum(h.SAYI), sum(h.BORC), sum(h.ALACAK) from (select BORC, ALACAK, SAYI "
                               "from CARI_AYLIK_TOPLAM where CARI_ID = : CARI_ID and AY < %1 "
                               "plan (CARI_AYLIK_TOPLAM index (PK_CARI_AYLIK_TOPLAM)) "
                               "union all select BORC, ALACAK, 1 from CARI_HAREKET where CARI_ID = : CARI_ID "
                               "and TARIH >= %1 and TARIH < %2 plan (CARI_HAREKET index (CARI_HAREKET_CARI_TARIH))) h "
                               "into SAYI, BORC, ALACAK; "
                               "if (SAYI > 0) then begin TARIH = %2; EVRAK_NO = ''; OZEL_ALAN1 = ''; "
                               "OZEL_ALAN2 = ''; OZEL_ALAN3 = ''; VADE_TARIHI = null; TIPI = 0; FATURA_ID = 0; "
                               "FIS_ID = 0; ACIKLAMA = 'DEVİR'; SIRA = 0; ID = 0; BAKIYE = BORC - ALACAK; "
                               "suspend; end ")
                    .arg(ay, ilk);
        // Both ends belong to the period. The carry-over stops just before the start date, so a
        // movement on that day is counted once, as a row.
        donemSarti = QStringLiteral(" and cari_hareket.TARIH >= %1 and cari_hareket.TARIH <= %2")
                         .arg(ilk, blok.parca(QStringLiteral("?"), {son}));
    }
    // BAKIYE goes on from the carry-over, or from 0 when there was none: after a carry-over of
    // 100, a debit of 50 and a credit of 30 give 150 and then 120. Rows that the criteria leave
    // out do not enter the balance. The order by has to stay in step with the index named in the
    // plan, which delivers the rows in that order. SIRA is 1 here and 0 on the carry-over row.
    const QString donem =
        QStringLiteral("SIRA = 1; for select cari_hareket.TARIH, cari_hareket.EVRAK_NO, cari_hareket.OZEL_ALAN1, "
                       "cari_hareket.OZEL_ALAN2, cari_hareket.OZEL_ALAN3, cari_hareket.VADE_TARIHI, "
                       "cari_hareket.TIPI, cari_hareket.FATURA_ID, cari_hareket.FIS_ID, cari_hareket.ACIKLAMA, "
                       "cari_hareket.BORC, cari_hareket.ALACAK, cari_hareket.ID from cari_hareket "
                       "where cari_hareket.CARI_ID = : CARI_ID")
        + donemSarti + blok.parca(satirlar.andClause(), satirlar.values())
        + QStringLiteral(" plan (cari_hareket order CARI_HAREKET_CARI_TARIH) "
                         "order by cari_hareket.CARI_ID, cari_hareket.TARIH, cari_hareket.ID "
                         "into TARIH, EVRAK_NO, OZEL_ALAN1, OZEL_ALAN2, OZEL_ALAN3, VADE_TARIHI, TIPI, FATURA_ID, "
                         "FIS_ID, ACIKLAMA, BORC, ALACAK, ID do begin "
                         "BAKIYE = coalesce(BAKIYE, 0) + (BORC - ALACAK); suspend; end ");
    // BAKIYE is set to null at the start of each account; without that, the balance of the
    // previous account would run on into the next. The sort column is written into the text
    // because a column name cannot be bound, and it must therefore come from fixed names, as the
    // caller's does.
    const QString govde =
        QStringLiteral("declare SAYI bigint; begin "
                       "for select cari.ID, cari.KODU, cari.UNVANI from cari where 1=1%1 order by cari.%2, cari.ID "
                       "into CARI_ID, KODU, UNVANI do begin BAKIYE = null; ")
            .arg(kartlar, sira)
        + devir + donem + QStringLiteral("end end");
    // These are the block's output columns and at the same time the variables its body assigns, so
    // a name used in an into list must be declared here or, like SAYI, inside the body. FATURA_ID
    // and FIS_ID are also what the line datasets follow.
    const QString donus = QStringLiteral(
        "CARI_ID INTEGER, TARIH DATE, KODU VARCHAR(50) CHARACTER SET WIN1254, "
        "UNVANI VARCHAR(250) CHARACTER SET WIN1254, EVRAK_NO VARCHAR(30) CHARACTER SET WIN1254, "
        "OZEL_ALAN1 VARCHAR(150) CHARACTER SET WIN1254, OZEL_ALAN2 VARCHAR(150) CHARACTER SET WIN1254, "
        "OZEL_ALAN3 VARCHAR(150) CHARACTER SET WIN1254, VADE_TARIHI DATE, TIPI INTEGER, FATURA_ID INTEGER, "
        "FIS_ID INTEGER, ACIKLAMA VARCHAR(250) CHARACTER SET WIN1254, BORC NUMERIC(18,4), ALACAK NUMERIC(18,4), "
        "SIRA INTEGER, ID INTEGER, BAKIYE NUMERIC(18,4)");
    // Text and values come from the same blok, which keeps the placeholders and their values
    // together.
    return {blok.metin(donus, govde), blok.degerler()};
}

} // namespace

// Creates the same editors for each type and lays out just those the type uses. FormShow and
// sorguyuKur can therefore read or set an editor without asking whether it is on the screen.
TFrm_Cari_Rapor::TFrm_Cari_Rapor(QWidget* parent)
    : TRaporPenceresi(parent, cariRaporu(), Cari_Rapor_Turu)
    , m_tek(Frm_Cari_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Cari_Rapor"));
    TFrm_DataModule* dm = Frm_DataModule;
    // The line datasets follow the current row of Tbl_Rapor1: one through its invoice key, the
    // other through its voucher key. They are set up for all types, but ekSlotlar passes them on
    // for type 7 alone. Tbl_Rapor3 has no master and gets its SQL in sorguyuKur.
    Tbl_Rapor2 = veriSeti("Tbl_Rapor2");
    Tbl_Rapor2->setSelectSql(satirlar("fatura_satir", "fatura_id"));
    Tbl_Rapor2->setMaster(Tbl_Rapor1);
    Tbl_Rapor21 = veriSeti("Tbl_Rapor21");
    Tbl_Rapor21->setSelectSql(satirlar("fis_satir", "fis_id"));
    Tbl_Rapor21->setMaster(Tbl_Rapor1);
    Tbl_Rapor3 = veriSeti("Tbl_Rapor3");

    auto metin = [this](const char* ad, int uzunluk) { return qv::platform::namedLineEdit(this, ad, uzunluk); };
    Sorgu_KODU = metin("Sorgu_KODU", 50);
    Sorgu_UNVANI = metin("Sorgu_UNVANI", 250);
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Cari_Rapor::Cari_Sec);
    Sorgu_GRUP_ID = qv::platform::namedComboBox(this, "Sorgu_GRUP_ID");
    // The lookup table must be open before its rows can fill the combo.
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Grup);
    qv::accounts::fillLookup(Sorgu_GRUP_ID, dm->Tbl_Cari_Grup, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
    qv::accounts::clearWithDelete(Sorgu_GRUP_ID);
    Sorgu_bolge_id = qv::platform::namedComboBox(this, "Sorgu_bolge_id");
    TFrm_DataModule::ensureOpen(dm->Tbl_Cari_Bolge);
    qv::accounts::fillLookup(Sorgu_bolge_id, dm->Tbl_Cari_Bolge, QStringLiteral("BOLGE"));
    qv::accounts::clearWithDelete(Sorgu_bolge_id);
    Sorgu_SEHIR = metin("Sorgu_SEHIR", 150);
    Sorgu_SIRALA = qv::platform::namedComboBox(this, "Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Koda Göre"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ünvana Göre"), 2);
    Sorgu_evrak_no = metin("Sorgu_evrak_no", 30);
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    Sorgu_giris_cikis->addItem(QStringLiteral("Borç"), 1);
    Sorgu_giris_cikis->addItem(QStringLiteral("Alacak"), 2);
    // This item has no data, so currentData() is an invalid QVariant and the direction is left
    // open.
    Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
    Sorgu_aciklama = metin("Sorgu_aciklama", 250);
    // "Tümü" is 4 on the balance page, nothing on the letter's.
    Sorgu_diger = bakiyeKutusu(tur() == 5 ? QVariant(4) : QVariant());
    Sorgu_fbakiye = sayiKriteri("Sorgu_fbakiye");
    Sorgu_ebakiye = sayiKriteri("Sorgu_ebakiye");
    const auto& tipler = qv::accounts::cariHareketTipleri();
    // The voucher list, type 2, offers the first nine movement types; the other types offer the
    // full list.
    cb_tipi = tipKutusu("cb_tipi", tur() == 2 ? tipler.mid(0, 9) : tipler);

    auto* cari = new QHBoxLayout;
    cari->addWidget(Sorgu_UNVANI, 1);
    cari->addWidget(bt_cari_sec);
    auto* aralik = new QHBoxLayout;
    aralik->addWidget(Sorgu_fbakiye);
    aralik->addWidget(Sorgu_ebakiye);
    QFormLayout* f = kriterler();
    const QString cariBasligi = tur() == 1 ? QStringLiteral("Ünvanı ") : QStringLiteral("Cari Hesap");
    // The order of the addRow calls is the order on the screen. An editor that is not added in the
    // branch of its type is hidden at the end.
    switch (tur()) {
    case 1:
        f->addRow(QStringLiteral("Kodu "), Sorgu_KODU);
        f->addRow(cariBasligi, cari);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
        f->addRow(QStringLiteral("Sehir"), Sorgu_SEHIR);
        f->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
        break;
    case 2:
    case 3:
    case 4:
    case 7:
        if (tur() == 2)
            f->addRow(QStringLiteral("Evrak No "), Sorgu_evrak_no);
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(cariBasligi, cari);
        f->addRow(QStringLiteral("Hareket  Tipi"), cb_tipi);
        f->addRow(QStringLiteral("Borç/Alacak"), Sorgu_giris_cikis);
        f->addRow(QStringLiteral("Açıklama"), Sorgu_aciklama);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
        f->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
        f->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
        f->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
        // Sort choice and page break belong to the two statements, which print account by account.
        // Types 2 and 3 have a fixed order in their SQL.
        if (tur() == 4 || tur() == 7) {
            f->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
            f->addRow(QString(), sayfaAtla(QStringLiteral("Cariler arasında sayfa atla")));
        }
        break;
    case 5:
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(cariBasligi, cari);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
        f->addRow(QStringLiteral("Hareket  Tipi"), cb_tipi);
        f->addRow(QStringLiteral("Bakiye"), Sorgu_diger);
        f->addRow(QStringLiteral("Bakiye Aralık"), aralik);
        f->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
        break;
    case 6:
        // A single date instead of a range: the letter shows the balance as of that day, and
        // sorguyuKur uses it as an upper limit.
        f->addRow(QStringLiteral("Evrak Tarihi"), Sorgu_ftarih);
        f->addRow(cariBasligi, cari);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
        f->addRow(QStringLiteral("Bakiye"), Sorgu_diger);
        break;
    default:
        f->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        f->addRow(cariBasligi, cari);
        f->addRow(QStringLiteral("Grup Adı"), Sorgu_GRUP_ID);
        f->addRow(QStringLiteral("Bölge Adı"), Sorgu_bolge_id);
        break;
    }
    // Has to stay last, since it can tell the unused editors only after the rows above have been
    // added.
    yerlesmeyenleriGizle();
}

// The defaults are set after the base class has run, so they have the last word. They choose the
// order by code and both directions; type 6 also starts with today as its date.
void TFrm_Cari_Rapor::FormShow()
{
    TRaporPenceresi::FormShow();
    if (tur() == 6)
        Sorgu_ftarih->setDate(QDate::currentDate());
    Sorgu_SIRALA->setCurrentIndex(0);
    Sorgu_giris_cikis->setCurrentIndex(2);
    Sorgu_diger->setCurrentIndex(3);
}

// The choice arrives as a title in the editor, not as a key. The report then searches for titles
// containing that text, so an account with a longer title around the same words is picked too.
void TFrm_Cari_Rapor::Cari_Sec()
{
    Cari_Sec_Unvan(this, Sorgu_UNVANI);
}

// Slot names belong to the templates, so one name can mean different data: R2 is the invoice lines
// in type 7 and the monthly totals in type 8. The other types have nothing beyond Tbl_Rapor1.
QList<std::pair<QString, DataSet*>> TFrm_Cari_Rapor::ekSlotlar() const
{
    if (tur() == 7)
        return {{QStringLiteral("R2"), Tbl_Rapor2}, {QStringLiteral("R3"), Tbl_Rapor21}};
    if (tur() == 8)
        return {{QStringLiteral("R2"), Tbl_Rapor3}};
    return {};
}

// Types 1 to 3 gather their conditions in c, leave the switch and are handed over by the last
// line. The others have values from more than one Criteria, or a second dataset, so they hand over
// their queries themselves and return.
void TFrm_Cari_Rapor::sorguyuKur()
{
    const QVariant ftarih = qv::platform::optionalDate(Sorgu_ftarih);
    const QVariant etarih = qv::platform::optionalDate(Sorgu_etarih);
    // The statements use the dates as a pair. If one is empty both are dropped, and the statement
    // covers the whole ledger without a carry-over.
    const bool ikiTarih = !ftarih.isNull() && ftarih.isValid() && !etarih.isNull() && etarih.isValid();
    // Name of the column to sort by, despite the variable's name: it is UNVANI when the combo's
    // data is 2 and KODU otherwise. Both are fixed texts, so they can go straight into the SQL.
    const QString kodaGore = Sorgu_SIRALA->currentData().toInt() == 2 ? QStringLiteral("UNVANI") : QStringLiteral("KODU");

    // What picks the accounts.
    auto hesaplar = [this](Criteria& c, const QString& t = QStringLiteral("cari")) {
        // t is the name the accounts have in the query at hand; type 6 calls them T.
        c.contains(t + QStringLiteral(".UNVANI"), Sorgu_UNVANI->text());
        c.equals(t + QStringLiteral(".CARI_GRUP_ID"), qv::accounts::lookupKey(Sorgu_GRUP_ID));
        c.equals(t + QStringLiteral(".BOLGE_ID"), qv::accounts::lookupKey(Sorgu_bolge_id));
    };
    // What picks a ledger's or a voucher's rows.
    auto satirlar = [this](Criteria& c, const QString& t) {
        // Inside this method the lambda hides the function of the same name above. The table
        // passed in must have TIPI, BORC_ALACAK and ACIKLAMA; it is used for cari_fis and
        // cari_hareket.
        ozelAlanKosullari(c, t);
        c.inCodes(t + QStringLiteral(".TIPI"), Secilen_Tipler);
        c.equals(t + QStringLiteral(".BORC_ALACAK"), Sorgu_giris_cikis->currentData());
        c.contains(t + QStringLiteral(".ACIKLAMA"), Sorgu_aciklama->text());
    };

    // With the accounts narrowed, their rows are read account by account
    // through the ledger's account index, not the whole period's rows
    // through the date index and the accounts looked up for each.
    Criteria secili;
    // Filled ahead of the switch for two uses: whether it is empty decides the plan of type 3, and
    // it is the account filter of the statements.
    hesaplar(secili);
    auto plan = [&secili](bool sirali) {
        // Without account criteria no plan is given and the engine chooses. The plan names its
        // tables as the query does, so renaming one there means renaming it here. The sort around
        // the join is needed because reading by account does not yet give the order the query asks
        // for.
        if (secili.isEmpty())
            return QString();
        const QString p = QStringLiteral("join (cari natural, cari_hareket index (CARI_HAREKET_CARI_TARIH))");
        return sirali ? QStringLiteral(" plan sort (%1)").arg(p) : QStringLiteral(" plan ") + p;
    };

    Criteria c;
    QString sql;
    switch (tur()) {
    case 1:
        c.contains(QStringLiteral("cari.KODU"), Sorgu_KODU->text());
        hesaplar(c);
        c.contains(QStringLiteral("cari.SEHIR"), Sorgu_SEHIR->text());
        // The outer join keeps accounts that have no group. The Turkish collation sorts the text,
        // and the key settles equal codes or titles so that the order is stable.
        sql = QStringLiteral("SELECT cari.*, cari_grup.pr_name from CARI "
                             "left outer join cari_grup on (cari.cari_grup_id = cari_grup.pr_id) where 1=1")
            + c.andClause() + QStringLiteral(" order by cari.%1 collate pxw_turk, cari.ID").arg(kodaGore);
        break;
    case 2:
        c.contains(QStringLiteral("cari_fis.EVRAK_NO"), Sorgu_evrak_no->text());
        hesaplar(c);
        c.between(QStringLiteral("cari_fis.TARIH"), ftarih, etarih);
        satirlar(c, QStringLiteral("cari_fis"));
        // With the outer join, a voucher without an account is still listed as long as no account
        // criterion is set.
        sql = QStringLiteral("SELECT cari_fis.*, cari.kodu, cari.unvani from cari_fis "
                             "left outer join cari on (cari_fis.cari_id = cari.id) where 1=1")
            + c.andClause() + QStringLiteral(" order by cari_fis.tarih, cari_fis.id");
        break;
    case 3:
        hesaplar(c);
        c.between(QStringLiteral("cari_hareket.TARIH"), ftarih, etarih);
        satirlar(c, QStringLiteral("cari_hareket"));
        // An inner join, unlike type 2: the plan reads the accounts first and then their
        // movements, which an outer join from the ledger would not permit.
        sql = QStringLiteral("SELECT cari_hareket.*, cari.kodu, cari.unvani from cari_hareket "
                             "join cari on (cari_hareket.cari_id = cari.id) where 1=1")
            + c.andClause() + plan(true)
            + QStringLiteral(" order by cari_hareket.cari_id, cari_hareket.tarih, cari_hareket.id");
        break;
    case 4:
    case 7: {
        // Kept apart from the account criteria because the two go to different places in the
        // block: accounts into the outer loop, rows into the inner one.
        Criteria satirda;
        satirlar(satirda, QStringLiteral("cari_hareket"));
        const auto [sorgu, degerler] =
            cariEkstresiSorgusu(secili, satirda, ikiTarih ? ftarih : QVariant(), ikiTarih ? etarih : QVariant(),
                                kodaGore);
        sorguyaKoy(Tbl_Rapor1, sorgu, degerler);
        return;
    }
    case 5:
    case 6: {
        // h holds the conditions on the movements, which go inside the summing subquery; c holds
        // those on accounts and balances, which go outside. A date placed outside could no longer
        // change what had been summed.
        Criteria h;
        if (tur() == 5) {
            h.between(QStringLiteral("cari_hareket.TARIH"), ftarih, etarih);
            h.inCodes(QStringLiteral("cari_hareket.TIPI"), Secilen_Tipler);
        } else if (!ftarih.isNull() && ftarih.isValid()) {
            // The day itself is included, so 31 December gives the balance at the end of that day.
            // An empty date adds no condition.
            h.add(QStringLiteral("cari_hareket.TARIH <= ?"), {ftarih});
        }
        const QString kaynak = cariToplamKaynagi(h.andClause());
        // Without movements under the criteria an account is not listed on
        // the balance page once they narrow the rows, as a date range does.
        if (tur() == 5 && !h.isEmpty())
            c.add(QStringLiteral("b.CARI_ID is not null"));
        hesaplar(c, tur() == 5 ? QStringLiteral("cari") : QStringLiteral("T"));
        // An account without sums gets nulls from the outer join, and coalesce turns them into a
        // balance of 0. The whole expression is repeated in the conditions because a where clause
        // cannot use the name BAKIYE from the select list.
        const QString bakiye = QStringLiteral("(coalesce(b.TBORC, 0) - coalesce(b.TALACAK, 0))");
        bakiyeSarti(c, bakiye, Sorgu_diger->currentData());
        if (tur() == 5) {
            // The range counts only when both numbers are given, and both ends are excluded: from
            // 100 to 500 leaves out an account at exactly 100 or 500. The values are bound as
            // text, hence the casts.
            const auto p1 = sayi(Sorgu_fbakiye);
            const auto p2 = sayi(Sorgu_ebakiye);
            if (p1 && p2)
                c.add(bakiye + QStringLiteral(" > cast(? as numeric(18,4)) and ") + bakiye
                          + QStringLiteral(" < cast(? as numeric(18,4))"),
                      {p1->toString(), p2->toString()});
            sql = QStringLiteral("select cari_grup.pr_name, cari.ID, cari.kodu, cari.unvani, cari.telefon_1, "
                                 "coalesce(b.TBORC, 0) as TBORC, coalesce(b.TALACAK, 0) as TALACAK, %1 as BAKIYE "
                                 "from cari left outer join cari_grup on (cari.cari_grup_id = cari_grup.pr_id) "
                                 "left outer join %2 b on (b.CARI_ID = cari.ID) where 1=1")
                      .arg(bakiye, kaynak)
                + c.andClause() + QStringLiteral(" order by cari.%1 collate pxw_turk, cari.ID").arg(kodaGore);
        } else {
            // The order is fixed to the title, as the page of type 6 offers no sort choice.
            sql = QStringLiteral("select T.ID, T.kodu, T.unvani, T.telefon_1, T.telefon_2, T.I_FAKS, %1 as TBAKIYE "
                                 "from cari T left outer join %2 b on (b.CARI_ID = T.ID) where 1=1")
                      .arg(bakiye, kaynak)
                + c.andClause()
                + QStringLiteral(" order by T.unvani collate pxw_turk, T.ID");
        }
        // The subquery with the conditions of h stands before the where clause in the text, so its
        // values come first.
        QVariantList degerler = h.values();
        degerler << c.values();
        sorguyaKoy(Tbl_Rapor1, sql, degerler);
        return;
    }
    default: {
        // The ledger is summed by account and month first, on its narrow
        // rows, and the accounts joined to the sums.
        Criteria h;
        // Whether h is empty, meaning no date was given, decides below between the kept monthly
        // sums and the ledger.
        h.between(QStringLiteral("cari_hareket.TARIH"), ftarih, etarih);
        const auto ay = [](const QString& tarih) { return QStringLiteral("extract(month from %1)").arg(tarih); };
        const auto yil = [](const QString& tarih) { return QStringLiteral("extract(year from %1)").arg(tarih); };
        // A month's columns over rows dated `tarih`, summing the three amounts.
        const auto aylikToplamlar = [&](const QString& tarih, const QString& borc, const QString& alacak,
                                        const QString& fark) {
            // Amounts come in as expressions, so ledger rows, kept months and daily sums yield the
            // same columns in the same order, as the two halves of a union must.
            return QStringLiteral("%1 as AY_DEGER, %2 as YIL_DEGER, coalesce(sum(%3), 0) as TBORC, "
                                  "coalesce(sum(%4), 0) as TALACAK, coalesce(sum(%5), 0) as BAKIYE")
                .arg(ay(tarih), yil(tarih), borc, alacak, fark);
        };
        const QString toplamlar =
            aylikToplamlar(QStringLiteral("cari_hareket.tarih"), QStringLiteral("cari_hareket.borc"),
                           QStringLiteral("cari_hareket.alacak"), QStringLiteral("cari_hareket.borc - cari_hareket.alacak"));
        // The sums lead and the accounts are looked up for them (an outer
        // join from the accounts summed the ledger again for each account);
        // without a date, the accounts without any movement follow at zero.
        hesaplar(c);
        const QString kolonlar = QStringLiteral("cari.KODU, cari.UNVANI, cari.ID");
        // One row per account and month, with the last movement date in TARIH: movements on 3 and
        // 28 March 2024 give month 3, year 2024 and 28 March. Undated rows form a group of their
        // own with null month and year.
        const auto defterden = [&](const QString& kosullar) {
            return QStringLiteral("select cari_hareket.CARI_ID, %1, max(cari_hareket.tarih) as TARIH from cari_hareket "
                                  "where 1=1%2 group by cari_hareket.CARI_ID, %3, %4")
                .arg(toplamlar, kosullar, yil(QStringLiteral("cari_hareket.tarih")),
                     ay(QStringLiteral("cari_hareket.tarih")));
        };
        // Without a date the months are the kept monthly sums (a month is
        // kept while it has rows; one that lost rows reads its last date
        // from the ledger), and the undated rows come from the ledger.
        const QString aylar = h.isEmpty()
            ? QStringLiteral("select k.CARI_ID, %1, iif(sum(k.SILINEN) = 0, max(k.SON_TARIH), "
                             "(select max(s.TARIH) from cari_hareket s where s.CARI_ID = k.CARI_ID and s.TARIH >= k.AY "
                             "and s.TARIH < dateadd(1 month to k.AY) plan (s index (CARI_HAREKET_CARI_TARIH)))) as TARIH "
                             "from CARI_AYLIK_TOPLAM k "
                             "group by k.CARI_ID, k.AY having sum(k.SAYI) > 0 union all ")
                      .arg(aylikToplamlar(QStringLiteral("k.AY"), QStringLiteral("k.BORC"), QStringLiteral("k.ALACAK"),
                                          QStringLiteral("k.BORC - k.ALACAK")))
                + defterden(QStringLiteral(" and cari_hareket.TARIH is null and cari_hareket.CARI_ID is not null"))
            : defterden(h.andClause());
        // The join drops sums that belong to no account.
        sql = QStringLiteral("select %1, m.AY_DEGER, m.YIL_DEGER, m.TBORC, m.TALACAK, m.BAKIYE, m.TARIH from "
                             "(%2) m join cari on (cari.ID = m.CARI_ID) where 1=1")
                  .arg(kolonlar, aylar)
            + c.andClause();
        QVariantList degerler = h.values();
        degerler << c.values();
        // The second half lists the accounts without movements, so the columns must match the
        // first half in number and type; the casts give the nulls a type. The account conditions
        // are repeated there, and so are their values.
        if (h.isEmpty()) {
            sql += QStringLiteral(" union all select %1, cast(null as smallint), cast(null as smallint), 0, 0, 0, cast(null as date) from cari where not exists "
                                  "(select 1 from cari_hareket where cari_hareket.CARI_ID = cari.ID)")
                       .arg(kolonlar)
                + c.andClause();
            degerler << c.values();
        }
        // Wrapping the query lets one order by, with its collation, sort both halves together. The
        // year goes before the month so that December 2023 precedes January 2024.
        sql = QStringLiteral("select * from (%1) r order by r.UNVANI collate pxw_turk, r.ID, r.YIL_DEGER, r.AY_DEGER").arg(sql);
        // The months of every account picked. Within dates the days are
        // summed first, in the order of the ledger's date index, and the
        // months from the days: grouping the ledger by month sorted every
        // movement of it.
        Criteria t;
        hesaplar(t);
        // Joins the accounts only when they are narrowed. Without the join, movements that have no
        // account also count in the monthly totals.
        const auto cariyle = [&t](const char* tablo) {
            return t.isEmpty() ? QString()
                               : QStringLiteral(" join cari on (cari.id = %1.cari_id)").arg(QLatin1String(tablo));
        };
        QString aylik;
        QVariantList aylikDegerler = h.values();
        // The ledger rows added here are moved to the first day of their month to match the kept
        // AY: for the 17th, 1 - 17 goes back 16 days to the 1st. A null date stays null and makes
        // its own group.
        if (h.isEmpty()) {
            // The kept months, with the ledger's rows that have no month
            // there (no account or no date) added to theirs.
            const QString kaynak =
                QStringLiteral("select k.AY, k.BORC, k.ALACAK, k.SAYI from CARI_AYLIK_TOPLAM k%1 where 1=1")
                    .arg(cariyle("k"))
                + t.andClause()
                + QStringLiteral(" union all select dateadd(1 - extract(day from cari_hareket.TARIH) day to "
                                 "cari_hareket.TARIH), cari_hareket.BORC, cari_hareket.ALACAK, 1 from cari_hareket%1 "
                                 "where (cari_hareket.CARI_ID is null or cari_hareket.TARIH is null)")
                      .arg(cariyle("cari_hareket"))
                + t.andClause();
            const QString ayi = QStringLiteral("x.AY");
            // A kept month whose row count has come down to 0 is left out; rows added from the
            // ledger count as 1 each.
            aylik = QStringLiteral("select %1 from (%2) x group by %3, %4 having sum(x.SAYI) > 0 order by %3, %4")
                        .arg(aylikToplamlar(ayi, QStringLiteral("x.BORC"), QStringLiteral("x.ALACAK"),
                                            QStringLiteral("x.BORC - x.ALACAK")),
                             kaynak, yil(ayi), ay(ayi));
            // The account conditions stand in both halves of the union, so their values are needed
            // twice.
            aylikDegerler << t.values() << t.values();
        } else {
            const QString gunluk =
                QStringLiteral("select cari_hareket.TARIH, sum(cari_hareket.borc) as TBORC, "
                               "sum(cari_hareket.alacak) as TALACAK, "
                               "sum(cari_hareket.borc - cari_hareket.alacak) as BAKIYE from cari_hareket%1 where 1=1")
                    .arg(cariyle("cari_hareket"))
                + h.andClause() + t.andClause() + QStringLiteral(" group by cari_hareket.TARIH");
            const QString gun = QStringLiteral("g.TARIH");
            // Adding up the daily sums gives the same months as adding up the movements, because a
            // day lies in one month only.
            aylik = QStringLiteral("select %1 from (%2) g group by %3, %4 order by %3, %4")
                        .arg(aylikToplamlar(gun, QStringLiteral("g.TBORC"), QStringLiteral("g.TALACAK"),
                                            QStringLiteral("g.BAKIYE")),
                             gunluk, yil(gun), ay(gun));
            // The date values are already in the list, and the conditions of t follow those of h
            // in the text.
            aylikDegerler << t.values();
        }
        // Both queries use the same dates and accounts, so the totals in slot R2 fit the rows of
        // Tbl_Rapor1.
        sorguyaKoy(Tbl_Rapor3, aylik, aylikDegerler);
        sorguyaKoy(Tbl_Rapor1, sql, degerler);
        return;
    }
    }
    // Reached by types 1 to 3, whose bound values all sit in c in the order in which the
    // conditions were added.
    sorguyaKoy(Tbl_Rapor1, sql, c.values());
}

// Totals per account, for use as a subquery. The conditions passed in name the ledger as
// cari_hareket, so that alias must stay; the callers in turn read CARI_ID, TBORC and TALACAK from
// the result.
QString cariToplamKaynagi(const QString& kosullar)
{
    return toplamKaynagi(QStringLiteral("CARI_BAKIYE"), QStringLiteral("CARI_HAREKET cari_hareket"),
                         QStringLiteral("CARI_ID"), QStringLiteral("BORC"), QStringLiteral("ALACAK"), kosullar);
}

// The constructor takes the type from Cari_Rapor_Turu, so that has to be set before this is
// called.
void Cari_Rapor_Ac()
{
    raporPenceresiAc<TFrm_Cari_Rapor>();
}
