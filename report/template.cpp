/*
 * Turns a report template written as XML into a Template, or throws ReportError with a message for
 * the user. loadTemplate reads the file and hands its text to parseTemplate, where pugixml builds
 * a tree and a Parser walks it from the root through pages and bands down to the objects. Texts
 * and conditions go through parseExpression, which cuts them into literal and bracketed parts. The
 * walk shares one Template: expressions add their aggregates to it and set its usesTotalPages
 * while the pages are still being built. Slots, fields and variables are checked for their form
 * here, not for whether they exist.
 */
#include "report/template.h"

#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace qv::report {

// toStdString() writes UTF-8, so what() has to be read back as UTF-8 or the Turkish letters in the
// messages break.
ReportError::ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}

// Sizes are in millimetres and upright, width first. page() relies on that when it turns a sheet
// for landscape. The list is built once and lives as long as the program, so the returned
// reference stays good.
const QList<QPair<QString, QSizeF>>& namedPageSizes()
{
    static const QList<QPair<QString, QSizeF>> sizes = {
        {QStringLiteral("A3"), {297, 420}},         {QStringLiteral("A4"), {210, 297}},
        {QStringLiteral("A5"), {148, 210}},         {QStringLiteral("A6"), {105, 148}},
        {QStringLiteral("Letter"), {215.9, 279.4}}, {QStringLiteral("Legal"), {215.9, 355.6}},
    };
    return sizes;
}

// Matches a sheet either way round: 297 x 210 gives "A4" just as 210 x 297 does, so the name alone
// does not tell the orientation. A size that is not in the list gives an empty string.
QString pageSizeName(const QSizeF& mm)
{
    for (const auto& [name, size] : namedPageSizes())
        if (size == mm || size == mm.transposed())
            return name;
    return QString();
}

bool Expression::usesTotalPages() const
{
    for (const TextPart& p : parts)
        if (p.kind == TextPart::Kind::TotalPages)
            return true;
    return false;
}

namespace {

// ASCII letters and the underscore only. Turkish letters such as Ş or İ are refused in slot, field
// and variable names alike, since those checks all end here.
bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9');
}

// SLOT."FIELD" or SLOT.FIELD; false when the text is not of that form.
bool parseFieldRef(const QString& text, QString& slot, QString& field)
{
    // The slot is what stands before the first point. In R2."TUTAR" the loop stops at i = 2, which
    // gives slot R2 and leaves "TUTAR" with its quotes for the field.
    const QString t = text.trimmed();
    int i = 0;
    if (t.isEmpty() || !isNameStart(t[0]))
        return false;
    while (i < t.size() && isNameChar(t[i]))
        ++i;
    if (i >= t.size() || t[i] != u'.')
        return false;
    // Written before the field is checked, so a false result can leave slot changed. parseInner
    // passes the same TextPart on to parseFieldSum, which overwrites it on success.
    slot = t.left(i);
    QString rest = t.mid(i + 1);
    if (rest.size() >= 2 && rest.startsWith(u'"') && rest.endsWith(u'"'))
        rest = rest.mid(1, rest.size() - 2);
    if (rest.isEmpty())
        return false;
    // This check also keeps a sum from passing as one field. R1."A" + R1."B" has a rest that
    // starts and ends with a quote; stripped, it reads A" + R1."B, and the quote in the middle
    // makes it fail here, so parseFieldSum gets its turn. Besides name characters a field may hold
    // a dollar sign.
    for (QChar c : rest)
        if (!isNameChar(c) && c != u'$')
            return false;
    field = rest;
    return true;
}

// SLOT."A" + SLOT."B" - ...: fields added up exactly; false when the text
// is not of that form.
bool parseFieldSum(const QString& text, TextPart& p)
{
    QList<TextPart::Term> terms;
    bool minus = false;
    int start = 0;
    bool quoted = false;
    // Runs one step past the end on purpose: at i == text.size() there is no sign to find, and
    // that step closes the last term. Each access to text[i] is guarded by the size test for this
    // reason.
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == u'"')
            quoted = !quoted;
        // A plus or minus inside quotes belongs to the name and does not split the text.
        if (i < text.size() && (quoted || (text[i] != u'+' && text[i] != u'-')))
            continue;
        TextPart::Term term;
        term.minus = minus;
        if (!parseFieldRef(text.mid(start, i - start), term.slot, term.field))
            return false;
        terms << term;
        // The sign found here belongs to the term on its right, so it is kept for the next round.
        // In R1."A" - R1."B" the minus is read while closing A and lands on B.
        if (i < text.size())
            minus = text[i] == u'-';
        start = i + 1;
    }
    if (terms.size() < 2 || terms.first().minus)
        return false;
    // The first operand goes where a single field would put it and the others stay in terms with
    // their signs. R1."A" - R1."B" gives slot R1, field A and one term, minus R1.B. A reader of a
    // Field part must therefore look at terms too, which is empty for a single field.
    p.kind = TextPart::Kind::Field;
    p.slot = terms.first().slot;
    p.field = terms.first().field;
    terms.removeFirst();
    p.terms = terms;
    return true;
}

bool isPlainName(const QString& t)
{
    if (t.isEmpty() || !isNameStart(t[0]))
        return false;
    for (QChar c : t)
        if (!isNameChar(c))
            return false;
    return true;
}

// Reads what stands between one pair of brackets. The forms are tried in a fixed order: built-in
// names, SUM and COUNT, one field, a sum of fields, then a variable. A text that fits none of them
// throws.
TextPart parseInner(const QString& inner, bool allowAggregates)
{
    const QString t = inner.trimmed();
    // QString's toUpper() ignores the system language, so "line" becomes LINE under Turkish
    // settings as well. Built-in names and the aggregate names are thereby case-insensitive, while
    // slot, field and variable names are taken from t and keep their spelling.
    const QString upper = t.toUpper();
    TextPart p;
    static const QHash<QString, TextPart::Kind> builtins = {
        {QStringLiteral("PAGE"), TextPart::Kind::Page},
        {QStringLiteral("PAGE#"), TextPart::Kind::Page},
        {QStringLiteral("TOTALPAGES"), TextPart::Kind::TotalPages},
        {QStringLiteral("TOTALPAGES#"), TextPart::Kind::TotalPages},
        {QStringLiteral("LINE"), TextPart::Kind::Line},
        {QStringLiteral("LINE#"), TextPart::Kind::Line},
        {QStringLiteral("DATE"), TextPart::Kind::Date},
        {QStringLiteral("TIME"), TextPart::Kind::Time},
    };
    // Comes before the variables, so a variable named like a built-in, say Date, cannot be reached
    // with [Date]: that gives the Date part.
    if (auto it = builtins.find(upper); it != builtins.end()) {
        p.kind = *it;
        return p;
    }
    const bool sum = upper.startsWith(QStringLiteral("SUM(")) && upper.endsWith(u')');
    const bool count = upper.startsWith(QStringLiteral("COUNT(")) && upper.endsWith(u')');
    if (sum || count) {
        // The caller decides where totals may stand; see the bands listed in Parser::band().
        // Refusing them here gives the author of a template an error at load time.
        if (!allowAggregates)
            throw ReportError(QStringLiteral("[%1]: toplamlar yalnızca alt bantlarda (footer, groupFooter, "
                                             "summary, pageFooter) kullanılabilir.")
                                  .arg(t));
        // Drops "SUM(" (4 characters) or "COUNT(" (6) and then the closing parenthesis:
        // SUM(R2."TUTAR") becomes R2."TUTAR". SUM then needs a slot with a field, COUNT a slot
        // alone.
        QString arg = t.mid(sum ? 4 : 6);
        arg.chop(1);
        arg = arg.trimmed();
        if (arg.startsWith(u'[') && arg.endsWith(u']'))
            arg = arg.mid(1, arg.size() - 2);
        if (sum) {
            p.kind = TextPart::Kind::Sum;
            if (!parseFieldRef(arg, p.slot, p.field))
                throw ReportError(QStringLiteral("[%1]: SUM bir alan ister, örneğin SUM(R2.\"TUTAR\").").arg(t));
        } else {
            p.kind = TextPart::Kind::Count;
            if (!isPlainName(arg))
                throw ReportError(QStringLiteral("[%1]: COUNT bir veri kaynağı ister, örneğin COUNT(R2).").arg(t));
            p.slot = arg;
        }
        return p;
    }
    if (parseFieldRef(t, p.slot, p.field)) {
        p.kind = TextPart::Kind::Field;
        return p;
    }
    if (parseFieldSum(t, p))
        return p;
    // Last, because a plain name can be checked no further here: a misspelt variable passes as a
    // Variable part and shows up when the report is laid out and nobody answers it.
    if (isPlainName(t)) {
        p.kind = TextPart::Kind::Variable;
        p.text = t;
        return p;
    }
    throw ReportError(QStringLiteral("Anlaşılmayan ifade: [%1]").arg(inner));
}

} // namespace

// Splits a text into parts in reading order. "No [[1] [PAGE]" gives the literal "No [1] " and a
// Page part: a doubled opening bracket stands for one bracket, and a closing bracket outside an
// expression is ordinary text. An empty text gives no parts, which condition() uses as its "no".
Expression parseExpression(const QString& text, bool allowAggregates)
{
    Expression e;
    e.source = text;
    QString literal;
    // Collects literal characters into one part and adds nothing when there are none, so two
    // expressions side by side get no empty part between them. The kind stays at the TextPart
    // default, which therefore has to mean literal text.
    auto flush = [&] {
        if (!literal.isEmpty()) {
            TextPart p;
            p.text = literal;
            e.parts << p;
            literal.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'[') {
            literal += u'[';
            // Skips the second bracket; otherwise the next round would take it as the start of an
            // expression.
            ++i;
            continue;
        }
        // A quoted field name may hold ']' in principle; look for the bracket
        // outside quotes.
        int j = i + 1;
        bool quoted = false;
        while (j < text.size() && (quoted || text[j] != u']')) {
            if (text[j] == u'"')
                quoted = !quoted;
            ++j;
        }
        if (j >= text.size())
            throw ReportError(QStringLiteral("Kapanmayan köşeli parantez: %1").arg(text));
        // The literal text before the bracket has to be stored first, or the parts would come out
        // in the wrong order.
        flush();
        e.parts << parseInner(text.mid(i + 1, j - i - 1), allowAggregates);
        // Leaves i on the closing bracket; the loop's own step moves past it.
        i = j;
    }
    flush();
    return e;
}

namespace {

// Walks the XML tree once and fills the Template it was given. It keeps references to the source
// bytes and to the Template, so both must outlive it. An error is thrown from wherever it is found
// and leaves the Template half filled; parseTemplate then drops it with the exception.
class Parser {
public:
    Parser(const QByteArray& source, Template& t) : m_source(source), m_t(t) {}

    void report(const pugi::xml_node& root)
    {
        // The root is checked before anything else so that some other XML file is refused by its
        // root name and not by a detail further down. A missing version counts as version 1.
        if (QString::fromUtf8(root.name()) != QStringLiteral("report"))
            fail(root, QStringLiteral("Şablonun kök öğesi <report> olmalı."));
        attributes(root, {"name", "version"});
        m_t.name = text(root, "name");
        const QString version = text(root, "version");
        if (!version.isEmpty() && version != QStringLiteral("1"))
            fail(root, QStringLiteral("Şablon sürümü %1 tanınmıyor.").arg(version));
        for (auto child : elements(root)) {
            const QString n = name(child);
            if (n == QStringLiteral("variables")) {
                attributes(child, {});
                for (auto v : elements(child)) {
                    if (name(v) != QStringLiteral("variable"))
                        unknown(v);
                    attributes(v, {"name"});
                    const QString vn = text(v, "name");
                    if (!isPlainName(vn))
                        fail(v, QStringLiteral("Değişken adı geçersiz: \"%1\".").arg(vn));
                    // Each variable is kept twice: under its lower-case name for lookups that
                    // ignore case, and in a list with the spelling and order of the template.
                    m_t.variables.insert(vn.toLower(), QString::fromUtf8(v.child_value()));
                    m_t.declaredVariables.append({vn, QString::fromUtf8(v.child_value())});
                }
            } else if (n == QStringLiteral("page")) {
                m_t.pages.push_back(page(child));
            } else {
                unknown(child);
            }
        }
        if (m_t.pages.empty())
            fail(root, QStringLiteral("Şablonda sayfa (<page>) yok."));
    }

private:
    using Names = std::initializer_list<const char*>;

    // Does not return, which lets methods such as flag() and expression() end in a call to it
    // without a return value.
    [[noreturn]] void fail(const pugi::xml_node& node, const QString& message)
    {
        throw ReportError(QStringLiteral("Satır %1: %2").arg(lineOf(node.offset_debug())).arg(message));
    }

    int lineOf(ptrdiff_t offset) const
    {
        if (offset < 0)
            return 0;
        int line = 1;
        for (ptrdiff_t i = 0; i < offset && i < m_source.size(); ++i)
            if (m_source.at(qsizetype(i)) == '\n')
                ++line;
        return line;
    }

    static QString name(const pugi::xml_node& n) { return QString::fromUtf8(n.name()); }

    [[noreturn]] void unknown(const pugi::xml_node& n)
    {
        fail(n, QStringLiteral("Bilinmeyen öğe <%1>.").arg(name(n)));
    }

    // Keeps child elements only. Comments are in the tree because parseTemplate asks for them, so
    // walking children() directly would hand them to unknown().
    static std::vector<pugi::xml_node> elements(const pugi::xml_node& n)
    {
        std::vector<pugi::xml_node> out;
        for (auto c : n.children())
            if (c.type() == pugi::node_element)
                out.push_back(c);
        return out;
    }

    // Refuses an attribute that is not in the list, comparing with case, so a misspelt one is an
    // error and not a silent default. The reading methods below do not notice extra attributes: an
    // attribute that is newly read must be added to its element's list as well, or templates using
    // it fail.
    void attributes(const pugi::xml_node& n, Names allowed)
    {
        for (auto a : n.attributes()) {
            bool ok = false;
            for (const char* name : allowed)
                if (qstrcmp(a.name(), name) == 0) {
                    ok = true;
                    break;
                }
            if (!ok)
                fail(n, QStringLiteral("<%1> öğesinde bilinmeyen nitelik \"%2\".")
                            .arg(name(n), QString::fromUtf8(a.name())));
        }
    }

    // A missing attribute and an empty one both give an empty string. Where the difference
    // matters, ask n.attribute() itself, as number(), flag() and color() do.
    static QString text(const pugi::xml_node& n, const char* attr)
    {
        return QString::fromUtf8(n.attribute(attr).value());
    }

    // Reads a size in a way that does not depend on the system language, so 12.5 is accepted and
    // 12,5 is refused. Negative values and values above 10000 fail. The fallback is for a missing
    // attribute and is returned unchecked; an attribute that is present but empty is an error.
    double number(const pugi::xml_node& n, const char* attr, double fallback, bool required = false)
    {
        auto a = n.attribute(attr);
        if (!a) {
            if (required)
                fail(n, QStringLiteral("<%1> öğesinde \"%2\" niteliği gerekli.").arg(name(n), QString::fromLatin1(attr)));
            return fallback;
        }
        bool ok = false;
        double v = 0;
        // Plain digits with one point, as the program writes them, read
        // without a QString; anything else goes the general way.
        const char* first = a.value();
        const char* last = first + std::strlen(first);
        const bool plain = first != last && std::all_of(first, last, [](char c) { return (c >= '0' && c <= '9') || c == '.'; })
                           && std::count(first, last, '.') <= 1 && *first != '.' && last[-1] != '.';
        if (plain) {
            const auto r = std::from_chars(first, last, v);
            // from_chars stops at the first character it cannot use and still reports success, so
            // the end has to be compared too.
            ok = r.ec == std::errc() && r.ptr == last;
        } else {
            v = QString::fromUtf8(a.value()).trimmed().toDouble(&ok);
        }
        if (!ok || v < 0 || v > 10000)
            fail(n, QStringLiteral("\"%1\" niteliği bir sayı olmalı (milimetre, nokta ile): \"%2\".")
                        .arg(QString::fromLatin1(attr), QString::fromUtf8(a.value())));
        return v;
    }

    // Accepts true, false, 1 and 0 in any case. An empty value is neither and fails; the fallback
    // is for a missing attribute.
    bool flag(const pugi::xml_node& n, const char* attr, bool fallback)
    {
        auto a = n.attribute(attr);
        if (!a)
            return fallback;
        const QString v = QString::fromUtf8(a.value()).trimmed().toLower();
        if (v == QStringLiteral("true") || v == QStringLiteral("1"))
            return true;
        if (v == QStringLiteral("false") || v == QStringLiteral("0"))
            return false;
        fail(n, QStringLiteral("\"%1\" niteliği true ya da false olmalı.").arg(QString::fromLatin1(attr)));
    }

    QColor color(const pugi::xml_node& n, const char* attr, const QColor& fallback)
    {
        auto a = n.attribute(attr);
        if (!a)
            return fallback;
        const QColor c(QString::fromUtf8(a.value()).trimmed());
        // An unreadable colour stops here, so an invalid QColor in a loaded object, as with a fill
        // that was not given, comes from the fallback alone.
        if (!c.isValid())
            fail(n, QStringLiteral("Renk anlaşılmadı: \"%1\".").arg(QString::fromUtf8(a.value())));
        return c;
    }

    // Parses a text and enters its findings in the Template. The band pointer has two jobs: being
    // set, it allows totals, and it names the band they are listed in. With nullptr
    // parseExpression refuses SUM and COUNT, so the loop does not reach a null band.
    Expression expression(const pugi::xml_node& n, const QString& source, Band* aggregateBand)
    {
        try {
            Expression e = parseExpression(source, aggregateBand != nullptr);
            for (TextPart& p : e.parts) {
                if (p.kind == TextPart::Kind::Sum || p.kind == TextPart::Kind::Count) {
                    // The number is the position the new entry is about to get, so it must be
                    // taken before push_back. The second total of a template gets 1. The part and
                    // the band both keep this number, which means entries of m_t.aggregates must
                    // not be removed or reordered later. The same SUM written twice gets two
                    // entries.
                    p.aggregate = int(m_t.aggregates.size());
                    m_t.aggregates.push_back({p.kind, p.slot, p.field});
                    aggregateBand->aggregates.push_back(p.aggregate);
                }
                if (p.kind == TextPart::Kind::TotalPages)
                    m_t.usesTotalPages = true;
            }
            return e;
        } catch (const ReportError& e) {
            // parseExpression knows no XML, so its message gets the line of the element here.
            fail(n, e.message());
        }
    }

    // "true", "false" or an expression read at each row.
    Expression condition(const pugi::xml_node& n, const char* attr)
    {
        auto a = n.attribute(attr);
        if (!a)
            return {};
        const QString v = QString::fromUtf8(a.value()).trimmed();
        // "false" gives the same empty expression as a missing attribute, so a reader must take
        // empty as no. "true" has no case of its own: it becomes a literal part with that text.
        if (v.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return {};
        return expression(n, v, nullptr);
    }

    // Reads one page and its bands. The order for the size matters: the named size first, then
    // width and height on top of it, then the orientation, and the margins against the final
    // result.
    PageTemplate page(const pugi::xml_node& n)
    {
        attributes(n, {"size", "width", "height", "orientation", "left", "top", "right", "bottom"});
        PageTemplate p;
        const QString size = text(n, "size").trimmed().toUpper();
        if (!size.isEmpty()) {
            bool known = false;
            for (const auto& [sizeName, mm] : namedPageSizes())
                if (sizeName.toUpper() == size) {
                    p.size = mm;
                    known = true;
                }
            if (!known)
                fail(n, QStringLiteral("Sayfa boyutu tanınmıyor: \"%1\".").arg(text(n, "size")));
        }
        // The size found so far is the fallback, so width or height can replace one side of a
        // named size and keep the other.
        p.size.setWidth(number(n, "width", p.size.width()));
        p.size.setHeight(number(n, "height", p.size.height()));
        const QString orientation = text(n, "orientation").trimmed().toLower();
        if (orientation == QStringLiteral("landscape")) {
            // Turns the sheet only if it is still upright: A4 becomes 297 x 210, while a sheet
            // given as 300 x 200 stays as it is. "portrait" does not turn anything, so a wide
            // sheet stays wide with it.
            if (p.size.width() < p.size.height())
                p.size.transpose();
        } else if (!orientation.isEmpty() && orientation != QStringLiteral("portrait")) {
            fail(n, QStringLiteral("Sayfa yönü portrait ya da landscape olmalı."));
        }
        p.left = number(n, "left", p.left);
        p.top = number(n, "top", p.top);
        p.right = number(n, "right", p.right);
        p.bottom = number(n, "bottom", p.bottom);
        // At least 10 mm must remain in both directions. On a 210 mm wide sheet, margins of 100
        // and 101 leave 9 and are refused.
        if (p.size.width() - p.left - p.right < 10 || p.size.height() - p.top - p.bottom < 10)
            fail(n, QStringLiteral("Kenar boşlukları sayfaya sığmıyor."));

        for (auto c : elements(n)) {
            const QString cn = name(c);
            // For bands a page may have once. The test runs before the band is parsed, so a
            // duplicate leaves no aggregates behind. Each of these bands has its own place in the
            // page, so their order in the template does not matter; the masterData bands keep
            // theirs.
            auto single = [&](std::unique_ptr<Band>& slot, Band::Kind kind) {
                if (slot)
                    fail(c, QStringLiteral("Sayfada birden fazla <%1> var.").arg(cn));
                slot = std::make_unique<Band>(band(c, kind));
            };
            if (cn == QStringLiteral("reportTitle"))
                single(p.title, Band::Kind::ReportTitle);
            else if (cn == QStringLiteral("pageHeader"))
                single(p.pageHeader, Band::Kind::PageHeader);
            else if (cn == QStringLiteral("pageFooter"))
                single(p.pageFooter, Band::Kind::PageFooter);
            else if (cn == QStringLiteral("summary"))
                single(p.summary, Band::Kind::Summary);
            else if (cn == QStringLiteral("masterData"))
                p.data.push_back(dataBand(c, false));
            else
                unknown(c);
        }
        // Header and footer must leave some room for the data. On a 297 mm high sheet with margins
        // of 10 and 10 there are 277 usable, so 200 and 77 together are refused. The heights are
        // those written in the template; growth through canGrow is not known yet.
        const double usable = p.size.height() - p.top - p.bottom;
        const double fixed = (p.pageHeader ? p.pageHeader->height : 0) + (p.pageFooter ? p.pageFooter->height : 0);
        if (fixed >= usable)
            fail(n, QStringLiteral("Sayfa üst ve alt bantları sayfaya sığmıyor."));
        return p;
    }

    // Reads a band that has no slot of its own. Data bands go through dataBand().
    Band band(const pugi::xml_node& n, Band::Kind kind)
    {
        // Decides which attributes each kind may carry. The flags further down are then read for
        // all kinds: where the list refuses the attribute, the flag simply gets its default.
        // repeatOnNewPage is allowed here but read by dataBand(), which keeps it on the data band.
        switch (kind) {
        case Band::Kind::PageHeader:
            attributes(n, {"height", "canGrow", "printOnFirstPage"});
            break;
        case Band::Kind::PageFooter:
            attributes(n, {"height", "canGrow", "printOnLastPage"});
            break;
        case Band::Kind::Header:
            attributes(n, {"height", "canGrow", "repeatOnNewPage"});
            break;
        default:
            attributes(n, {"height", "canGrow"});
        }
        Band b;
        b.kind = kind;
        b.height = number(n, "height", 0, true);
        b.canGrow = flag(n, "canGrow", false);
        b.printOnFirstPage = flag(n, "printOnFirstPage", true);
        b.printOnLastPage = flag(n, "printOnLastPage", true);
        // Totals belong to bands that close something: footers and the summary. Other bands pass
        // nullptr and refuse them.
        const bool aggregates = kind == Band::Kind::Footer || kind == Band::Kind::GroupFooter
                                || kind == Band::Kind::Summary || kind == Band::Kind::PageFooter;
        for (auto c : elements(n))
            b.objects.push_back(object(c, aggregates ? &b : nullptr));
        return b;
    }

    // Reads a masterData or detailData band. It calls itself for a detailData inside, so details
    // can be nested. Bands and objects may be mixed in any order within the element; groups and
    // details are kept in the order written.
    Band dataBand(const pugi::xml_node& n, bool detail)
    {
        attributes(n, {"slot", "height", "canGrow", "printIfEmpty", "pageBreakBefore", "pageBreakAfter", "copies"});
        Band b;
        b.kind = Band::Kind::Data;
        b.detail = detail;
        b.slot = text(n, "slot").trimmed();
        if (!isPlainName(b.slot))
            fail(n, QStringLiteral("<%1> öğesinde geçerli bir \"slot\" (veri kaynağı adı) gerekli.").arg(name(n)));
        b.height = number(n, "height", 0, true);
        b.canGrow = flag(n, "canGrow", false);
        b.printIfEmpty = flag(n, "printIfEmpty", false);
        b.pageBreakBefore = condition(n, "pageBreakBefore");
        b.pageBreakAfter = condition(n, "pageBreakAfter");
        // Kept as an expression because the number of copies may come from a field; whether it
        // gives a number is not checked here.
        if (auto a = n.attribute("copies"))
            b.copies = expression(n, QString::fromUtf8(a.value()).trimmed(), nullptr);
        for (auto c : elements(n)) {
            const QString cn = name(c);
            if (cn == QStringLiteral("header")) {
                if (b.header)
                    fail(c, QStringLiteral("Bir veri bandında birden fazla <header> var."));
                b.header = std::make_unique<Band>(band(c, Band::Kind::Header));
                b.repeatHeader = flag(c, "repeatOnNewPage", false);
            } else if (cn == QStringLiteral("footer")) {
                if (b.footer)
                    fail(c, QStringLiteral("Bir veri bandında birden fazla <footer> var."));
                b.footer = std::make_unique<Band>(band(c, Band::Kind::Footer));
            } else if (cn == QStringLiteral("group")) {
                b.groups.push_back(group(c));
            } else if (cn == QStringLiteral("detailData")) {
                b.details.push_back(dataBand(c, true));
            } else {
                // Whatever is not a band is taken as an object of the row. Totals are refused
                // there, as nullptr is passed.
                b.objects.push_back(object(c, nullptr));
            }
        }
        return b;
    }

    Group group(const pugi::xml_node& n)
    {
        attributes(n, {"field", "pageBreakBefore"});
        Group g;
        g.field = text(n, "field").trimmed();
        g.pageBreakBefore = condition(n, "pageBreakBefore");
        // The field may be written with or without quotes; they are removed so that both spellings
        // give the same name.
        if (g.field.startsWith(u'"') && g.field.endsWith(u'"') && g.field.size() > 2)
            g.field = g.field.mid(1, g.field.size() - 2);
        if (g.field.isEmpty())
            fail(n, QStringLiteral("<group> öğesinde \"field\" gerekli."));
        for (auto c : elements(n)) {
            const QString cn = name(c);
            // The tests for an existing header and footer send a second one on to unknown(), so it
            // is refused there.
            if (cn == QStringLiteral("groupHeader") && !g.header)
                g.header = std::make_unique<Band>(band(c, Band::Kind::GroupHeader));
            else if (cn == QStringLiteral("groupFooter") && !g.footer)
                g.footer = std::make_unique<Band>(band(c, Band::Kind::GroupFooter));
            else
                unknown(c);
        }
        return g;
    }

    // Position and size in millimetres. A missing x or y is 0, but width and height have to be
    // given.
    void box(const pugi::xml_node& n, ReportObject& o)
    {
        o.rect = QRectF(number(n, "x", 0), number(n, "y", 0), number(n, "width", 0, true),
                        number(n, "height", 0, true));
    }

    void font(const pugi::xml_node& n, ReportObject& o)
    {
        // An absent attribute keeps the default family; text() alone would replace it with an
        // empty name.
        if (n.attribute("font"))
            o.font.family = text(n, "font");
        o.font.size = number(n, "size", o.font.size);
        if (o.font.size < 1 || o.font.size > 200)
            fail(n, QStringLiteral("Yazı boyu 1 ile 200 arasında olmalı."));
        // A barcode comes through here too. Its attribute list has no bold, italic or underline,
        // so these stay false for it.
        o.font.bold = flag(n, "bold", false);
        o.font.italic = flag(n, "italic", false);
        o.font.underline = flag(n, "underline", false);
    }

    // Reads one drawable object. The band is passed on for the content of a text alone; a barcode
    // gets nullptr and so cannot hold a total in any band.
    ReportObject object(const pugi::xml_node& n, Band* aggregateBand)
    {
        const QString kind = name(n);
        ReportObject o;
        if (kind == QStringLiteral("text")) {
            attributes(n, {"x", "y", "width", "height", "font", "size", "bold", "italic", "underline", "color",
                           "fill", "align", "valign", "wrap", "grow", "numberFormat", "dateFormat", "frame",
                           "frameWidth", "printIf"});
            o.kind = ReportObject::Kind::Text;
            box(n, o);
            font(n, o);
            o.color = color(n, "color", Qt::black);
            o.fill = color(n, "fill", QColor());
            const QString align = text(n, "align").trimmed().toLower();
            static const QHash<QString, HAlign> aligns = {{QStringLiteral("left"), HAlign::Left},
                                                          {QStringLiteral("center"), HAlign::Center},
                                                          {QStringLiteral("right"), HAlign::Right},
                                                          {QStringLiteral("justify"), HAlign::Justify}};
            // An unknown word is refused first, so the default in value() below serves only a
            // missing or empty attribute. valign works the same way.
            if (!align.isEmpty() && !aligns.contains(align))
                fail(n, QStringLiteral("align left, center, right ya da justify olmalı."));
            o.align = aligns.value(align, HAlign::Left);
            const QString valign = text(n, "valign").trimmed().toLower();
            static const QHash<QString, VAlign> valigns = {{QStringLiteral("top"), VAlign::Top},
                                                           {QStringLiteral("center"), VAlign::Center},
                                                           {QStringLiteral("bottom"), VAlign::Bottom}};
            if (!valign.isEmpty() && !valigns.contains(valign))
                fail(n, QStringLiteral("valign top, center ya da bottom olmalı."));
            o.valign = valigns.value(valign, VAlign::Top);
            o.wrap = flag(n, "wrap", true);
            o.grow = flag(n, "grow", false);
            o.numberFormat = text(n, "numberFormat");
            o.dateFormat = text(n, "dateFormat");
            // Not read through condition(), which would turn "false" into an empty expression.
            // Here "false" stays a literal and remains distinct from an attribute that was not
            // given.
            o.printIf = expression(n, text(n, "printIf"), nullptr);
            o.lineWidth = number(n, "frameWidth", 0.2);
            const QString frame = text(n, "frame").trimmed().toLower();
            if (!frame.isEmpty()) {
                static const QHash<QString, int> sides = {{QStringLiteral("all"), FrameAll},
                                                          {QStringLiteral("left"), FrameLeft},
                                                          {QStringLiteral("top"), FrameTop},
                                                          {QStringLiteral("right"), FrameRight},
                                                          {QStringLiteral("bottom"), FrameBottom}};
                // Sides are joined bit by bit: "left, top" sets FrameLeft and FrameTop. Spaces
                // around a name and empty entries between commas do no harm.
                for (const QString& s : frame.split(u',', Qt::SkipEmptyParts)) {
                    if (!sides.contains(s.trimmed()))
                        fail(n, QStringLiteral("Çerçeve kenarı tanınmıyor: \"%1\".").arg(s));
                    o.frame |= sides.value(s.trimmed());
                }
            }
            // Not trimmed: spaces and line breaks around the text are part of what the template
            // says.
            o.text = expression(n, QString::fromUtf8(n.child_value()), aggregateBand);
        } else if (kind == QStringLiteral("line")) {
            attributes(n, {"x1", "y1", "x2", "y2", "lineWidth", "color"});
            o.kind = ReportObject::Kind::Line;
            // The rectangle only carries the two end points and may have a negative width or
            // height. It must not be normalized: a line from (50, 0) to (0, 20) has width -50, and
            // normalizing would turn it into the other diagonal, (0, 0) to (50, 20).
            o.rect = QRectF(QPointF(number(n, "x1", 0), number(n, "y1", 0)),
                            QPointF(number(n, "x2", 0), number(n, "y2", 0)));
            o.lineWidth = number(n, "lineWidth", 0.2);
            o.color = color(n, "color", Qt::black);
        } else if (kind == QStringLiteral("rect")) {
            attributes(n, {"x", "y", "width", "height", "lineWidth", "color", "fill"});
            o.kind = ReportObject::Kind::Rect;
            box(n, o);
            o.lineWidth = number(n, "lineWidth", 0.2);
            o.color = color(n, "color", Qt::black);
            o.fill = color(n, "fill", QColor());
        } else if (kind == QStringLiteral("picture")) {
            attributes(n, {"x", "y", "width", "height", "field", "file", "keepAspect"});
            o.kind = ReportObject::Kind::Picture;
            box(n, o);
            o.keepAspect = flag(n, "keepAspect", true);
            const QString field = text(n, "field");
            const QString file = text(n, "file");
            // Equal means both given or both missing; exactly one of the two is wanted.
            if (field.isEmpty() == file.isEmpty())
                fail(n, QStringLiteral("<picture> ya \"field\" ya da \"file\" ister."));
            if (!field.isEmpty() && !parseFieldRef(field, o.pictureSlot, o.pictureField))
                fail(n, QStringLiteral("Alan adı anlaşılmadı: \"%1\" (örnek: R1.\"RESIM\").").arg(field));
            if (!file.isEmpty()) {
                // Pictures live beside the template: a plain name only.
                if (!platform::isPlainFileName(file))
                    fail(n, QStringLiteral("Resim dosyası şablonun klasöründe bir dosya adı olmalı: \"%1\".").arg(file));
                o.pictureFile = file;
            }
        } else if (kind == QStringLiteral("barcode")) {
            attributes(n, {"x", "y", "width", "height", "type", "showText", "font", "size", "color"});
            o.kind = ReportObject::Kind::Barcode;
            box(n, o);
            font(n, o);
            o.color = color(n, "color", Qt::black);
            const QString type = text(n, "type").trimmed().toLower();
            if (type == QStringLiteral("ean13"))
                o.barcode = ReportObject::BarcodeType::Ean13;
            else if (type == QStringLiteral("code128"))
                o.barcode = ReportObject::BarcodeType::Code128;
            else
                fail(n, QStringLiteral("Barkod türü ean13 ya da code128 olmalı."));
            o.showText = flag(n, "showText", true);
            // Trimmed, unlike a text object, so that line breaks and indentation around the
            // content in the XML do not become part of the code.
            o.text = expression(n, QString::fromUtf8(n.child_value()).trimmed(), nullptr);
        } else if (kind == QStringLiteral("header") || kind == QStringLiteral("footer") || kind == QStringLiteral("group")
                   || kind == QStringLiteral("detailData")) {
            // These elements are known but stand in the wrong place, and the message says where
            // they belong instead of calling them unknown.
            fail(n, QStringLiteral("<%1> yalnızca <masterData> ya da <detailData> içinde olabilir.").arg(kind));
        } else {
            unknown(n);
        }
        return o;
    }

    const QByteArray& m_source;
    Template& m_t;
};

} // namespace

Template parseTemplate(const QString& xml, const QString& folder)
{
    // Kept beside the tree because load_buffer() works on its own copy. The offsets pugixml
    // reports count bytes of this UTF-8 text, which is why lines are counted in it and not in the
    // QString.
    const QByteArray source = xml.toUtf8();
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(source.constData(), size_t(source.size()), pugi::parse_default | pugi::parse_comments,
                      pugi::encoding_utf8);
    if (!result) {
        // The tree cannot be used after a failed load, so the line is counted here from the offset
        // of the parse result.
        int line = 1;
        for (ptrdiff_t i = 0; i < result.offset && i < source.size(); ++i)
            if (source.at(qsizetype(i)) == '\n')
                ++line;
        throw ReportError(QStringLiteral("Satır %1: XML okunamadı (%2).").arg(line).arg(QString::fromUtf8(result.description())));
    }
    Template t;
    t.folder = folder;
    // Collects the comments before the root element, and stops at the root. They exist in the tree
    // only because parse_comments is set above; comments further inside are skipped by elements().
    for (auto c : doc.children()) {
        if (c.type() == pugi::node_element)
            break;
        if (c.type() == pugi::node_comment)
            t.leadingComments << QString::fromUtf8(c.value());
    }
    Parser(source, t).report(doc.document_element());
    return t;
}

// Reads the file as UTF-8 and parses it. Failures of each step end as a ReportError; past the
// empty path check, each message names the file.
Template loadTemplate(const QString& path)
{
    if (path.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Şablon dosyası belirtilmemiş."));
    QFile f(path);
    // isFile() also refuses a folder, so that gets the "not found" message before any attempt to
    // open it.
    if (!QFileInfo(path).isFile())
        throw ReportError(QStringLiteral("Şablon dosyası bulunamadı:\n%1").arg(path));
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Şablon dosyası okunamadı:\n%1\n%2").arg(path, f.errorString()));
    const QByteArray bytes = f.readAll();
    try {
        // The template's own folder goes along as an absolute path, so it stays right if the
        // program's working folder changes later.
        return parseTemplate(QString::fromUtf8(bytes), QFileInfo(path).absolutePath());
    } catch (const ReportError& e) {
        // Puts the path in front of the message, which parseTemplate cannot do because it sees
        // only the text.
        throw ReportError(QStringLiteral("Şablon dosyası hatalı:\n%1\n%2").arg(path, e.message()));
    }
}

} // namespace qv::report
