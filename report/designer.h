#pragma once

#include "report/template.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoStack;

namespace qv::report {

class Report;
class DesignView;
class DesignBandItem;
class DesignObjectItem;
class ItemEventGuard;

// An object of the page shown: its band (in the order the designer draws
// the bands) and its place among the band's objects.
struct ObjectRef {
    int band = -1;
    int index = -1;
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

// The visual designer of a template file: the page to scale with its bands,
// objects placed, moved and sized with the mouse or the keys, a property
// panel, the data tree of the slots the caller bound, undo, preview and
// saving to the template's own file. Every change goes through the template
// reader, so what is saved always reads back, and nothing in it runs code.
// Run it through platform::runModal.
class TemplateDesigner : public QDialog {
    Q_OBJECT
public:
    enum class Tool { None, Field, Text, Line, Rect, Picture, Barcode };
    enum class Edge { Left, Top, Right, Bottom };
    using PreviewHandler = std::function<void(Report&, QWidget*)>;

    // `data` holds the slots and variables the caller bound (may be null):
    // the data tree shows them and "Önizle" prints with them. A missing file
    // starts from an empty page; one that cannot be read is shown as an
    // error and the designer is not usable (isUsable() false).
    explicit TemplateDesigner(const QString& path, Report* data = nullptr, QWidget* parent = nullptr);
    ~TemplateDesigner() override;

    const QString& path() const { return m_path; }
    bool isUsable() const { return m_usable; }
    const Template& templ() const { return m_t; }
    // The template as it would be saved.
    const QString& templateText() const { return m_xml; }
    bool isModified() const { return m_xml != m_savedXml; }

    // The program's report variables, listed in the data tree.
    void setVariableNames(const QStringList& names);
    // "Önizle" lays the template out on the bound data through this; by
    // default the engine's own preview is shown.
    void setPreviewHandler(PreviewHandler handler) { m_previewHandler = std::move(handler); }
    double gridSize() const { return m_grid; }
    void setGridSize(double mm);

    // The bands of the page shown, in the order drawn.
    int bandCount() const { return int(m_bands.size()); }
    const Band& band(int i) const { return *m_bands[size_t(i)]; }
    QString bandCaption(int i) const;
    // Where a band's area lies in the scene (mm).
    QRectF bandSceneRect(int i) const;
    int bandAt(const QPointF& scenePos) const;
    const ReportObject& object(const ObjectRef& ref) const;
    // Where an object lies in the scene (mm).
    QRectF objectSceneRect(const ObjectRef& ref) const;

    QList<ObjectRef> selection() const;
    void setSelection(const QList<ObjectRef>& refs);
    int currentBand() const { return m_currentBand; }
    void setCurrentBand(int band);

    // Editing: each call is one step of undo; false when nothing changed or
    // the change was refused (the reason was shown).
    bool moveSelection(double dxMm, double dyMm);
    bool resizeSelection(double dwMm, double dhMm);
    bool setObjectRect(const ObjectRef& ref, const QRectF& rectMm);
    bool deleteSelection();
    void copySelection();
    bool paste();
    bool alignSelection(Edge edge);
    bool sameWidth();
    bool sameHeight();
    // Places a new object at a point of the scene (mm), in the band there.
    bool insertObject(Tool tool, const QPointF& scenePos);
    // What dropping a field of the data tree does: a text showing it.
    bool dropExpression(const QString& expression, const QPointF& scenePos);
    // A band of the kind in its place on the page. A data band iterates the
    // slot of the data tree's current entry (else R1); a detail band goes
    // under the current data band; a group header or footer belongs to a
    // group of the current data band, a new group grouping by the data
    // tree's current field of that band's slot.
    bool addBand(Band::Kind kind);
    bool addDetailBand();
    // A band holding objects (or bands of its own) is removed with them after
    // asking, in one step of undo.
    bool removeBand(int band);
    bool setBandHeight(int band, double heightMm);
    // The group a group header or footer belongs to: its field and the
    // condition starting each group after the first on a new page.
    bool setGroupField(int band, const QString& field);
    bool setGroupPageBreak(int band, const QString& condition);
    // The group of a group header or footer, else null.
    const Group* groupOf(int band) const;

    // How large the page is shown (1 = its real size); positions stay in
    // millimetres at every zoom.
    double zoom() const { return m_zoom; }
    void setZoom(double factor);
    // A picture's file, chosen from the template's folder.
    bool choosePictureFile();
    // Runs one edit of the template as a step of undo (the reader checks
    // the result; a refused change is shown and undone).
    bool changeTemplate(const std::function<void(Template&)>& edit);

    // The tool the next click on the page places.
    Tool armedTool() const { return m_tool; }
    void armTool(Tool tool);
    // The drag data of a data tree entry (an expression such as [R1."AD"]).
    QMimeData* dragData(const QTreeWidgetItem* item) const;
    // The expression the data tree's current entry stands for.
    QString currentTreeExpression() const;

    bool preview();
    bool save();
    // Closing (also by Esc or the title bar) offers to save changed work.
    void reject() override;

    QUndoStack* undoStack() const { return m_undo; }
    QGraphicsView* view() const;
    QGraphicsScene* scene() const { return m_scene; }

    QToolButton* btn_kaydet;
    QToolButton* btn_onizle;
    QToolButton* btn_geri_al;
    QToolButton* btn_yinele;
    QToolButton* btn_kopyala;
    QToolButton* btn_yapistir;
    QToolButton* btn_sil;
    QToolButton* btn_kapat;
    QToolButton* btn_alan;
    QToolButton* btn_metin;
    QToolButton* btn_cizgi;
    QToolButton* btn_dikdortgen;
    QToolButton* btn_resim;
    QToolButton* btn_barkod;
    QToolButton* btn_hizala;
    QToolButton* btn_bant_ekle;
    QToolButton* btn_bant_sil;
    QComboBox* cb_sayfa;
    QComboBox* cb_yakinlik;
    QDoubleSpinBox* ed_izgara;
    QTreeWidget* tv_veri;

    // Property panel.
    QComboBox* cb_sayfa_boyutu;
    QComboBox* cb_yon;
    QDoubleSpinBox* ed_sol;
    QDoubleSpinBox* ed_ust;
    QDoubleSpinBox* ed_sag;
    QDoubleSpinBox* ed_alt;
    QDoubleSpinBox* ed_bant_yukseklik;
    QComboBox* cb_kaynak;
    QCheckBox* chk_buyuyebilir;
    QCheckBox* chk_bossa_yazdir;
    QCheckBox* chk_her_sayfada;
    QLineEdit* ed_grup_alani;
    QComboBox* cb_grup_yeni_sayfa;
    QDoubleSpinBox* ed_x;
    QDoubleSpinBox* ed_y;
    QDoubleSpinBox* ed_genislik;
    QDoubleSpinBox* ed_yukseklik;
    QComboBox* cb_yazi_tipi;
    QDoubleSpinBox* ed_yazi_boyu;
    QCheckBox* chk_kalin;
    QCheckBox* chk_italik;
    QCheckBox* chk_alti_cizili;
    QComboBox* cb_hiza;
    QComboBox* cb_dikey_hiza;
    QComboBox* cb_sayi_bicimi;
    QComboBox* cb_tarih_bicimi;
    QLineEdit* ed_ifade;
    QLineEdit* ed_yazdir_kosulu;
    QComboBox* cb_renk;
    QToolButton* btn_renk;
    QComboBox* cb_dolgu;
    QToolButton* btn_dolgu;
    QCheckBox* chk_cerceve_sol;
    QCheckBox* chk_cerceve_ust;
    QCheckBox* chk_cerceve_sag;
    QCheckBox* chk_cerceve_alt;
    QDoubleSpinBox* ed_cizgi_kalinligi;
    QComboBox* cb_barkod_turu;
    QCheckBox* chk_barkod_yazisi;
    QCheckBox* chk_oran_koru;
    QToolButton* btn_resim_dosyasi;

private:
    friend class DesignView;
    friend class DesignBandItem;
    friend class DesignObjectItem;
    friend class ItemEventGuard;
    class Snapshot;

    void buildUi();
    // The property panel's page, band and object boxes, and what their
    // editors change.
    QWidget* buildPanel();
    void connectPanel();
    void rebuildScene();
    void layoutBands();
    void fillTree();
    void refreshPanel();
    void refreshTitle();
    void restore(const QString& xml, const QList<ObjectRef>& selection);
    void rebuildAndSelect(const QList<ObjectRef>& selection);
    bool commit(const QString& before, const QList<ObjectRef>& selBefore, const QList<ObjectRef>& selAfter,
                bool rebuild);
    bool editSelection(const std::function<void(ReportObject&)>& edit, bool rebuild = false);
    Band* bandOf(Band::Kind kind, bool create);
    // Where a band of the page shown hangs: its data band (itself for a data
    // band) and, for a group header or footer, its group's index.
    struct Place {
        Band* data = nullptr;
        int group = -1;
    };
    Place placeOf(const Band* b) const;
    Group* groupAt(int band) const;
    // The slot of the data tree's current entry, or empty.
    QString treeSlot() const;
    // A picture file of the template's folder chosen by the user, as the
    // template names it; empty when cancelled or refused.
    QString pictureFileName();
    bool addGroupBand(Band::Kind kind);
    bool commitBands(const QString& before, const QList<ObjectRef>& sel, const Band* current);
    bool setColor(bool fill, const QString& text);
    void pickColor(bool fill);
    ReportObject& objectRef(const ObjectRef& ref);
    QPointF bandOrigin(int band) const;
    double snap(double mm) const;
    bool objectsDragged();
    bool insertAt(ReportObject o, const QPointF& scenePos);
    bool sameSize(bool width, bool height);
    QList<ObjectRef> sortedSelection() const;
    void showError(const QString& text) const;

    QString m_path;
    QString m_folder;
    Report* m_data;
    bool m_usable = true;
    Template m_t;
    QString m_xml;
    QString m_savedXml;
    int m_page = 0;
    std::vector<Band*> m_bands;
    std::vector<double> m_bandTop; // scene y of each band's area
    std::vector<DesignBandItem*> m_bandItems;
    std::vector<std::vector<DesignObjectItem*>> m_items;
    int m_currentBand = -1;
    ObjectRef m_anchor; // the object the others align to
    double m_grid = 1.0;
    double m_zoom = 1.0;
    Tool m_tool = Tool::None;
    bool m_fillingPanel = false;
    int m_itemEvent = 0;       // item mouse handlers running
    bool m_rebuildPending = false;
    QStringList m_variableNames;
    PreviewHandler m_previewHandler;

    QUndoStack* m_undo;
    QGraphicsScene* m_scene;
    DesignView* m_view;
    QGroupBox* m_objectBox;
    QGroupBox* m_bandBox;
    QLabel* m_status;
};

} // namespace qv::report
