/*
 * Turns the criteria typed in one window into the SQL of nine cheque and note reports, the report
 * kind deciding each step. The constructor makes the inputs for whatever kind and gives rows to
 * those the kind uses; FormShow() then fills in starting values. When a report is asked for,
 * kontrol() can refuse it, and sorguyuKur() reads the same inputs into a Criteria, joins its
 * clause to a statement and hands both to Tbl_Rapor1. Tbl_Rapor2 carries a second stream for kinds
 * 2 and 7. A kind is spread over these switches, so a change to one usually needs its counterpart
 * in the others.
 */
#include "accounts/cs_rapor.h"

#include "accounts/cari_sec.h"
#include "accounts/cs_bordro.h"
#include "accounts/cs_kart.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "data/numeric.h"
#include "platform/dialogs.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "ui/tipkutusu.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

using qv::data::Criteria;
using qv::data::DataSet;

namespace {

// Built on the first call and returned by reference, so the definition outlives each window that
// was given it. It holds the address of Cs_Rapor_Turu and not its value, which would freeze the
// kind of the first window opened.
const RaporPenceresiTanimi& csRaporu()
{
    static const RaporPenceresiTanimi t{
        QStringLiteral("Çek/Senet Sorgula"),
        Rapor_Penceresi_Sayisi,
        nullptr,
        &Cs_Rapor_Turu,
        {QStringLiteral("CekSenet\\Rp110.fr3"), QStringLiteral("CekSenet\\Rp111.fr3"),
         QStringLiteral("CekSenet\\Rp112.fr3"), QStringLiteral("CekSenet\\Rp113.fr3"),
         QStringLiteral("CekSenet\\Rp114.fr3"), QStringLiteral("CekSenet\\Rp115.fr3"),
         QStringLiteral("CekSenet\\Rp116.fr3"), QStringLiteral("CekSenet\\Rp117.fr3"),
         QStringLiteral("CekSenet\\Rp118.fr3")}};
    return t;
}

// Recasts the payroll kinds in the form that both tipKutusu() and tipAdiSql() take. The box the
// user picks from and the TUR_ADI column in the query thus share one list and cannot drift apart.
const QList<TipTanimi>& bordroTurleri()
{
    static const QList<TipTanimi> turler = [] {
        QList<TipTanimi> out;
        for (const auto& t : qv::accounts::csBordroTurleri())
            out.append({t.tur, t.baslik, ""});
        return out;
    }();
    return turler;
}

// A card's columns (its notes stay out: no template prints them) with the
// captions of its kind and state.
QString kartKolonlari()
{
    // The list has no "select" and no trailing comma, so callers can set more columns on either
    // side of it. It serves the main query of kinds 1 to 4 and the line query of kind 7, and both
    // must have ceksenet in their joins under its own name.
    return QStringLiteral(
               "ceksenet.ID, ceksenet.PORTFOYNO, ceksenet.TIP, ceksenet.TANZIMTARIHI, ceksenet.VADE, "
               "ceksenet.ERTELEMETARIHI, ceksenet.SERINO, ceksenet.ODEMEYERI, ceksenet.MUHABIRSUBE, "
               "ceksenet.OZELKOD1, ceksenet.OZELKOD2, ceksenet.BORCLU, ceksenet.BORCLUADRES, ceksenet.KEFIL, "
               "ceksenet.KEFILADRES, ceksenet.BANKA_ID, ceksenet.BANKAADI, ceksenet.BANKASUBE, "
               "ceksenet.BANKAHESAPNO, ceksenet.TUTAR, ceksenet.DURUM, ceksenet.B_CARI_ID, ceksenet.I_CARI_ID, "
               "ceksenet.I_BANKA_ID, ceksenet.DEVIR, %1 as DURUM_ADI, %2 as TIP_ADI")
        .arg(tipAdiSql(QStringLiteral("ceksenet.DURUM"), qv::accounts::csDurumlari()),
             tipAdiSql(QStringLiteral("ceksenet.TIP"), qv::accounts::csTipleri()));
}

// The three names of a card: the account it came from, the bank it was
// deposited with and the account it went to.
const QString kKartBaglari = QStringLiteral(
    " from ceksenet left join cari on (ceksenet.b_cari_id = cari.id) "
    "left join banka on (ceksenet.i_banka_id = banka.id) "
    "left join cari cari1 on (ceksenet.i_cari_id = cari1.id)");
// Works only beside kKartBaglari, whose aliases it names: cari for the giver, cari1 for the
// receiver. The joins there are left joins, so a card with no bank or no receiver still gives a
// row, with null in that name.
const QString kKartAdlari =
    QStringLiteral("cari.unvani as CIRO_EDEN, banka.banka_adi as TAKAS_BANKA, cari1.unvani as CIRO_EDILEN");

// The card's own columns beside a report procedure's row; the procedure's
// rows stay the outer stream, each card found by its key. The aging and
// rediscount procedures give their rows in the report's order, so their
// reports sort nothing and the first page comes as the rows are read.
const QString kProsedurKart = QStringLiteral("c.PORTFOYNO, c.SERINO, c.BORCLU, c.TANZIMTARIHI, c.BANKAADI");
// Expects the procedure under the alias t and its card key in t.ID. A row whose card is not found
// is kept, with the c columns null.
const QString kProsedurKarti = QStringLiteral("left join ceksenet c on (c.ID = t.ID)");

// Trimmed text, or an invalid QVariant when there is nothing but blanks. Criteria is thus given an
// absent bound instead of an empty string to compare with.
QVariant metinVeya(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// A whole number typed, or invalid.
QVariant tamSayi(const QLineEdit* e)
{
    bool ok = false;
    // A typed 0 stays a valid 0, while an empty field gives an invalid QVariant. kontrol() relies
    // on toInt() of that invalid value being 0, so its "less than 1" test catches the empty field
    // as well.
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// A QVariant can have a type and still be null, so both are tested.
bool tarihVar(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

} // namespace

// The value of Cs_Rapor_Turu is handed to the base here, and tur() is already asked further down
// in this constructor. The caller must therefore set the kind before the window is made.
TFrm_Cs_Rapor::TFrm_Cs_Rapor(QWidget* parent)
    : TRaporPenceresi(parent, csRaporu(), Cs_Rapor_Turu)
    , m_tek(Frm_Cs_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Cs_Rapor"));
    // Fetched for whatever kind, but given a statement just in kinds 2 and 7.
    Tbl_Rapor2 = veriSeti("Tbl_Rapor2");
    auto metin = [this](const char* ad, int uzunluk) { return qv::platform::namedLineEdit(this, ad, uzunluk); };
    Sorgu_FSERINO = metin("Sorgu_FSERINO", 30);
    Sorgu_ESERINO = metin("Sorgu_ESERINO", 30);
    Sorgu_banka = metin("Sorgu_banka", 100);
    Sorgu_TIPI = qv::platform::namedComboBox(this, "Sorgu_TIPI");
    Sorgu_CIRO_EDEN = metin("Sorgu_CIRO_EDEN", 250);
    Sorgu_FVADE = qv::platform::optionalDateEdit(this, "Sorgu_FVADE");
    Sorgu_EVADE = qv::platform::optionalDateEdit(this, "Sorgu_EVADE");
    Sorgu_BORCLU = metin("Sorgu_BORCLU", 250);
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    Sorgu_CIRO_EDILEN = metin("Sorgu_CIRO_EDILEN", 250);
    Sorgu_ODEME_YERI = metin("Sorgu_ODEME_YERI", 100);
    Sorgu_KEFIL = metin("Sorgu_KEFIL", 250);
    Sorgu_TAKAS = metin("Sorgu_TAKAS", 100);
    Sorgu_FGUN = metin("Sorgu_FGUN", 6);
    Sorgu_EGUN = metin("Sorgu_EGUN", 6);
    Sorgu_OZELKOD = metin("Sorgu_OZELKOD", 50);
    Sorgu_YAS = metin("Sorgu_YAS", 5);
    Sorgu_FAIZ_ORAN = sayiKriteri("Sorgu_FAIZ_ORAN", false, 12);
    Sorgu_YIL_GUN = metin("Sorgu_YIL_GUN", 5);
    // Negative days are allowed because the days left to a due date fall below zero once it has
    // passed: a paper due 5 days ago counts as -5.
    for (QLineEdit* e : {Sorgu_FGUN, Sorgu_EGUN})
        e->setValidator(new QIntValidator(-99999, 99999, e));
    // The validator lets 0 through while typing; kontrol() is what refuses it for the kind that
    // needs the number.
    for (QLineEdit* e : {Sorgu_YAS, Sorgu_YIL_GUN})
        e->setValidator(new QIntValidator(0, 99999, e));
    cb_durum = tipKutusu("cb_durum", qv::accounts::csDurumlari());
    cb_bordro_turu = tipKutusu("cb_bordro_turu", bordroTurleri());
    connect(bt_cari_sec, &QPushButton::clicked, this, &TFrm_Cs_Rapor::Cari_Sec);

    // Customer papers only for the endorsement list.
    const int tipSayisi = tur() == 4 ? 2 : 4;
    const char* const tipler[] = {"Müşteri Çeki", "Müşteri Senedi", "Kendi Çekimiz", "Borç Sendimiz"};
    // The item data is the code compared with ceksenet.TIP, so the order of the captions matters:
    // "Kendi Çekimiz" stands third and carries 3. Kind 4 stops after codes 1 and 2.
    for (int i = 0; i < tipSayisi; ++i)
        Sorgu_TIPI->addItem(QString::fromUtf8(tipler[i]), i + 1);
    // Carries no data, so currentData() is an invalid QVariant when it is chosen. It must stay the
    // last item, since FormShow() selects the last one as the start.
    Sorgu_TIPI->addItem(QStringLiteral("Tümü"));

    // A lambda, so that the layout is made just for the kinds that place it; made for the others,
    // it would have no owner.
    auto cari = [this] {
        auto* l = new QHBoxLayout;
        l->addWidget(Sorgu_BORCLU, 1);
        l->addWidget(bt_cari_sec);
        return l;
    };
    QFormLayout* f = kriterler();
    // Some inputs change meaning with the kind: the serial range of kinds 1 to 3 is the payroll
    // number range of 6 and 7, and Sorgu_ftarih is a lower bound in some kinds and a single date
    // in 8 and 9. An input given a row here takes effect once the same kind's branch in
    // sorguyuKur() reads it.
    switch (tur()) {
    case 1:
    case 2:
    case 3:
        f->addRow(QStringLiteral("Ç/S Seri No"), aralik(Sorgu_FSERINO, Sorgu_ESERINO));
        f->addRow(QStringLiteral("Tanzim Tarihi"), tarihAraligi());
        f->addRow(QStringLiteral("Banka"), Sorgu_banka);
        f->addRow(QStringLiteral("Ç/S Tipi"), Sorgu_TIPI);
        f->addRow(QStringLiteral("Ciro Eden"), Sorgu_CIRO_EDEN);
        f->addRow(QStringLiteral("Vade Tarihi"), aralik(Sorgu_FVADE, Sorgu_EVADE));
        f->addRow(QStringLiteral("Borçlu"), cari());
        f->addRow(QStringLiteral("Ç/S Durumu"), cb_durum);
        f->addRow(QStringLiteral("Ciro Edilen"), Sorgu_CIRO_EDILEN);
        f->addRow(QStringLiteral("Ödeme Yeri"), Sorgu_ODEME_YERI);
        f->addRow(QStringLiteral("Kefil"), Sorgu_KEFIL);
        f->addRow(QStringLiteral("Takas Banka"), Sorgu_TAKAS);
        break;
    case 4:
        f->addRow(QStringLiteral("Ciro için\ngün sınırı"), aralik(Sorgu_FGUN, Sorgu_EGUN));
        f->addRow(QStringLiteral("Ç/S Tipi"), Sorgu_TIPI);
        break;
    case 5:
        f->addRow(QStringLiteral("Vade Tarihi"), aralik(Sorgu_FVADE, Sorgu_EVADE));
        break;
    case 6:
    case 7:
        f->addRow(QStringLiteral("Bordro Türü"), cb_bordro_turu);
        f->addRow(QStringLiteral("Bordro Tarihi"), tarihAraligi());
        f->addRow(QStringLiteral("Bordro No"), aralik(Sorgu_FSERINO, Sorgu_ESERINO));
        f->addRow(QStringLiteral("Banka"), Sorgu_banka);
        f->addRow(QStringLiteral("Cari Hesap"), cari());
        f->addRow(QStringLiteral("Özel Kod"), Sorgu_OZELKOD);
        f->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
        f->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
        f->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
        break;
    case 8:
        f->addRow(QStringLiteral("Ç/S Tipi"), Sorgu_TIPI);
        f->addRow(QStringLiteral("Ç/S Durumu"), cb_durum);
        f->addRow(QStringLiteral("Yaşlandırma\nBaşlangıç\nTarih "), Sorgu_ftarih);
        f->addRow(QStringLiteral("Gün Aralığı"), Sorgu_YAS);
        break;
    // Kind 9, the rediscount, is the default here and in sorguyuKur(), so an unknown kind would be
    // treated as one too.
    default:
        f->addRow(QStringLiteral("Ç/S Tipi"), Sorgu_TIPI);
        f->addRow(QStringLiteral("Ç/S Durumu"), cb_durum);
        f->addRow(QStringLiteral("Değerleme\nTarihi"), Sorgu_ftarih);
        f->addRow(QStringLiteral("Faiz Oranı"), Sorgu_FAIZ_ORAN);
        f->addRow(QStringLiteral("Vade Aralığı"), aralik(Sorgu_FVADE, Sorgu_EVADE));
        f->addRow(QStringLiteral("Yıldaki Gün"), Sorgu_YIL_GUN);
        break;
    }
    // Has to follow the last addRow(): an input without a row is still a child of the window and
    // would show at its corner.
    yerlesmeyenleriGizle();

    // The lines do not depend on the criteria, so their statement is set once here, unlike the
    // totals of kind 2. :ID is filled from the current row of Tbl_Rapor1, which is why the payroll
    // query must go on selecting CSBORDRO.ID. The line's own key is renamed SATIR_ID because the
    // card columns already bring an ID.
    if (tur() == 7) {
        Tbl_Rapor2->setSelectSql(
            QStringLiteral("select csbordrodetay.ID as SATIR_ID, csbordrodetay.BORDRO_ID, %1, cari.unvani as BORCLU_CARI, "
                           "banka.banka_adi as ILGILI_BANKA, cari1.unvani as ILGILI_CARI from csbordrodetay "
                           "left join ceksenet on (csbordrodetay.ceksenet_id = ceksenet.id) "
                           "left join cari on (ceksenet.b_cari_id = cari.id) "
                           "left join banka on (ceksenet.i_banka_id = banka.id) "
                           "left join cari cari1 on (ceksenet.i_cari_id = cari1.id) "
                           "where csbordrodetay.BORDRO_ID = :ID order by csbordrodetay.ID")
                .arg(kartKolonlari()));
        Tbl_Rapor2->setMaster(Tbl_Rapor1);
    }
}

// The base goes first, so the starting values set below win over what it may put in the same
// fields.
void TFrm_Cs_Rapor::FormShow()
{
    TRaporPenceresi::FormShow();
    // "Tümü" is the last item whatever the kind: index 4 of five, or index 2 of three in kind 4.
    Sorgu_TIPI->setCurrentIndex(Sorgu_TIPI->count() - 1);
    if (tur() == 8) {
        qv::platform::setOptionalDate(Sorgu_ftarih, QDate::currentDate());
        Sorgu_YAS->setText(QStringLiteral("30"));
    } else if (tur() == 9) {
        qv::platform::setOptionalDate(Sorgu_ftarih, QDate::currentDate());
        // With the settings table closed the rate field starts empty, and the user has to type a
        // rate before kontrol() lets the report run.
        const QVariant oran = Frm_DataModule->Tbl_Tanimlar->isActive()
                                  ? Frm_DataModule->Tbl_Tanimlar->value(QStringLiteral("FAIZ_ORAN"))
                                  : QVariant();
        // The stored rate may arrive as a Numeric or as something that has to be read from its
        // text. Text that is no number gives an empty optional, which leaves the field blank.
        const auto n = oran.metaType() == QMetaType::fromType<qv::data::Numeric>()
                           ? std::optional(oran.value<qv::data::Numeric>())
                           : qv::data::Numeric::parse(oran.toString());
        // Two decimals, with the comma the user types: 12.5 is shown as 12,50.
        Sorgu_FAIZ_ORAN->setText(n ? n->rescaled(2).toString().replace(u'.', u',') : QString());
        Sorgu_YIL_GUN->setText(QStringLiteral("360"));
    }
}

// No key of the chosen account is kept. The queries match the text of Sorgu_BORCLU, as the
// debtor's name on the card in kinds 1 to 3 and as the account's title in 6 and 7, so a part of a
// name typed by hand works too.
void TFrm_Cs_Rapor::Cari_Sec()
{
    Cari_Sec_Unvan(this, Sorgu_BORCLU);
}

// Reached through kriterlerGecerli(). It stops at the first missing value, warns, puts the focus
// on that field and returns false. Kinds 1 to 7 pass with nothing filled in, their criteria being
// optional.
bool TFrm_Cs_Rapor::kontrol()
{
    auto eksik = [this](const QString& mesaj, QWidget* alan) {
        qv::platform::dialogs().warning(mesaj, QStringLiteral("Uyarı"));
        alan->setFocus();
        return false;
    };
    const bool tarih = tarihVar(qv::platform::optionalDate(Sorgu_ftarih));
    if (tur() == 8) {
        if (!tarih)
            return eksik(QStringLiteral("Yaşlandırma Başlangıç Tarihi Seçiniz !"), Sorgu_ftarih);
        // A step of no days would put every paper in no period.
        if (tamSayi(Sorgu_YAS).toInt() < 1)
            return eksik(QStringLiteral("Gün Aralığı Seçiniz !"), Sorgu_YAS);
    } else if (tur() == 9) {
        if (!tarih)
            return eksik(QStringLiteral("Değerleme Tarihi Seçiniz !"), Sorgu_ftarih);
        // Asks whether a number is there, not how large it is.
        if (!sayi(Sorgu_FAIZ_ORAN))
            return eksik(QStringLiteral("Faiz Oranı Seçiniz !"), Sorgu_FAIZ_ORAN);
        // The year's days divide the rate.
        if (tamSayi(Sorgu_YIL_GUN).toInt() < 1)
            return eksik(QStringLiteral("Gün Aralığı Seçiniz !"), Sorgu_YIL_GUN);
    }
    return true;
}

// The kinds named here must be those that fill Tbl_Rapor2: kind 2 in sorguyuKur() and kind 7 in
// the constructor.
QList<std::pair<QString, DataSet*>> TFrm_Cs_Rapor::ekSlotlar() const
{
    if (tur() == 2 || tur() == 7)
        return {{QStringLiteral("R2"), Tbl_Rapor2}};
    return {};
}

// Adds the conditions of kinds 1 to 3. They name cari, cari1 and banka, so a statement that takes
// them must use kKartBaglari even when it selects none of those names, as the totals of kind 2 do.
void TFrm_Cs_Rapor::kartKosullari(Criteria& c) const
{
    c.equals(QStringLiteral("ceksenet.TIP"), Sorgu_TIPI->currentData());
    c.inCodes(QStringLiteral("ceksenet.DURUM"), Secilen_Tipler);
    c.between(QStringLiteral("ceksenet.SERINO"), metinVeya(Sorgu_FSERINO), metinVeya(Sorgu_ESERINO));
    c.between(QStringLiteral("ceksenet.VADE"), qv::platform::optionalDate(Sorgu_FVADE),
              qv::platform::optionalDate(Sorgu_EVADE));
    // The shared date pair is the issue date here; in kinds 6 and 7 it is the payroll date.
    c.between(QStringLiteral("ceksenet.TANZIMTARIHI"), qv::platform::optionalDate(Sorgu_ftarih),
              qv::platform::optionalDate(Sorgu_etarih));
    c.contains(QStringLiteral("ceksenet.BORCLU"), Sorgu_BORCLU->text());
    c.contains(QStringLiteral("ceksenet.BANKAADI"), Sorgu_banka->text());
    c.contains(QStringLiteral("cari.unvani"), Sorgu_CIRO_EDEN->text());
    c.contains(QStringLiteral("cari1.unvani"), Sorgu_CIRO_EDILEN->text());
    c.contains(QStringLiteral("banka.banka_adi"), Sorgu_TAKAS->text());
    c.contains(QStringLiteral("ceksenet.ODEMEYERI"), Sorgu_ODEME_YERI->text());
    c.contains(QStringLiteral("ceksenet.KEFIL"), Sorgu_KEFIL->text());
}

// Each branch leaves a statement in sql and its values in degerler, in the order of the question
// marks. The "where 1=1" is there so that andClause() can be appended whether or not a criterion
// was filled in.
void TFrm_Cs_Rapor::sorguyuKur()
{
    Criteria c;
    QString sql;
    QVariantList degerler;
    // Both names are written for the alias t, so they fit the grouped and the procedure queries
    // and not those that read ceksenet directly.
    const QString durumAdi = tipAdiSql(QStringLiteral("t.DURUM"), qv::accounts::csDurumlari());
    const QString tipAdi = tipAdiSql(QStringLiteral("t.TIP"), qv::accounts::csTipleri());
    switch (tur()) {
    case 1:
    case 2:
    case 3:
        kartKosullari(c);
        // Kind 3 sorts by state first to keep the cards of a state together. The id comes last so
        // that papers due on the same day keep a fixed order.
        sql = QStringLiteral("select %1, %2").arg(kartKolonlari(), kKartAdlari) + kKartBaglari
            + QStringLiteral(" where 1=1") + c.andClause()
            + (tur() == 3 ? QStringLiteral(" order by ceksenet.durum, ceksenet.vade, ceksenet.id")
                          : QStringLiteral(" order by ceksenet.vade, ceksenet.id"));
        // Uses the same conditions and values as the list, so the totals cover exactly the cards
        // listed. Two cards in state 1, of 100 and 250, give one row with TOPLAM 350 and ADET 2.
        // The state's name is added outside the grouping, once per group, which keeps it out of
        // "group by".
        if (tur() == 2)
            sorguyaKoy(Tbl_Rapor2,
                       QStringLiteral("select t.*, %1 as DURUM_ADI from (select ceksenet.DURUM, "
                                      "sum(ceksenet.TUTAR) as TOPLAM, count(*) as ADET")
                               .arg(durumAdi)
                           + kKartBaglari + QStringLiteral(" where 1=1") + c.andClause()
                           + QStringLiteral(" group by ceksenet.DURUM) t order by t.DURUM"),
                       c.values());
        degerler = c.values();
        break;
    case 4:
        // Customer papers still in hand, whatever the criteria.
        c.add(QStringLiteral("ceksenet.TIP in (1, 2) and ceksenet.DURUM in (1, 14, 15)"));
        // Comes on top of the fixed condition, so the chosen type can narrow the customer papers
        // but not widen them.
        c.equals(QStringLiteral("ceksenet.TIP"), Sorgu_TIPI->currentData());
        // The database's own date is used, and the same expression is selected as VADE_GUN. With
        // limits 0 and 30, a paper due in 15 days is kept and one that fell due 5 days ago (-5) is
        // not.
        c.between(QStringLiteral("(ceksenet.vade - current_date)"), tamSayi(Sorgu_FGUN), tamSayi(Sorgu_EGUN));
        sql = QStringLiteral("select %1, (ceksenet.vade - current_date) as VADE_GUN, %2").arg(kartKolonlari(), kKartAdlari)
            + kKartBaglari + QStringLiteral(" where 1=1") + c.andClause()
            + QStringLiteral(" order by ceksenet.vade, ceksenet.id");
        degerler = c.values();
        break;
    case 5:
        c.between(QStringLiteral("ceksenet.VADE"), qv::platform::optionalDate(Sorgu_FVADE),
                  qv::platform::optionalDate(Sorgu_EVADE));
        // The one criterion is on ceksenet itself, so no joins are needed. Grouping by state and
        // type gives a row per pair that occurs; a pair without papers has no row.
        sql = QStringLiteral("select t.*, %1 as DURUM_ADI, %2 as TIP_ADI from (select ceksenet.DURUM, ceksenet.TIP, "
                             "sum(ceksenet.TUTAR) as TOPLAM, count(*) as ADET from ceksenet where 1=1")
                  .arg(durumAdi, tipAdi)
            + c.andClause() + QStringLiteral(" group by ceksenet.DURUM, ceksenet.TIP) t order by t.DURUM, t.TIP");
        degerler = c.values();
        break;
    case 6:
    case 7:
        // Secilen_Tipler holds payroll kinds here, but states of papers in kinds 1 to 3, 8 and 9,
        // following the box that was given a row.
        c.inCodes(QStringLiteral("CSBORDRO.TUR"), Secilen_Tipler);
        c.between(QStringLiteral("CSBORDRO.BORDRONO"), metinVeya(Sorgu_FSERINO), metinVeya(Sorgu_ESERINO));
        c.between(QStringLiteral("CSBORDRO.TARIH"), qv::platform::optionalDate(Sorgu_ftarih),
                  qv::platform::optionalDate(Sorgu_etarih));
        ozelAlanKosullari(c, QStringLiteral("CSBORDRO"));
        c.contains(QStringLiteral("cari.unvani"), Sorgu_BORCLU->text());
        c.contains(QStringLiteral("banka.banka_adi"), Sorgu_banka->text());
        c.contains(QStringLiteral("CSBORDRO.OZELKOD"), Sorgu_OZELKOD->text());
        // Both joins are left joins, since a payroll need not have both a bank and an account.
        // Kind 7 runs the same statement as kind 6 and gets its lines through the master link set
        // in the constructor.
        sql = QStringLiteral("select CSBORDRO.ID, CSBORDRO.BORDRONO, CSBORDRO.TUR, CSBORDRO.TIP, CSBORDRO.TIP2, "
                             "CSBORDRO.TARIH, CSBORDRO.OZELKOD, CSBORDRO.ACIKLAMA, CSBORDRO.CARI_ID, "
                             "CSBORDRO.BANKA_ID, CSBORDRO.VADE_ORANI, CSBORDRO.TUTAR, CSBORDRO.CS_SAYI, "
                             "CSBORDRO.ORT_VADE, CSBORDRO.ORT_GUN, CSBORDRO.VADE_FARKI, CSBORDRO.OZEL_ALAN1, "
                             "CSBORDRO.OZEL_ALAN2, CSBORDRO.OZEL_ALAN3, %1 as TUR_ADI, banka.banka_kodu, "
                             "banka.banka_adi, banka.hesap_no, banka.sube_adi, cari.kodu, cari.unvani, cari.ADRES, "
                             "cari.ADRES_DEVAMI from CSBORDRO "
                             "left join banka on (CSBORDRO.banka_id = banka.id) "
                             "left join cari on (CSBORDRO.cari_id = cari.id) where 1=1")
                  .arg(tipAdiSql(QStringLiteral("CSBORDRO.TUR"), bordroTurleri()))
            + c.andClause() + QStringLiteral(" order by CSBORDRO.tarih, CSBORDRO.id");
        degerler = c.values();
        break;
    case 8:
        // The procedures of kinds 8 and 9 give the state in TUR, so it is filtered and named from
        // that column with the list of states, and durumAdi does not fit.
        c.inCodes(QStringLiteral("t.TUR"), Secilen_Tipler);
        c.equals(QStringLiteral("t.TIP"), Sorgu_TIPI->currentData());
        sql = QStringLiteral("select t.*, %1 as DURUM_ADI, %2 as TIP_ADI, %3 from SP_CS_YASLANDIRMA(?, ?) t %4 where 1=1")
                  .arg(tipAdiSql(QStringLiteral("t.TUR"), qv::accounts::csDurumlari()), tipAdi, kProsedurKart,
                       kProsedurKarti)
            + c.andClause();
        // The procedure's arguments come before the criteria because their question marks stand in
        // the "from" part, ahead of the "where". Swapping them would bind a criterion as the start
        // date.
        degerler << qv::platform::optionalDate(Sorgu_ftarih) << tamSayi(Sorgu_YAS) << c.values();
        break;
    default: {
        c.inCodes(QStringLiteral("t.TUR"), Secilen_Tipler);
        c.equals(QStringLiteral("t.TIP"), Sorgu_TIPI->currentData());
        c.between(QStringLiteral("t.VADE"), qv::platform::optionalDate(Sorgu_FVADE),
                  qv::platform::optionalDate(Sorgu_EVADE));
        sql = QStringLiteral("select t.*, %1 as DURUM_ADI, %2 as TIP_ADI, %3 from SP_REESKONT(?, ?, ?) t %4 where 1=1")
                  .arg(tipAdiSql(QStringLiteral("t.TUR"), qv::accounts::csDurumlari()), tipAdi, kProsedurKart,
                       kProsedurKarti)
            + c.andClause();
        const auto oran = sayi(Sorgu_FAIZ_ORAN);
        // Same rule as for the aging: rate, valuation date and days of the year fill the three
        // arguments in that order, then the criteria follow. The rate is passed as the text of the
        // parsed number, not as the field shows it with a comma.
        degerler << (oran ? QVariant(oran->toString()) : QVariant()) << qv::platform::optionalDate(Sorgu_ftarih)
                 << tamSayi(Sorgu_YIL_GUN) << c.values();
        break;
    }
    }
    // Shared by the nine kinds; in kind 2 the totals have already been handed to Tbl_Rapor2 by
    // now.
    sorguyaKoy(Tbl_Rapor1, sql, degerler);
}

void Cs_Rapor_Ac()
{
    raporPenceresiAc<TFrm_Cs_Rapor>();
}
