/*
 * Fills the invoice's tabs of pending waybills, linked waybills and pending orders, and turns the
 * rows picked there into invoice lines. The lists are shared datasets of Frm_DataModule, read by
 * the header's account, and the buttons act on the dataset's current row. Each transfer runs in
 * two stages: one method copies a single waybill or order line, then a closing method runs once to
 * post and refresh header and lines, reread the totals and lock the account. The copying stage
 * needs the header's ID to exist, because lines and waybills are tied to it. Viewing a waybill or
 * order borrows that document's own datasets, so they are closed to changes for that time.
 */
#include "documents/fatura_aktar.h"

#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/statement.h"
#include "documents/belgehostu.h"
#include "platform/widgets.h"
#include "shell/belgeaileleri.h"
#include "shell/belgemodlari.h"
#include "shell/datamodule.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using qv::data::DataSet;
using qv::data::DataSetModel;

namespace {

// FATURA_IRSALIYE separates the waiting waybills from the invoiced ones: the list asks for "I",
// and irsaliyeyiAktar writes "F", so a transferred waybill is gone at the next read.
const QString kIrsaliyeBekleyen = QStringLiteral(
    " select irsaliye.* "
    "  from irsaliye   "
    "  where cari_id=:p1 and fatura_irsaliye=:p3 and tipi=:p2  ");
// Looks at neither account nor flag. It runs in the same dataset as the pending list, and p1 is
// the waybill's ID here but the account there, so the parameters must be cleared when the query
// changes.
const QString kIrsaliyeTek = QStringLiteral(
    " select irsaliye.* "
    "  from irsaliye   "
    "  where id=:p1 ");
// The rows are order lines, not orders: ID is the line's key and SIPARIS_ID the order's. The outer
// join keeps a line whose stock card is not found, with the stock columns null.
const QString kSiparisBekleyen = QStringLiteral(
    "select siparis_satir.*, "
    "  stok.stok_kodu,   "
    "  stok.barkod,  "
    "  stok.birim,   "
    "  stok.stok_adi  "
    " from siparis_satir  "
    " left outer join stok on (siparis_satir.stok_id = stok.id)"
    " WHERE cari_id=:p1 and GIRIS_CIKIS =:p2 and STATU=1 and STATU_SIPARIS=1  "
    "ORDER BY tarih  ");

// Both kinds of transfer copy these from the invoice header to every line they add.
const QStringList kOzelAlanlar = {QStringLiteral("OZEL_ALAN1"), QStringLiteral("OZEL_ALAN2"), QStringLiteral("OZEL_ALAN3")};

bool satirVar(DataSet* ds)
{
    // The order of the tests matters: a null pointer or a closed dataset ends the check before
    // isEmpty is asked.
    return ds && ds->isActive() && !ds->isEmpty();
}

// Only what the target's lines have: a receipt line carries no VAT.
void kopyala(DataSet* from, DataSet* to, const QStringList& kolonlar)
{
    // A column the target lacks is skipped silently, while the source is not checked, so the names
    // must exist there. The target has to be in append or edit state already.
    for (const QString& k : kolonlar)
        if (to->fieldIndex(k) >= 0)
            to->fieldByName(k).setValue(from->value(k));
}

// The waybill kind an invoice kind invoices (purchase 70 takes 50, ...);
// the till's kinds take none.
QVariant irsaliyeTuru(int faturaTuru)
{
    if (faturaTuru >= 70 && faturaTuru <= 75)
        return faturaTuru - 20;
    // This becomes p2 of the pending list. In SQL a comparison with null is true for no row, so
    // kind 80, for example, is offered no waybills, while 75 asks for kind 55.
    return QVariant();
}

// The grids show a few coded columns as their names, and draw waybill lines
// (IRSALIYE_ID set) in red.
class AktarimModeli : public DataSetModel {
public:
    using DataSetModel::DataSetModel;

    // The column name is stored in upper case because data() looks it up that way. A second call
    // for the same column replaces its names.
    void adlar(const QString& kolon, QHash<qint64, QString> adlar) { m_adlar.insert(kolon.toUpper(), std::move(adlar)); }

    // Null and 0 both mean that the line came from no waybill, and a dataset without the column
    // answers false for every row.
    bool irsaliyeSatiri(int row) const
    {
        const int fi = dataSet()->fieldIndex(QStringLiteral("IRSALIYE_ID"));
        if (fi < 0)
            return false;
        const QVariant v = dataSet()->valueAt(row, fi);
        return v.isValid() && !v.isNull() && v.toLongLong() != 0;
    }

    // Changes only the text of coded columns and the colour of waybill lines; every other cell and
    // role goes on to the base model.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.isValid() && index.row() < rowCount()) {
            if (role == Qt::DisplayRole && index.column() < columns().size()) {
                const auto it = m_adlar.constFind(columns().at(index.column()).field.toUpper());
                if (it != m_adlar.constEnd()) {
                    // The raw code is needed for the lookup, so the edit value is asked for
                    // instead of the display text.
                    const QVariant v = DataSetModel::data(index, Qt::EditRole);
                    if (!v.isValid() || v.isNull())
                        return QString();
                    // A code without a name is shown as it is: for KDV_DURUM, 1 gives "Hariç" but
                    // 3 would give "3".
                    return it->value(v.toLongLong(), v.toString());
                }
            }
            if (role == Qt::ForegroundRole && irsaliyeSatiri(index.row()))
                return QBrush(Qt::red);
        }
        return DataSetModel::data(index, role);
    }

private:
    // Column name in upper case, then code to shown name.
    QHash<QString, QHash<qint64, QString>> m_adlar;
};

// The selected row shows the selection, except its focused cell, which
// keeps the red font of a waybill line.
class KirmiziCizim : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A selected cell is drawn in the highlight's text colour, which hides the model's own.
        // Clearing the flag in this drawing option brings the red back for the focused cell and
        // leaves the grid's real selection alone.
        if ((option->state & QStyle::State_Selected) && (option->state & QStyle::State_HasFocus)
            && index.data(Qt::ForegroundRole).isValid())
            option->state &= ~QStyle::State_Selected;
    }
};

// The model has to be set before bindSelection, since setModel gives the view a new selection
// model. That binding is the only link made here between the row picked in the grid and the
// dataset's current row, on which the transfer and view buttons work.
QTableView* izgara(QWidget* parent, const char* name, DataSetModel* model)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setModel(model);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    model->bindSelection(g->selectionModel());
    return g;
}

// Shared by the pending and the linked grid, so a waybill looks the same before and after its
// transfer.
QList<DataSetModel::Column> irsaliyeKolonlari()
{
    return {{QStringLiteral("FATURA_IRSALIYE"), QStringLiteral("İ/F")},
            {QStringLiteral("EVRAK_NO"), QStringLiteral("İrsaliye No")},
            {QStringLiteral("TARIH"), QStringLiteral("Düzenleme Tarihi")},
            {QStringLiteral("SAAT"), QStringLiteral("Düzenleme Saati")},
            {QStringLiteral("UNVANI"), QStringLiteral("Cari Adı/Ünvanı")}};
}

// Puts the grid above its buttons; the stretch at the end keeps the buttons together on the left.
void dugmeSirasi(QWidget* page, QTableView* grid, const QList<QPushButton*>& dugmeler)
{
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(grid);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : dugmeler)
        row->addWidget(b);
    row->addStretch();
    lay->addLayout(row);
}

// Shows a waybill or order read-only in its own window (mode 4). That window
// shares Tr_Edit with this invoice, so nothing of it may change; the modify
// right comes back whatever happens.
void incele(DataSet* baslik, DataSet* satirlar, const QVariant& id, int& mod,
            const std::function<void(QWidget*)>& pencere, QWidget* sahip)
{
    baslik->setCanModify(false);
    satirlar->setCanModify(false);
    // The destructor also runs when opening the datasets or the window throws. It sets the rights
    // to true and the mode to 0 without remembering earlier values. The window function must
    // therefore return only after its window has closed, or the rights would come back while it is
    // still shown.
    struct GeriVer {
        DataSet* b;
        DataSet* s;
        int& mod;
        ~GeriVer()
        {
            b->setCanModify(true);
            s->setCanModify(true);
            mod = 0;
        }
    } geriVer{baslik, satirlar, mod};
    // The header is opened on its key first; the lines are then closed and opened again so that
    // they are read for this header and not kept from an earlier one.
    TFrm_DataModule::anahtarlaAc(baslik, id);
    satirlar->close();
    satirlar->open();
    // Must be set before the window function is called, as the window is to open in this mode.
    mod = 4;
    pencere(sahip);
}

} // namespace

// Frm_DataModule must exist already, because the models are built on its datasets. The invoice
// window is the parent of this object and of the three pages, so Qt deletes them with it.
TFaturaAktarim::TFaturaAktarim(BelgeHostu* belge) : QObject(belge->pencere()), m_belge(belge)
{
    using qv::platform::namedButton;
    TFrm_DataModule* dm = Frm_DataModule;

    tab_irsaliyeler = new QWidget(belge->pencere());
    tab_irsaliyeler->setObjectName(QStringLiteral("tab_irsaliyeler"));
    tab_bagli = new QWidget(belge->pencere());
    tab_bagli->setObjectName(QStringLiteral("tab_bagli"));
    tab_siparisler = new QWidget(belge->pencere());
    tab_siparisler->setObjectName(QStringLiteral("tab_siparisler"));

    auto* irsaliyeModel = new AktarimModeli(dm->Tbl_Irsaliye_Aktar, this);
    irsaliyeModel->setColumns(irsaliyeKolonlari());
    m_irsaliyeModel = irsaliyeModel;
    grid_irsaliyeler = izgara(tab_irsaliyeler, "grid_irsaliyeler", m_irsaliyeModel);
    bt_irsaliye_secili = namedButton(tab_irsaliyeler, "bt_irsaliye_secili", QStringLiteral("<< Seçili İrsaliyeyi Aktar"));
    bt_irsaliye_tumu = namedButton(tab_irsaliyeler, "bt_irsaliye_tumu", QStringLiteral("<< Tümünü Aktar"));
    bt_irsaliye_incele = namedButton(tab_irsaliyeler, "bt_irsaliye_incele", QStringLiteral("İrsaliye İncele"));
    dugmeSirasi(tab_irsaliyeler, grid_irsaliyeler, {bt_irsaliye_secili, bt_irsaliye_tumu, bt_irsaliye_incele});

    auto* bagliModel = new AktarimModeli(dm->Tbl_Bagli_Irsaliyeler, this);
    bagliModel->setColumns(irsaliyeKolonlari());
    m_bagliModel = bagliModel;
    grid_bagli = izgara(tab_bagli, "grid_bagli", m_bagliModel);
    bt_bagli_incele = namedButton(tab_bagli, "bt_bagli_incele", QStringLiteral("İrsaliye İncele"));
    dugmeSirasi(tab_bagli, grid_bagli, {bt_bagli_incele});

    const auto* para = dm->para_ondalik_format;
    const auto* miktar = dm->miktar_ondalik_format;
    auto* siparisModel = new AktarimModeli(dm->Tbl_Siparis_Aktar, this);
    siparisModel->setColumns({{QStringLiteral("TARIH"), QStringLiteral("Tarih")},
                              {QStringLiteral("EVRAK_NO"), QStringLiteral("Sipariş No")},
                              {QStringLiteral("STOK_KODU"), QStringLiteral("Ürün Kodu")},
                              {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
                              {QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), miktar},
                              {QStringLiteral("BIRIM"), QStringLiteral("Birim")},
                              {QStringLiteral("FIYAT"), QStringLiteral("Birim Fiyat"), para},
                              {QStringLiteral("KDV_DURUM"), QStringLiteral("Kdv Durumu")},
                              {QStringLiteral("KDV_ORANI"), QStringLiteral("Kdv %")},
                              {QStringLiteral("ISKONTO_ORANI"), QStringLiteral("İsk. %")},
                              {QStringLiteral("STATU"), QStringLiteral("Statü")},
                              {QStringLiteral("TESLIM_TARIHI"), QStringLiteral("Teslim Tarihi")},
                              {QStringLiteral("TESLIM_MIKTARI"), QStringLiteral("Teslim Miktarı"), miktar},
                              {QStringLiteral("BEKLEYEN_MIKTAR"), QStringLiteral("Bekleyen Miktar"), miktar},
                              {QStringLiteral("TUTAR"), QStringLiteral("Tutar"), para}});
    // The pending query asks for STATU=1, so the rows it brings show "Bekliyor" in this column.
    siparisModel->adlar(QStringLiteral("KDV_DURUM"), {{1, QStringLiteral("Hariç")}, {2, QStringLiteral("Dahil")}});
    siparisModel->adlar(QStringLiteral("STATU"), {{1, QStringLiteral("Bekliyor")}, {2, QStringLiteral("Kapandı")}});
    m_siparisModel = siparisModel;
    grid_siparisler = izgara(tab_siparisler, "grid_siparisler", m_siparisModel);
    // A view does not take ownership of its delegate, hence the grid as parent. Only the order
    // grid gets this drawing.
    grid_siparisler->setItemDelegate(new KirmiziCizim(grid_siparisler));
    bt_siparis_secili = namedButton(tab_siparisler, "bt_siparis_secili", QStringLiteral("<< Seçili Siparişi Aktar"));
    bt_siparis_tumu = namedButton(tab_siparisler, "bt_siparis_tumu", QStringLiteral("<< Tümünü Aktar"));
    bt_siparis_incele = namedButton(tab_siparisler, "bt_siparis_incele", QStringLiteral("Sipariş İncele"));
    dugmeSirasi(tab_siparisler, grid_siparisler, {bt_siparis_secili, bt_siparis_tumu, bt_siparis_incele});

    connect(bt_irsaliye_secili, &QPushButton::clicked, this, &TFaturaAktarim::bt_irsaliye_seciliClick);
    connect(bt_irsaliye_tumu, &QPushButton::clicked, this, &TFaturaAktarim::bt_irsaliye_tumuClick);
    // One method serves both waybill lists; the flag tells it whether to read the linked list
    // (true) or the pending one (false).
    connect(bt_irsaliye_incele, &QPushButton::clicked, this, [this] { irsaliyeIncele(false); });
    connect(bt_bagli_incele, &QPushButton::clicked, this, [this] { irsaliyeIncele(true); });
    connect(bt_siparis_secili, &QPushButton::clicked, this, &TFaturaAktarim::bt_siparis_seciliClick);
    connect(bt_siparis_tumu, &QPushButton::clicked, this, &TFaturaAktarim::bt_siparis_tumuClick);
    connect(bt_siparis_incele, &QPushButton::clicked, this, &TFaturaAktarim::bt_siparis_inceleClick);
}

TFaturaAktarim::~TFaturaAktarim() = default;

void TFaturaAktarim::sekmeGosterildi(QWidget* page)
{
    // The grids have no filter row of their own, so a shown list is simply
    // its query read again.
    if (page == tab_irsaliyeler)
        bekleyenIrsaliyeleriAc();
    else if (page == tab_bagli)
        bagliIrsaliyeleriAc();
    else if (page == tab_siparisler)
        bekleyenSiparisleriAc();
}

// Sets the buttons for the window's mode and, when the invoice was opened from a waybill
// (Irsaliyeden_Ac is 1), transfers that waybill at once. A read-only invoice stops before the
// transfer.
void TFaturaAktarim::FormShow()
{
    const bool goruntu = m_belge->saltOkunur();
    for (QPushButton* b : {bt_irsaliye_secili, bt_irsaliye_tumu, bt_siparis_secili, bt_siparis_tumu})
        b->setEnabled(!goruntu);
    // The read-only waybill and order windows are reached through their hooks.
    bt_irsaliye_incele->setEnabled(!goruntu && bool(Irsaliye_Incele_Ac));
    // An empty hook converts to false, so the button stays disabled until a window function has
    // been set. In a read-only invoice the view buttons are off as well.
    bt_bagli_incele->setEnabled(!goruntu && bool(Irsaliye_Incele_Ac));
    bt_siparis_incele->setEnabled(!goruntu && bool(Siparis_Incele_Ac));

    if (Irsaliyeden_Ac != 1 || goruntu)
        return;
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* ir = dm->Tbl_Irsaliye_Aktar;
    ir->setSelectSql(kIrsaliyeTek);
    ir->clearParams();
    ir->setParam(QStringLiteral("p1"), Aktarilacak_Irsaliye);
    ir->open();
    dm->Tbl_Irsaliye_Aktar_Satir->open();
    // When the waybill is not found, the invoice stays as it was and its account is not locked.
    if (ir->isEmpty())
        return;
    for (ir->first(); !ir->eof(); ir->next())
        irsaliyeyiAktar();

    DataSet* h = m_belge->baslik();
    // Only after the loop: this puts the pending query into the very dataset the loop walks
    // through.
    listeleriYenile();
    m_belge->kdvOzetiniAc();
    // The header is left in edit with this value unposted. Unlike irsaliyelerAktarildi, this path
    // does not post header and lines again first.
    h->edit();
    h->fieldByName(QStringLiteral("EF_IRSALIYE_YGECER")).setValue(QStringLiteral("False"));
    m_belge->cariKilitle(true);
    m_belge->basligiGoster();
}

// Closes the lists this part opened. The data module may be gone already when the program shuts
// down, so it is tested first.
void TFaturaAktarim::FormClose()
{
    TFrm_DataModule* dm = Frm_DataModule;
    if (!dm)
        return;
    // The waybill lines come before their waybills, so the detail is closed while its header is
    // still open.
    for (DataSet* ds : {dm->Tbl_Irsaliye_Aktar_Satir, dm->Tbl_Irsaliye_Aktar, dm->Tbl_Bagli_Irsaliyeler,
                        dm->Tbl_Siparis_Aktar}) {
        if (!ds)
            continue;
        // An unfinished edit is dropped, not posted, before the dataset closes.
        if (ds->isEditing())
            ds->cancel();
        ds->close();
    }
}

// A transfer moves a waybill from the pending to the linked list, so both are read again together.
// The order list is left out; it is reread when its tab is shown.
void TFaturaAktarim::listeleriYenile()
{
    bekleyenIrsaliyeleriAc();
    bagliIrsaliyeleriAc();
}

void TFaturaAktarim::bekleyenIrsaliyeleriAc()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* h = m_belge->baslik();
    DataSet* ir = dm->Tbl_Irsaliye_Aktar;
    // FormShow may have left the single-waybill query here, so the SQL and all parameters are set
    // anew on each call.
    ir->setSelectSql(kIrsaliyeBekleyen);
    ir->clearParams();
    ir->setParam(QStringLiteral("p1"), h->value(QStringLiteral("CARI_ID")));
    ir->setParam(QStringLiteral("p3"), QStringLiteral("I"));
    ir->setParam(QStringLiteral("p2"), irsaliyeTuru(m_belge->tipi()));
    ir->open();
    dm->Tbl_Irsaliye_Aktar_Satir->open();
}

// Sets no parameters: which waybills are linked is decided by the dataset's own query. An open
// list has to be refreshed to show newly linked waybills.
void TFaturaAktarim::bagliIrsaliyeleriAc()
{
    DataSet* b = Frm_DataModule->Tbl_Bagli_Irsaliyeler;
    if (b->isActive())
        b->fullRefresh();
    else
        b->open();
}

void TFaturaAktarim::bekleyenSiparisleriAc()
{
    DataSet* h = m_belge->baslik();
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    s->setSelectSql(kSiparisBekleyen);
    s->clearParams();
    s->setParam(QStringLiteral("p1"), h->value(QStringLiteral("CARI_ID")));
    // Orders must run in the invoice's direction, so a purchase does not offer sales orders of the
    // same account.
    s->setParam(QStringLiteral("p2"), h->value(QStringLiteral("GIRIS_CIKIS")));
    s->open();
}

// Invoices the current waybill of Tbl_Irsaliye_Aktar: marks it, then adds one invoice line for
// each of its lines. It neither moves to another waybill nor rereads the list, so callers can loop
// over the list around it. They must finish the totals and the lists themselves.
void TFaturaAktarim::irsaliyeyiAktar()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* ir = dm->Tbl_Irsaliye_Aktar;
    DataSet* is = dm->Tbl_Irsaliye_Aktar_Satir;
    DataSet* h = m_belge->baslik();
    DataSet* l = m_belge->satirlar();

    // FATURA_ID ties the waybill to this invoice and "F" takes it out of the pending list. The
    // invoice's ID must be known by now.
    ir->edit();
    ir->fieldByName(QStringLiteral("FATURA_ID")).setValue(h->value(QStringLiteral("ID")));
    ir->fieldByName(QStringLiteral("FATURA_IRSALIYE")).setValue(QStringLiteral("F"));
    ir->post();

    const QVariant cariId = h->value(QStringLiteral("CARI_ID"));
    // Direction 1 takes the account's purchase price; any other direction takes its sales price.
    const QString fiyatKolonu =
        m_belge->girisCikis() == 1 ? QStringLiteral("ALIS_FIYAT") : QStringLiteral("SATIS_FIYAT");
    // One statement serves all lines: only the parameters change, and it is closed before the next
    // run. It works in Tr_Edit, the transaction of the edits.
    qv::data::Statement ozel(dm->IBDatabase, dm->Tr_Edit);
    ozel.setSql(QStringLiteral("select * from ozel_fiyat where cari_id=:p1 and stok_id=:p2 "));

    if (!is->isActive())
        is->open();
    for (is->first(); !is->eof(); is->next()) {
        l->append();
        // The name of the column that holds the header's key comes from the document family, not
        // from a literal here.
        l->fieldByName(m_belge->aile().baslikAnahtari).setValue(h->value(QStringLiteral("ID")));
        kopyala(h, l,
                QStringList{QStringLiteral("GIRIS_CIKIS"), QStringLiteral("TARIH"), QStringLiteral("CARI_ID"),
                            QStringLiteral("EVRAK_NO")}
                    + kOzelAlanlar);
        // The waybill's own kind and stock flag: its line moved the stock already.
        kopyala(is, l,
                {QStringLiteral("STOK_ID"), QStringLiteral("IRSALIYE_ID"), QStringLiteral("MIKTAR"),
                 QStringLiteral("DEPO_ID"), QStringLiteral("TIPI"), QStringLiteral("STOK_ISLE"),
                 QStringLiteral("ACIKLAMA")});
        // Keeps the link to the exact waybill line, beside the IRSALIYE_ID copied above.
        l->fieldByName(QStringLiteral("IRSALIYE_SATIR_ID")).setValue(is->value(QStringLiteral("ID")));

        ozel.setParam(QStringLiteral("p1"), cariId);
        ozel.setParam(QStringLiteral("p2"), is->value(QStringLiteral("STOK_ID")));
        ozel.execute();
        // Without a special price for this account and product, FIYAT is not set at this point.
        if (!ozel.eof())
            l->fieldByName(QStringLiteral("FIYAT")).setValue(ozel.value(fiyatKolonu));
        ozel.close();
        // A priced waybill line wins over the special price.
        const auto fiyat = is->fieldByName(QStringLiteral("FIYAT"));
        // Null or 0 does not count as a price. With a special price of 12, a waybill price of 10
        // gives 10, while a waybill price of 0 leaves 12.
        if (!fiyat.isNull() && fiyat.asNumeric().units() > 0)
            l->fieldByName(QStringLiteral("FIYAT")).setValue(fiyat.value());
        l->post();
    }
}

// Closes a waybill transfer, once for however many waybills were taken. The posts come before the
// VAT summary and the balance are read, so that these see the stored lines.
void TFaturaAktarim::irsaliyelerAktarildi()
{
    DataSet* h = m_belge->baslik();
    DataSet* l = m_belge->satirlar();
    listeleriYenile();
    // No field is changed between edit and post; the pair sends the header through its post once
    // more, and refresh then reads the stored row back.
    h->edit();
    h->post();
    h->refresh();
    // A waybill without lines can leave the invoice empty, and then there is no current line to
    // edit.
    if (satirVar(l)) {
        l->edit();
        l->post();
        l->refresh();
    }
    m_belge->kdvOzetiniAc();
    m_belge->bakiyeyiAc();
    m_belge->cariKilitle(true);
    // Left pending: the next post of the header takes it.
    h->edit();
    h->fieldByName(QStringLiteral("EF_IRSALIYE_YGECER")).setValue(QStringLiteral("False"));
    m_belge->basligiGoster();
    m_belge->ilkSekmeyiGoster();
}

void TFaturaAktarim::bt_irsaliye_seciliClick()
{
    DataSet* ir = Frm_DataModule->Tbl_Irsaliye_Aktar;
    // The read-only state is checked here too, so the transfer does not depend on the button being
    // disabled.
    if (m_belge->saltOkunur() || !satirVar(ir))
        return;
    irsaliyeyiAktar();
    irsaliyelerAktarildi();
}

void TFaturaAktarim::bt_irsaliye_tumuClick()
{
    DataSet* ir = Frm_DataModule->Tbl_Irsaliye_Aktar;
    if (m_belge->saltOkunur() || !satirVar(ir))
        return;
    for (ir->first(); !ir->eof(); ir->next())
        irsaliyeyiAktar();
    // Runs once, after the loop, because it reopens the list the loop is walking through.
    irsaliyelerAktarildi();
}

// Adds the current order line to the invoice. Kind and stock flag come from the invoice header
// here, whereas a waybill line brings its own. The order line itself is not written;
// SIPARIS_SATIR_ID on the new line is the link back to it.
void TFaturaAktarim::siparisSatiriniAktar()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    DataSet* h = m_belge->baslik();
    DataSet* l = m_belge->satirlar();

    l->append();
    l->fieldByName(m_belge->aile().baslikAnahtari).setValue(h->value(QStringLiteral("ID")));
    kopyala(h, l,
            QStringList{QStringLiteral("GIRIS_CIKIS"), QStringLiteral("TARIH"), QStringLiteral("TIPI"),
                        QStringLiteral("CARI_ID"), QStringLiteral("EVRAK_NO"), QStringLiteral("STOK_ISLE")}
                + kOzelAlanlar);
    kopyala(s, l, {QStringLiteral("STOK_ID"), QStringLiteral("ACIKLAMA")});
    l->fieldByName(QStringLiteral("SIPARIS_SATIR_ID")).setValue(s->value(QStringLiteral("ID")));
    // What is still to be delivered of the order line.
    l->fieldByName(QStringLiteral("MIKTAR")).setValue(s->value(QStringLiteral("BEKLEYEN_MIKTAR")));
    // The line is posted once with product and quantity, then edited again for price, VAT and
    // discounts, so the order's terms are the last values written to it.
    l->post();
    l->edit();
    kopyala(s, l,
            {QStringLiteral("FIYAT"), QStringLiteral("KDV_DURUM"), QStringLiteral("KDV_ORANI"),
             QStringLiteral("ISKONTO_ORANI"), QStringLiteral("ALT_ISK")});
    l->post();
}

// Closes an order transfer. The order list is not reread here: the window goes to its first tab,
// and coming back to the orders reads them again through sekmeGosterildi.
void TFaturaAktarim::siparislerAktarildi()
{
    DataSet* h = m_belge->baslik();
    DataSet* l = m_belge->satirlar();
    h->edit();
    h->post();
    h->refresh();
    // The header is put back into edit after its refresh and stays so when the method ends; a
    // later post has to finish it.
    h->edit();
    if (satirVar(l)) {
        l->refresh();
        l->edit();
        l->post();
    }
    m_belge->satirlarYenilendi();
    m_belge->kdvOzetiniAc();
    m_belge->bakiyeyiAc();
    m_belge->cariKilitle(true);
    m_belge->basligiGoster();
    m_belge->ilkSekmeyiGoster();
}

void TFaturaAktarim::bt_siparis_seciliClick()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    if (m_belge->saltOkunur() || !satirVar(s))
        return;
    siparisSatiriniAktar();
    siparislerAktarildi();
}

void TFaturaAktarim::bt_siparis_tumuClick()
{
    DataSet* s = Frm_DataModule->Tbl_Siparis_Aktar;
    if (m_belge->saltOkunur() || !satirVar(s))
        return;
    // The loop can walk the list directly, since siparisSatiriniAktar writes only to the invoice's
    // lines.
    for (s->first(); !s->eof(); s->next())
        siparisSatiriniAktar();
    siparislerAktarildi();
}

void TFaturaAktarim::irsaliyeIncele(bool bagli)
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* liste = bagli ? dm->Tbl_Bagli_Irsaliyeler : dm->Tbl_Irsaliye_Aktar;
    if (!Irsaliye_Incele_Ac || m_inceleniyor || !satirVar(liste))
        return;
    // While the window is open, a second view would reopen the same Tbl_Irsaliye under it, so
    // further clicks are refused. The flag falls back by itself, also after an exception.
    const QScopedValueRollback<bool> acik(m_inceleniyor, true);
    incele(dm->Tbl_Irsaliye, dm->Tbl_Irsaliye_Satir, liste->value(QStringLiteral("ID")), Irsaliye_Modu,
           Irsaliye_Incele_Ac, m_belge->pencere());
}

void TFaturaAktarim::bt_siparis_inceleClick()
{
    TFrm_DataModule* dm = Frm_DataModule;
    DataSet* liste = dm->Tbl_Siparis_Aktar;
    if (!Siparis_Incele_Ac || m_inceleniyor || !satirVar(liste))
        return;
    const QScopedValueRollback<bool> acik(m_inceleniyor, true);
    // SIPARIS_ID and not ID: the list holds order lines, and a line's own key would open the wrong
    // order or none.
    incele(dm->Tbl_Siparis, dm->Tbl_Siparis_Satir, liste->value(QStringLiteral("SIPARIS_ID")), Siparis_Modu,
           Siparis_Incele_Ac, m_belge->pencere());
}
