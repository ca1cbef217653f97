/*
 * Lists the print templates of one document type, lets the user maintain them, and previews or
 * designs the document with the selected one. Sablon_Turu carries the document type: it has to be
 * set before the window shows, selects the templates, and goes back to 0 on close. Printing and
 * designing both go through Sablon_Hazirla, which checks the datasets and the template, posts and
 * rereads the document, then binds the report slots. The row editor works on the same template
 * dataset as the list, so its caller puts the row in edit first, and the editor ends with a commit
 * or a rollback.
 */
#include "shell/sablon.h"

#include "data/binder.h"
#include "data/dataset.h"
#include "data/datasetmodel.h"
#include "data/numeric.h"
#include "data/transaction.h"
#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/gridlayout.h"
#include "platform/inifile.h"
#include "platform/keys.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/widgets.h"
#include "report/datasource.h"
#include "shell/datamodule.h"
#include "shell/datamodule_rapor.h"
#include "shell/mainform.h"
#include "shell/rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using qv::data::DataSet;
using qv::data::Numeric;
using qv::platform::MessageIcon;

namespace {

const QString kFaturaStokIni = QStringLiteral("Ayarlar\\FaturaStok.ini");
const QString kGridLayout = QStringLiteral("Yazdir");
// p1 takes Sablon_Turu in FormShow, so the list holds the templates of one document type.
const QString kSablonSelect = QStringLiteral("select * from sablon where ISLEM_YERI=:p1 ORDER BY ID");

// The position in this list is the stored SORGU_GRUP code: 0 is "Standart", 2 is "Para Birimi".
// The delegate and the editor's combo box both depend on it, so new captions go at the end and the
// order must not change.
const QStringList kSorguGrup = {QStringLiteral("Standart"), QStringLiteral("Ürün Grubu"), QStringLiteral("Para Birimi"),
                                QStringLiteral("Marka"), QStringLiteral("Model")};

// The hidden "Sorgu Grup" column shows the code by its caption.
class SorguGrupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        bool ok = false;
        const int code = value.toInt(&ok);
        // A code outside the list, or a value that is no number, falls through to the default text
        // instead of indexing past the end.
        if (ok && code >= 0 && code < kSorguGrup.size())
            return kSorguGrup[code];
        return QStyledItemDelegate::displayText(value, locale);
    }
};

// The list, its commands and the row editor all use this one dataset, so they share its current
// row and its editing state.
DataSet* sablonSet()
{
    return Frm_DataModule->Tbl_Sablon;
}

// Posts what the document window left pending. A row in browse is posted
// again so the database recomputes it; an empty dataset stays empty (no
// blank row is made up for it). A document opened for viewing is printed as
// it was saved: its rows are never posted, and the transaction it is read
// in may hold another window's work.
void postRow(DataSet* ds)
{
    if (!ds->isActive() || !ds->canModify())
        return;
    if (ds->isEditing()) {
        ds->post();
    } else if (!ds->isEmpty()) {
        ds->edit();
        ds->post();
    }
}

// Runs the select again, for totals that would otherwise still show the state before the document
// was posted.
void reopen(DataSet* ds)
{
    ds->close();
    ds->open();
}

// Null counts as absent, not as zero: null plus 5 gives 5, 5 plus null gives 5, and null plus null
// stays null. A column that is null in all merged lines therefore stays null instead of turning
// into 0.
QVariant addAmounts(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (bn)
        return a;
    // Both sides become Numeric before the addition; a floating-point value is converted with 6 as
    // its scale. Whatever is neither Numeric nor floating point goes through toLongLong, so
    // another type that can hold a fraction would need its own branch here.
    auto numeric = [](const QVariant& v) {
        if (v.userType() == qMetaTypeId<Numeric>())
            return v.value<Numeric>();
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return Numeric::fromDouble(v.toDouble(), 6);
        return Numeric::fromInteger(v.toLongLong());
    };
    const Numeric y = numeric(b);
    if (an)
        return QVariant::fromValue(y);
    return QVariant::fromValue(numeric(a) + y);
}

} // namespace

// --- merging -----------------------------------------------------------------

void Fatura_Stok_Birlestir(DataSet& lines, qv::report::MemoryTable& out)
{
    // Quantities and amounts add up; prices, rates and texts are the first line's.
    static const QStringList additive = {QStringLiteral("MIKTAR"),         QStringLiteral("ISK_TUTAR"),
                                         QStringLiteral("ALT_ISK_TUTAR"),  QStringLiteral("TUTAR"),
                                         QStringLiteral("KDV_TUTARI"),     QStringLiteral("INDIRIM_TUTARI"),
                                         QStringLiteral("MATRAH"),         QStringLiteral("KDVLI_MATRAH"),
                                         QStringLiteral("SATIR_TUTAR")};
    // Reopened for each run: rows kept from an earlier print would be found by the locate below
    // and have the new amounts added to them.
    out.close();
    out.open();
    // Closed lines still leave the output table open, so it can be bound as a slot.
    if (!lines.isActive())
        return;
    const QStringList fields = out.fieldNames();
    // source[k] is the line column that fills output field k, or negative when the lines have no
    // such column. The output table's own field list decides what is carried over.
    std::vector<int> source;
    for (const QString& f : fields) {
        int i = lines.fieldIndex(f);
        // The line select names the product's notes apart from the line's own columns.
        if (i < 0 && f == QStringLiteral("NOTLAR"))
            i = lines.fieldIndex(QStringLiteral("STOK_NOTLAR"));
        source.push_back(i);
    }
    // Without a STOK_ID column each id below is null, so nothing merges and each line becomes its
    // own row.
    const int stok = lines.fieldIndex(QStringLiteral("STOK_ID"));
    const int n = lines.recordCount();
    for (int row = 0; row < n; ++row) {
        const QVariant id = stok < 0 ? QVariant() : lines.valueAt(row, stok);
        // Lines with a null product id are not merged, not even with each other.
        const bool product = id.isValid() && !id.isNull();
        // A successful locate makes the product's row current, and value and setValue then work on
        // it. Product 7 with MIKTAR 2 and TUTAR 20, followed by product 7 with 3 and 30, ends as
        // one row with 5 and 50; columns outside the additive list keep what the first line gave.
        if (product && out.locate(QStringLiteral("STOK_ID"), id)) {
            for (const QString& f : additive) {
                // Each additive name has to be a field of the output table, because its position
                // there is the index into source.
                const int i = source[size_t(fields.indexOf(f))];
                if (i >= 0)
                    out.setValue(f, addAmounts(out.value(f), lines.valueAt(row, i)));
            }
            continue;
        }
        // The first line of a product, or a line without one, starts a new row, so products keep
        // the order in which they first appear.
        out.append();
        for (qsizetype k = 0; k < fields.size(); ++k)
            if (source[size_t(k)] >= 0)
                out.setValue(fields[k], lines.valueAt(row, source[size_t(k)]));
    }
}

// --- TFrm_Sablon ---------------------------------------------------------------

TFrm_Sablon::TFrm_Sablon(QWidget* parent) : DialogPencere(parent)
{
    setObjectName(QStringLiteral("Frm_Sablon"));
    setWindowTitle(QStringLiteral("Yazdır"));
    // The window deletes itself on close, so it has to be created with new and not used after its
    // modal run ends.
    setAttribute(Qt::WA_DeleteOnClose);

    cxGrid1DBTableView1 = new QTableView(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    m_model = new qv::data::DataSetModel(sablonSet(), this);
    // The order of this list matters: the delegate and the hidden columns below refer to it by the
    // indexes 1 and 2.
    m_model->setColumns({{QStringLiteral("ACIKLAMA"), QStringLiteral("Şablon Adı")},
                         {QStringLiteral("ID"), QStringLiteral("ID")},
                         {QStringLiteral("SORGU_GRUP"), QStringLiteral("Sorgu Grup")}});
    m_model->showIn(cxGrid1DBTableView1);
    cxGrid1DBTableView1->setItemDelegateForColumn(2, new SorguGrupDelegate(cxGrid1DBTableView1));
    cxGrid1DBTableView1->setColumnHidden(1, true);
    cxGrid1DBTableView1->setColumnHidden(2, true);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->verticalHeader()->hide();
    // Lets eventFilter take Enter before the grid handles it.
    cxGrid1DBTableView1->installEventFilter(this);

    lbl_kayit_sayisi = new QLabel(this);
    lbl_kayit_sayisi->setObjectName(QStringLiteral("lbl_kayit_sayisi"));
    cxDBLabel1 = new QLabel(this);
    cxDBLabel1->setObjectName(QStringLiteral("cxDBLabel1"));
    QFont bold = cxDBLabel1->font();
    bold.setBold(true);
    cxDBLabel1->setFont(bold);
    cxDBLabel1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cxCheckBox1 = new QCheckBox(QStringLiteral("Aynı Stokları Birleştir"), this);
    cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
    // FormShow brings it up for type 1 only.
    cxCheckBox1->setVisible(false);

    auto button = [this](const char* name, const QString& text) { return qv::platform::namedButton(this, name, text); };
    btn26 = button("btn26", QStringLiteral("Şablon &Ekle"));
    btn27 = button("btn27", QStringLiteral("&Düzenle"));
    cxButton4 = button("cxButton4", QStringLiteral("&Kopyala"));
    btn28 = button("btn28", QStringLiteral("Şablon &Sil"));
    cxButton51 = button("cxButton51", QStringLiteral("Yazdır"));
    cxButton2 = button("cxButton2", QStringLiteral("Çıktı\nTasarla"));
    cxButton1 = button("cxButton1", QStringLiteral("&Kapat"));

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {btn26, btn27, cxButton4, btn28})
        side->addWidget(b);
    side->addStretch();
    for (QPushButton* b : {cxButton51, cxButton2, cxButton1})
        side->addWidget(b);
    auto* left = new QVBoxLayout;
    left->addWidget(cxGrid1DBTableView1, 1);
    left->addWidget(lbl_kayit_sayisi);
    left->addWidget(cxDBLabel1);
    left->addWidget(cxCheckBox1);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(side);
    resize(560, 380);

    connect(btn26, &QPushButton::clicked, this, &TFrm_Sablon::btn26Click);
    connect(btn27, &QPushButton::clicked, this, &TFrm_Sablon::btn27Click);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Sablon::cxButton4Click);
    connect(btn28, &QPushButton::clicked, this, &TFrm_Sablon::btn28Click);
    connect(cxButton51, &QPushButton::clicked, this, &TFrm_Sablon::cxButton51Click);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Sablon::cxButton2Click);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Sablon::cxButton1Click);
    // A double click prints with the row, as Enter and Ctrl+P do.
    connect(cxGrid1DBTableView1, &QTableView::doubleClicked, this, [this] { cxButton51Click(); });

    DataSet* ds = sablonSet();
    // These signals cover moving to another row, reloading, and finishing or dropping a change, so
    // the path label and the counter follow the dataset. The window is the receiver, so Qt removes
    // the connections when it is destroyed while the dataset lives on.
    for (auto signal : {&DataSet::currentChanged, &DataSet::resetDone, &DataSet::afterPost, &DataSet::afterDelete,
                        &DataSet::afterCancel})
        connect(ds, signal, this, &TFrm_Sablon::showCurrent);

    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(QKeyCombination(Qt::ControlModifier, Qt::Key_P), cxButton51);

    m_tek.tut(this);
}

TFrm_Sablon::~TFrm_Sablon() = default;

// Restores the saved merge choice and grid layout, then loads the templates of the current type.
void TFrm_Sablon::FormShow()
{
    if (Sablon_Turu == 1) {
        // Any text other than "True" or "False" leaves the box as the constructor made it,
        // unticked.
        const QString durum =
            qv::platform::IniFile(qv::platform::resolvePath(kFaturaStokIni)).readString(QStringLiteral("UYARI"), QStringLiteral("DURUM"));
        if (durum == QStringLiteral("True"))
            cxCheckBox1->setChecked(true);
        else if (durum == QStringLiteral("False"))
            cxCheckBox1->setChecked(false);
    }
    // Opening with Shift held keeps the built-in columns instead of the stored layout; closing
    // with Shift held likewise stores nothing.
    if (!qv::platform::shiftHeld())
        qv::platform::restoreGridLayout(*cxGrid1DBTableView1, kGridLayout);
    DataSet* ds = sablonSet();
    // Closed before its statement and parameter change, so that the open below runs with the type
    // of this showing.
    ds->close();
    ds->setSelectSql(kSablonSelect);
    ds->setParam(QStringLiteral("p1"), Sablon_Turu);
    ds->open();
    cxCheckBox1->setVisible(Sablon_Turu == 1);
    cxGrid1DBTableView1->setFocus();
    showCurrent();
}

void TFrm_Sablon::FormClose()
{
    if (Sablon_Turu == 1)
        qv::platform::IniFile(qv::platform::resolvePath(kFaturaStokIni))
            .writeString(QStringLiteral("UYARI"), QStringLiteral("DURUM"),
                         cxCheckBox1->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    if (!qv::platform::shiftHeld())
        qv::platform::storeGridLayout(*cxGrid1DBTableView1, kGridLayout);
    sablonSet()->close();
    if (Frm_DataModule)
        Frm_DataModule->Tbl_Siparis_Satir_Baski->close();
    if (Frm_DataModule_Rapor && Frm_DataModule_Rapor->Tbl_FaturaStok->isOpen())
        Frm_DataModule_Rapor->Tbl_FaturaStok->close();
    // Reset last, because the test at the top of this method still needs the type. The next caller
    // has to set it again before opening the window.
    Sablon_Turu = 0;
}

bool TFrm_Sablon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cxButton51->isEnabled())
                cxButton51Click();
            // Consumed even while the print button is disabled, so Enter reaches neither the grid
            // nor a default button of the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Sablon::showCurrent()
{
    DataSet* ds = sablonSet();
    // The path is read only when there is a row; a closed or empty dataset shows a blank path and
    // the count 0.
    const bool rows = ds->isActive() && !ds->isEmpty();
    cxDBLabel1->setText(rows ? ds->value(QStringLiteral("DOSYA_YOLU")).toString() : QString());
    lbl_kayit_sayisi->setText(QString::number(ds->isActive() ? ds->recordCount() : 0));
}

// Gives an empty string both when there is no row and when the row's path is blank, and
// Sablon_Hazirla tests for that before it designs.
QString TFrm_Sablon::templatePath() const
{
    DataSet* ds = sablonSet();
    if (!ds->isActive() || ds->isEmpty())
        return {};
    const QString path = ds->value(QStringLiteral("DOSYA_YOLU")).toString().trimmed();
    // Rows may name the file as the Windows program did ("Rapor\Fatura.fr3").
    return path.isEmpty() ? QString() : qv::platform::resolvePath(path);
}

// Adds the row in two steps: it is posted first and then edited again, so the editor works on a
// row the transaction already holds, and leaving the editor decides whether it stays.
void TFrm_Sablon::btn26Click()
{
    // checkRight has already told the user why, so a plain return is enough.
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    DataSet* ds = sablonSet();
    ds->insert();
    // The list selects by ISLEM_YERI, so a new row without it would not be found again under its
    // type.
    if (Sablon_Turu >= 1 && Sablon_Turu <= 9)
        ds->fieldByName(QStringLiteral("ISLEM_YERI")).setValue(Sablon_Turu);
    ds->post();
    ds->edit();
    Sablon_Kayit_Ac();
}

void TFrm_Sablon::btn27Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    DataSet* ds = sablonSet();
    if (ds->isEmpty())
        return;
    // The editor expects the row in edit state and itself posts or cancels this edit.
    ds->edit();
    Sablon_Kayit_Ac();
}

void TFrm_Sablon::cxButton4Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    DataSet* ds = sablonSet();
    if (ds->isEmpty())
        return;
    // All values are read before the append, because the append makes the new row current and the
    // source row could no longer be read.
    QVariantList values;
    for (int i = 0; i < ds->fieldCount(); ++i)
        values << ds->value(i);
    ds->append();
    // ID is left out of the copy, since two rows must not carry the same key.
    const int key = ds->fieldIndex(QStringLiteral("ID"));
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (i != key)
            ds->field(i).setValue(values[i]);
    // Posted like a new row, so "Vazgeç" takes it back with the rollback.
    ds->post();
    // Back in edit state after the post, as the editor expects.
    ds->edit();
    Sablon_Kayit_Ac();
}

void TFrm_Sablon::btn28Click()
{
    if (!qv::shell::checkRight(QStringLiteral("DEGISTIR")))
        return;
    DataSet* ds = sablonSet();
    // Checked before the question, so the user is not asked to confirm deleting nothing.
    if (ds->isEmpty()) {
        qv::platform::dialogs().warning(QStringLiteral("Silinecek kayıt bulunamadı !"), QStringLiteral("Uyarı"),
                                        MessageIcon::Warning);
        return;
    }
    if (!qv::platform::dialogs().question(QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                                          QStringLiteral("Dikkat"), MessageIcon::Warning))
        return;
    ds->remove();
    // Committed at once, so a later rollback from the row editor cannot bring the deleted row
    // back.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    ds->fullRefresh();
}

// Gets the document ready for the report in a fixed order: datasets checked, template checked or
// loaded, rows posted and reread, slots bound, printed mark set. The steps that can fail come
// before the first post, so a false result means the document was not touched. With forDesign it
// also opens the designer; otherwise showing the report is left to the caller.
bool TFrm_Sablon::Sablon_Hazirla(bool forDesign)
{
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
    const int kind = Sablon_Turu;

    struct Need {
        DataSet* ds;
        const char* name;
    };
    // The datasets the type will use below. They are tested for null together, before any of them
    // is touched, and the refusal names the first one missing.
    std::vector<Need> needs;
    switch (kind) {
    case 1:
        needs = {{dm->Tbl_Fatura, "Tbl_Fatura"},         {dm->Tbl_Fatura_Satir, "Tbl_Fatura_Satir"},
                 {dm->Tbl_Kdv_Toplam, "Tbl_Kdv_Toplam"}, {dm->Tbl_Bagli_Irsaliyeler, "Tbl_Bagli_Irsaliyeler"},
                 {dm->Tbl_Fatura_Bakiye, "Tbl_Fatura_Bakiye"}};
        break;
    case 2:
        needs = {{dm->Tbl_Irsaliye, "Tbl_Irsaliye"}, {dm->Tbl_Irsaliye_Satir, "Tbl_Irsaliye_Satir"}};
        break;
    case 3:
        needs = {{dm->Tbl_Barkod, "Tbl_Barkod"}, {dm->Tbl_Tanimlar, "Tbl_Tanimlar"}};
        break;
    case 4:
        needs = {{dm->Tbl_Siparis, "Tbl_Siparis"},       {dm->Tbl_Siparis_Satir, "Tbl_Siparis_Satir"},
                 {dm->Tbl_Kdv_Siparis, "Tbl_Kdv_Siparis"}, {dm->Tbl_Siparis_Bakiye, "Tbl_Siparis_Bakiye"}};
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        needs = {{dm->Tbl_Cs_Bordro, "Tbl_Cs_Bordro"},
                 {dm->Tbl_Cs_Bordro_Satir, "Tbl_Cs_Bordro_Satir"},
                 {dm->Tbl_Senet_Ayar, "Tbl_Senet_Ayar"}};
        break;
    case 9:
        needs = {{dm->Tbl_Fis, "Tbl_Fis"}, {dm->Tbl_Fis_Satir, "Tbl_Fis_Satir"}, {dm->Tbl_Fis_Bakiye, "Tbl_Fis_Bakiye"}};
        break;
    // Another type has no datasets to check and later gets only the company data.
    default:
        break;
    }
    for (const Need& n : needs) {
        if (!n.ds) {
            qv::platform::dialogs().error(
                QStringLiteral("Bu belge türünün verileri henüz yazdırılamıyor (%1 yok).").arg(QString::fromLatin1(n.name)),
                QStringLiteral("Uyarı"));
            return false;
        }
    }

    // Designing needs just a path at this point, as designReport receives it at the end. Printing
    // loads the template now.
    const QString path = templatePath();
    if (forDesign) {
        if (path.isEmpty()) {
            qv::platform::dialogs().error(QStringLiteral("Şablon dosyası belirtilmemiş."), QStringLiteral("Uyarı"));
            return false;
        }
    } else if (!rm->loadReport(path)) {
        // Nothing printed, so nothing is posted or marked printed.
        return false;
    }

    // The document: header, lines, derived datasets.
    DataSet* header = nullptr;
    // The header is posted before its lines, so that a new header exists when lines refer to it.
    // The lines are then reread to pick up what the database computed on posting. The header is
    // also kept for the printed mark; types that skip this lambda leave it null.
    auto document = [&](DataSet* head, DataSet* lines) {
        header = head;
        postRow(head);
        TFrm_DataModule::ensureOpen(lines);
        postRow(lines);
        lines->fullRefresh();
    };
    // The type is tested too, because the box has a meaning for invoices only.
    const bool merge = kind == 1 && cxCheckBox1->isChecked();
    switch (kind) {
    case 1:
        document(dm->Tbl_Fatura, dm->Tbl_Fatura_Satir);
        // Read again only after document() has posted, so the VAT summary and the balance match
        // the saved lines.
        reopen(dm->Tbl_Kdv_Toplam);
        reopen(dm->Tbl_Fatura_Bakiye);
        TFrm_DataModule::ensureOpen(dm->Tbl_Bagli_Irsaliyeler);
        // Merging comes after the refresh inside document(), so it adds up the lines as posted.
        if (merge)
            Fatura_Stok_Birlestir(*dm->Tbl_Fatura_Satir, *rm->Tbl_FaturaStok);
        rm->bindCompany();
        rm->bindSlot(QStringLiteral("R1"), dm->Tbl_Fatura);
        rm->bindSlot(QStringLiteral("R2"), dm->Tbl_Fatura_Satir);
        rm->bindSlot(QStringLiteral("R3"), dm->Tbl_Kdv_Toplam);
        rm->bindSlot(QStringLiteral("R4"), dm->Tbl_Bagli_Irsaliyeler);
        rm->bindSlot(QStringLiteral("R5"), dm->Tbl_Fatura_Bakiye);
        // R2 still holds the unmerged lines; the merged ones are an extra slot, bound only when
        // the box is ticked.
        if (merge)
            rm->bindSlot(QStringLiteral("R6"), rm->Tbl_FaturaStok);
        break;
    case 2:
        document(dm->Tbl_Irsaliye, dm->Tbl_Irsaliye_Satir);
        rm->bindCompany();
        rm->bindSlot(QStringLiteral("R1"), dm->Tbl_Irsaliye);
        rm->bindSlot(QStringLiteral("R2"), dm->Tbl_Irsaliye_Satir);
        break;
    case 3:
        // Labels have their own slots and no header, so neither the R slots nor the printed mark
        // apply to them.
        Barkod_Slotlarini_Bagla();
        break;
    case 4:
        document(dm->Tbl_Siparis, dm->Tbl_Siparis_Satir);
        // The VAT summary is read again too, so it matches the lines just posted.
        reopen(dm->Tbl_Kdv_Siparis);
        reopen(dm->Tbl_Siparis_Bakiye);
        rm->bindCompany();
        rm->bindSlot(QStringLiteral("R1"), dm->Tbl_Siparis);
        // The lines with their products' pictures, which the window's own
        // lines do not read.
        dm->Tbl_Siparis_Satir_Baski->close();
        // The parameter is set while the dataset is closed, so the open reads the lines of the
        // order that is current now. Without a current order the id is an invalid, empty value.
        dm->Tbl_Siparis_Satir_Baski->setParam(
            QStringLiteral("id"), dm->Tbl_Siparis->recNo() >= 0 ? dm->Tbl_Siparis->value(QStringLiteral("ID")) : QVariant());
        dm->Tbl_Siparis_Satir_Baski->open();
        rm->bindSlot(QStringLiteral("R2"), dm->Tbl_Siparis_Satir_Baski);
        rm->bindSlot(QStringLiteral("R3"), dm->Tbl_Kdv_Siparis);
        // The balance is in R5 for types 1, 4 and 9 alike. Types other than 1 leave R4 unbound
        // here, so templates can rely on the same number.
        rm->bindSlot(QStringLiteral("R5"), dm->Tbl_Siparis_Bakiye);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        // Types 5 to 8 share their datasets and slots; what differs is the set of templates listed
        // for each.
        document(dm->Tbl_Cs_Bordro, dm->Tbl_Cs_Bordro_Satir);
        TFrm_DataModule::ensureOpen(dm->Tbl_Senet_Ayar);
        rm->bindCompany();
        rm->bindSlot(QStringLiteral("R1"), dm->Tbl_Cs_Bordro);
        rm->bindSlot(QStringLiteral("R2"), dm->Tbl_Cs_Bordro_Satir);
        rm->bindSlot(QStringLiteral("R3"), dm->Tbl_Senet_Ayar);
        break;
    case 9:
        document(dm->Tbl_Fis, dm->Tbl_Fis_Satir);
        reopen(dm->Tbl_Fis_Bakiye);
        rm->bindCompany();
        rm->bindSlot(QStringLiteral("R1"), dm->Tbl_Fis);
        rm->bindSlot(QStringLiteral("R2"), dm->Tbl_Fis_Satir);
        rm->bindSlot(QStringLiteral("R5"), dm->Tbl_Fis_Bakiye);
        break;
    default:
        rm->bindCompany();
        break;
    }

    // The printed mark: only an explicit "False" turns into "True", and
    // never in a document opened for viewing.
    if ((kind == 1 || kind == 2 || kind == 9) && header->isActive() && !header->isEmpty() && header->canModify()
        && header->value(QStringLiteral("YAZDIRILDI")).toString() == QStringLiteral("False")) {
        // Types 1, 2 and 9 all went through document(), so the header is not null here. The mark
        // is posted before the preview opens and does not depend on what the user does there.
        header->edit();
        header->fieldByName(QStringLiteral("YAZDIRILDI")).setValue(QStringLiteral("True"));
        header->post();
        // The post ended the editing state, so the header is put back in edit for the window that
        // holds the document.
        header->edit();
    }

    // The designer comes last, when the slots are already bound to the reread data it works with.
    if (forDesign)
        rm->designReport(path, this);
    return true;
}

// Posts and rereads the label rows, then binds them to their slots. It needs no template window,
// but both data modules and both datasets must exist; Sablon_Hazirla has tested the datasets
// before it calls this.
void Barkod_Slotlarini_Bagla()
{
    TFrm_DataModule* dm = Frm_DataModule;
    TFrm_DataModule_Rapor* rm = Frm_DataModule_Rapor;
    TFrm_DataModule::ensureOpen(dm->Tbl_Barkod);
    postRow(dm->Tbl_Barkod);
    dm->Tbl_Barkod->fullRefresh();
    TFrm_DataModule::ensureOpen(dm->Tbl_Tanimlar);
    rm->bindSlot(QStringLiteral("Fr_FU"), dm->Tbl_Barkod);
    rm->bindSlot(QStringLiteral("Fr_FT"), dm->Tbl_Tanimlar);
}

void TFrm_Sablon::cxButton51Click()
{
    // The preview opens only after a complete preparation; on false the slots may still belong to
    // an earlier report.
    if (Sablon_Hazirla())
        Frm_DataModule_Rapor->showReport(this);
}

void TFrm_Sablon::cxButton2Click()
{
    // The result is not needed, because Sablon_Hazirla opens the designer itself.
    Sablon_Hazirla(true);
}

void TFrm_Sablon::cxButton1Click()
{
    close();
}

void Sablon_Ac()
{
    // Over the window that prints: a chooser of the main window would bring
    // the main window up over the document.
    QWidget* sahip = QApplication::activeModalWidget();
    // With no modal window the active one becomes the parent, and with neither the main form does.
    if (!sahip)
        sahip = QApplication::activeWindow();
    // Created with new and not deleted here, since the window deletes itself on close.
    auto* window = new TFrm_Sablon(sahip ? sahip : Frm_Ana_Form);
    qv::platform::runModal(*window);
}

// --- TFrm_Sablon_Kayit -----------------------------------------------------------

TFrm_Sablon_Kayit::TFrm_Sablon_Kayit(QWidget* parent)
    // No system buttons: the row is left only through "Kaydet" or "Vazgeç".
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Frm_Sablon_Kayit"));
    setWindowTitle(QStringLiteral("Şablon Kayıt"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The editors work on the row that is current in the shared dataset, so the caller must have
    // chosen it and put it in edit beforehand.
    m_binder = new qv::data::Binder(sablonSet(), this);

    cxDBTextEdit1 = new QLineEdit(this);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBButtonEdit1 = new QLineEdit(this);
    cxDBButtonEdit1->setObjectName(QStringLiteral("cxDBButtonEdit1"));
    btn_dosya_sec = new QToolButton(this);
    btn_dosya_sec->setObjectName(QStringLiteral("btn_dosya_sec"));
    btn_dosya_sec->setText(QStringLiteral("..."));
    // Without focus the button is left out of the Tab order, and a click on it leaves the focus in
    // the field being typed in.
    btn_dosya_sec->setFocusPolicy(Qt::NoFocus);
    cxDBComboBox1 = new QComboBox(this);
    cxDBComboBox1->setObjectName(QStringLiteral("cxDBComboBox1"));
    // The item data is the stored code, equal to the position in the caption list.
    for (int i = 0; i < kSorguGrup.size(); ++i)
        cxDBComboBox1->addItem(kSorguGrup[i], i);
    // The group box is neither shown nor placed in the layout, yet it is bound below with the
    // other editors.
    cxDBComboBox1->setVisible(false);
    btn_kaydet = qv::platform::namedButton(this, "btn_kaydet", QStringLiteral("Kaydet"));
    btn_vazgec = qv::platform::namedButton(this, "btn_vazgec", QStringLiteral("Vazgeç"));

    auto* path = new QHBoxLayout;
    path->addWidget(cxDBButtonEdit1, 1);
    path->addWidget(btn_dosya_sec);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Şablon Adı :"), cxDBTextEdit1);
    form->addRow(QStringLiteral("Dosya Yolu :"), path);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_kaydet);
    buttons->addWidget(btn_vazgec);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    resize(520, 120);

    m_binder->bind(cxDBTextEdit1, QStringLiteral("ACIKLAMA"));
    m_binder->bind(cxDBButtonEdit1, QStringLiteral("DOSYA_YOLU"));
    m_binder->bind(cxDBComboBox1, QStringLiteral("SORGU_GRUP"));
    // Loaded once all three editors are bound, so each starts with its value from the row.
    m_binder->load();

    connect(btn_dosya_sec, &QToolButton::clicked, this, &TFrm_Sablon_Kayit::btn_dosya_secClick);
    connect(btn_kaydet, &QPushButton::clicked, this, &TFrm_Sablon_Kayit::btn_kaydetClick);
    connect(btn_vazgec, &QPushButton::clicked, this, &TFrm_Sablon_Kayit::btn_vazgecClick);
    auto* keys = new qv::platform::WindowKeys(this);
    keys->bind(Qt::Key_F2, btn_kaydet);
    keys->bind(Qt::Key_F3, btn_vazgec);
    // Enter goes to the next field here, unlike in the template list, where it prints.
    keys->setEnterMovesFocus(true);

    m_tek.tut(this);
}

TFrm_Sablon_Kayit::~TFrm_Sablon_Kayit() = default;

// QDialog's own close handling calls reject() as well, so the two button handlers set m_closing
// before close(); without the flag their close would be refused too.
void TFrm_Sablon_Kayit::reject()
{
    // Esc would leave the row half done: only the two buttons close.
    if (m_closing)
        QDialog::reject();
}

void TFrm_Sablon_Kayit::btn_dosya_secClick()
{
    const QString chosen = Klasor_Sec(QStringLiteral("Eklemek istediğiniz dosyayı seçiniz: "));
    // A cancelled chooser keeps the path the row already has.
    if (chosen.isEmpty())
        return;
    // Text typed so far goes into the row first, because the load at the end refills all editors
    // from the row and would otherwise wipe an unsaved template name.
    m_binder->flush();
    DataSet* ds = sablonSet();
    // A field can be set only while the row is in edit state.
    if (!ds->isEditing())
        ds->edit();
    // The path is stored as the chooser gave it; templatePath resolves it each time it is used.
    ds->fieldByName(QStringLiteral("DOSYA_YOLU")).setValue(chosen);
    m_binder->load();
}

void TFrm_Sablon_Kayit::btn_kaydetClick()
{
    // The checks below read the row, not the editors, so the typed text has to be in the row
    // first.
    m_binder->flush();
    DataSet* ds = sablonSet();
    // A name of blanks counts as empty. A refusal returns before the post, so the window stays
    // open with the row still in edit and the focus in the field to fill.
    if (ds->value(QStringLiteral("ACIKLAMA")).toString().trimmed().isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Şablon adı girişi boş bırakılamaz !"), QStringLiteral("Bilgi"),
                                     MessageIcon::Information);
        cxDBTextEdit1->setFocus();
        return;
    }
    if (ds->value(QStringLiteral("DOSYA_YOLU")).toString().trimmed().isEmpty()) {
        qv::platform::dialogs().info(QStringLiteral("Dosya yolu boş bırakılamaz !"), QStringLiteral("Bilgi"),
                                     MessageIcon::Information);
        cxDBButtonEdit1->setFocus();
        return;
    }
    if (ds->isEditing())
        ds->post();
    // Makes the edit permanent, together with a row that the add or copy command posted before the
    // editor opened. The retaining form keeps the transaction usable for the list.
    Frm_DataModule->Tr_Edit1->commitRetaining();
    ds->fullRefresh();
    // Has to come before close(), or reject() would keep the window open.
    m_closing = true;
    close();
}

void TFrm_Sablon_Kayit::btn_vazgecClick()
{
    // Three steps in order: the unposted edit is dropped, the posted but uncommitted work is
    // rolled back, and the list is reread so that a withdrawn row disappears from it.
    DataSet* ds = sablonSet();
    if (ds->isEditing())
        ds->cancel();
    // Also takes back a row the add button had already posted.
    Frm_DataModule->Tr_Edit1->rollbackRetaining();
    ds->fullRefresh();
    m_closing = true;
    close();
}

// Opens the editor on the current template row, which the caller has already put in edit. The
// editor deletes itself on close.
void Sablon_Kayit_Ac()
{
    // The cast gives both branches of the conditional a common pointer type.
    auto* window = new TFrm_Sablon_Kayit(Frm_Sablon ? static_cast<QWidget*>(Frm_Sablon) : Frm_Ana_Form);
    qv::platform::runModal(*window);
}

// Asks for a file, starting in the "Rapor" folder, and returns its path. The caller takes an empty
// result as a cancelled choice.
QString Klasor_Sec(const QString& title)
{
    return qv::platform::choosers().openFileName(title, qv::platform::resolvePath(QStringLiteral("Rapor")),
                                                 QStringLiteral("Rapor Şablonu (*.fr3)|*.fr3|Tüm Dosyalar (*.*)|*.*"));
}
