/*
 * Sales reports in two families: one reads the stock movements (stok_hareket), the other the
 * till's own documents and payments. Each family has a summary dialog, which runs its query into
 * OzetIzgara grids with totals below, and a criteria dialog, which builds one of seven SELECT
 * statements into the shared Tbl_Rapor11 and hands it to a print template. The report kind travels
 * in a global: the command handler sets it, the dialog's constructor copies it into m_tur, and
 * FormClose clears it. registerTillReports ties all of this to the shell's commands.
 */
#include "till/satis_rapor.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/statement.h"
#include "platform/displayformat.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "shell/commands.h"
#include "shell/datamodule.h"
#include "shell/datamodule_firma.h"
#include "shell/datamodule_rapor.h"
#include "shell/maliyet.h"
#include "ui/listepenceresi.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::Numeric;

namespace {

const QString kTarihSaatBicimi = QStringLiteral("dd.MM.yyyy HH:mm:ss");

// The sales documents of the movement-based reports: sales and their returns
// of every family, the till's, and the purchase waybill 50, which stands for
// a return there; the sale-return waybill 55 is a return as well.
const QString kSatisTurleri =
    QStringLiteral("(TIPI=74 or TIPI=75 or TIPI=162 or TIPI=164 or TIPI=50 or TIPI=54 or TIPI=55 or TIPI=80 or TIPI=81)");

// With a table name each "TIPI=" is qualified, so "stok_hareket" gives "stok_hareket.TIPI=74" and
// so on. That is needed where fatura is joined, which has a TIPI of its own. The replacement goes
// by the exact text, so a new kind in the list must be written without spaces around the equals
// sign.
QString satisTurleri(const QString& tablo)
{
    QString s = kSatisTurleri;
    return tablo.isEmpty() ? s : s.replace(QStringLiteral("TIPI="), tablo + QStringLiteral(".TIPI="));
}

// The net cost of the goods that left, by the purchase price as the card
// keeps it: as stored when it excludes VAT, else with the VAT taken out.
const QString kNetMaliyet = QStringLiteral(
    "    iif (stok.ALIS_KDV_DURUM=1, sum((CIKIS-GIRIS)*stok.ALIS_FIYAT),"
    "sum((CIKIS-GIRIS)*stok.ALIS_FIYAT*100/(100+coalesce(stok.KDV,0)))) as maliyet, ");

// The gross cost of a till line: the purchase price as stored when it
// includes VAT, else with the VAT added.
const QString kBrutMaliyet = QStringLiteral(
    "iif (stok.ALIS_KDV_DURUM=2,(fatura_satir.MIKTAR*stok.ALIS_FIYAT ), "
    "(fatura_satir.MIKTAR*stok.ALIS_FIYAT*(100+coalesce(stok.KDV,0))/100))");

// Kinds 5 and 6 share a template and kind 7 takes the sixth. tur indexes the array directly and
// must be 1 to 7, which gecerliTur sees to. Both report families print through these templates, so
// a column renamed in one family's query has to match the other's.
QString sablonYolu(int tur)
{
    static const char* const sablonlar[] = {"RpHS1", "RpHS2", "RpHS3", "RpHS4", "RpHS5", "RpHS5", "RpHS6"};
    return qv::platform::resolvePath(QStringLiteral("Rapor\\%1.fr3").arg(QLatin1String(sablonlar[tur - 1])));
}

// Anything outside 1 to 7 becomes kind 1, including the 0 that FormClose leaves in the globals.
int gecerliTur(int tur)
{
    return tur < 1 || tur > 7 ? 1 : tur;
}

// The data module's report query, whose statement each report replaces.
// The kind's template over the report query's rows and the company:
// previewed, or opened in the designer.
void raporuAc(QWidget* parent, int tur, bool tasarla)
{
    TFrm_DataModule_Rapor* r = Frm_DataModule_Rapor;
    // The designer gets Tbl_Rapor11 as it stands at this moment; running a query first is up to
    // the caller.
    if (tasarla) {
        r->bindSlot(QStringLiteral("R1"), Frm_DataModule->Tbl_Rapor11);
        r->bindCompany();
        r->designReport(sablonYolu(tur), parent);
        return;
    }
    // Without a loaded template there is nothing to bind to, so the preview is given up here.
    if (!r->loadReport(sablonYolu(tur)))
        return;
    r->bindSlot(QStringLiteral("R1"), Frm_DataModule->Tbl_Rapor11);
    r->bindCompany();
    r->showReport(parent);
}

// A date-time criterion that may be left empty.
QDateTimeEdit* tarihSaatKriteri(QWidget* parent, const char* ad)
{
    auto* e = new QDateTimeEdit(parent);
    e->setObjectName(QString::fromLatin1(ad));
    e->setCalendarPopup(true);
    e->setDisplayFormat(kTarihSaatBicimi);
    // The minimum doubles as "no value": at it the editor shows the special text, and tarihSaat
    // returns null. The special text is a single space because Qt treats an empty one as switched
    // off.
    e->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

QVariant tarihSaat(const QDateTimeEdit* e)
{
    // Null stands for an emptied criterion; the very first moment of 1900 can therefore not be
    // asked for.
    return e->dateTime() == e->minimumDateTime() ? QVariant() : QVariant(e->dateTime());
}

QDateTime bugunBasi()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// The layout has no parent yet; the caller must add it to another layout, which takes it over.
QHBoxLayout* yanYana(const QList<QWidget*>& ogeler)
{
    auto* l = new QHBoxLayout;
    for (QWidget* w : ogeler)
        l->addWidget(w);
    l->addStretch();
    return l;
}

template <class D> void modalGoster()
{
    // The dialog lives on the stack and is gone when this returns, so a class opened this way must
    // not delete itself on close.
    D d(QApplication::activeWindow());
    qv::platform::runModal(d);
}

} // namespace

namespace qv::till {

OzetIzgara::OzetIzgara(QWidget* parent, DataSet* ds, const char* ad, const QList<Kolon>& kolonlar)
    : QWidget(parent)
    , m_ds(ds)
{
    // The name has to be set first: the total labels and the inner table build theirs from it,
    // such as "cxGrid1_CIKIS_TUTAR".
    setObjectName(QString::fromLatin1(ad));
    auto* model = new qv::ui::KodluModel(ds, this);
    m_model = model;
    QList<qv::data::DataSetModel::Column> kolonTanimi;
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    for (const Kolon& k : kolonlar) {
        // A column marked tutar is shown in the money format and also gets a label in the bottom
        // row; the others get neither.
        kolonTanimi << qv::data::DataSetModel::Column{QString::fromLatin1(k.alan), k.baslik,
                                                       k.tutar ? Frm_DataModule->para_ondalik_format : nullptr};
        if (k.tutar) {
            auto* l = new QLabel(this);
            l->setObjectName(QStringLiteral("%1_%2").arg(objectName(), QLatin1String(k.alan)));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setMinimumWidth(100);
            alt->addWidget(l);
            // calistir later finds the label to fill through this pair of column name and label.
            m_toplamlar << std::make_pair(QString::fromLatin1(k.alan), l);
        }
    }
    model->setColumns(kolonTanimi);
    // The payment kind by its name.
    model->metin(QStringLiteral("TIPI"), [](int, const QVariant& v) {
        // 2 reads "KKARTI"; a code without a name here is shown as it is.
        switch (v.toInt()) {
        case 1: return QStringLiteral("NAKİT");
        case 2: return QStringLiteral("KKARTI");
        case 3: return QStringLiteral("VERESİYE");
        default: return v.toString();
        }
    });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("%1_grid").arg(objectName()));
    model->showIn(m_grid);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_grid, 1);
    l->addLayout(alt);
}

// Gives null for a column without a total. The name must be spelled as in the column list,
// capitals included.
QLabel* OzetIzgara::toplamEtiketi(const char* alan) const
{
    for (const auto& [a, l] : m_toplamlar)
        if (a == QLatin1String(alan))
            return l;
    return nullptr;
}

// Runs a new statement in the grid's dataset and refills the total labels. The values in degerler
// belong to the question marks of sql in their order.
void OzetIzgara::calistir(const QString& sql, const QVariantList& degerler)
{
    m_ds->close();
    m_ds->setSelectSql(sql);
    m_ds->setPositionalParams(degerler);
    m_ds->open();
    // One row per day or per user and kind: few enough to sum them all.
    const int n = m_ds->recordCount();
    const qv::platform::DisplayFormat* bicim = Frm_DataModule->para_ondalik_format;
    for (const auto& [alan, etiket] : m_toplamlar) {
        const int kolon = m_ds->fieldIndex(alan);
        // The sum starts again from zero, so a query without rows shows zero rather than the
        // previous total. Nulls are skipped: 10.50, null and 4.25 give 14.75.
        Numeric toplam(0, 4);
        for (int r = 0; r < n; ++r) {
            const QVariant v = m_ds->valueAt(r, kolon);
            if (v.isValid() && !v.isNull())
                toplam += v.value<Numeric>();
        }
        // The formatter takes the amount as a whole number of units plus its scale.
        etiket->setText(bicim->format(toplam.units(), toplam.scale()));
    }
    // Leaves the list on its top row after the totals are done.
    m_ds->first();
}

} // namespace qv::till

// ---- Satış Özet Rapor -------------------------------------------------------

TFrm_GunSonu::TFrm_GunSonu(QWidget* parent)
    : DialogPencere<QDialog>(parent)
{
    setObjectName(QStringLiteral("Frm_GunSonu"));
    setWindowTitle(QStringLiteral("Satış Özet Rapor"));
    TFrm_DataModule* dm = Frm_DataModule;
    Tbl_Liste_Genel = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Liste_Genel->setObjectName(QStringLiteral("Tbl_Liste_Genel"));
    Tbl_Liste_Genel->setCanModify(false);
    Tbl_Liste_Genel->setReadsInSnapshot(true);
    ILK_TRH = qv::platform::optionalDateEdit(this, "ILK_TRH");
    SON_TRH = qv::platform::optionalDateEdit(this, "SON_TRH");
    // Both ends start as today, so the query run by FormShow lists the current day.
    ILK_TRH->setDate(QDate::currentDate());
    SON_TRH->setDate(QDate::currentDate());
    bt_sorgula = qv::platform::namedButton(this, "bt_sorgula", QStringLiteral("Sorgula"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    // Stock movements are counted as goods: a sale is goods going out (CIKIS), a return goods
    // coming in (GIRIS).
    cxGrid1 = new qv::till::OzetIzgara(this, Tbl_Liste_Genel, "cxGrid1",
                                       {{"TARIH", QStringLiteral("Tarih")},
                                        {"CIKIS_TUTAR", QStringLiteral("Satış"), true},
                                        {"GIRIS_TUTAR", QStringLiteral("Satış İade"), true}});
    connect(bt_sorgula, &QPushButton::clicked, this, &TFrm_GunSonu::Sorgula);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addLayout(yanYana({new QLabel(QStringLiteral("Tarih Aralığı :"), this), ILK_TRH, SON_TRH, bt_sorgula}));
    l->addWidget(cxGrid1, 1);
    l->addLayout(yanYana({bt_kapat}));
    resize(520, 480);
}

TFrm_GunSonu::~TFrm_GunSonu()
{
    kapanisiBitir();
}

void TFrm_GunSonu::FormShow()
{
    Sorgula();
}

void TFrm_GunSonu::Sorgula()
{
    // One row per day. Movements with a zero price are left out, and so are those with a null one,
    // since the comparison is not true for them.
    QString sql = QStringLiteral("SELECT tarih, sum(giris_tutar)as giris_tutar,sum(cikis_tutar) as cikis_tutar "
                                 "from stok_hareket  where ")
        + kSatisTurleri + QStringLiteral(" AND FIYAT<>0 ");
    QVariantList degerler;
    const QVariant ilk = qv::platform::optionalDate(ILK_TRH);
    const QVariant son = qv::platform::optionalDate(SON_TRH);
    // The period applies only when both dates are given; with either one empty all days are
    // listed. Both end days are included.
    if (!ilk.isNull() && !son.isNull()) {
        sql += QStringLiteral("and tarih between ? and ?");
        degerler << ilk << son;
    }
    sql += QStringLiteral(" group by tarih ");
    cxGrid1->calistir(sql, degerler);
}

// ---- Raporlar (sales) -------------------------------------------------------

TFrm_SatisRapor::TFrm_SatisRapor(QWidget* parent)
    : DialogPencere<QDialog>(parent)
    , m_tur(gecerliTur(Satis_Rapor_Turu))
{
    // m_tur was already copied from Satis_Rapor_Turu, so the global must be set before the dialog
    // is constructed.
    setObjectName(QStringLiteral("Frm_SatisRapor"));
    setWindowTitle(QStringLiteral("Raporlar"));
    ed_ftarih = qv::platform::optionalDateEdit(this, "ed_ftarih");
    ed_etarih = qv::platform::optionalDateEdit(this, "ed_etarih");
    ed_ftarih->setDate(QDate::currentDate());
    ed_etarih->setDate(QDate::currentDate());
    bt_raporla = qv::platform::namedButton(this, "bt_raporla", QStringLiteral("Raporla"));
    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", QStringLiteral("Çıktı Tasarla"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_raporla, &QPushButton::clicked, this, &TFrm_SatisRapor::Raporla);
    connect(bt_tasarla, &QPushButton::clicked, this, &TFrm_SatisRapor::Cikti_Tasarla);
    connect(bt_iptal, &QPushButton::clicked, this, &QDialog::reject);
    (new qv::platform::WindowKeys(this))->setEnterMovesFocus(true);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi :"), this), 0, 0);
    form->addWidget(ed_ftarih, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi :"), this), 1, 0);
    form->addWidget(ed_etarih, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(yanYana({bt_raporla, bt_tasarla, bt_iptal}));
}

TFrm_SatisRapor::~TFrm_SatisRapor()
{
    kapanisiBitir();
}

void TFrm_SatisRapor::FormClose()
{
    // Only the global is cleared; an open dialog goes on with its own m_tur.
    Satis_Rapor_Turu = 0;
}

void TFrm_SatisRapor::Raporla()
{
    const QVariant ilk = qv::platform::optionalDate(ed_ftarih);
    const QVariant son = qv::platform::optionalDate(ed_etarih);
    // Both dates are required; if one is empty, no report is run and the dialog just closes.
    if (!ilk.isNull() && !son.isNull()) {
        // The pieces below each begin with a space, so they can be joined in any combination
        // without words running together.
        const QString hareket = QStringLiteral(" from stok_hareket    left join stok on (stok_hareket.stok_id = stok.id) ");
        const QString cari = QStringLiteral("   left join cari on (stok_hareket.cari_id = cari.id) ");
        const QString tutarlar = QStringLiteral("    sum(CIKIS_TUTAR)as ciro,     sum(GIRIS_TUTAR)as iade  ");
        // Its two question marks take ilk and son in that order. Every kind keeps to the same two,
        // so the values are bound once, after the switch.
        const QString nerede = QStringLiteral(" where ") + satisTurleri(QString()) + QStringLiteral(" AND FIYAT<>0 ")
            + QStringLiteral(" AND TARIH>=?") + QStringLiteral(" AND TARIH<=?");
        QString sql = QStringLiteral(" select ");
        switch (m_tur) {
        // Kinds 1 and 4 run the same statement and differ only in the template that prints it.
        case 1:
        case 4:
            // The cost tests ALIS_KDV_DURUM outside the sum, so that column must be grouped by,
            // and a day with products of both VAT modes gives two rows. With 3 out, 1 back, a
            // purchase price of 120 and 20 percent VAT, the cost is 240 if the price excludes VAT,
            // and 240*100/120 = 200 if not.
            sql += QStringLiteral("    tarih,") + kNetMaliyet + tutarlar + hareket + nerede
                + QStringLiteral(" group by tarih,stok.ALIS_KDV_DURUM ") + QStringLiteral(" order by tarih ");
            break;
        // One row per movement with no sums, so no grouping is needed.
        case 2:
            sql += QStringLiteral("    stok_hareket.*,    (CIKIS_TUTAR)as ciro,     (GIRIS_TUTAR)as iade,      "
                                  "stok.stok_kodu,     stok.BARKOD,     stok.stok_adi ")
                + hareket + nerede + QStringLiteral(" order by tarih,id ");
            break;
        // Reads the invoice headers instead of the movements. GIRIS_CIKIS decides whether the
        // total lands under ciro (2) or iade (1), and the other column stays null. A null
        // IPTAL_DURUMU counts as not cancelled.
        case 3:
            // A cancelled invoice is no sale.
            sql += QStringLiteral(" FATURA.*, case when GIRIS_CIKIS = 2 then (GENEL_TOPLAM) END  as ciro, "
                                  " case when GIRIS_CIKIS = 1 then (GENEL_TOPLAM) END  as iade "
                                  "from FATURA   where ")
                + satisTurleri(QString()) + QStringLiteral(" AND coalesce(IPTAL_DURUMU,0)=0")
                + QStringLiteral(" AND TARIH>=?") + QStringLiteral(" AND TARIH<=?") + QStringLiteral(" order by tarih,id ");
            break;
        // As kind 4, but split by customer too. The left join keeps movements without a customer,
        // under an empty name, and the collation sorts names by the Turkish alphabet.
        case 5:
            sql += QStringLiteral("    tarih,cari.unvani,") + kNetMaliyet + tutarlar + hareket + cari + nerede
                + QStringLiteral(" group by tarih,cari.unvani,stok.ALIS_KDV_DURUM ")
                + QStringLiteral(" order by tarih,cari.unvani collate pxw_turk ");
            break;
        // Grouping by the movement's id yields a row for each movement, while the sums shared with
        // the other kinds remain valid SQL.
        case 6:
            sql += QStringLiteral("    stok_hareket.id,tarih,cari.unvani,") + kNetMaliyet + tutarlar + hareket + cari
                + nerede + QStringLiteral(" group by stok_hareket.id,cari.unvani,tarih,stok.ALIS_KDV_DURUM ")
                + QStringLiteral(" order by tarih,cari.unvani collate pxw_turk ");
            break;
        // Kind 7. The cash desk is reached through the invoice, and fatura has a TIPI and TARIH of
        // its own, so the conditions name stok_hareket explicitly.
        default:
            sql += QStringLiteral("      stok_hareket.*,       stok.stok_adi,        cari.unvani,       kasa.kasa  "
                                  "  from stok_hareket  ")
                + QStringLiteral("   left join stok on (stok_hareket.stok_id = stok.id) ") + cari
                + QStringLiteral("     left join fatura on (stok_hareket.fatura_ref = fatura.id)"
                                 "     left join kasa on (fatura.kasa_id = kasa.id)")
                + QStringLiteral(" where ") + satisTurleri(QStringLiteral("stok_hareket"))
                + QStringLiteral(" AND stok_hareket.FIYAT<>0 ") + QStringLiteral("  AND stok_hareket.TARIH>=?")
                + QStringLiteral("  AND stok_hareket.TARIH<=?")
                + QStringLiteral(" order by stok_hareket.tarih,cari.unvani collate pxw_turk ");
            break;
        }
        DataSet* r11 = Frm_DataModule->Tbl_Rapor11;
        // All reports share this dataset: it is closed and its old parameters are dropped before
        // the new statement and its two dates go in.
        r11->close();
        r11->clearParams();
        r11->setSelectSql(sql);
        r11->setPositionalParams({ilk, son});
        r11->open();
        // The rows must be open by now, as the preview prints from them; the dialog closes only
        // afterwards.
        raporuAc(this, m_tur, false);
    }
    close();
}

void TFrm_SatisRapor::Cikti_Tasarla()
{
    // No query is run for the designer here, and the dialog stays open.
    raporuAc(this, m_tur, true);
}

// ---- Raporlar (quick sale) --------------------------------------------------

TFrm_HSatis_Rapor1::TFrm_HSatis_Rapor1(QWidget* parent)
    : DialogPencere<QDialog>(parent)
    , m_tur(gecerliTur(HSatis_Rapor_Turu))
{
    setObjectName(QStringLiteral("Frm_HSatis_Rapor1"));
    setWindowTitle(QStringLiteral("Raporlar"));
    ftarih = tarihSaatKriteri(this, "ftarih");
    // The default period runs from midnight today to the moment the dialog is opened.
    ftarih->setDateTime(bugunBasi());
    etarih = tarihSaatKriteri(this, "etarih");
    etarih->setDateTime(QDateTime::currentDateTime());
    bt_ftarih_temizle = qv::platform::namedButton(this, "bt_ftarih_temizle", QStringLiteral("Temizle"));
    bt_ftarih_simdi = qv::platform::namedButton(this, "bt_ftarih_simdi", QStringLiteral("Şimdi"));
    bt_ftarih_bugun = qv::platform::namedButton(this, "bt_ftarih_bugun", QStringLiteral("Bugün"));
    // Sets the value that tarihSaat reads as empty. One empty end is enough for Hazirla to drop
    // the whole period.
    connect(bt_ftarih_temizle, &QPushButton::clicked, this, [this] { ftarih->setDateTime(ftarih->minimumDateTime()); });
    connect(bt_ftarih_simdi, &QPushButton::clicked, this, [this] { ftarih->setDateTime(QDateTime::currentDateTime()); });
    connect(bt_ftarih_bugun, &QPushButton::clicked, this, [this] { ftarih->setDateTime(bugunBasi()); });

    cb_kullanici = qv::platform::namedComboBox(this, "cb_kullanici");
    // The empty first entry means all users; eventFilter relies on it being at index 0.
    cb_kullanici->addItem(QString());
    if (Frm_DataModule_Firma) {
        // The users are read from the company database, over its own connection and transaction.
        // Without that module the list keeps only the empty entry.
        qv::data::Statement q(Frm_DataModule_Firma->IBDatabase, Frm_DataModule_Firma->IBTransaction);
        // The comparison with '' also drops null names. The name itself is what Hazirla later
        // compares with the documents' user columns.
        q.setSql(QStringLiteral("select ADI_SOYADI from KULLANICI where ADI_SOYADI <> '' order by ADI_SOYADI collate pxw_turk"));
        for (q.execute(); !q.eof(); q.next())
            cb_kullanici->addItem(q.fieldByName(QStringLiteral("ADI_SOYADI")).asString());
    }
    cb_kullanici->installEventFilter(this);

    lb_maliyet = new QLabel(QStringLiteral("Maliyet Fiyat :"), this);
    cb_maliyet = qv::platform::namedComboBox(this, "cb_maliyet");
    // The caption is shown, and the method's code travels as item data for Hazirla.
    for (const qv::shell::MaliyetYontemi& y : qv::shell::maliyetYontemleri())
        cb_maliyet->addItem(y.baslik, y.kod);
    cb_maliyet->setCurrentIndex(cb_maliyet->findData(1));
    // Only kinds 4 to 6 read the procedure that takes a cost method; for the others the choice has
    // no effect and is hidden.
    const bool maliyetli = m_tur >= 4 && m_tur <= 6;
    lb_maliyet->setVisible(maliyetli);
    cb_maliyet->setVisible(maliyetli);

    bt_raporla = qv::platform::namedButton(this, "bt_raporla", QStringLiteral("Raporla"));
    bt_tasarla = qv::platform::namedButton(this, "bt_tasarla", QStringLiteral("Çıktı Tasarla"));
    bt_iptal = qv::platform::namedButton(this, "bt_iptal", QStringLiteral("İptal"));
    connect(bt_raporla, &QPushButton::clicked, this, &TFrm_HSatis_Rapor1::Raporla);
    connect(bt_tasarla, &QPushButton::clicked, this, &TFrm_HSatis_Rapor1::Cikti_Tasarla);
    connect(bt_iptal, &QPushButton::clicked, this, &QDialog::reject);
    (new qv::platform::WindowKeys(this))->setEnterMovesFocus(true);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi :"), this), 0, 0);
    form->addLayout(yanYana({ftarih, bt_ftarih_temizle, bt_ftarih_simdi, bt_ftarih_bugun}), 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi :"), this), 1, 0);
    form->addWidget(etarih, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Kullanıcı :"), this), 2, 0);
    form->addWidget(cb_kullanici, 2, 1);
    form->addWidget(lb_maliyet, 3, 0);
    form->addWidget(cb_maliyet, 3, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(yanYana({bt_raporla, bt_tasarla, bt_iptal}));
}

TFrm_HSatis_Rapor1::~TFrm_HSatis_Rapor1()
{
    kapanisiBitir();
}

void TFrm_HSatis_Rapor1::FormClose()
{
    HSatis_Rapor_Turu = 0;
}

bool TFrm_HSatis_Rapor1::eventFilter(QObject* watched, QEvent* event)
{
    // Delete empties the user: every user's sales again.
    if (watched == cb_kullanici && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Index 0 is the empty entry. Returning true keeps the key from reaching the combo box as
        // well.
        cb_kullanici->setCurrentIndex(0);
        return true;
    }
    return DialogPencere<QDialog>::eventFilter(watched, event);
}

void TFrm_HSatis_Rapor1::Raporla()
{
    // Hazirla reads this at its end to choose preview (1) or designer (2), so it has to be set
    // before the call.
    HSatis_Rapor_Islem = 1;
    HSatis_Rapor_Hazirla();
    close();
}

void TFrm_HSatis_Rapor1::Cikti_Tasarla()
{
    // Unlike the movement reports, the query is run first, so the designer opens over real rows.
    // The dialog stays open afterwards.
    HSatis_Rapor_Islem = 2;
    HSatis_Rapor_Hazirla();
}

// Assembles the statement from shared pieces by kind, binds by name just the parameters that
// kind's text contains, opens the query and passes it on. A condition added to a piece needs its
// parameter bound under the same test further down.
void TFrm_HSatis_Rapor1::Hazirla()
{
    const QString kod = QString::number(cb_maliyet->currentData().toInt());
    DataSet* r11 = Frm_DataModule->Tbl_Rapor11;
    r11->close();
    r11->clearParams();
    // The movement reports leave two positional values in this shared dataset; they are emptied
    // because the statements here use named parameters.
    r11->setPositionalParams({});
    r11->setSelectSql(QString());

    // Every line has its header, so the header is joined first and the
    // period can be read through the header's date index.
    const QString satir = QStringLiteral(" from fatura_satir    join fatura on (fatura_satir.fatura_id = fatura.id) "
                                         "   left join stok on (fatura_satir.stok_id = stok.id) ");
    // The day totals read the headers first whatever the index statistics
    // say: on statistics made when the tables were empty the engine walks
    // every line of the year instead. The outer join fixes that order, and
    // the line kind's condition drops a header without lines as the inner
    // join did.
    const QString gunlukSatir = QStringLiteral(" from fatura left join fatura_satir on (fatura_satir.fatura_id = fatura.id) "
                                               "   left join stok on (fatura_satir.stok_id = stok.id) ");
    // 80 is a till sale and 81 a till return. This piece opens the where clause, so the conditions
    // added after it can all begin with AND.
    const QString satirTuru = QStringLiteral(" where (fatura_satir.TIPI=80 or fatura_satir.TIPI=81) ");
    // The procedure is told the period too, so it reads that period's documents only.
    const QString ftrkz = QStringLiteral(" from FTRKZ (:kod, :ilk, :son)");
    // The same choice of sales and returns, on the columns the procedure gives out.
    const QString ftrkzTuru = QStringLiteral(" where (OP_TIPI=80 or OP_TIPI=81) ");
    // The amounts of a line: turnover and returns, the cost of a sale.
    auto satirTutarlari = [](bool toplam, const char* satisAdi) {
        // Grouped reports need each amount inside SUM; reports with a row per line take the bare
        // expression.
        auto s = [toplam](const QString& ifade) { return toplam ? QStringLiteral("SUM(%1)").arg(ifade) : ifade; };
        // A return carries no cost. For 2 pieces at a purchase price of 100 with 20 percent VAT,
        // the cost is 200 if the price includes VAT, else 2*100*120/100 = 240. The text ends
        // without a comma, so a column that follows must bring its own.
        return QStringLiteral("    %1 as %2, ")
                   .arg(s(QStringLiteral("CASE WHEN fatura_satir.TIPI=80 THEN KDVLI_MATRAH ELSE 0 END")),
                        QLatin1String(satisAdi))
            + QStringLiteral("    %1 as iade, ").arg(s(QStringLiteral("CASE WHEN fatura_satir.TIPI=81 THEN KDVLI_MATRAH ELSE 0 END")))
            + QStringLiteral("    %1 as maliyet  ")
                  .arg(s(QStringLiteral("CASE WHEN fatura_satir.TIPI=80 THEN %1 ELSE 0 END").arg(kBrutMaliyet)));
    };
    auto opTutarlari = [](bool toplam) {
        auto s = [toplam](const QString& ifade) { return toplam ? QStringLiteral("SUM(%1)").arg(ifade) : ifade; };
        // The same three column names as above, but the cost comes ready from the procedure,
        // worked out by the chosen method.
        return QStringLiteral("    %1 as ciro, ").arg(s(QStringLiteral("CASE WHEN OP_TIPI=80 THEN OP_TUTAR ELSE 0 END")))
            + QStringLiteral("    %1 as iade, ").arg(s(QStringLiteral("CASE WHEN OP_TIPI=81 THEN OP_TUTAR ELSE 0 END")))
            + QStringLiteral("    %1 as maliyet  ")
                  .arg(s(QStringLiteral("CASE WHEN OP_TIPI=80 THEN OP_MALIYET_TUTAR ELSE 0 END")));
    };

    // The period counts only when both ends are filled.
    const bool tarihli = !tarihSaat(ftarih).isNull() && !tarihSaat(etarih).isNull();
    const QString kullanici = cb_kullanici->currentText();
    QString tarihKosulu;
    QString kullaniciKosulu;
    switch (m_tur) {
    case 3:
        // The first test is exact to the second, the second one limits the days. For a period from
        // 22:00 on one evening to 02:00 the next morning, the day test admits both days and the
        // exact one drops a sale made at 21:00. Only FATURA is read here, so kullanici needs no
        // table name.
        tarihKosulu = QStringLiteral(" AND (fatura.tarih+fatura.saat between :p1 and :p2) AND fatura.tarih between :ilk and :son");
        kullaniciKosulu = QStringLiteral(" AND kullanici=:p3");
        break;
    case 4:
    case 5:
    case 6:
        // No day test is needed, as the procedure receives the days as arguments; only the exact
        // times are checked on its rows.
        tarihKosulu = QStringLiteral(" AND (OP_TARIH+OP_SAAT between :p1 and :p2)");
        kullaniciKosulu = QStringLiteral(" AND OP_KULLANICI=:p3");
        break;
    default:
        tarihKosulu = QStringLiteral(" AND (fatura.tarih+fatura.saat between :p1 and :p2) AND fatura.tarih between :ilk and :son");
        // The user is taken from the line here, not from the header as in kind 3.
        kullaniciKosulu = QStringLiteral(" AND fatura_satir.kullanici=:p3");
        break;
    }
    // Either part may be missing. Both begin with AND, so this must follow a where clause.
    const QString kosullar = (tarihli ? tarihKosulu : QString()) + (kullanici.isEmpty() ? QString() : kullaniciKosulu);

    QString sql = QStringLiteral(" select ");
    switch (m_tur) {
    case 1:
        // The only kind that uses the header-first join; it gives one row per day.
        sql += QStringLiteral("    fatura.tarih,") + satirTutarlari(true, "ciro") + gunlukSatir + satirTuru + kosullar
            + QStringLiteral(" group by fatura.tarih ") + QStringLiteral(" order by fatura.tarih ");
        break;
    case 2:
        // One row per line; the time of day comes from the header.
        sql += QStringLiteral("    fatura_satir.*,fatura.saat,")
            + QStringLiteral("    CASE WHEN fatura_satir.TIPI=80 THEN KDVLI_MATRAH ELSE 0 END as ciro, "
                             "    CASE WHEN fatura_satir.TIPI=81 THEN KDVLI_MATRAH ELSE 0 END as iade, ")
            + QStringLiteral("    stok.stok_kodu,     stok.BARKOD,     stok.stok_adi ") + satir + satirTuru + kosullar
            + QStringLiteral(" order by fatura_satir.tarih,fatura.saat ");
        break;
    case 3:
        // Headers alone: GIRIS_CIKIS 2 puts the total under ciro, 1 under iade, and the other
        // column is null.
        sql += QStringLiteral(" FATURA.*, case when GIRIS_CIKIS = 2 then (GENEL_TOPLAM) END  as ciro, "
                              " case when GIRIS_CIKIS = 1 then (GENEL_TOPLAM) END  as iade ")
            + QStringLiteral("from FATURA  ") + QStringLiteral(" where (TIPI=80 or TIPI=81) ") + kosullar
            + QStringLiteral(" order by tarih,id ");
        break;
    case 4:
        // The procedure's columns are renamed so that the templates find the same names as in the
        // movement reports, where they are tarih and unvani.
        sql += QStringLiteral("    OP_TARIH as Tarih,") + opTutarlari(true) + ftrkz + ftrkzTuru + kosullar
            + QStringLiteral(" group by OP_TARIH ") + QStringLiteral(" order by OP_TARIH ");
        break;
    case 5:
        // Kind 4 split further by customer: one row per day and customer name.
        sql += QStringLiteral("    OP_TARIH as Tarih,OP_CARI_UNVANI as Unvani,") + opTutarlari(true) + ftrkz + ftrkzTuru
            + kosullar + QStringLiteral(" group by OP_TARIH,OP_CARI_UNVANI ")
            + QStringLiteral(" order by OP_TARIH,OP_CARI_UNVANI collate pxw_turk ");
        break;
    case 6:
        // No grouping, so the amounts are taken without SUM: each row the procedure returns is
        // printed by itself.
        sql += QStringLiteral("    OP_TARIH as Tarih,OP_CARI_UNVANI as Unvani,") + opTutarlari(false) + ftrkz
            + ftrkzTuru + kosullar + QStringLiteral(" order by OP_TARIH,OP_CARI_UNVANI collate pxw_turk ");
        break;
    default:
        // Kind 7: each line with customer, product and cash desk. The sale amount is called satis
        // here instead of ciro.
        sql += QStringLiteral("   FATURA_SATIR.*,    fatura_satir.ID, fatura.tarih,cari.unvani,")
            + satirTutarlari(false, "satis") + QStringLiteral(",      stok.stok_adi,        kasa.kasa  ") + satir
            + QStringLiteral("   left join cari on (fatura_satir.cari_id = cari.id) "
                             "   left join kasa on (fatura.kasa_id = kasa.id)")
            + satirTuru + kosullar + QStringLiteral(" order by fatura.tarih,cari.unvani collate pxw_turk ");
        break;
    }
    r11->setSelectSql(sql);
    if (tarihli) {
        // p1 and p2 occur in the text only when the period was added, so they are bound under the
        // same test.
        r11->setParam(QStringLiteral("p1"), tarihSaat(ftarih));
        r11->setParam(QStringLiteral("p2"), tarihSaat(etarih));
    }
    if (!kullanici.isEmpty())
        r11->setParam(QStringLiteral("p3"), kullanici);
    // The period's days as well, which the date indexes can read.
    if (tarihli) {
        // The time is cut off: 22:00 on a day becomes that day, so the day test never excludes a
        // document the exact test would keep.
        r11->setParam(QStringLiteral("ilk"), tarihSaat(ftarih).toDateTime().date());
        r11->setParam(QStringLiteral("son"), tarihSaat(etarih).toDateTime().date());
    } else if (m_tur >= 4 && m_tur <= 6) {
        // Kinds 4 to 6 name :ilk and :son in the procedure call even without a period, so both are
        // bound, as null. The other kinds have no such parameters then.
        r11->setParam(QStringLiteral("ilk"), QVariant());
        r11->setParam(QStringLiteral("son"), QVariant());
    }
    // Only the procedure call contains :kod.
    if (m_tur >= 4 && m_tur <= 6)
        r11->setParam(QStringLiteral("kod"), kod);
    r11->open();
    raporuAc(this, m_tur, HSatis_Rapor_Islem == 2);
}

// ---- Gün Sonu Özet Rapor ----------------------------------------------------

TFrm_GunSonu_HizliSatis::TFrm_GunSonu_HizliSatis(QWidget* parent)
    : DialogPencere<QDialog>(parent)
{
    setObjectName(QStringLiteral("Frm_GunSonu_HizliSatis"));
    setWindowTitle(QStringLiteral("Gün Sonu Özet Rapor"));
    TFrm_DataModule* dm = Frm_DataModule;
    // Makes a read-only list owned by the dialog. Each grid needs its own, since both queries stay
    // open side by side.
    auto liste = [&](const char* ad) {
        auto* ds = new DataSet(dm->IBDatabase, dm->Tr_List, this);
        ds->setObjectName(QString::fromLatin1(ad));
        ds->setCanModify(false);
        ds->setReadsInSnapshot(true);
        return ds;
    };
    Tbl_Liste_Kullanici = liste("Tbl_Liste_Kullanici");
    Tbl_Liste_Genel = liste("Tbl_Liste_Genel");
    ILK_TRH = tarihSaatKriteri(this, "ILK_TRH");
    ILK_TRH->setDateTime(bugunBasi());
    SON_TRH = tarihSaatKriteri(this, "SON_TRH");
    // Fixed when the dialog is built: pressing "Sorgula" later does not move the end forward to
    // the new time.
    SON_TRH->setDateTime(QDateTime::currentDateTime());
    bt_sorgula = qv::platform::namedButton(this, "bt_sorgula", QStringLiteral("Sorgula"));
    bt_kapat = qv::platform::namedButton(this, "bt_kapat", QStringLiteral("Kapat"));
    connect(bt_sorgula, &QPushButton::clicked, this, &TFrm_GunSonu_HizliSatis::Sorgula);
    connect(bt_kapat, &QPushButton::clicked, this, &QDialog::reject);

    // Here the amounts are money, not goods: a sale is income (GIRIS) and a return expense
    // (CIKIS), the reverse of the columns in TFrm_GunSonu.
    const qv::till::OzetIzgara::Kolon satis{"GIRIS_TUTAR", QStringLiteral("Satış"), true};
    const qv::till::OzetIzgara::Kolon iade{"CIKIS_TUTAR", QStringLiteral("İade"), true};
    const qv::till::OzetIzgara::Kolon bakiye{"BAKIYE", QStringLiteral("Bakiye"), true};
    cxGrid1 = new qv::till::OzetIzgara(this, Tbl_Liste_Kullanici, "cxGrid1",
                                       {{"KULLANICI", QStringLiteral("Kullanıcı")},
                                        {"TARIH", QStringLiteral("Tarih")},
                                        {"TIPI", QStringLiteral("N/KK/Veresiye")},
                                        satis, iade, bakiye});
    // The same amounts by day only, without user or payment kind.
    cxGrid2 = new qv::till::OzetIzgara(this, Tbl_Liste_Genel, "cxGrid2",
                                       {{"TARIH", QStringLiteral("Tarih")}, satis, iade, bakiye});

    auto* l = new QVBoxLayout(this);
    l->addLayout(yanYana({new QLabel(QStringLiteral("Tarih Aralığı :"), this), ILK_TRH, SON_TRH, bt_sorgula}));
    l->addWidget(new QLabel(QStringLiteral("KULLANICIYA GÖRE  ÖZET BİLGİ"), this));
    l->addWidget(cxGrid1, 1);
    l->addWidget(new QLabel(QStringLiteral("GENEL ÖZET BİLGİ"), this));
    l->addWidget(cxGrid2, 1);
    l->addLayout(yanYana({bt_kapat}));
    resize(720, 600);
}

TFrm_GunSonu_HizliSatis::~TFrm_GunSonu_HizliSatis()
{
    kapanisiBitir();
}

void TFrm_GunSonu_HizliSatis::FormShow()
{
    // The first query runs as the dialog is shown, with the default period.
    Sorgula();
}

void TFrm_GunSonu_HizliSatis::Sorgula()
{
    // "where 1=1" lets the optional period follow with "and". In BAKIYE the nulls become zero
    // before subtracting: an income of 500 with a null expense counts as 500, where a plain
    // subtraction would give null and be left out of the sum.
    const QString toplamlar = QStringLiteral(" sum(TUTAR_GELIR) AS giris_tutar, sum(TUTAR_GIDER) AS cikis_tutar, "
                                             " sum(coalesce(TUTAR_GELIR,0)-coalesce(TUTAR_GIDER,0)) AS BAKIYE "
                                             " from KAPALI_FATURA   where 1=1 ");
    QString kosul;
    QVariantList degerler;
    const QVariant ilk = tarihSaat(ILK_TRH);
    const QVariant son = tarihSaat(SON_TRH);
    // With either end empty the condition stays out and all payments are summed. Otherwise date
    // and time are compared as one moment, both ends included.
    if (!ilk.isNull() && !son.isNull()) {
        kosul = QStringLiteral("and tarih+saat between ? and ?");
        degerler << ilk << son;
    }
    // Both grids get the same condition and values, so they sum the same records and their totals
    // agree.
    cxGrid1->calistir(QStringLiteral("SELECT tarih,kullanici,TIPI, ") + toplamlar + kosul
                          + QStringLiteral(" group by TIPI,kullanici,tarih "),
                      degerler);
    cxGrid2->calistir(QStringLiteral("SELECT tarih,  ") + toplamlar + kosul + QStringLiteral(" group by tarih "),
                      degerler);
}

// ---- openers and commands ---------------------------------------------------

void GunSonu_Ac()
{
    modalGoster<TFrm_GunSonu>();
}

void SatisRapor_Ac()
{
    // The constructor reads Satis_Rapor_Turu, so the kind must be set before this call; otherwise
    // kind 1 opens.
    modalGoster<TFrm_SatisRapor>();
}

void HSatis_Rapor_Ac()
{
    // Likewise depends on HSatis_Rapor_Turu being set beforehand.
    modalGoster<TFrm_HSatis_Rapor1>();
}

void GunSonu_HizliSatis_Ac()
{
    modalGoster<TFrm_GunSonu_HizliSatis>();
}

void HSatis_Rapor_Hazirla()
{
    // Works on the open criteria dialog; without one there are no criteria, and nothing happens.
    if (Frm_HSatis_Rapor1)
        Frm_HSatis_Rapor1->Hazirla();
}

void registerTillReports()
{
    auto& k = qv::shell::commands();
    k.setHandler(QStringLiteral("KarZarar"), QStringLiteral("Satış Özet Raporu"), GunSonu_Ac);
    k.setHandler(QStringLiteral("HizliSatis"), QStringLiteral("Gün Sonu Özet Rapor"), GunSonu_HizliSatis_Ac);
    // Several titles occur in both tables, and the command group tells them apart. The numbers are
    // the ones the switches in Raporla and Hazirla and the template list go by, so a new kind has
    // to be added in each of them.
    const struct {
        const char* komut;
        int tur;
    } satis[] = {{"Günlük Satış Raporu", 1},
                 {"Günlük Satış Detaylı Rapor", 2},
                 {"Satış Dökümü", 3},
                 {"Kazanç Analizi", 4},
                 {"Kazanç Analizi (Cari Hesap)", 5},
                 {"Kazanç Analizi (Cari Hesap Detaylı)", 6},
                 {"Genel Rapor", 7}},
      hizli[] = {{"Günlük Satış Raporu", 1},
                 {"Günlük Satış Detaylı Rapor", 2},
                 {"Satış Dökümü", 3},
                 {"Kar/Zarar Analizi", 4},
                 {"Kar/Zarar Analizi (Cari Hesap)", 5},
                 {"Kar/Zarar Analizi (Cari Hesap Detaylı)", 6},
                 {"Genel Rapor", 7}};
    for (const auto& s : satis)
        k.setHandler(QStringLiteral("KarZarar"), QString::fromUtf8(s.komut), [tur = s.tur] {
            // The global is set first because the dialog copies it on construction. tur is
            // captured by value, as the table is gone by the time the command is used.
            Satis_Rapor_Turu = tur;
            SatisRapor_Ac();
        });
    for (const auto& h : hizli)
        k.setHandler(QStringLiteral("HizliSatis"), QString::fromUtf8(h.komut), [tur = h.tur] {
            // The same order for the till's reports, with their own global.
            HSatis_Rapor_Turu = tur;
            HSatis_Rapor_Ac();
        });
}
