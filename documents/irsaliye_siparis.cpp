// The waybill's "İrsaliyelendirilecek Siparişler" tab: the account's pending
// order lines of the waybill's direction, delivered by copying them in.

#include "documents/irsaliye.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "documents/fatura_aktar.h"
#include "platform/displayformat.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;

namespace {

// The leading empty line is part of the statement as it always was.
const QString kBekleyenSiparisler = QStringLiteral(
    "\nselect siparis_satir.*, \n  stok.stok_kodu,   \n  stok.barkod,  \n  stok.birim,   \n  stok.stok_adi  \n"
    " from siparis_satir  \n left outer join stok on (siparis_satir.stok_id = stok.id)\n"
    " WHERE cari_id=:p1 and GIRIS_CIKIS =:p2 and STATU=1 and STATU_SIPARIS=1  \nORDER BY tarih  ");

// A coded column shown by its name.
class KodAdi : public QStyledItemDelegate {
public:
    // The delegate keeps its own table of names, so one class serves both KDV_DURUM and STATU.
    KodAdi(QObject* parent, QHash<int, QString> adlar) : QStyledItemDelegate(parent), m_adlar(std::move(adlar)) {}
    // Only the displayed text changes; the model still holds the number. Null gives an empty cell,
    // and so does a code absent from the table, because QHash::value() then returns an empty
    // string.
    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return value.isNull() ? QString() : m_adlar.value(value.toInt());
    }

private:
    QHash<int, QString> m_adlar;
};

} // namespace

// Builds the tab's widgets and binds them to the shared Tbl_Siparis_Aktar without querying
// anything; bekleyenSiparisleriAc() fills that data set.
void TFrm_Irsaliye::siparisSekmesiniKur()
{
    TFrm_DataModule* dm = Frm_DataModule;
    tab_siparis = new QWidget(this);
    tab_siparis->setObjectName(QStringLiteral("tab_siparis"));
    // Prices of order lines keep their four decimals here.
    static qv::platform::DisplayFormat dortHane;
    // The column definition below takes the address of dortHane, which is why it is static: a
    // local one would be destroyed on return while the model could still refer to it.
    const auto dort = qv::platform::decimalsFormats(4);
    dortHane.setFormats(dort->decimals, dort->displayFormat, dort->editFormat);
    m_siparisModel = new qv::data::DataSetModel(dm->Tbl_Siparis_Aktar, this);
    m_siparisModel->setColumns({{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                                {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                                {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
                                {QStringLiteral("FIYAT"), QStringLiteral("Birim Fiyat"), &dortHane},
                                {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), dm->para_ondalik_format},
                                {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), dm->miktar_ondalik_format},
                                {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                                {QStringLiteral("KDV_ORANI"), QStringLiteral("Kdv %")},
                                {QStringLiteral("ISKONTO_ORANI"), QStringLiteral("İsk. %")},
                                {QStringLiteral("KDV_DURUM"), QStringLiteral("Kdv Durumu")},
                                {QStringLiteral("STATU"), QStringLiteral("Statü")},
                                {QStringLiteral("TESLIM_TARIHI"), QStringLiteral("Teslim Tarihi")},
                                {QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("Teslim Miktarı"),
                                 dm->miktar_ondalik_format},
                                {QStringLiteral("BEKLEYEN_MIKTAR"), QStringLiteral("Bekleyen Miktar"),
                                 dm->miktar_ondalik_format}});
    grid_siparis = new QTableView(tab_siparis);
    grid_siparis->setObjectName(QStringLiteral("grid_siparis"));
    m_siparisModel->showIn(grid_siparis);
    // The column is looked up by name, so the delegate stays on the right one if the list above is
    // reordered; setColumns() must have run first. A view does not own its delegates, hence the
    // grid as parent.
    grid_siparis->setItemDelegateForColumn(
        m_siparisModel->columnOf(QStringLiteral("KDV_DURUM")),
        new KodAdi(grid_siparis, {{1, QStringLiteral("Hariç")}, {2, QStringLiteral("Dahil")}}));
    grid_siparis->setItemDelegateForColumn(
        m_siparisModel->columnOf(QStringLiteral("STATU")),
        new KodAdi(grid_siparis, {{1, QStringLiteral("Bekliyor")}, {2, QStringLiteral("Kapandı")}}));

    btn_siparis1 = qv::platform::namedButton(tab_siparis, "btn_siparis1", QStringLiteral("<< Seçili Siparişi Aktar"));
    btn_siparis2 = qv::platform::namedButton(tab_siparis, "btn_siparis2", QStringLiteral("<< Tümünü Aktar"));
    cxButton5 = qv::platform::namedButton(tab_siparis, "cxButton5", QStringLiteral("Sipariş İncele"));
    connect(btn_siparis1, &QPushButton::clicked, this, &TFrm_Irsaliye::btn_siparis1Click);
    connect(btn_siparis2, &QPushButton::clicked, this, &TFrm_Irsaliye::btn_siparis2Click);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Irsaliye::cxButton5Click);
    auto* dugmeler = new QHBoxLayout;
    for (QPushButton* b : {btn_siparis1, btn_siparis2, cxButton5})
        dugmeler->addWidget(b);
    dugmeler->addStretch();
    auto* lay = new QVBoxLayout(tab_siparis);
    lay->addLayout(dugmeler);
    lay->addWidget(grid_siparis, 1);
}

// Loads the orders for the header's account and direction as they are now, so it has to run again
// after either changes. With GIRIS_CIKIS 2 in the header, only order lines of direction 2 appear.
// STATU 1 is the state the grid names "Bekliyor"; lines with 2, "Kapandı", are left out.
void TFrm_Irsaliye::bekleyenSiparisleriAc()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    s->close();
    s->setSelectSql(kBekleyenSiparisler);
    s->clearParams();
    s->setParam(QStringLiteral("p1"), baslik()->value(QStringLiteral("CARI_ID")));
    s->setParam(QStringLiteral("p2"), baslik()->value(QStringLiteral("GIRIS_CIKIS")));
    s->open();
}

// Copies the current order line into a new waybill line at the end. Quantity comes from
// BEKLEYEN_MIKTAR, not the ordered MIKTAR: a line ordering 10 with 6 pending arrives as 6. It
// moves only the waybill's cursor, never the order list's, and leaves the new line in edit state,
// which the next call ends with its opening post().
void TFrm_Irsaliye::siparisSatiriniAktar()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    DataSet* h = baslik();
    DataSet* l = satirlar();
    if (l->isEditing())
        l->post();
    l->last();
    l->append();
    l->fieldByName(QStringLiteral("IRSALIYE_ID")).setValue(h->value(QStringLiteral("ID")));
    // These come from the waybill's header, not the order, so the line agrees with the document it
    // belongs to. The names are the same on both sides, so one list serves for reading and
    // writing.
    for (const char* k : {"GIRIS_CIKIS", "TARIH", "TIPI", "CARI_ID", "EVRAK_NO", "OZEL_ALAN1", "OZEL_ALAN2",
                          "OZEL_ALAN3", "STOK_ISLE"})
        l->fieldByName(QString::fromLatin1(k)).setValue(h->value(QString::fromLatin1(k)));
    l->fieldByName(QStringLiteral("STOK_ID")).setValue(s->value(QStringLiteral("STOK_ID")));
    // Links the line to the order line it delivers. satirSilindi() tests this field to decide on a
    // full refresh, and copying a waybill from the list clears it.
    l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).setValue(s->value(QStringLiteral("ID")));
    // What is still to be delivered of the order line.
    l->fieldByName(QStringLiteral("MIKTAR")).setValue(s->value(QStringLiteral("BEKLEYEN_MIKTAR")));
    l->fieldByName(QStringLiteral("ACIKLAMA")).setValue(s->value(QStringLiteral("ACIKLAMA")));
    // The line is posted before its price is touched, and the order's price goes in with a second
    // post, so it replaces whatever stands there after the first. A null, zero or negative order
    // price is skipped and leaves that value alone.
    l->post();
    l->edit();
    const auto fiyat = s->fieldByName(QStringLiteral("FIYAT"));
    if (!fiyat.isNull() && fiyat.asNumeric().units() > 0)
        l->fieldByName(QStringLiteral("FIYAT")).setValue(fiyat.value());
    l->post();
    l->edit();
}

// Shared ending of both transfer buttons. The lines are re-read first; if there are any, the
// current one is put back into edit state unless it already is. The account is then locked, since
// the lines now belong to that account's orders, and the bound fields are loaded last so that they
// show the final state.
void TFrm_Irsaliye::siparislerAktarildi()
{
    satirlarYenilendi();
    DataSet* l = satirlar();
    if (satirVar() && !l->isEditing())
        l->edit();
    cariKilitle(true);
    m_binder->load();
    ilkSekmeyiGoster();
}

void TFrm_Irsaliye::btn_siparis1Click()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    // The active test stands before isEmpty(), so a list not yet opened is never asked for its
    // rows.
    if (saltOkunur() || !s->isActive() || s->isEmpty())
        return;
    siparisSatiriniAktar();
    satirlar()->refresh();
    siparislerAktarildi();
}

void TFrm_Irsaliye::btn_siparis2Click()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    if (saltOkunur() || !s->isActive() || s->isEmpty())
        return;
    // Starts at the first row whatever is selected. The closing work runs once after the loop, not
    // for each line, so the reload and the switch of tab happen a single time.
    for (s->first(); !s->eof(); s->next())
        siparisSatiriniAktar();
    siparislerAktarildi();
}

void TFrm_Irsaliye::cxButton5Click()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* liste = dm->Tbl_Siparis_Aktar;
    if (!Siparis_Incele_Ac || !liste->isActive() || liste->isEmpty())
        return;
    // These are the shared order data sets, not private copies, so the flags set below outlast
    // this method unless they are put back.
    DataSet* sh = dm->Tbl_Siparis;
    DataSet* ss = dm->Tbl_Siparis_Satir;
    // Read-only: the order window shares the waybill's transaction.
    sh->setCanModify(false);
    ss->setCanModify(false);
    // Set up before anything is opened, so the flags and the mode are restored on every way out,
    // an exception included. It fires as soon as Siparis_Incele_Ac() returns, so read-only viewing
    // relies on that call lasting as long as the window is open.
    const auto geriVer = qScopeGuard([sh, ss] {
        sh->setCanModify(true);
        ss->setCanModify(true);
        Siparis_Modu = 0;
    });
    // The list holds order lines, so the order is found through SIPARIS_ID; the row's own ID would
    // name the line. The header is opened before its lines.
    TFrm_DataModule::anahtarlaAc(sh, liste->value(QStringLiteral("SIPARIS_ID")));
    TFrm_DataModule::ensureOpen(ss);
    Siparis_Modu = 4;
    Siparis_Incele_Ac(this);
}
