/*
 * Runs the window in which a report template is edited: a tree of the data, the page as a graphics
 * scene and a property panel. The constructor loads the template into m_t, keeps its text in m_xml
 * and the last saved text in m_savedXml, then builds the widgets and fills them. Buttons, menus
 * and shortcuts lead to the editing methods. preview() and save() both take m_xml, not the file,
 * and reject() offers to save before the window closes.
 */
#include "report/designer.h"

#include "data/fieldvalue.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "report/datasource.h"
#include "report/designer_p.h"
#include "report/preview.h"
#include "report/report.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace qv::report {

using namespace detail;

namespace {

const QString kCaption = QStringLiteral("Uyarı");
// Must stay in ascending order: the zoom shortcuts take the first step above the present zoom or
// the last one below it.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};

// The tree of slots and variables, a source of drags and never a target.
class DataTree : public QTreeWidget {
public:
    DataTree(TemplateDesigner* d, QWidget* parent) : QTreeWidget(parent), m_d(d)
    {
        setObjectName(QStringLiteral("tv_veri"));
        setColumnCount(2);
        setHeaderLabels({QStringLiteral("Alan"), QStringLiteral("Değer")});
        setDragEnabled(true);
        setDragDropMode(DragOnly);
        header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    }

protected:
    // Has to name the type that dragData() fills in.
    QStringList mimeTypes() const override { return {kExpressionMime}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        // Only the first item is dragged; given null, Qt starts no drag.
        return items.isEmpty() ? nullptr : m_d->dragData(items.first());
    }

private:
    TemplateDesigner* m_d;
};

} // namespace

// --- TemplateDesigner ------------------------------------------------------

TemplateDesigner::TemplateDesigner(const QString& path, Report* data, QWidget* parent)
    : QDialog(parent), m_path(path), m_data(data)
{
    setObjectName(QStringLiteral("frxDesigner"));
    setWindowTitle(QStringLiteral("Çıktı Tasarla - %1").arg(QFileInfo(path).fileName()));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    const QFileInfo fi(path);
    // Template text carries no path of its own, so parsing it, here and in preview(), needs the
    // folder beside it.
    m_folder = fi.absolutePath();

    if (fi.exists()) {
        try {
            m_t = loadTemplate(path);
        } catch (const ReportError& e) {
            // Never replace a file that could not be read with an empty page.
            showError(e.message());
            m_usable = false;
        }
    }
    // A new path and an unreadable file both start from an A4 page titled with the file's base
    // name, "fatura" for fatura.xml. The name is escaped because it goes into XML, where a name
    // such as A&B would break the parsing.
    if (!fi.exists() || !m_usable) {
        m_t = parseTemplate(QStringLiteral("<report name=\"%1\" version=\"1\"><page size=\"A4\"><reportTitle height=\"10\">"
                                           "<text x=\"0\" y=\"0\" width=\"190\" height=\"8\" size=\"12\" bold=\"true\">%1"
                                           "</text></reportTitle></page></report>")
                                .arg(fi.completeBaseName().toHtmlEscaped()),
                            m_folder);
    }
    // Both texts start as writeTemplate() gives them, not as the file's bytes, so a file laid out
    // differently does not set them apart.
    m_xml = writeTemplate(m_t);
    m_savedXml = m_xml;

    // The undo stack and the scene must exist before buildUi(), which connects to both; the calls
    // after it need the widgets it makes.
    m_undo = new QUndoStack(this);
    m_scene = new QGraphicsScene(this);
    m_scene->setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    buildUi();
    rebuildScene();
    fillTree();
    refreshPanel();
    refreshTitle();
    setZoom(1);
}

TemplateDesigner::~TemplateDesigner()
{
    // The scene's items call back while they go.
    disconnect(m_scene, nullptr, this, nullptr);
    // Cleared by hand: left to the QWidget destructor, the items would go after this class's
    // members are already destroyed.
    m_scene->clear();
}

void TemplateDesigner::buildUi()
{
    btn_kaydet = toolButton(this, "btn_kaydet", QStringLiteral("Kaydet"));
    btn_onizle = toolButton(this, "btn_onizle", QStringLiteral("Önizle"));
    btn_geri_al = toolButton(this, "btn_geri_al", QStringLiteral("Geri Al"));
    btn_yinele = toolButton(this, "btn_yinele", QStringLiteral("Yinele"));
    btn_kopyala = toolButton(this, "btn_kopyala", QStringLiteral("Kopyala"));
    btn_yapistir = toolButton(this, "btn_yapistir", QStringLiteral("Yapıştır"));
    btn_sil = toolButton(this, "btn_sil", QStringLiteral("Sil"));
    btn_hizala = toolButton(this, "btn_hizala", QStringLiteral("Hizala"));
    btn_bant_ekle = toolButton(this, "btn_bant_ekle", QStringLiteral("Bant Ekle"));
    btn_bant_sil = toolButton(this, "btn_bant_sil", QStringLiteral("Bandı Sil"));
    btn_kapat = toolButton(this, "btn_kapat", QStringLiteral("Kapat"));
    btn_alan = toolButton(this, "btn_alan", QStringLiteral("Alan"), true);
    btn_metin = toolButton(this, "btn_metin", QStringLiteral("Metin"), true);
    btn_cizgi = toolButton(this, "btn_cizgi", QStringLiteral("Çizgi"), true);
    btn_dikdortgen = toolButton(this, "btn_dikdortgen", QStringLiteral("Dikdörtgen"), true);
    btn_resim = toolButton(this, "btn_resim", QStringLiteral("Resim"), true);
    btn_barkod = toolButton(this, "btn_barkod", QStringLiteral("Barkod"), true);

    cb_sayfa = new QComboBox(this);
    cb_sayfa->setObjectName(QStringLiteral("cb_sayfa"));
    // The box's index is the page's index in m_t.pages; only the caption counts from 1.
    for (size_t i = 0; i < m_t.pages.size(); ++i)
        cb_sayfa->addItem(QStringLiteral("Sayfa %1").arg(i + 1));
    cb_sayfa->setVisible(m_t.pages.size() > 1);
    ed_izgara = mmBox(this, "ed_izgara", 50);
    // Set before valueChanged is connected further down, so the starting value does not come back
    // as a change.
    ed_izgara->setValue(m_grid);
    ed_izgara->setToolTip(QStringLiteral("Izgara (0: yok)"));
    cb_yakinlik = new QComboBox(this);
    cb_yakinlik->setObjectName(QStringLiteral("cb_yakinlik"));
    cb_yakinlik->setEditable(true);
    // A typed zoom is applied but does not become an entry of the list.
    cb_yakinlik->setInsertPolicy(QComboBox::NoInsert);
    for (double z : kZoomSteps)
        cb_yakinlik->addItem(zoomText(z), z);
    // 0 as item data marks the entry without a fixed factor; the activated handler then works the
    // zoom out from the page's width.
    cb_yakinlik->addItem(QStringLiteral("Sayfa Genişliği"), 0.0);
    cb_yakinlik->setToolTip(QStringLiteral("Yakınlaştırma (Ctrl + tekerlek, Ctrl +, Ctrl -, Ctrl 0)"));

    auto* hizala = new QMenu(btn_hizala);
    hizala->addAction(QStringLiteral("Sola Hizala"), this, [this] { alignSelection(Edge::Left); });
    hizala->addAction(QStringLiteral("Üste Hizala"), this, [this] { alignSelection(Edge::Top); });
    hizala->addAction(QStringLiteral("Sağa Hizala"), this, [this] { alignSelection(Edge::Right); });
    hizala->addAction(QStringLiteral("Alta Hizala"), this, [this] { alignSelection(Edge::Bottom); });
    hizala->addSeparator();
    hizala->addAction(QStringLiteral("Aynı Genişlik"), this, [this] { sameWidth(); });
    hizala->addAction(QStringLiteral("Aynı Yükseklik"), this, [this] { sameHeight(); });
    btn_hizala->setMenu(hizala);
    btn_hizala->setPopupMode(QToolButton::InstantPopup);

    auto* bantlar = new QMenu(btn_bant_ekle);
    const std::pair<const char*, Band::Kind> kinds[] = {
        {"Rapor Başlığı", Band::Kind::ReportTitle}, {"Sayfa Başlığı", Band::Kind::PageHeader},
        {"Veri Bandı", Band::Kind::Data},           {"Veri Başlığı", Band::Kind::Header},
        {"Grup Başlığı", Band::Kind::GroupHeader},  {"Grup Altlığı", Band::Kind::GroupFooter},
        {"Veri Altlığı", Band::Kind::Footer},       {"Özet", Band::Kind::Summary},
        {"Sayfa Altlığı", Band::Kind::PageFooter},
    };
    for (const auto& [caption, kind] : kinds) {
        // Copied because a lambda cannot capture a structured binding before C++20.
        const Band::Kind k = kind;
        bantlar->addAction(QString::fromUtf8(caption), this, [this, k] { addBand(k); });
        // The detail band is not among the kinds above, so its action is slipped in after the data
        // band's and calls a method of its own.
        if (k == Band::Kind::Data)
            bantlar->addAction(QStringLiteral("Detay Bandı"), this, [this] { addDetailBand(); });
    }
    btn_bant_ekle->setMenu(bantlar);
    btn_bant_ekle->setPopupMode(QToolButton::InstantPopup);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btn_kaydet, btn_onizle, btn_geri_al, btn_yinele, btn_kopyala,
                                                      btn_yapistir, btn_sil, btn_hizala, btn_bant_ekle, btn_bant_sil,
                                                      cb_sayfa})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(btn_kapat);
    // The grid and the zoom go beside the palette: one row of all of them
    // is wider than a 1024 px screen.
    auto* palette = new QHBoxLayout;
    for (QToolButton* b : {btn_alan, btn_metin, btn_cizgi, btn_dikdortgen, btn_resim, btn_barkod})
        palette->addWidget(b);
    palette->addStretch(1);
    palette->addWidget(new QLabel(QStringLiteral("Izgara:"), this));
    palette->addWidget(ed_izgara);
    palette->addWidget(new QLabel(QStringLiteral("Yakınlık:"), this));
    palette->addWidget(cb_yakinlik);

    m_view = new DesignView(this, m_scene);
    tv_veri = new DataTree(this, this);

    // Property panel.
    QWidget* panel = buildPanel();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lbl_durum"));
    auto* panelScroll = new QScrollArea(this);
    panelScroll->setWidget(panel);
    panelScroll->setWidgetResizable(true);
    // Never narrower than its rows need: a cut label cannot be read.
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical scroll bar is counted in even while hidden: once it appeared it would cut the
    // rows, and with the horizontal bar off nothing could bring the cut part into view.
    const int panelWidth =
        panel->minimumSizeHint().width() + panelScroll->verticalScrollBar()->sizeHint().width() + 2 * panelScroll->frameWidth();
    panelScroll->setMinimumWidth(panelWidth);

    auto* split = new QSplitter(this);
    split->addWidget(tv_veri);
    split->addWidget(m_view);
    split->addWidget(panelScroll);
    // Width gained when the window grows goes to the view, at index 1.
    split->setStretchFactor(1, 1);
    // The sizes add up to the 1000 px the window gets below: a panel of 300 leaves 520 for the
    // view.
    split->setSizes({180, 1000 - 180 - panelWidth, panelWidth});

    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addLayout(palette);
    top->addWidget(split, 1);
    top->addWidget(m_status);
    resize(1000, 700);

    // Commands and their keys.
    connect(btn_kaydet, &QToolButton::clicked, this, [this] { save(); });
    connect(btn_onizle, &QToolButton::clicked, this, [this] { preview(); });
    connect(btn_geri_al, &QToolButton::clicked, m_undo, &QUndoStack::undo);
    connect(btn_yinele, &QToolButton::clicked, m_undo, &QUndoStack::redo);
    connect(btn_kopyala, &QToolButton::clicked, this, [this] { copySelection(); });
    connect(btn_yapistir, &QToolButton::clicked, this, [this] { paste(); });
    connect(btn_sil, &QToolButton::clicked, this, [this] { deleteSelection(); });
    // m_currentBand is read at the click, not when the connection is made.
    connect(btn_bant_sil, &QToolButton::clicked, this, [this] { removeBand(m_currentBand); });
    connect(btn_kapat, &QToolButton::clicked, this, &TemplateDesigner::reject);
    connect(m_undo, &QUndoStack::canUndoChanged, btn_geri_al, &QToolButton::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, btn_yinele, &QToolButton::setEnabled);
    // The stack signals only changes, so the state for an empty stack is set by hand.
    btn_geri_al->setEnabled(false);
    btn_yinele->setEnabled(false);
    // Each key gets an action owned by the window and added to it, so it works whichever child has
    // the focus.
    auto shortcut = [this](const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    shortcut(QKeySequence::Undo, [this] { m_undo->undo(); });
    shortcut(QKeySequence::Redo, [this] { m_undo->redo(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { m_undo->redo(); });
    shortcut(QKeySequence::Copy, [this] { copySelection(); });
    shortcut(QKeySequence::Paste, [this] { paste(); });
    shortcut(QKeySequence::Save, [this] { save(); });
    auto zoomStep = [this](int direction) {
        // The next step of the zoom box up or down from the zoom shown.
        double next = m_zoom;
        // From 0.9, up gives 1 and down gives 0.75; from 4 up or 0.25 down the zoom stays. The
        // margin of 1e-6 keeps a zoom that is off a step by rounding alone from landing on that
        // step again.
        if (direction > 0) {
            for (double z : kZoomSteps)
                if (z > m_zoom + 1e-6) {
                    next = z;
                    break;
                }
        } else {
            // No break here: the last smaller step is the nearest one.
            for (double z : kZoomSteps)
                if (z < m_zoom - 1e-6)
                    next = z;
        }
        setZoom(next);
    };
    // The slots hold zoomStep by value, since the local is gone once buildUi() returns.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [zoomStep] { zoomStep(1); });
    // On many keyboards plus is Shift with the equals key; this zooms in without Shift.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [zoomStep] { zoomStep(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [zoomStep] { zoomStep(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(1); });
    connect(cb_yakinlik, &QComboBox::activated, this, [this](int i) {
        const double z = cb_yakinlik->itemData(i).toDouble();
        if (z > 0) {
            setZoom(z);
            return;
        }
        // The page's width fills the view.
        const PageTemplate& p = m_t.pages[size_t(m_page)];
        // The 10 mm added to the page's width leave a margin. With a viewport of 884 px, a page of
        // 210 mm and 4 px per mm at zoom 1, the factor is 880 / (4 * 220) = 1.
        const double available = m_view->viewport()->width() - 4;
        setZoom(available / (m_view->pixelsPerMm(1) * (p.size.width() + 10)));
    });
    connect(cb_yakinlik->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        QString text = cb_yakinlik->currentText();
        // The sign may stand on either side: "%75" and "75 %" both give 0.75. Text that is no
        // positive number, such as the caption of the page width entry, leads to setZoom() with
        // the present zoom.
        text.remove(u'%');
        bool ok = false;
        const double percent = text.trimmed().toDouble(&ok);
        setZoom(ok && percent > 0 ? percent / 100 : m_zoom);
    });

    const std::pair<QToolButton*, Tool> tools[] = {{btn_alan, Tool::Field},    {btn_metin, Tool::Text},
                                                   {btn_cizgi, Tool::Line},    {btn_dikdortgen, Tool::Rect},
                                                   {btn_resim, Tool::Picture}, {btn_barkod, Tool::Barcode}};
    for (const auto& [button, tool] : tools) {
        const Tool t = tool;
        // A click that leaves the button unchecked puts the tool away again.
        connect(button, &QToolButton::clicked, this, [this, t](bool on) { armTool(on ? t : Tool::None); });
    }
    connect(cb_sayfa, &QComboBox::activated, this, [this](int i) {
        m_page = i;
        // The selection and the current band belong to the page being left, so both are dropped
        // before the scene is rebuilt; -1 stands for no band.
        setSelection({});
        m_currentBand = -1;
        rebuildScene();
        refreshPanel();
    });
    connect(ed_izgara, &QDoubleSpinBox::valueChanged, this, [this](double v) { m_grid = v; });
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        // A selection signal that comes while the panel is being filled must not start filling it
        // again.
        if (!m_fillingPanel)
            refreshPanel();
    });

    connectPanel();
}

void TemplateDesigner::setVariableNames(const QStringList& names)
{
    m_variableNames = names;
    fillTree();
}

void TemplateDesigner::showError(const QString& text) const
{
    platform::dialogs().error(text, kCaption);
}

// --- Data tree -------------------------------------------------------------

void TemplateDesigner::fillTree()
{
    // Items carry what other methods read back: Qt::UserRole holds the expression, such as
    // [R1."AD"], and the role after it the slot's name. Headings carry neither.
    tv_veri->clear();
    static const QStringList slotNames = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),
                                      QStringLiteral("R4"), QStringLiteral("R5"), QStringLiteral("R6"),
                                      QStringLiteral("F1"), QStringLiteral("Fr_FU"), QStringLiteral("Fr_FT")};
    for (const QString& slot : slotNames) {
        // An unbound slot gets no heading; a closed one gets a heading marked as closed, without
        // fields.
        DataSource* s = m_data ? m_data->slot(slot) : nullptr;
        if (!s)
            continue;
        auto* top = new QTreeWidgetItem(tv_veri, {slot, s->isOpen() ? QString() : QStringLiteral("(kapalı)")});
        top->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (!s->isOpen())
            continue;
        // Sample values come from the owner's current row, else from the first row. The source is
        // only read, never moved, and without rows the fields are listed with no value.
        int row = s->currentRow();
        if (row < 0 && s->rowCount() > 0)
            row = 0;
        const QStringList fields = s->fieldNames();
        for (int f = 0; f < fields.size(); ++f) {
            QString value;
            if (row >= 0) {
                const QVariant v = s->value(row, f);
                value = v.typeId() == QMetaType::QByteArray ? QStringLiteral("(ikili veri)") : data::variantToString(v);
            }
            auto* item = new QTreeWidgetItem(top, {fields[f], value});
            item->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(slot, fields[f]));
            item->setData(0, Qt::UserRole + 1, slot);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
    QStringList names = m_variableNames;
    // Names given by the program come first; declared ones follow unless already listed in any
    // letter case.
    for (const auto& [name, value] : m_t.declaredVariables)
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    if (names.isEmpty())
        return;
    auto* vars = new QTreeWidgetItem(tv_veri, {QStringLiteral("Değişkenler")});
    vars->setFlags(Qt::ItemIsEnabled);
    for (const QString& name : names) {
        std::optional<QString> value;
        // The report's resolver is asked first; the template's own value, looked up in lower case,
        // counts only when that gives no answer.
        if (m_data && m_data->variableResolver())
            value = m_data->variableResolver()(name);
        if (!value)
            value = m_t.variables.value(name.toLower());
        auto* item = new QTreeWidgetItem(vars, {name, value.value_or(QString())});
        item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
}

QMimeData* TemplateDesigner::dragData(const QTreeWidgetItem* item) const
{
    // Null for an item without an expression, such as a heading. Otherwise the expression goes out
    // under the designer's own type and as plain text, which ordinary text editors accept; the
    // caller owns the result.
    const QString expression = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (expression.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    mime->setData(kExpressionMime, expression.toUtf8());
    mime->setText(expression);
    return mime;
}

QString TemplateDesigner::currentTreeExpression() const
{
    const QTreeWidgetItem* item = tv_veri->currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString TemplateDesigner::treeSlot() const
{
    const QTreeWidgetItem* item = tv_veri->currentItem();
    // A field has its slot stored with it. A slot heading is known as a top-level item without an
    // expression, and its caption is the slot. The variables heading looks the same and is ruled
    // out by its caption, which must match the one set in fillTree(); a variable gives an empty
    // text.
    QString slot = item ? item->data(0, Qt::UserRole + 1).toString() : QString();
    if (slot.isEmpty() && item && !item->parent() && item->data(0, Qt::UserRole).toString().isEmpty()
        && item->text(0) != QStringLiteral("Değişkenler"))
        slot = item->text(0);
    return slot;
}

void TemplateDesigner::refreshTitle()
{
    // Only the status line changes here; the window's title stays as the constructor set it.
    m_status->setText(isModified() ? QStringLiteral("Değiştirildi, kaydedilmedi.") : QString());
}

// --- Preview, save, close --------------------------------------------------

bool TemplateDesigner::preview()
{
    Report own;
    // The caller's report is used itself, not a copy, so the edited text is loaded into that
    // object; without one an empty report stands in.
    Report& report = m_data ? *m_data : own;
    try {
        report.loadFromText(m_xml, m_folder);
    } catch (const ReportError& e) {
        showError(e.message());
        return false;
    }
    // The handler gets the report with the edited text loaded and takes over from there: no layout
    // is started and no window opened here.
    if (m_previewHandler) {
        m_previewHandler(report, this);
        return true;
    }
    std::unique_ptr<PageLayout> layout;
    try {
        layout = report.startLayout();
        // This part of the layout runs inside the try, so an error in it shows a message and no
        // preview window opens.
        layout->layOutTo(0);
    } catch (const ReportError& e) {
        showError(e.message());
        return false;
    }
    // The dialog takes over the layout and deletes itself on closing, so it must not be used after
    // runModal().
    auto* dialog = new PreviewDialog(std::move(layout), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    platform::runModal(*dialog);
    return true;
}

bool TemplateDesigner::save()
{
    // No message here: the constructor has already shown why the file could not be read.
    if (!m_usable)
        return false;
    // QSaveFile replaces the target only in commit(), so a failure in any of the three steps
    // leaves the old template whole.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(m_xml.toUtf8()) < 0 || !f.commit()) {
        showError(QStringLiteral("Şablon dosyası yazılamadı:\n%1\n%2").arg(m_path, f.errorString()));
        return false;
    }
    // Set only after the commit, so a failed save leaves the last saved text as it was.
    m_savedXml = m_xml;
    refreshTitle();
    return true;
}

void TemplateDesigner::reject()
{
    // Answering no closes the window and drops the edits; answering yes when the save fails keeps
    // it open, so the edits are not lost.
    if (isModified() && platform::dialogs().question(QStringLiteral("Yapılan değişiklikler kaydedilsin mi?"), QStringLiteral("Dikkat"))
        && !save())
        return;
    QDialog::reject();
}

} // namespace qv::report
