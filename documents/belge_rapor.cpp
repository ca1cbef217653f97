/*
 * Asks for criteria and builds the SQL of the fatura, irsaliye and fis reports. Three windows
 * share TBelgeRaporu and differ by a BelgeRaporTanimi, a static record of table, line query, types
 * and sort order. A command sets a global kind number; the window's constructor reads it and lays
 * out the editors for that kind. sorguyuKur turns the editors into a query on Tbl_Rapor1, whose
 * current row feeds the line query of Tbl_Rapor2. Kinds count from 1 and must agree between the
 * registered commands, the detayli flags and the comparisons with 3 and 4.
 */
#include "documents/belge_rapor.h"

#include "accounts/cari_sec.h"
#include "data/criteria.h"
#include "data/dataset.h"
#include "platform/widgets.h"
#include "shell/belgemodlari.h"
#include "ui/tipkutusu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

using qv::data::DataSet;

// detayli is read at kind - 1, so it needs an entry for each registered kind. siralama is appended
// straight to the where clause, so its text has to begin with a blank.
struct BelgeRaporTanimi {
    QString tablo;      // "fatura"
    QString satirlar;   // the line select, ":ID" the header's key
    RaporPenceresiTanimi pencere; // caption, open flag, kind, templates
    // Per kind from 1: whether its lines go to "R2".
    QList<bool> detayli;
    QList<TipTanimi> tipler;
    QString siralama;   // "order by tarih"
};

namespace {

QString satirSorgusu(const char* tablo, const char* ek = "", const char* katilim = "")
{
    // Cutting the 6 characters of "_satir" off the table name gives the key column: fatura_satir
    // yields "fatura_satir.fatura_id = :ID". A line table must therefore be named after its
    // header. ek and katilim are pasted in as they are and bring their own leading comma or blank.
    return QStringLiteral("select %1.*, stok.STOK_KODU, stok.BARKOD, stok.STOK_ADI, birim.BIRIM%2 from %1 "
                          "left join stok on (%1.stok_id = stok.id) "
                          "left join birim on (stok.birim = birim.efkodu)%3 "
                          "where %1.%4_id = :ID order by %1.id")
        .arg(QLatin1String(tablo), QLatin1String(ek), QLatin1String(katilim),
             QLatin1String(tablo).chopped(6));
}

// The document dialogs keep their buttons' captions without accelerators.
RaporPenceresiTanimi belgePenceresi(const char* baslik, RaporPenceresi pencere, int* acik, int* tur,
                                    const QStringList& sablonlar)
{
    // The caption arrives as UTF-8 bytes; reading it as Latin-1, as satirSorgusu does with its
    // plain ASCII names, would garble the Turkish letters.
    return {QString::fromUtf8(baslik), pencere, acik, tur, sablonlar, QStringLiteral("Raporla"),
            QStringLiteral("Çıktı Tasarla"), QStringLiteral("Kapat")};
}

const BelgeRaporTanimi& faturaRaporu()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for the windows. Of the four kinds, the second has lines.
    static const BelgeRaporTanimi t{
        QStringLiteral("fatura"),
        satirSorgusu("fatura_satir"),
        belgePenceresi("Fatura Sorgula", Fatura_Rapor, &Fatura_Rapor_Acik, &Fatura_Rapor_Turu,
                       {"Rp70.fr3", "Rp71.fr3", "Rp72.fr3", "Rp73.fr3"}),
        {false, true, false, false},
        {{70, "Alış Faturası", ""},
         {74, "Satış Faturası", ""},
         {71, "Alış İade Faturası", ""},
         {75, "Satış İade Faturası", ""},
         {80, "Hızlı Satış", ""},
         {81, "Hızlı Satış İade", ""}},
        QStringLiteral(" order by fatura.tarih, fatura.id"),
    };
    return t;
}

const BelgeRaporTanimi& irsaliyeRaporu()
{
    // The lines also carry the name of their depo, which needs both extra arguments: one for the
    // column and one for the join.
    static const BelgeRaporTanimi t{
        QStringLiteral("irsaliye"),
        satirSorgusu("irsaliye_satir", ", depo.DEPO_ADI", " left join depo on (irsaliye_satir.depo_id = depo.id)"),
        belgePenceresi("İrsaliye Sorgula", Irsaliye_Rapor, &Irsaliye_Rapor_Acik, &Irsaliye_Rapor_Turu,
                       {"Rp50.fr3", "Rp51.fr3"}),
        {false, true},
        {{50, "Alış İrsaliyesi", ""},
         {54, "Satış İrsaliyesi", ""},
         {51, "Alış İade İrsaliyesi", ""},
         {55, "Satış İade İrsaliyesi", ""}},
        QStringLiteral(" order by irsaliye.id"),
    };
    return t;
}

const BelgeRaporTanimi& fisRaporu()
{
    // Two kinds are registered for this table, matching the two flags and two templates.
    static const BelgeRaporTanimi t{
        QStringLiteral("fis"),
        satirSorgusu("fis_satir"),
        belgePenceresi("Fiş Sorgula", Fis_Rapor, &Fis_Rapor_Acik, &Fis_Rapor_Turu, {"Rp161.fr3", "Rp162.fr3"}),
        {false, true},
        {{161, "Alış Fişi", ""},
         {162, "Satış Fişi", ""},
         {163, "Alış İade Fişi", ""},
         {164, "Satış İade Fişi", ""}},
        QStringLiteral(" order by fis.tarih, fis.id"),
    };
    return t;
}

} // namespace

TBelgeRaporu::TBelgeRaporu(QWidget* parent, const BelgeRaporTanimi& tanim, int tur)
    : TRaporPenceresi(parent, tanim.pencere, tur)
    , m_tanim(tanim)
{
    Tbl_Rapor2 = veriSeti("Tbl_Rapor2");
    Tbl_Rapor2->setSelectSql(m_tanim.satirlar);
    // Makes the line query follow the header: its :ID is the key of the current row of Tbl_Rapor1.
    Tbl_Rapor2->setMaster(Tbl_Rapor1);

    Sorgu_UNVANI = qv::platform::namedLineEdit(this, "Sorgu_UNVANI", 250);
    bt_cari_sec = qv::platform::namedButton(this, "bt_cari_sec", QStringLiteral("Seç"));
    Sorgu_giris_cikis = qv::platform::namedComboBox(this, "Sorgu_giris_cikis");
    Sorgu_irs_if = qv::platform::namedComboBox(this, "Sorgu_irs_if");
    // The item data are the values compared with FATURA_IRSALIYE. The third entry has none, so
    // currentData() is an invalid QVariant while it is chosen, as it is at the start.
    Sorgu_irs_if->addItem(QStringLiteral("Faturalaştırılacak İrsaliyeler"), QStringLiteral("I"));
    Sorgu_irs_if->addItem(QStringLiteral("Faturalandırılan İrsaliyeler"), QStringLiteral("F"));
    Sorgu_irs_if->addItem(QStringLiteral("Tümü"));
    Sorgu_irs_if->setCurrentIndex(2);
    cb_tipi = tipKutusu("cb_tipi", m_tanim.tipler);
    connect(bt_cari_sec, &QPushButton::clicked, this, &TBelgeRaporu::Cari_Sec);

    // The page of the kind: the VAT reports ask for dates (and the first a
    // direction) only.
    QFormLayout* form = kriterler();
    // The parameter tur hides the method of the same name, hence this->.
    const bool kdv = m_tanim.tablo == QStringLiteral("fatura") && this->tur() >= 3;
    if (kdv) {
        form->addRow(QStringLiteral("Başlangıç Tarihi"), Sorgu_ftarih);
        form->addRow(QStringLiteral("Bitiş Tarihi"), Sorgu_etarih);
        // No "Tümü" entry here: the VAT report is for one direction at a time. Kind 4 gets the
        // entries too, but its editor is hidden and its query does not read it.
        Sorgu_giris_cikis->addItem(QStringLiteral("Alış"), 1);
        Sorgu_giris_cikis->addItem(QStringLiteral("Satış"), 2);
        if (this->tur() == 3)
            form->addRow(QStringLiteral("Alış/Satış"), Sorgu_giris_cikis);
    } else {
        auto* cari = new QHBoxLayout;
        cari->addWidget(Sorgu_UNVANI, 1);
        cari->addWidget(bt_cari_sec);
        form->addRow(QStringLiteral("Evrak Tarihi"), tarihAraligi());
        form->addRow(QStringLiteral("Cari Hesap"), cari);
        // Same codes, 1 and 2, under other captions, plus an entry without data that is chosen at
        // the start.
        Sorgu_giris_cikis->addItem(QStringLiteral("Giriş"), 1);
        Sorgu_giris_cikis->addItem(QStringLiteral("Çıkış"), 2);
        Sorgu_giris_cikis->addItem(QStringLiteral("Tümü"));
        Sorgu_giris_cikis->setCurrentIndex(2);
        form->addRow(QStringLiteral("İşlem Türü"), Sorgu_giris_cikis);
        form->addRow(QStringLiteral("İşlem Tipi"), cb_tipi);
        if (m_tanim.tablo == QStringLiteral("irsaliye"))
            form->addRow(QStringLiteral("İrsaliye Durum"), Sorgu_irs_if);
        form->addRow(QStringLiteral("Özel Alan 1"), Sorgu_ozel_alan1);
        form->addRow(QStringLiteral("Özel Alan 2"), Sorgu_ozel_alan2);
        form->addRow(QStringLiteral("Özel Alan 3"), Sorgu_ozel_alan3);
    }
    // Editors the kind's page does not have stay hidden.
    QList<QWidget*> gizli;
    // These were created for each kind but put into no layout row on a VAT page; left visible,
    // they would lie over the form.
    if (kdv)
        gizli << Sorgu_UNVANI << bt_cari_sec << cb_tipi << Sorgu_ozel_alan1 << Sorgu_ozel_alan2 << Sorgu_ozel_alan3;
    if (kdv && this->tur() == 4)
        gizli << Sorgu_giris_cikis;
    if (m_tanim.tablo != QStringLiteral("irsaliye"))
        gizli << Sorgu_irs_if;
    for (QWidget* w : gizli)
        w->hide();
}

void TBelgeRaporu::FormShow()
{
    TRaporPenceresi::FormShow();
    // Done after the base class has run, so the direction chosen here stands: index 0 is "Alış".
    if (tur() == 3)
        Sorgu_giris_cikis->setCurrentIndex(0);
}

// Offers the line data set as "R2" to the kinds flagged in detayli. Kind 2 reads entry 1, which is
// true for the three documents; at() needs a kind between 1 and the length of the list.
QList<std::pair<QString, DataSet*>> TBelgeRaporu::ekSlotlar() const
{
    if (m_tanim.detayli.at(tur() - 1))
        return {{QStringLiteral("R2"), Tbl_Rapor2}};
    return {};
}

// Collects the conditions in c, then joins its clause and its values into one query. A condition
// has to be added before andClause() is called, or its value would have no place in the SQL.
void TBelgeRaporu::sorguyuKur()
{
    const QString t = m_tanim.tablo;
    qv::data::Criteria c;
    c.between(t + QStringLiteral(".tarih"), qv::platform::optionalDate(Sorgu_ftarih),
              qv::platform::optionalDate(Sorgu_etarih));
    QString sql;
    if (t == QStringLiteral("fatura") && tur() == 4) {
        // The alias fatura lets the date condition built above, on fatura.tarih, work on
        // AYLIKKDVDETAY as well. "where 1=1" gives the appended "and" conditions something to
        // follow, even when there are none.
        sql = QStringLiteral("select * from AYLIKKDVDETAY fatura where 1=1") + c.andClause()
            + QStringLiteral(" order by fatura.tarih");
    } else {
        // Kind 3 filters by date and direction alone; the editors read in the branch below are
        // hidden on its page.
        const bool kdv = t == QStringLiteral("fatura") && tur() == 3;
        if (!kdv) {
            c.contains(QStringLiteral("cari.unvani"), Sorgu_UNVANI->text());
            if (t == QStringLiteral("irsaliye"))
                c.equals(QStringLiteral("irsaliye.FATURA_IRSALIYE"), Sorgu_irs_if->currentData());
            c.inCodes(t + QStringLiteral(".tipi"), Secilen_Tipler);
            ozelAlanKosullari(c, t);
        }
        c.equals(t + QStringLiteral(".giris_cikis"), Sorgu_giris_cikis->currentData());
        // Cancelled invoices are no sale and no purchase.
        sql = QStringLiteral("select %1.*, cari.unvani as CARI_UNVANI from %1 "
                             "left outer join cari on (%1.cari_id = cari.id) where 1=1")
                  .arg(t)
            + (t == QStringLiteral("fatura") ? QStringLiteral(" and fatura.IPTAL_DURUMU = 0") : QString())
            + c.andClause() + m_tanim.siralama;
    }
    sorguyaKoy(Tbl_Rapor1, sql, c.values());
}

void TBelgeRaporu::Cari_Sec()
{
    // The picker is given the editor itself, and the report searches by the text in it, not by an
    // account key, so a part of a title typed by hand works too.
    Cari_Sec_Unvan(this, Sorgu_UNVANI);
}

// The kind comes from the global at the moment of construction, so it has to be set before the
// window is opened; Fatura_Rapor_Goster passes none.
TFrm_Fatura_Rapor::TFrm_Fatura_Rapor(QWidget* parent)
    : TBelgeRaporu(parent, faturaRaporu(), Fatura_Rapor_Turu)
    , m_tek(Frm_Fatura_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Fatura_Rapor"));
}

TFrm_Irsaliye_Rapor::TFrm_Irsaliye_Rapor(QWidget* parent)
    : TBelgeRaporu(parent, irsaliyeRaporu(), Irsaliye_Rapor_Turu)
    , m_tek(Frm_Irsaliye_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Irsaliye_Rapor"));
}

TFrm_Fis_Rapor::TFrm_Fis_Rapor(QWidget* parent)
    : TBelgeRaporu(parent, fisRaporu(), Fis_Rapor_Turu)
    , m_tek(Frm_Fis_Rapor, this)
{
    setObjectName(QStringLiteral("Frm_Fis_Rapor"));
}

void Fatura_Rapor_Goster()
{
    raporPenceresiAc<TFrm_Fatura_Rapor>();
}

void Irsaliye_Rapor_Goster()
{
    raporPenceresiAc<TFrm_Irsaliye_Rapor>();
}

void Fis_Rapor_Goster()
{
    raporPenceresiAc<TFrm_Fis_Rapor>();
}

void registerDocumentReports()
{
    // The numbers are the kinds: 2 turns on the lines, while 3 and 4 select the VAT pages and
    // queries. Renumbering them means changing detayli, the order of the templates and the tests
    // on tur() as well.
    raporKomutlari(QStringLiteral("FaturaRapor"),
                   {{"Fatura Listesi", 1}, {"Fatura Listesi (Detaylı)", 2}, {"Kdv Raporu -1", 3}, {"Kdv Raporu -2", 4}},
                   &Fatura_Rapor_Turu, Fatura_Rapor_Goster);
    raporKomutlari(QStringLiteral("IrsaliyeRapor"), {{"İrsaliye Listesi", 1}, {"İrsaliye Listesi (Detaylı)", 2}},
                   &Irsaliye_Rapor_Turu, Irsaliye_Rapor_Goster);
    raporKomutlari(QStringLiteral("FisRapor"), {{"Fiş Listesi", 1}, {"Fiş Listesi (Detaylı)", 2}}, &Fis_Rapor_Turu,
                   Fis_Rapor_Goster);
}
