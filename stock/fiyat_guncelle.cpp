/*
 * Changes product prices, either one cell at a time in the grid or by one formula over the whole
 * queried list. cxButton2Click builds the query from the criteria and opens the list;
 * cxButton1Click walks that list, passes each price through yeniFiyat and posts the row. Both ways
 * end in the afterPost handler, where m_toplu decides whether the post is committed at once or
 * left for the end of the run. The list works in the shared Tr_List transaction, so a run sets a
 * savepoint and can undo its own rows alone.
 */
#include "stock/fiyat_guncelle.h"

#include "data/criteria.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/gridexport.h"
#include "data/statement.h"
#include "data/transaction.h"
#include "platform/dialogs.h"
#include "platform/keys.h"
#include "platform/widgets.h"
#include "shell/datamodule.h"
#include "shell/indeksistatistik.h"
#include "shell/mainform.h"
#include "shell/rights.h"
#include "stock/belgesatiri.h"
#include "stock/stok_liste.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>
#include <stdexcept>

using qv::data::DataSet;
using qv::data::Numeric;

namespace qv::stock {

// Computes one new price without touching the database. The operation numbers 1 to 7 are those
// stored in cb_islem, and results are on four decimals. Throws std::invalid_argument for a zero
// divisor or an unknown operation, which stops a run and undoes it.
Numeric yeniFiyat(int islem, const Numeric& eski, const Numeric& deger)
{
    // Both on the column's four decimals; a percentage becomes one rate, so
    // the result is rounded once, at the end.
    const Numeric o = eski.rescaled(4);
    const Numeric d = deger.rescaled(4);
    // Reading the same units with six decimals instead of four divides by 100 without rounding. A
    // value of 18 is 180000 units, here 0.180000; raising 12.5000 by it gives 12.5000 × 1.18 =
    // 14.7500.
    const Numeric yuzde(d.units(), 6); // d / 100, exact
    switch (islem) {
    // old ± old / 100 × value
    case 1: return o.multiplied(Numeric::fromInteger(1) + yuzde, 4);
    // The same rate taken off: 12.5000 less 18 percent is 12.5000 × 0.82 = 10.2500.
    case 2: return o.multiplied(Numeric::fromInteger(1) - yuzde, 4);
    case 3: return o + d;
    case 4: return o.multiplied(d, 4);
    case 5: return o - d;
    case 6:
        // Tested after rescaling, so a value too small for four decimals, such as 0.00001, is
        // refused as well.
        if (d.units() == 0)
            throw std::invalid_argument("Sıfıra bölünemez.");
        // The quotient is cut to the column's scale: 10 divided by 3 gives 3.3333.
        return o.divided(d, 4);
    // The old price plays no part; each row gets the same value.
    case 7: return d;
    default: throw std::invalid_argument("Geçersiz işlem.");
    }
}

} // namespace qv::stock

namespace {

const QString kBilgi = QStringLiteral("Fiyat Bilgi");

// The outer join keeps products that have no category. The list and the single-row refresh share
// this text, so a refreshed row has the same columns, the category name included.
const QString kSelect = QStringLiteral(" SELECT stok.*,STOK_GRUP.PR_NAME from stok ")
                        + QStringLiteral(" left outer join STOK_GRUP on (stok.STOK_GRUP_ID = STOK_GRUP.PR_ID) ");

// The columns of the field choice, 1..6.
const char* const kFiyatAlanlari[] = {"SATIS_FIYAT", "ALIS_FIYAT", "FIYAT_1", "FIYAT_2", "FIYAT_3", "HIZLI_SATIS_FIYAT"};

// Entry i describes operation i + 1, so the order must match the cases of yeniFiyat and the names
// in cb_islem.
const char* const kFormuller[] = {
    "YeniFiyat=Fiyat+((Fiyat/100)*Değer) Olarak Değiştirir.",
    "YeniFiyat=Fiyat-((Fiyat/100)*Değer) Olarak Değiştirir.",
    "YeniFiyat=Fiyat+Değer Olarak Değiştirir.",
    "YeniFiyat=Fiyat*Değer Olarak Değiştirir.",
    "YeniFiyat=Fiyat-Değer Olarak Değiştirir.",
    "YeniFiyat=Fiyat/Değer Olarak Değiştirir.",
    "YeniFiyat=Değer Olarak Değiştirir.",
};


} // namespace

TFrm_Fiyat_Guncelle::TFrm_Fiyat_Guncelle(QWidget* parent) : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Fiyat_Guncelle"));
    setWindowTitle(QStringLiteral("Hızlı Fiyat Değişiklik"));
    setAttribute(Qt::WA_DeleteOnClose);
    TFrm_DataModule* dm = Frm_DataModule;

    Tbl_Stok_Liste = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Stok_Liste->setObjectName(QStringLiteral("Tbl_Stok_Liste"));
    // Only the prices are edited here; the rest of the card stays as others saved it.
    Tbl_Stok_Liste->setUpdateSql(QStringLiteral(
        "update STOK set ALIS_FIYAT = :ALIS_FIYAT, SATIS_FIYAT = :SATIS_FIYAT, FIYAT_1 = :FIYAT_1, "
        "FIYAT_2 = :FIYAT_2, FIYAT_3 = :FIYAT_3, HIZLI_SATIS_FIYAT = :HIZLI_SATIS_FIYAT where ID = :OLD_ID"));
    Tbl_Stok_Liste->setRefreshSql(kSelect + QStringLiteral(" where stok.ID = :ID"));
    // A cell edit is saved at once; a run commits once, at its end.
    connect(Tbl_Stok_Liste, &DataSet::afterPost, this, [this] {
        // commitRetaining keeps the transaction and its open list alive, so the grid stays filled
        // after a cell is saved. During a run it must not happen: a commit would also end the
        // savepoint the run goes back to.
        if (!m_toplu)
            Tbl_Stok_Liste->transaction()->commitRetaining();
    });
    Tbl_Kategori = new DataSet(dm->IBDatabase, dm->Tr_List, this);
    Tbl_Kategori->setObjectName(QStringLiteral("Tbl_Kategori"));
    Tbl_Kategori->setSelectSql(QStringLiteral("select * from stok_grup"));

    lbl_baslik = new QLabel(QStringLiteral("HIZLI FİYAT DEĞİŞİKLİK"), this);
    lbl_baslik->setObjectName(QStringLiteral("lbl_baslik"));
    QFont heading = lbl_baslik->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lbl_baslik->setFont(heading);

    auto line = [this](const char* name, int length) { return qv::platform::namedLineEdit(this, name, length); };
    auto combo = [this](const char* name) { return qv::platform::namedComboBox(this, name); };
    Sorgu_barkod = line("Sorgu_barkod", 50);
    Sorgu_STOK_ADI = line("Sorgu_STOK_ADI", 250);
    Sorgu_STOK_KODU = line("Sorgu_STOK_KODU", 50);
    Sorgu_GRUP_ID = combo("Sorgu_GRUP_ID");
    Sorgu_SIRALA = combo("Sorgu_SIRALA");
    Sorgu_SIRALA->addItem(QStringLiteral("Barkod Kodu"), 1);
    Sorgu_SIRALA->addItem(QStringLiteral("Ürün Adı"), 2);
    Sorgu_SIRALA->addItem(QStringLiteral("Stok Kodu"), 3);

    cb_fiyat = combo("cb_fiyat");
    // Same order as kFiyatAlanlari, since the stored number picks the column. "Fiyat 1" is stored
    // as 3 and leads to kFiyatAlanlari[2], FIYAT_1.
    const char* const alanlar[] = {"Satış Fiyatı", "Alış Fiyatı", "Fiyat 1", "Fiyat 2", "Fiyat 3", "Hızlı Satış Fiyatı"};
    for (int i = 0; i < 6; ++i)
        cb_fiyat->addItem(QString::fromUtf8(alanlar[i]), i + 1);
    // Nothing is preselected. An empty choice reads as 0, which cxButton1Click rejects, so the
    // user has to pick a price before a run can start.
    cb_fiyat->setCurrentIndex(-1);
    cb_islem = combo("cb_islem");
    // The position plus one becomes the operation number given to yeniFiyat; reordering these
    // names alone would run the wrong formula.
    const char* const islemler[] = {"Yüzde Artır (+)",  "Yüzde Azalt (-)",  "Matematiksel (+)", "Matematiksel (*)",
                                    "Matematiksel (-)", "Matematiksel (/)", "Sabit"};
    for (int i = 0; i < 7; ++i)
        cb_islem->addItem(QString::fromUtf8(islemler[i]), i + 1);
    cb_islem->setCurrentIndex(-1);
    connect(cb_islem, &QComboBox::currentIndexChanged, this, &TFrm_Fiyat_Guncelle::cb_islemChange);
    ed_deger = line("ed_deger", 30);
    qv::stock::setDecimalValidator(ed_deger);
    ed_deger->setAlignment(Qt::AlignRight);
    lbl_fiyat_bilgi = new QLabel(kBilgi, this);
    lbl_fiyat_bilgi->setObjectName(QStringLiteral("lbl_fiyat_bilgi"));
    lbl_durum = new QLabel(this);
    lbl_durum->setObjectName(QStringLiteral("lbl_durum"));

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    cxButton2 = button("cxButton2", QStringLiteral("Sorgula"));
    cxButton1 = button("cxButton1", QStringLiteral("Fiyat \r\nDeğiştir"));
    cxButton26 = button("cxButton26", QStringLiteral("Excel'e Aktar >>"));
    cxButton40 = button("cxButton40", QStringLiteral("KAPAT"));
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Fiyat_Guncelle::cxButton2Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Fiyat_Guncelle::cxButton1Click);
    connect(cxButton26, &QPushButton::clicked, this, &TFrm_Fiyat_Guncelle::cxButton26Click);
    connect(cxButton40, &QPushButton::clicked, this, [this] { close(); });

    m_model = new qv::data::DataSetModel(Tbl_Stok_Liste, this);
    cxGrid1 = new QTableView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setModel(m_model);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setItemDelegate(new qv::stock::SayiDelegate(cxGrid1));
    cxGrid1->horizontalHeader()->setSectionsMovable(true);
    m_model->bindSelection(cxGrid1->selectionModel());
    setColumns();
    // A reopened list rebuilds the header: the hidden columns stay hidden.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Columns are found by field name, so a change of order in setColumns cannot hide the
        // wrong one.
        for (const char* field : {"PR_NAME", "KDV"})
            cxGrid1->setColumnHidden(m_model->columnOf(QString::fromLatin1(field)), true);
    });

    auto* criteria = new QFormLayout;
    criteria->addRow(QStringLiteral("Barkod"), Sorgu_barkod);
    criteria->addRow(QStringLiteral("Ürün Adı "), Sorgu_STOK_ADI);
    criteria->addRow(QStringLiteral("Stok Kodu"), Sorgu_STOK_KODU);
    criteria->addRow(QStringLiteral("Kategori"), Sorgu_GRUP_ID);
    criteria->addRow(QStringLiteral("Sıralama"), Sorgu_SIRALA);
    auto* change = new QFormLayout;
    change->addRow(QStringLiteral("Fiyat Seçiniz :"), cb_fiyat);
    change->addRow(QStringLiteral("İşlem Şekli :"), cb_islem);
    change->addRow(QStringLiteral("Değer/Oran :"), ed_deger);
    change->addRow(lbl_fiyat_bilgi);
    auto* side = new QVBoxLayout;
    side->addWidget(cxButton2);
    side->addWidget(cxButton1);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(criteria, 1);
    top->addLayout(change, 1);
    top->addLayout(side);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbl_durum, 1);
    bottom->addWidget(cxButton26);
    bottom->addWidget(cxButton40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_baslik);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(bottom);
    resize(1000, 640);

    auto* keys = new qv::platform::WindowKeys(this);
    // A cell editor is a child of the grid's viewport. Focus below the viewport, but not on the
    // viewport itself, therefore means that a cell is being edited.
    keys->bind(Qt::Key_Escape, [this](QWidget* focus) {
        // Esc in a cell being edited drops the typing; anywhere else it closes.
        if (focus && focus != cxGrid1->viewport() && cxGrid1->viewport()->isAncestorOf(focus)) {
            emit cxGrid1->itemDelegate()->closeEditor(focus, QAbstractItemDelegate::RevertModelCache);
            return;
        }
        close();
    });

    // Comes after the controls and datasets exist, because it selects an entry in one combo box
    // and fills another from Tbl_Kategori.
    FormCreate();
    m_tek.tut(this);
}

TFrm_Fiyat_Guncelle::~TFrm_Fiyat_Guncelle()
{
    // Freed without a close (its parent went first): the lists still close.
    kapanisiYap();
}

// Runs twice: in the constructor, and again from FormShow once the definitions are open, since the
// captions of the three special prices may come from there.
void TFrm_Fiyat_Guncelle::setColumns()
{
    TFrm_DataModule* dm = Frm_DataModule;
    const qv::platform::DisplayFormat* para = dm->para_ondalik_format;
    QString fiyat[3] = {QStringLiteral("Fiyat 1"), QStringLiteral("Fiyat 2"), QStringLiteral("Fiyat 3")};
    DataSet* tanimlar = dm->Tbl_Tanimlar;
    // Needs an open dataset standing on a record; otherwise the default captions stay.
    if (tanimlar->isActive() && tanimlar->recNo() >= 0) {
        for (int i = 0; i < 3; ++i) {
            // The field number is i + 1, so i = 0 reads OZEL_FIYAT_1. A null caption leaves the
            // default in place.
            const QVariant caption = tanimlar->value(QStringLiteral("OZEL_FIYAT_%1").arg(i + 1));
            if (caption.isValid() && !caption.isNull())
                fiyat[i] = caption.toString();
        }
    }
    // The six columns flagged true are the six that the update statement writes. A further
    // editable field has to be added there too, or its change would not be stored.
    m_model->setColumns({
        {QStringLiteral("BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("STOK_ADI"), QStringLiteral("Ürün Adı")},
        {QStringLiteral("ALIS_FIYAT"), QStringLiteral("Alış Fiyatı"), para, true},
        {QStringLiteral("SATIS_FIYAT"), QStringLiteral("Satış Fiyatı"), para, true},
        {QStringLiteral("FIYAT_1"), fiyat[0], para, true},
        {QStringLiteral("FIYAT_2"), fiyat[1], para, true},
        {QStringLiteral("FIYAT_3"), fiyat[2], para, true},
        {QStringLiteral("HIZLI_SATIS_FIYAT"), QStringLiteral("Hızlı Satış"), para, true},
        {QStringLiteral("STOK_KODU"), QStringLiteral("Stok Kodu")},
        {QStringLiteral("PR_NAME"), QStringLiteral("Kategori")},
        {QStringLiteral("KDV"), QStringLiteral("KDV Oranı")},
    });
}

void TFrm_Fiyat_Guncelle::FormCreate()
{
    Sorgu_SIRALA->setCurrentIndex(Sorgu_SIRALA->findData(1));
    qv::stock::fillAnyLookup(Sorgu_GRUP_ID, Tbl_Kategori, QStringLiteral("PR_NAME"), QStringLiteral("PR_ID"));
}

void TFrm_Fiyat_Guncelle::FormShow()
{
    // Other windows may already have started this shared transaction, so it is started only when
    // idle.
    qv::data::Transaction* tr = Frm_DataModule->Tr_List;
    if (!tr->isActive())
        tr->start();
    lbl_fiyat_bilgi->clear();
    // Must come before setColumns, which takes the captions from this dataset only while it is
    // open.
    TFrm_DataModule::ensureOpen(Frm_DataModule->Tbl_Tanimlar);
    setColumns();
    Sorgu_barkod->setFocus();
}

void TFrm_Fiyat_Guncelle::cb_islemChange()
{
    // No selection reads as 0 and empties the label. Operation 4 shows kFormuller[3], the
    // multiplication.
    const int islem = cb_islem->currentData().toInt();
    lbl_fiyat_bilgi->setText(islem >= 1 && islem <= 7 ? QString::fromUtf8(kFormuller[islem - 1]) : QString());
}

void TFrm_Fiyat_Guncelle::cxButton2Click()
{
    // Typed texts are bound values under the Turkish contains-match.
    qv::data::Criteria criteria;
    criteria.contains(QStringLiteral("stok.BARKOD"), Sorgu_barkod->text())
        .contains(QStringLiteral("stok.STOK_ADI"), Sorgu_STOK_ADI->text())
        .contains(QStringLiteral("stok.STOK_KODU"), Sorgu_STOK_KODU->text())
        .equals(QStringLiteral("stok.STOK_GRUP_ID"), Sorgu_GRUP_ID->currentData());
    QString sql = kSelect + criteria.where();
    // The sort order is appended after the where clause from fixed texts. The collation sorts by
    // Turkish rules, so letters such as Ç and Ş stand in their alphabetical place.
    switch (Sorgu_SIRALA->currentData().toInt()) {
    case 1: sql += QStringLiteral(" order by BARKOD collate pxw_turk"); break;
    case 2: sql += QStringLiteral(" order by stok_adi collate pxw_turk"); break;
    case 3: sql += QStringLiteral(" order by stok_kodu collate pxw_turk"); break;
    default: break;
    }
    // The list is closed before its query is replaced, and the values are set before it opens
    // again.
    Tbl_Stok_Liste->close();
    Tbl_Stok_Liste->setSelectSql(sql);
    // Taken from the same criteria object as the where text, so the values stand in the order of
    // their placeholders.
    Tbl_Stok_Liste->setPositionalParams(criteria.values());
    Tbl_Stok_Liste->open();
}

// Applies the chosen operation to every row of the list as last queried, not to the selected row
// alone. Either all rows are changed and committed together, or the rows of this run are undone
// and the exception goes on to the caller.
void TFrm_Fiyat_Guncelle::cxButton1Click()
{
    DataSet* ds = Tbl_Stok_Liste;
    const int alan = cb_fiyat->currentData().toInt();
    const int islem = cb_islem->currentData().toInt();
    const std::optional<Numeric> deger = qv::stock::decimalOf(ed_deger);
    // A value of 0 changes nothing: no price set to 0, no division by 0.
    if (!ds->isActive() || ds->isEmpty() || alan < 1 || alan > 6 || islem < 1 || islem > 7 || !deger
        || deger->units() == 0)
        return;
    // The choices count from 1 and the array from 0. The range test above has to come first, as it
    // keeps the index within 0 to 5.
    const QString column = QString::fromLatin1(kFiyatAlanlari[alan - 1]);
    lbl_durum->setText(QStringLiteral("Fiyat güncelleniyor lütfen bekleyiniz..."));
    // The loop below keeps the event loop from running, so the message is painted now or it would
    // not be seen during the run.
    lbl_durum->repaint();
    // Set before the first post, so that afterPost leaves the commit to the end of the run.
    m_toplu = true;
    // Painting is held back while the current record moves through the whole list; both ways out
    // of the run turn it on again.
    cxGrid1->setUpdatesEnabled(false);
    // The list transaction is shared: a run stopped half way takes back only
    // its own rows, so no half-changed price list is committed later.
    auto sql = [ds](const QString& text) {
        qv::data::Statement st(ds->database(), ds->transaction());
        st.setSql(text);
        st.execute();
    };
    // Work done earlier in the transaction lies before this point and survives a rollback to it.
    sql(QStringLiteral("SAVEPOINT FIYAT_GUNCELLE"));
    qint64 degisen = 0;
    try {
        // The counter rises together with next, so it counts only rows whose post succeeded.
        for (ds->first(); !ds->eof(); ds->next(), ++degisen) {
            const qv::data::Field f = ds->fieldByName(column);
            // An empty price counts as 0: adding 5 gives 5.0000, while a percentage or a
            // multiplication stores 0.0000 in place of the null.
            const Numeric eski = f.isNull() ? Numeric(0, 4) : f.asNumeric();
            const Numeric yeni = qv::stock::yeniFiyat(islem, eski, *deger);
            ds->edit();
            ds->fieldByName(column).setValue(QVariant::fromValue(yeni));
            ds->post();
        }
    } catch (...) {
        // A failure between edit and post leaves the row in edit state; it is dropped before the
        // list is reread.
        if (ds->isEditing())
            ds->cancel();
        sql(QStringLiteral("ROLLBACK TO SAVEPOINT FIYAT_GUNCELLE"));
        // The dataset still holds the prices already posted, which the rollback has just removed
        // from the database.
        ds->fullRefresh();
        // Restored before the exception goes on, or later cell edits would no longer be committed
        // and the grid would stay frozen.
        m_toplu = false;
        cxGrid1->setUpdatesEnabled(true);
        lbl_durum->clear();
        throw;
    }
    m_toplu = false;
    cxGrid1->setUpdatesEnabled(true);
    // One commit for the whole run; until here other transactions do not see the new prices.
    ds->transaction()->commitRetaining();
    // Reported only after the commit, so a run that was undone is not counted.
    qv::shell::topluDegisiklikYapildi(degisen);
    lbl_durum->setText(QStringLiteral(" Fiyat güncellemesi tamamlandı."));
}

void TFrm_Fiyat_Guncelle::cxButton26Click()
{
    qv::data::exportGridToXlsx(*cxGrid1, QStringLiteral("Fiyatlar"));
}

void TFrm_Fiyat_Guncelle::FormClose()
{
    for (QLineEdit* e : {Sorgu_barkod, Sorgu_STOK_ADI, Sorgu_STOK_KODU})
        e->clear();
    Tbl_Kategori->close();
    // A cell edit still pending is dropped, not saved, when the window closes.
    if (Tbl_Stok_Liste->isEditing())
        Tbl_Stok_Liste->cancel();
    Tbl_Stok_Liste->close();
}

void Fiyat_Guncelle_Ac(QWidget* parent)
{
    // Guarded here as well, for callers other than the command table.
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    // Without a parent from the caller, the main window takes that place.
    qv::ui::tekModalAc<TFrm_Fiyat_Guncelle>(Frm_Fiyat_Guncelle, parent ? parent : Frm_Ana_Form);
}
