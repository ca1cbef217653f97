/*
 * Turns a loaded template and its bound data sources into prepared pages and CSV rows. A Report
 * holds the template, the bindings and the named formats; startLayout() hands them to a Layout,
 * which writes into the PageLayout's PreparedReport one step at a time. A step opens or closes a
 * page template, enters a data band, or advances the innermost band being walked, and bands nest
 * through a stack of frames. Between runs the sources' rows are put back, and the next run moves
 * them again before going on. The page count is unknown until the end, so texts carry a mark for
 * it that is replaced after the last step.
 */
#include "report/report.h"

#include "data/dataset.h"
#include "data/fieldvalue.h"
#include "data/numeric.h"
#include "platform/displayformat.h"
#include "platform/formats.h"
#include "report/barcode.h"
#include "report/datasource.h"
#include "report/render.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace qv::report {

// Starts on an empty template, not a null pointer, because Layout dereferences it without a check.
Report::Report() : m_template(std::make_shared<const Template>()) {}
Report::~Report() = default;

void Report::load(const QString& path)
{
    // Emptied before the file is read: when loadTemplate() throws, the report is left unloaded and
    // startLayout() refuses it, so the previous template is not printed under the new name.
    // Bindings and named formats survive, as clear() does not touch them.
    clear();
    m_template = std::make_shared<const Template>(loadTemplate(path));
    m_fileName = path;
    m_loaded = true;
}

void Report::loadFromText(const QString& xml, const QString& folder)
{
    // As in load(), a parse error leaves the report unloaded. The file name stays empty here,
    // since the text came from no file.
    clear();
    m_template = std::make_shared<const Template>(parseTemplate(xml, folder));
    m_loaded = true;
}

void Report::clear()
{
    m_template = std::make_shared<const Template>();
    m_loaded = false;
    m_fileName.clear();
}

void Report::bind(const QString& slot, std::shared_ptr<DataSource> source)
{
    // Slots are keyed in upper case, so bind(), unbind(), slot() and the template's own references
    // match whatever the case. Binding a name again replaces its source; a layout already started
    // keeps the one it copied.
    m_slots.insert(slot.toUpper(), std::move(source));
}

void Report::bind(const QString& slot, data::DataSet* dataSet)
{
    bind(slot, std::make_shared<DataSetSource>(dataSet));
}

void Report::bind(const QString& slot, MemoryTable* table)
{
    bind(slot, std::make_shared<MemoryTableSource>(table));
}

void Report::unbind(const QString& slot)
{
    m_slots.remove(slot.toUpper());
}

DataSource* Report::slot(const QString& name) const
{
    auto it = m_slots.find(name.toUpper());
    return it == m_slots.end() ? nullptr : it->get();
}

void Report::setNamedFormat(const QString& name, const QString& picture)
{
    // Keyed in lower case; Layout::picture() lowers the name it looks up in the same way, and the
    // two must stay alike.
    m_formats.insert(name.toLower(), picture);
}

namespace {

// Stands for the page count until the last page is known.
// Copies of one row's band at the most.
constexpr int kMaxCopies = 10000;

// Framed by private-use characters so that ordinary text does not match it. complete() swaps it
// for the count, and PageLayout::page() shows "?" in its place until then.
const QString kTotalPagesMark = QStringLiteral("\uE000TP\uE000");

// An exact running sum: decimals align on the largest scale seen.
struct Accumulator {
    data::Numeric total;
    bool overflowed = false;
    qint64 count = 0;

    // Clears the overflow flag and the count along with the total, so a group that overflowed does
    // not spoil the next one.
    void reset() { *this = Accumulator(); }

    // Adds or subtracts one value. Empty and null values leave the total alone. Numeric and
    // floating values are taken as numbers; anything else must convert to a whole number, so the
    // text "12" adds 12 while "abc" throws at once, unlike an overflow, which is kept for sum().
    void add(const QVariant& v, bool minus = false)
    {
        ++count;
        if (!v.isValid() || v.isNull())
            return;
        data::Numeric n;
        if (v.userType() == qMetaTypeId<data::Numeric>()) {
            n = v.value<data::Numeric>();
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            n = data::Numeric::fromDouble(v.toDouble(), 6);
        } else {
            bool ok = false;
            const qint64 i = v.toLongLong(&ok);
            if (!ok)
                throw ReportError(QStringLiteral("Sayı olmayan bir alan toplanamaz: \"%1\".").arg(v.toString()));
            n = data::Numeric::fromInteger(i);
        }
        // The sum is only an error once it is printed, so a band whose
        // total is never shown still renders.
        try {
            if (minus)
                total -= n;
            else
                total += n;
        } catch (const std::overflow_error&) {
            overflowed = true;
        }
    }

    QVariant sum() const
    {
        if (overflowed)
            throw ReportError(QStringLiteral("Toplam çok büyük."));
        return QVariant::fromValue(total);
    }
};

// Empty, or a number that is zero ("0", "0,00", "-0").
bool zeroOrEmpty(const QString& s)
{
    // Only zeros, separators, minus signs and spaces pass, so "0,05" fails on its 5 and counts as
    // a value, as does a word.
    for (QChar c : s.trimmed())
        if (c != u'0' && c != u',' && c != u'.' && c != u'-' && c != u' ')
            return false;
    return true;
}

bool truthy(const QString& s)
{
    const QString t = s.trimmed();
    return t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || t == QStringLiteral("1");
}

} // namespace

// Lays a report out one step at a time (a band placed, a row begun or
// ended), so it can stop after any step and go on later: where it stands is
// the page template and data band being printed and a frame per data band
// being walked, masters below their details.
class Layout {
public:
    // Takes its own share of the template and copies of the bindings, resolver and formats, so
    // loading or rebinding on the report does not disturb a layout under way. Only the output is
    // held by reference, and must outlive this object.
    Layout(Report& report, PreparedReport& prepared)
        : tp(report.m_template)
        , t(*tp)
        , bound(report.m_slots)
        , resolver(report.m_resolver)
        , formats(report.m_formats)
        , out(prepared)
    {
    }

    // Binds the slots and checks the template: throws for one that cannot
    // run.
    void start()
    {
        out.name = t.name;
        now = QDateTime::currentDateTime();
        // One accumulator per aggregate of the template, in the same order: bands and text parts
        // refer to them by index. The size is fixed here, before any band activates one.
        acc.resize(t.aggregates.size());
        // Must come before validate(), which looks the slots up in m_states.
        bindSlots();
        validate();
    }

    // Steps while `more` says so: false once the report is laid out whole.
    // The sources' rows are put back whenever it stops, error or not.
    bool run(const std::function<bool()>& more)
    {
        // The sources may have been moved by others since the last run, so they are set back to
        // the layout's rows before a step reads them.
        resume();
        try {
            while (more()) {
                if (!step()) {
                    restoreSlots();
                    complete();
                    return false;
                }
            }
        } catch (...) {
            restoreSlots();
            throw;
        }
        restoreSlots();
        return true;
    }

private:
    struct SlotState {
        DataSource* source = nullptr;
        // The row field values are read from. It starts as the source's current row, so a title
        // outside any data band prints that row's fields; -1 gives empty values.
        int row = -1;
        // Where the source stood when the layout started, for restoreSlots(); -1 when it was
        // closed then, and it is not moved back.
        int saved = -1;
        bool moved = false;
        // Field indexes by upper-case name, filled by fieldOf() so a name is looked up once per
        // slot.
        QHash<QString, int> fields;
    };

    // A data band being walked.
    struct Frame {
        const Band* band;
        SlotState* s;
        // The index of each group's field, outermost group first, in step with band->groups. It is
        // -1 for a field the closed source could not name.
        std::vector<int> groupFields;
        int row = 0;
        // The next detail band to enter for the current row; set to 0 again for each row.
        size_t detail = 0;
        // The part of the row that the next advance() handles. It goes Row, Details (once per
        // detail band and once more to find none left), RowEnd, then Row for the next row.
        enum class At { Row, Details, RowEnd } at = At::Row;
    };

    // Only the texts that named the page count are gone through: a report
    // of thousands of pages ends in one short step.
    void complete()
    {
        const QString total = QString::number(out.pages.size());
        for (const auto& [p, i] : marked)
            out.pages[p].items[i].text.replace(kTotalPagesMark, total);
        for (size_t r : markedRows)
            for (QString& cell : out.rows[r])
                cell.replace(kTotalPagesMark, total);
    }

    // One step; false when there is nothing left to lay out.
    bool step()
    {
        // An open frame goes first, whatever the stage: the next data band of the page waits until
        // the frames of the last one, details included, are gone.
        if (!frames.empty()) {
            advance();
            return true;
        }
        switch (stage) {
        case Stage::PageStart:
            // Reached after the last page template, and at once when the template has no pages.
            // Done makes further calls return false too.
            if (pageIndex == t.pages.size()) {
                stage = Stage::Done;
                return false;
            }
            beginPage(t.pages[pageIndex]);
            bandIndex = 0;
            stage = Stage::Bands;
            return true;
        case Stage::Bands:
            if (bandIndex == pt->data.size()) {
                endPage();
                ++pageIndex;
                stage = Stage::PageStart;
            } else {
                enter(pt->data[bandIndex++]);
            }
            return true;
        case Stage::Done:
            break;
        }
        return false;
    }

    // --- slots and values ------------------------------------------------

    void bindSlots()
    {
        // The states are inserted together here, before any pointer to one is taken. Frames and
        // movedOrder keep such pointers, and a later insert into the hash could move the entries
        // under them.
        for (auto it = bound.begin(); it != bound.end(); ++it) {
            SlotState s;
            s.source = it->get();
            if (s.source && s.source->isOpen()) {
                s.saved = s.source->currentRow();
                s.row = s.saved;
            }
            m_states.insert(it.key(), s);
        }
    }

    // In the order they were first moved, so a master is back on its row
    // before its details are.
    void restoreSlots()
    {
        for (SlotState* s : movedOrder) {
            if (s->source->isOpen() && s->saved >= 0) {
                try {
                    s->source->moveTo(s->saved);
                } catch (...) {
                    // Putting the cursor back is a courtesy; the report stands.
                }
            }
        }
        // Tells the next run() to move the sources again; with none moved there is nothing to
        // resume.
        paused = !movedOrder.empty();
    }

    // The rows the layout stood on before it stopped, masters first.
    void resume()
    {
        if (!paused)
            return;
        paused = false;
        for (SlotState* s : movedOrder)
            if (s->source->isOpen() && s->row >= 0)
                s->source->moveTo(s->row);
    }

    // Sets the row the layout reads and the source's own cursor together. The first move of a slot
    // records its place in movedOrder, which restoreSlots() and resume() both follow, so masters
    // come before their details.
    void moveSlot(SlotState& s, int row)
    {
        s.row = row;
        s.source->moveTo(row);
        if (!s.moved)
            movedOrder.push_back(&s);
        s.moved = true;
    }

    static bool hasRow(SlotState& s, int row) { return s.source->isOpen() && s.source->hasRow(row); }

    SlotState& slotState(const QString& name)
    {
        auto it = m_states.find(name.toUpper());
        if (it == m_states.end() || !it->source)
            throw ReportError(QStringLiteral("Şablon \"%1\" veri kaynağını kullanıyor ama bu kaynak bağlanmamış.").arg(name));
        return *it;
    }

    // Resolves a field name to its index and remembers it. An unknown field is an error only when
    // the source is open; for a closed one -1 is kept, and callers take that as an empty value.
    int fieldOf(SlotState& s, const QString& slot, const QString& field)
    {
        const QString key = field.toUpper();
        auto it = s.fields.find(key);
        if (it != s.fields.end())
            return *it;
        const int i = s.source->fieldIndex(field);
        if (i < 0 && s.source->isOpen())
            throw ReportError(QStringLiteral("\"%1\" veri kaynağında \"%2\" alanı yok.").arg(slot, field));
        s.fields.insert(key, i);
        return i;
    }

    // Reads by s.row, not by the source's cursor. A closed source, an unresolved field or a slot
    // with no current row gives an empty value instead of an error.
    QVariant fieldValue(const QString& slot, const QString& field)
    {
        SlotState& s = slotState(slot);
        if (!s.source->isOpen())
            return {};
        const int f = fieldOf(s, slot, field);
        return f < 0 || s.row < 0 ? QVariant() : s.source->value(s.row, f);
    }

    // The exact sum of the terms; empty when every term is.
    QVariant fieldSum(const TextPart& p)
    {
        const QVariant first = fieldValue(p.slot, p.field);
        // A single field is returned as it is, so text, dates and pictures pass through; only a
        // part with further terms goes through the accumulator and must be numeric.
        if (p.terms.isEmpty())
            return first;
        Accumulator a;
        // Tells an empty result from a zero one: 10 plus an empty term less 2 gives 8, three empty
        // terms give nothing, and 5 less 5 gives 0.
        bool any = !first.isNull();
        a.add(first);
        for (const TextPart::Term& t : p.terms) {
            const QVariant v = fieldValue(t.slot, t.field);
            any = any || !v.isNull();
            a.add(v, t.minus);
        }
        return any ? a.sum() : QVariant();
    }

    // Resolves the slots and fields named by an expression so a wrong name stops the report before
    // its first page. Variables are not looked up here; variable() throws for an unknown one when
    // its text is evaluated.
    void validateExpression(const Expression& e)
    {
        for (const TextPart& p : e.parts) {
            if (p.kind == TextPart::Kind::Field || p.kind == TextPart::Kind::Sum) {
                SlotState& s = slotState(p.slot);
                fieldOf(s, p.slot, p.field);
                for (const TextPart::Term& t : p.terms)
                    fieldOf(slotState(t.slot), t.slot, t.field);
            } else if (p.kind == TextPart::Kind::Count) {
                slotState(p.slot);
            }
        }
    }

    // Goes down through group bands, header, details and footer. Resolving the names here also
    // fills each slot's field cache.
    void validateBand(const Band& b)
    {
        for (const ReportObject& o : b.objects) {
            validateExpression(o.text);
            validateExpression(o.printIf);
            if (!o.pictureSlot.isEmpty())
                fieldOf(slotState(o.pictureSlot), o.pictureSlot, o.pictureField);
        }
        if (b.kind == Band::Kind::Data) {
            SlotState& s = slotState(b.slot);
            validateExpression(b.pageBreakBefore);
            validateExpression(b.pageBreakAfter);
            validateExpression(b.copies);
            for (const Group& g : b.groups) {
                fieldOf(s, b.slot, g.field);
                validateExpression(g.pageBreakBefore);
                if (g.header)
                    validateBand(*g.header);
                if (g.footer)
                    validateBand(*g.footer);
            }
            if (b.header)
                validateBand(*b.header);
            for (const Band& d : b.details)
                validateBand(d);
            if (b.footer)
                validateBand(*b.footer);
        }
    }

    void validate()
    {
        for (const PageTemplate& p : t.pages) {
            for (const auto* b : {p.title.get(), p.pageHeader.get(), p.pageFooter.get(), p.summary.get()})
                if (b)
                    validateBand(*b);
            for (const Band& b : p.data)
                validateBand(b);
        }
    }

    // The program's resolver comes first, so it can override a value the template holds under the
    // same name; the template's own are looked up in lower case. A name neither knows is an error,
    // not an empty text.
    QString variable(const QString& name)
    {
        if (resolver)
            if (std::optional<QString> v = resolver(name))
                return *v;
        auto it = t.variables.find(name.toLower());
        if (it != t.variables.end())
            return *it;
        throw ReportError(QStringLiteral("Şablondaki [%1] değişkenini program tanımıyor.").arg(name));
    }

    // A named format gives its picture; any other text is taken to be a picture already.
    QString picture(const QString& format) const
    {
        auto it = formats.find(format.toLower());
        return it == formats.end() ? format : *it;
    }

    // Turns a value into the text printed for it, by its type and the object's formats. Null gives
    // an empty text, not "0", which also makes printIf treat an empty field as nothing to print.
    QString format(const QVariant& v, const ReportObject& o) const
    {
        if (!v.isValid() || v.isNull())
            return {};
        if (v.userType() == qMetaTypeId<data::Numeric>()) {
            const auto n = v.value<data::Numeric>();
            // Unformatted: the exact amount, its trailing zeros dropped.
            return o.numberFormat.isEmpty() ? data::variantToString(v)
                                            : platform::formatPicture(picture(o.numberFormat), n.units(), n.scale());
        }
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return o.numberFormat.isEmpty() ? QString::number(v.toLongLong())
                                            : platform::formatPicture(picture(o.numberFormat), v.toLongLong(), 0);
        case QMetaType::Double:
        case QMetaType::Float:
            if (!o.numberFormat.isEmpty())
                return platform::formatPicture(picture(o.numberFormat), v.toDouble());
            // Without a format, the fewest digits that still give the same number, and never an
            // exponent; the point is then changed to the platform's separator.
            return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                .replace(u'.', platform::kDecimalSeparator);
        case QMetaType::QDate:
            // Month and day names in the program's language.
            return QLocale().toString(v.toDate(), o.dateFormat.isEmpty() ? platform::kDateFormat : o.dateFormat);
        case QMetaType::QTime:
            return QLocale().toString(v.toTime(), o.dateFormat.isEmpty() ? platform::kTimeFormat : o.dateFormat);
        case QMetaType::QDateTime:
            return QLocale().toString(v.toDateTime(), o.dateFormat.isEmpty()
                                                          ? platform::kDateFormat + u' ' + platform::kTimeFormat
                                                          : o.dateFormat);
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        // Binary values have no text form and print as nothing; pictureOf() reads them from the
        // field directly.
        case QMetaType::QByteArray:
            return {};
        default:
            return v.toString();
        }
    }

    // Joins the parts into one text, reading the state at this moment: current rows, running sums,
    // page and line numbers. It is called again for measuring, conditions and painting, so the
    // same expression may give different text after accumulate() or newPage().
    QString evaluate(const Expression& e, const ReportObject& o)
    {
        QString s;
        for (const TextPart& p : e.parts) {
            switch (p.kind) {
            case TextPart::Kind::Literal:
                s += p.text;
                break;
            case TextPart::Kind::Field:
                s += format(fieldSum(p), o);
                break;
            case TextPart::Kind::Variable:
                s += variable(p.text);
                break;
            case TextPart::Kind::Sum:
                s += format(acc[size_t(p.aggregate)].sum(), o);
                break;
            case TextPart::Kind::Count:
                s += QString::number(acc[size_t(p.aggregate)].count);
                break;
            case TextPart::Kind::Page:
                s += QString::number(pageNo);
                break;
            case TextPart::Kind::TotalPages:
                s += kTotalPagesMark;
                break;
            case TextPart::Kind::Line:
                // The row number in the innermost data band being walked, from 1, or 0 outside
                // any. A band's own header is printed before its entry is pushed, so it sees the
                // number of the band around it.
                s += QString::number(lines.empty() ? 0 : lines.back());
                break;
            case TextPart::Kind::Date:
                s += QLocale().toString(now.date(), o.dateFormat.isEmpty() ? platform::kDateFormat : o.dateFormat);
                break;
            case TextPart::Kind::Time:
                s += QLocale().toString(now.time(), o.dateFormat.isEmpty() ? platform::kTimeFormat : o.dateFormat);
                break;
            }
        }
        return s;
    }

    // Used for page breaks, where only "true" or "1" means yes. This is stricter than printed(): a
    // value of "5" prints an object but breaks no page. An absent expression means no break.
    bool condition(const Expression& e)
    {
        return !e.isEmpty() && truthy(evaluate(e, ReportObject()));
    }

    // A band's copies for the row being printed: its expression read as a
    // whole number; none for an empty, zero or negative count. Kept within
    // what a label run can mean, so a mistyped count cannot run away.
    int copies(const Band& b)
    {
        if (b.copies.isEmpty())
            return 1;
        QString v = evaluate(b.copies, ReportObject()).trimmed();
        // Dots are taken as thousands separators and the part after a comma is dropped: "1.250,75"
        // becomes "1250,75", then 1250. Text that is no number gives 0, and 25000 is held to
        // 10000.
        v.remove(u'.');
        v = v.section(u',', 0, 0);
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? std::clamp(n, 0, kMaxCopies) : 0;
    }

    // An object without a condition prints; otherwise an empty or zero result hides it.
    bool printed(const ReportObject& o)
    {
        return o.printIf.isEmpty() || !zeroOrEmpty(evaluate(o.printIf, ReportObject()));
    }

    // --- aggregates --------------------------------------------------------

    void activate(const Band* b)
    {
        if (!b)
            return;
        for (int a : b->aggregates) {
            acc[size_t(a)].reset();
            if (std::find(active.begin(), active.end(), a) == active.end())
                active.push_back(a);
        }
    }

    void deactivate(const Band* b)
    {
        if (!b)
            return;
        for (int a : b->aggregates)
            active.erase(std::remove(active.begin(), active.end(), a), active.end());
    }

    // Adds one printed row to the active aggregates over its slot. An outer band's aggregates stay
    // active while its details run, so a master's footer can total a detail slot over several
    // master rows.
    void accumulate(const QString& slot, int row)
    {
        for (int a : active) {
            const AggregateDef& d = t.aggregates[size_t(a)];
            if (d.slot.compare(slot, Qt::CaseInsensitive) != 0)
                continue;
            if (d.kind == TextPart::Kind::Count) {
                ++acc[size_t(a)].count;
                continue;
            }
            SlotState& s = slotState(slot);
            const int f = fieldOf(s, slot, d.field);
            acc[size_t(a)].add(f < 0 ? QVariant() : s.source->value(row, f));
        }
    }

    // --- pages and bands ---------------------------------------------------

    double usableHeight() const { return pt->size.height() - pt->top - pt->bottom; }
    // Where ordinary bands must end, measured from the top margin. With a page 297 high, margins
    // of 10 and a footer of 15, the usable height is 277 and the limit 262, which is also where
    // finishPage() puts the footer. Room is kept for the footer even on a last page that does not
    // print it.
    double bottomLimit() const { return usableHeight() - (pt->pageFooter ? pt->pageFooter->height : 0); }

    void beginPage(const PageTemplate& p)
    {
        pt = &p;
        // No headers yet: the title goes above the page header on a first page, so both are
        // printed here in that order. The header may also be left out here, while later pages get
        // it from startPage().
        startPage(false);
        if (p.title)
            printBand(*p.title);
        if (p.pageHeader && p.pageHeader->printOnFirstPage)
            printBand(*p.pageHeader, true);
        activate(p.summary.get());
    }

    void endPage()
    {
        // The summary is printed while its sums still stand, and may itself run over to a new
        // page; only then is the last page closed.
        if (pt->summary)
            printBand(*pt->summary);
        deactivate(pt->summary.get());
        finishPage(true);
    }

    void startPage(bool withHeaders)
    {
        out.pages.emplace_back();
        // Taken afresh for each page, since adding a page may move the earlier ones in memory.
        page = &out.pages.back();
        page->size = pt->size;
        ++pageNo;
        y = 0;
        hasContent = false;
        if (pt->pageFooter) {
            // The page footer's sums cover the rows of its own page.
            deactivate(pt->pageFooter.get());
            activate(pt->pageFooter.get());
        }
        if (!withHeaders)
            return;
        if (pt->pageHeader)
            printBand(*pt->pageHeader, true);
        // Column headers of the bands still open, outermost first, so a table that runs on has its
        // headings again.
        for (const Band* h : repeating)
            printBand(*h, true);
    }

    void finishPage(bool last)
    {
        const Band* f = pt->pageFooter.get();
        if (f && (!last || f->printOnLastPage)) {
            // Pinned to the bottom of the page wherever the bands stopped. It goes straight to
            // emitBand() at its design height: it does not grow, and it stays out of the CSV rows.
            y = usableHeight() - f->height;
            emitBand(*f, f->height, false);
        }
    }

    void newPage()
    {
        finishPage(false);
        startPage(true);
    }

    // The height a band needs with its growing texts, with the grown height of each object in
    // `heights`, or -1 to keep its own. In a band 6 high, a text at 1 with a height of 5 that
    // needs 14 gives 14 for the object and 15 for the band. Hidden texts do not count.
    double measure(const Band& b, std::vector<double>& heights)
    {
        double h = b.height;
        heights.assign(b.objects.size(), -1);
        if (!b.canGrow)
            return h;
        for (size_t i = 0; i < b.objects.size(); ++i) {
            const ReportObject& o = b.objects[i];
            if (o.kind != ReportObject::Kind::Text || !o.grow || !printed(o))
                continue;
            const double needed = textHeight(o.font, evaluate(o.text, o), o.rect.width(), o.wrap);
            if (needed > o.rect.height()) {
                heights[i] = needed;
                h = std::max(h, o.rect.y() + needed);
            }
        }
        return h;
    }

    // Places a band at the current position, on a new page when it does not
    // fit (a band taller than a page is placed anyway, cut at the bottom).
    void printBand(const Band& b, bool pageBand = false, const std::function<void()>& placed = {})
    {
        std::vector<double> heights;
        const double h = measure(b, heights);
        // The hasContent test ends what would be an endless run of new pages for a band taller
        // than a page. Page bands skip the check, so a header printed by newPage() cannot call it
        // again. The small margin absorbs rounding in the added heights.
        if (!pageBand && hasContent && y + h > bottomLimit() + 1e-6)
            newPage();
        // Called after any page break and before the texts are evaluated, so a row is added to the
        // footer sums of the page it lands on, and a running total in the band already includes
        // it.
        if (placed)
            placed();
        emitBand(b, h, !pageBand, &heights);
        y += h;
        if (!pageBand)
            hasContent = true;
    }

    // Turns a band's objects into page items at the current y, without moving y. With `csv` set,
    // its texts also become one CSV row; barcodes, pictures and shapes do not.
    void emitBand(const Band& b, double height, bool csv, const std::vector<double>* grown = nullptr)
    {
        const QPointF origin(pt->left, pt->top + y);
        QList<QPair<QPointF, QString>> cells;
        for (size_t i = 0; i < b.objects.size(); ++i) {
            const ReportObject& o = b.objects[i];
            if (o.kind == ReportObject::Kind::Text && !printed(o))
                continue;
            QRectF rect = o.rect.translated(origin);
            if (grown && i < grown->size() && (*grown)[i] > 0)
                rect.setHeight((*grown)[i]);
            // Nothing is drawn below the band.
            if (o.kind != ReportObject::Kind::Line)
                rect.setBottom(std::min(rect.bottom(), origin.y() + height));
            PreparedItem item;
            item.color = o.color;
            item.fill = o.fill;
            item.lineWidth = o.lineWidth;
            switch (o.kind) {
            case ReportObject::Kind::Text:
                item.kind = PreparedItem::Kind::Text;
                item.rect = rect;
                item.text = evaluate(o.text, o);
                item.font = o.font;
                item.align = o.align;
                item.valign = o.valign;
                item.wrap = o.wrap;
                item.frame = o.frame;
                cells.append({o.rect.topLeft(), item.text});
                break;
            case ReportObject::Kind::Line:
                item.kind = PreparedItem::Kind::Line;
                item.line = QLineF(o.rect.topLeft() + origin, o.rect.bottomRight() + origin);
                break;
            case ReportObject::Kind::Rect:
                item.kind = PreparedItem::Kind::Rect;
                item.rect = rect;
                break;
            case ReportObject::Kind::Picture: {
                item.kind = PreparedItem::Kind::Image;
                item.rect = rect;
                item.keepAspect = o.keepAspect;
                item.image = pictureOf(o);
                // Skips the whole object, so an empty picture field leaves no item; a barcode with
                // no data is passed over the same way.
                if (item.image.isNull())
                    continue;
                break;
            }
            case ReportObject::Kind::Barcode: {
                const QString data = evaluate(o.text, o).trimmed();
                if (data.isEmpty())
                    continue;
                QString shown = data;
                std::optional<Modules> m = o.barcode == ReportObject::BarcodeType::Ean13 ? encodeEan13(data, &shown)
                                                                                        : encodeCode128(data);
                item.rect = rect;
                item.font = o.font;
                if (!m) {
                    // A wrong code is never drawn as if it were right.
                    item.kind = PreparedItem::Kind::Text;
                    item.text = QStringLiteral("Hatalı barkod: %1").arg(data);
                    item.align = HAlign::Center;
                    item.valign = VAlign::Center;
                } else {
                    item.kind = PreparedItem::Kind::Bars;
                    item.modules = std::move(*m);
                    item.text = o.showText ? shown : QString();
                }
                break;
            }
            }
            // The item's index is the page's size before it is added. Only templates that use the
            // page count are searched, which spares the rest a scan of each text.
            if (t.usesTotalPages && item.text.contains(kTotalPagesMark))
                marked.emplace_back(out.pages.size() - 1, page->items.size());
            page->items.push_back(std::move(item));
        }
        if (csv && !cells.isEmpty()) {
            // Reading order, by row then left to right. Heights are rounded first, so texts at 1.8
            // and 2.1 both count as 2 and are ordered by x, although they were not placed quite
            // level.
            std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
                const double ay = std::round(a.first.y()), by = std::round(b.first.y());
                return ay != by ? ay < by : a.first.x() < b.first.x();
            });
            QStringList row;
            bool mark = false;
            for (const auto& c : cells) {
                row << c.second;
                mark = mark || (t.usesTotalPages && c.second.contains(kTotalPagesMark));
            }
            if (mark)
                markedRows.push_back(out.rows.size());
            out.rows.push_back(row);
        }
    }

    QImage pictureOf(const ReportObject& o)
    {
        // A picture file is read once and kept for later rows, its path relative to the template's
        // folder. A missing file stops the report, while an empty field or bytes that hold no
        // image only give a null image, which emitBand() leaves out.
        if (!o.pictureFile.isEmpty()) {
            auto it = pictures.find(o.pictureFile);
            if (it != pictures.end())
                return *it;
            const QString path = QDir(t.folder).filePath(o.pictureFile);
            QImage image(path);
            if (image.isNull())
                throw ReportError(QStringLiteral("Resim dosyası okunamadı:\n%1").arg(path));
            pictures.insert(o.pictureFile, image);
            return image;
        }
        const QVariant v = fieldValue(o.pictureSlot, o.pictureField);
        if (!v.isValid() || v.isNull())
            return {};
        return QImage::fromData(v.toByteArray());
    }

    // The rows of a data band with its groups, details and footer, a step
    // at a time: its header here, then a frame that advance() walks.
    void enter(const Band& b)
    {
        SlotState& s = slotState(b.slot);
        // An empty band leaves nothing, header and footer included, unless it asks to be printed
        // empty; then a frame is pushed all the same and leave() prints the footer on its first
        // step.
        if (!hasRow(s, 0) && !b.printIfEmpty)
            return;
        activate(b.footer.get());
        if (b.header) {
            // Printed before it joins `repeating`: if it has to go to a new page itself,
            // startPage() would otherwise print it there a second time.
            printBand(*b.header);
            if (b.repeatHeader)
                repeating.push_back(b.header.get());
        }
        Frame f{&b, &s, {}};
        for (const Group& g : b.groups)
            f.groupFields.push_back(fieldOf(s, b.slot, g.field));
        lines.push_back(0);
        frames.push_back(std::move(f));
    }

    // The outermost group that changes between two rows; groups inside it
    // change with it.
    static int changedLevel(const Frame& f, int row, int next)
    {
        for (size_t k = 0; k < f.groupFields.size(); ++k)
            if (f.groupFields[k] >= 0
                && !sameValue(f.s->source->value(row, f.groupFields[k]), f.s->source->value(next, f.groupFields[k])))
                return int(k);
        return int(f.groupFields.size());
    }

    void advance()
    {
        Frame& f = frames.back();
        const Band& b = *f.band;
        SlotState& s = *f.s;
        const int row = f.row;
        switch (f.at) {
        case Frame::At::Row: {
            if (!hasRow(s, row)) {
                leave();
                return;
            }
            // Moved before the conditions below, which read the fields of this row, not of the one
            // before.
            moveSlot(s, row);
            lines.back() = row + 1;

            // The first row never breaks the page. After a break hasContent is false, as repeated
            // headers do not set it, so the group conditions below cannot add a second break and
            // leave a blank page.
            if (row > 0 && hasContent && condition(b.pageBreakBefore))
                newPage();
            const int from = row == 0 ? 0 : changedLevel(f, row - 1, row);
            if (row > 0 && hasContent)
                for (size_t k = size_t(from); k < b.groups.size(); ++k)
                    if (condition(b.groups[k].pageBreakBefore)) {
                        newPage();
                        break;
                    }
            // From the outermost changed group inwards. Sums restart before the header is printed
            // and before the row is counted.
            for (size_t k = size_t(from); k < b.groups.size(); ++k) {
                activate(b.groups[k].footer.get());
                if (b.groups[k].header)
                    printBand(*b.groups[k].header);
            }

            // Counted once the row has its page, so page footers sum their own
            // rows; a row printed several times counts once.
            const int times = copies(b);
            // With 0 copies the row is neither printed nor added to any sum, but its details are
            // still walked.
            for (int c = 0; c < times; ++c)
                printBand(b, false, [&] {
                    if (c == 0)
                        accumulate(b.slot, row);
                });
            f.detail = 0;
            f.at = Frame::At::Details;
            return;
        }
        case Frame::At::Details:
            // A detail over the same slot moved it; this band's row is ours again.
            s.row = row;
            if (f.detail < b.details.size()) {
                // Entering may add a frame: f is not to be used after it.
                enter(b.details[f.detail++]);
                return;
            }
            f.at = Frame::At::RowEnd;
            return;
        case Frame::At::RowEnd: {
            const bool last = !hasRow(s, row + 1);
            const int to = last ? 0 : changedLevel(f, row, row + 1);
            // Closes the ended groups from the inside out, each footer printed before its sums
            // stop. With three groups and a change at level 1, k runs 2 then 1. After the last row
            // the level is 0, so every group closes.
            for (size_t k = b.groups.size(); k-- > size_t(to);) {
                if (b.groups[k].footer)
                    printBand(*b.groups[k].footer);
                deactivate(b.groups[k].footer.get());
            }
            f.row = row + 1;
            f.at = Frame::At::Row;
            // Read while the current row still stands. There is no break after the last row, so
            // the footers and summary are not pushed to a page of their own.
            if (!last && condition(b.pageBreakAfter))
                newPage();
            return;
        }
        }
    }

    void leave()
    {
        // Refers to the template's band, not to the frame, so it stays valid after the pop.
        const Band& b = *frames.back().band;
        frames.pop_back();
        lines.pop_back();
        if (b.header && b.repeatHeader)
            repeating.pop_back();
        if (b.footer)
            printBand(*b.footer);
        deactivate(b.footer.get());
    }

    // Declared before `t`, which refers to what it points at: members are initialized in this
    // order, and this share keeps the template alive.
    std::shared_ptr<const Template> tp;
    const Template& t;
    QHash<QString, std::shared_ptr<DataSource>> bound;
    VariableResolver resolver;
    QHash<QString, QString> formats;
    PreparedReport& out;

    enum class Stage { PageStart, Bands, Done };
    Stage stage = Stage::PageStart;
    size_t pageIndex = 0;
    size_t bandIndex = 0;
    std::vector<Frame> frames;
    std::vector<SlotState*> movedOrder;
    bool paused = false;

    const PageTemplate* pt = nullptr;
    PreparedPage* page = nullptr;
    int pageNo = 0;
    // The position of the next band, from the top margin down.
    double y = 0;
    // Whether an ordinary band stands on this page; page headers and repeated headers do not
    // count. Page breaks depend on it.
    bool hasContent = false;
    QDateTime now;
    QHash<QString, SlotState> m_states;
    std::vector<Accumulator> acc;
    std::vector<int> active;
    std::vector<const Band*> repeating;
    // The items (page, index) and CSV rows whose text holds the page count's
    // mark.
    std::vector<std::pair<size_t, size_t>> marked;
    std::vector<size_t> markedRows;
    std::vector<int> lines;
    QHash<QString, QImage> pictures;
};

PreparedReport Report::prepare()
{
    std::unique_ptr<PageLayout> layout = startLayout();
    layout->finish();
    // finish() gives only a const reference, so the result is moved out of the layout, which is
    // dropped here, instead of copying every page.
    return std::move(layout->m_out);
}

std::unique_ptr<PageLayout> Report::startLayout()
{
    if (!m_loaded)
        throw ReportError(QStringLiteral("Yüklenmiş bir şablon yok."));
    return std::unique_ptr<PageLayout>(new PageLayout(*this));
}

// --- PageLayout ------------------------------------------------------------

PageLayout::PageLayout(Report& report) : m_layout(std::make_unique<Layout>(report, m_out))
{
    // Binding and validation happen at once, so a template that cannot run throws from
    // startLayout() and not from a later step.
    m_layout->start();
}

// Wraps a report that is already laid out: with no Layout and m_finished set, the run calls return
// at once.
PageLayout::PageLayout(PreparedReport done) : m_out(std::move(done)), m_finished(true) {}

// Defined here, where Layout is a complete type and its unique_ptr can delete it.
PageLayout::~PageLayout() = default;

int PageLayout::pagesReady() const
{
    // Every page but the one being filled.
    const int n = int(m_out.pages.size());
    // One page begun gives 0, three give 2. Before the first step there is none, and the bound
    // keeps that from becoming -1.
    return m_finished ? n : std::max(0, n - 1);
}

template <class Until>
void PageLayout::run(Until until)
{
    // An error is final: the half-done layout has been dropped, so each later call throws the same
    // error again instead of going on from a broken state.
    if (m_error)
        std::rethrow_exception(m_error);
    if (m_finished)
        return;
    try {
        if (!m_layout->run(until)) {
            m_finished = true;
            // The layout is no longer needed, and dropping it releases its share of the sources.
            m_layout.reset();
        }
    } catch (...) {
        m_error = std::current_exception();
        m_layout.reset();
        throw;
    }
}

void PageLayout::layOutTo(int page)
{
    // The index counts from 0, so page 0 is ready once a second page has begun or the report has
    // ended. An index past the end just lays out the whole report.
    run([&] { return pagesReady() <= page; });
}

void PageLayout::layOutFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    // A step at least, however short the time.
    bool first = true;
    // The clock is read only between steps, so a slow step can run past the time. With 0 ms one
    // step is still taken, and repeated calls do reach the end.
    run([&] { return std::exchange(first, false) || !clock.hasExpired(ms); });
}

const PreparedReport& PageLayout::finish()
{
    run([] { return true; });
    return m_out;
}

PreparedPage PageLayout::page(int index) const
{
    // Works on a copy: the mark must stay in m_out for complete() to find and replace.
    PreparedPage p = m_out.pages.at(size_t(index));
    if (!m_finished)
        for (PreparedItem& item : p.items)
            item.text.replace(kTotalPagesMark, QStringLiteral("?"));
    return p;
}

} // namespace qv::report
