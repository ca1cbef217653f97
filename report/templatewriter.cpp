/*
 * Turns a Template in memory into the XML text of a report file. writeTemplate() makes a pugixml
 * document, has Writer fill it from the top down (report, pages, bands, objects) and then
 * serialises it. Bands nest, so band() calls itself for headers, groups, details and footers. Most
 * attributes that equal their default are left out, which keeps files short but ties this code to
 * the defaults in template.h and in the reader. Expressions go out as their source text, not
 * rebuilt from their parts.
 */
#include "report/template.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <sstream>

namespace qv::report {

namespace {

// Millimetres as a person writes them: "12.5", never "12.500000001".
QString number(double v)
{
    // Three decimals, a thousandth of a millimetre: 12.5000004 becomes 12500.0004, rounds to 12500
    // and comes back as 12.5.
    const double rounded = std::round(v * 1000.0) / 1000.0;
    // Also catches negative zero: -0.0004 rounds to -0.0, which equals 0 here and would otherwise
    // be written as "-0".
    if (rounded == 0)
        return QStringLiteral("0");
    // Every save writes each object's four measures, and the designer saves
    // on each arrow key: the shortest fixed form is the same text as ten
    // significant digits at these sizes and far cheaper to make.
    if (std::abs(rounded) < 1e9) {
        // Ample room: below 1e9 the text has at most a sign, ten digits, a point and three
        // decimals.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
        if (r.ec == std::errc())
            return QString::fromLatin1(buf, int(r.ptr - buf));
    }
    // Reached for values of 1e9 and more, where 'g' may switch to exponent form.
    return QString::number(rounded, 'g', 10);
}

class Writer {
public:
    // Keeps a reference only, so the document must outlive the Writer.
    explicit Writer(pugi::xml_document& doc) : m_doc(doc) {}

    void report(const Template& t)
    {
        // Added before the root element, because children are saved in the order they are
        // appended.
        for (const QString& c : t.leadingComments)
            m_doc.append_child(pugi::node_comment).set_value(c.toUtf8().constData());
        auto root = m_doc.append_child("report");
        set(root, "name", t.name);
        set(root, "version", QStringLiteral("1"));
        if (!t.declaredVariables.isEmpty()) {
            auto vars = root.append_child("variables");
            for (const auto& [name, value] : t.declaredVariables) {
                auto v = vars.append_child("variable");
                set(v, "name", name);
                // An empty value adds no text, but the element and its name stay, so the variable
                // remains declared.
                content(v, value);
            }
        }
        for (const PageTemplate& p : t.pages)
            page(root.append_child("page"), p);
    }

private:
    // Appends without looking for an attribute of the same name, so each name may be set only once
    // per element. The node is a light handle: passing it by value still changes the document.
    // pugixml copies the string, so the temporary UTF-8 buffer may go afterwards.
    static void set(pugi::xml_node n, const char* attr, const QString& value)
    {
        n.append_attribute(attr) = value.toUtf8().constData();
    }
    static void setNumber(pugi::xml_node n, const char* attr, double value) { set(n, attr, number(value)); }
    static void setFlag(pugi::xml_node n, const char* attr, bool value)
    {
        set(n, attr, value ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // A flag written only when it differs from the reader's default.
    static void setFlagIf(pugi::xml_node n, const char* attr, bool value, bool fallback)
    {
        if (value != fallback)
            setFlag(n, attr, value);
    }
    // Opaque colours are written as #rrggbb, others with alpha first: red at alpha 128 gives
    // #80ff0000.
    static void setColor(pugi::xml_node n, const char* attr, const QColor& c)
    {
        set(n, attr, c.alpha() == 255 ? c.name() : c.name(QColor::HexArgb));
    }
    // An expression attribute, left out when the template had none.
    static void setExpression(pugi::xml_node n, const char* attr, const Expression& e)
    {
        // The source decides, not the parts: an expression built in code needs its source filled
        // in to be written.
        if (!e.source.isEmpty())
            set(n, attr, e.source);
    }
    // A band element, left out when the template has no such band.
    static void bandIf(pugi::xml_node parent, const char* name, const Band* b)
    {
        if (b)
            band(parent.append_child(name), *b);
    }
    static void content(pugi::xml_node n, const QString& text)
    {
        if (!text.isEmpty())
            n.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
    }

    static void page(pugi::xml_node n, const PageTemplate& p)
    {
        // The name is the same for both orientations, so landscape has to be written beside it:
        // 297 x 210 gives size "A4" and orientation "landscape". A size without a name carries its
        // orientation in its width and height.
        const QString name = pageSizeName(p.size);
        if (name.isEmpty()) {
            setNumber(n, "width", p.size.width());
            setNumber(n, "height", p.size.height());
        } else {
            set(n, "size", name);
            if (p.size.width() > p.size.height())
                set(n, "orientation", QStringLiteral("landscape"));
        }
        setNumber(n, "left", p.left);
        setNumber(n, "top", p.top);
        setNumber(n, "right", p.right);
        setNumber(n, "bottom", p.bottom);
        bandIf(n, "reportTitle", p.title.get());
        bandIf(n, "pageHeader", p.pageHeader.get());
        for (const Band& b : p.data)
            band(n.append_child("masterData"), b);
        bandIf(n, "summary", p.summary.get());
        bandIf(n, "pageFooter", p.pageFooter.get());
    }

    // Writes the contents of an element the caller has already named. The band's kind, not the
    // element's name, selects the attributes, so master and detail data bands share the first
    // branch.
    static void band(pugi::xml_node n, const Band& b)
    {
        if (b.kind == Band::Kind::Data) {
            set(n, "slot", b.slot);
            setNumber(n, "height", b.height);
            setFlagIf(n, "canGrow", b.canGrow, false);
            setFlagIf(n, "printIfEmpty", b.printIfEmpty, false);
            setExpression(n, "pageBreakBefore", b.pageBreakBefore);
            setExpression(n, "pageBreakAfter", b.pageBreakAfter);
            setExpression(n, "copies", b.copies);
            if (b.header) {
                auto h = n.append_child("header");
                band(h, *b.header);
                // The flag is stored in the data band but written on its header element. Adding it
                // after band() has filled that element is fine, since pugixml keeps attributes
                // apart from children.
                setFlagIf(h, "repeatOnNewPage", b.repeatHeader, false);
            }
            objects(n, b);
            for (const Group& g : b.groups) {
                auto gn = n.append_child("group");
                set(gn, "field", g.field);
                setExpression(gn, "pageBreakBefore", g.pageBreakBefore);
                bandIf(gn, "groupHeader", g.header.get());
                bandIf(gn, "groupFooter", g.footer.get());
            }
            // Recursion: a detail band may have its own header, groups and further details.
            for (const Band& d : b.details)
                band(n.append_child("detailData"), d);
            bandIf(n, "footer", b.footer.get());
            return;
        }
        setNumber(n, "height", b.height);
        setFlagIf(n, "canGrow", b.canGrow, false);
        // Both flags default to true, so only false is written, and each only for the kind of band
        // it is paired with here.
        if (b.kind == Band::Kind::PageHeader && !b.printOnFirstPage)
            setFlag(n, "printOnFirstPage", false);
        if (b.kind == Band::Kind::PageFooter && !b.printOnLastPage)
            setFlag(n, "printOnLastPage", false);
        objects(n, b);
    }

    static void objects(pugi::xml_node n, const Band& b)
    {
        for (const ReportObject& o : b.objects)
            object(n, o);
    }

    static void box(pugi::xml_node n, const ReportObject& o)
    {
        setNumber(n, "x", o.rect.x());
        setNumber(n, "y", o.rect.y());
        setNumber(n, "width", o.rect.width());
        setNumber(n, "height", o.rect.height());
    }

    // Compares with a default FontStyle, so Arial 12 bold yields just size="12" and bold="true".
    // Changing a default there changes what is left out here.
    static void font(pugi::xml_node n, const FontStyle& f)
    {
        if (f.family != FontStyle().family)
            set(n, "font", f.family);
        if (f.size != FontStyle().size)
            setNumber(n, "size", f.size);
        setFlagIf(n, "bold", f.bold, false);
        setFlagIf(n, "italic", f.italic, false);
        setFlagIf(n, "underline", f.underline, false);
    }

    static void object(pugi::xml_node parent, const ReportObject& o)
    {
        switch (o.kind) {
        case ReportObject::Kind::Text: {
            auto n = parent.append_child("text");
            box(n, o);
            font(n, o.font);
            // The comparison includes alpha, so a half-transparent black is still written.
            if (o.color != QColor(Qt::black))
                setColor(n, "color", o.color);
            if (o.fill.isValid())
                setColor(n, "fill", o.fill);
            // Indexed by the enum's value: the order must follow HAlign, and the table below must
            // follow VAlign.
            static const char* aligns[] = {"left", "center", "right", "justify"};
            if (o.align != HAlign::Left)
                set(n, "align", QString::fromLatin1(aligns[int(o.align)]));
            static const char* valigns[] = {"top", "center", "bottom"};
            if (o.valign != VAlign::Top)
                set(n, "valign", QString::fromLatin1(valigns[int(o.valign)]));
            setFlagIf(n, "wrap", o.wrap, true);
            setFlagIf(n, "grow", o.grow, false);
            if (!o.numberFormat.isEmpty())
                set(n, "numberFormat", o.numberFormat);
            if (!o.dateFormat.isEmpty())
                set(n, "dateFormat", o.dateFormat);
            // The bits become a list of names: FrameLeft | FrameTop, 3, gives "left,top", and all
            // four, 15, give "all". No attribute means no frame.
            if (o.frame) {
                QStringList sides;
                if (o.frame == FrameAll)
                    sides << QStringLiteral("all");
                else {
                    if (o.frame & FrameLeft)
                        sides << QStringLiteral("left");
                    if (o.frame & FrameTop)
                        sides << QStringLiteral("top");
                    if (o.frame & FrameRight)
                        sides << QStringLiteral("right");
                    if (o.frame & FrameBottom)
                        sides << QStringLiteral("bottom");
                }
                set(n, "frame", sides.join(u','));
            }
            // Must match the initial value of ReportObject::lineWidth. Lines and rectangles write
            // their width in any case.
            if (o.lineWidth != 0.2)
                setNumber(n, "frameWidth", o.lineWidth);
            setExpression(n, "printIf", o.printIf);
            content(n, o.text.source);
            break;
        }
        case ReportObject::Kind::Line: {
            auto n = parent.append_child("line");
            // Stored as a rectangle, written as end points: x 10 with width 50 gives x2 = 60. A
            // negative height is kept, so a line may rise to the right.
            setNumber(n, "x1", o.rect.left());
            setNumber(n, "y1", o.rect.top());
            setNumber(n, "x2", o.rect.right());
            setNumber(n, "y2", o.rect.bottom());
            setNumber(n, "lineWidth", o.lineWidth);
            if (o.color != QColor(Qt::black))
                setColor(n, "color", o.color);
            break;
        }
        case ReportObject::Kind::Rect: {
            auto n = parent.append_child("rect");
            box(n, o);
            setNumber(n, "lineWidth", o.lineWidth);
            if (o.color != QColor(Qt::black))
                setColor(n, "color", o.color);
            if (o.fill.isValid())
                setColor(n, "fill", o.fill);
            break;
        }
        case ReportObject::Kind::Picture: {
            auto n = parent.append_child("picture");
            box(n, o);
            // A field wins over a file when both are set. Slot M and field Logo give M."Logo"; the
            // two-argument arg() fills both places at once, so a percent sign in the slot's name
            // is not expanded again.
            if (!o.pictureField.isEmpty())
                set(n, "field", QStringLiteral("%1.\"%2\"").arg(o.pictureSlot, o.pictureField));
            else
                set(n, "file", o.pictureFile);
            setFlagIf(n, "keepAspect", o.keepAspect, true);
            break;
        }
        case ReportObject::Kind::Barcode: {
            auto n = parent.append_child("barcode");
            box(n, o);
            set(n, "type", o.barcode == ReportObject::BarcodeType::Ean13 ? QStringLiteral("ean13")
                                                                          : QStringLiteral("code128"));
            setFlagIf(n, "showText", o.showText, true);
            font(n, o.font);
            if (o.color != QColor(Qt::black))
                setColor(n, "color", o.color);
            content(n, o.text.source);
            break;
        }
        }
    }

    pugi::xml_document& m_doc;
};

} // namespace

QString writeTemplate(const Template& t)
{
    pugi::xml_document doc;
    Writer(doc).report(t);
    std::ostringstream out;
    // pugixml's own declaration is turned off because the next line puts one in front; otherwise
    // there would be two. The encoding is fixed to UTF-8 to match that declaration and fromUtf8().
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + QString::fromUtf8(out.str().c_str());
}

} // namespace qv::report
