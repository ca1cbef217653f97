#pragma once

#include "report/template.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qv::data {
class DataSet;
}

namespace qv::report {

class DataSource;
class Layout;
class MemoryTable;
class PageLayout;

// What a prepared page holds: everything already evaluated, in millimetres
// from the paper's top left corner.
struct PreparedItem {
    enum class Kind { Text, Line, Rect, Image, Bars };
    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    FontStyle font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    QColor color = Qt::black;
    QColor fill;
    int frame = 0;
    double lineWidth = 0.2;
    QImage image;
    bool keepAspect = true;
    std::vector<bool> modules; // Bars: narrow modules, true = bar
};

struct PreparedPage {
    QSizeF size; // mm
    std::vector<PreparedItem> items;
};

struct PreparedReport {
    QString name;
    std::vector<PreparedPage> pages;
    // The texts of each printed band (page headers and footers left out),
    // left to right: what a CSV export writes, one line per band.
    std::vector<QStringList> rows;
};

// Answers a variable by name, or leaves it unanswered.
using VariableResolver = std::function<std::optional<QString>(const QString& name)>;

// The report object: a template, the slots it reads and the variables the
// program answers. A template never runs code: it only names fields and
// variables.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Replaces the template. On any failure the report holds no template at
    // all (never the previous one) and ReportError says why.
    void load(const QString& path);
    void loadFromText(const QString& xml, const QString& folder = QString());
    void clear();
    bool isLoaded() const { return m_loaded; }
    const QString& fileName() const { return m_fileName; }
    const Template& templ() const { return *m_template; }

    // A slot keeps its binding until bound again; names are case-insensitive.
    void bind(const QString& slot, std::shared_ptr<DataSource> source);
    void bind(const QString& slot, data::DataSet* dataSet);
    void bind(const QString& slot, MemoryTable* table);
    void unbind(const QString& slot);
    DataSource* slot(const QString& name) const;

    void setVariableResolver(VariableResolver resolver) { m_resolver = std::move(resolver); }
    const VariableResolver& variableResolver() const { return m_resolver; }
    // A number format a template can name instead of writing a picture.
    void setNamedFormat(const QString& name, const QString& picture);

    // Lays the report out. Throws ReportError for a template that names a
    // slot nobody bound, a field its source lacks, or a variable nobody
    // answers; the sources' current rows are back where they were after.
    PreparedReport prepare();
    // The same layout page by page, as a preview asks for the pages. It
    // works on the template, slots, variables and formats as they are now,
    // whatever the report is given afterwards; throws as prepare() does for
    // a template that cannot run.
    std::unique_ptr<PageLayout> startLayout();

private:
    friend class Layout;

    // Shared with the layouts started from it, which outlive a reload.
    std::shared_ptr<const Template> m_template;
    bool m_loaded = false;
    QString m_fileName;
    QHash<QString, std::shared_ptr<DataSource>> m_slots;
    VariableResolver m_resolver;
    QHash<QString, QString> m_formats;
};

// A report laid out as far as it has been asked for: the pages so far are
// final but for the page count, which every page gets once the last one is
// laid out. Whatever is laid out, in steps or at once, is what prepare()
// gives. Between steps the sources' current rows are where they were before
// it started, and the next step picks its rows up again.
class PageLayout {
public:
    // A report laid out already.
    explicit PageLayout(PreparedReport done);
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    bool finished() const { return m_finished; }
    // The pages laid out for good (every page once finished).
    int pagesReady() const;
    // Lays out until the 0-based page is final or the report ends.
    void layOutTo(int page);
    // Lays out for about the given time, then stops wherever it is.
    void layOutFor(int ms);
    // Lays out the rest: the whole report, as prepare() gives it.
    const PreparedReport& finish();
    // A page laid out for good as it reads now: a page count not yet known
    // shows as "?".
    PreparedPage page(int index) const;
    const QString& name() const { return m_out.name; }

    // An error stops the layout; every later step throws it again.

private:
    friend class Report;
    explicit PageLayout(Report& report);
    template <class Until>
    void run(Until until);

    PreparedReport m_out;
    std::unique_ptr<Layout> m_layout;
    bool m_finished = false;
    std::exception_ptr m_error;
};

} // namespace qv::report
