#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace qv::report {

// A template that cannot be used, with a message for the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// One piece of a text: literal text or what a [...] expression names.
struct TextPart {
    enum class Kind { Literal, Field, Variable, Sum, Count, Page, TotalPages, Line, Date, Time };
    Kind kind = Kind::Literal;
    QString text;  // the literal, or the variable's name
    QString slot;  // Field, Sum, Count
    QString field; // Field, Sum
    int aggregate = -1; // Sum, Count: index into Template::aggregates
    // Field: further fields added to or taken from the first one.
    struct Term {
        bool minus = false;
        QString slot;
        QString field;
    };
    QList<Term> terms;
};

struct Expression {
    QList<TextPart> parts;
    // The text it was read from, written back when the template is saved.
    QString source;
    bool isEmpty() const { return parts.isEmpty(); }
    bool usesTotalPages() const;
};

// Parses text with [SLOT."FIELD"], [SLOT."A" + SLOT."B" - SLOT."C"], [Variable], [SUM(SLOT."FIELD")],
// [COUNT(SLOT)] and the built-in [Page] [Page#] [TotalPages] [TotalPages#]
// [Line] [Line#] [Date] [Time]; "[[" is a literal '['. Aggregates are
// refused unless allowed (the caller registers them).
Expression parseExpression(const QString& text, bool allowAggregates = false);

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

struct FontStyle {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct ReportObject {
    enum class Kind { Text, Line, Rect, Picture, Barcode };
    enum class BarcodeType { Ean13, Code128 };

    Kind kind = Kind::Text;
    QRectF rect;        // mm, from the band's top left corner
    QColor color = Qt::black;
    QColor fill;        // invalid: no fill
    int frame = 0;      // FrameSide bits (text)
    double lineWidth = 0.2; // mm: lines, rectangles, frames

    // Text, and the data of a barcode.
    Expression text;
    FontStyle font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    bool grow = false;      // a growing band makes room for all of its text
    QString numberFormat;   // a picture, or the name of a program format
    QString dateFormat;
    // Text: printed only when this reads neither empty nor zero.
    Expression printIf;

    // Line: from the rect's top left to its bottom right.
    // Picture: a field holding the image, or a file beside the template.
    QString pictureSlot;
    QString pictureField;
    QString pictureFile;
    bool keepAspect = true;

    BarcodeType barcode = BarcodeType::Code128;
    bool showText = true;
};

struct Band;

struct Group {
    QString field; // of the data band's slot
    Expression pageBreakBefore; // a group after the first starts a page
    std::unique_ptr<Band> header;
    std::unique_ptr<Band> footer;
};

struct Band {
    enum class Kind { ReportTitle, PageHeader, PageFooter, Summary, Data, Header, Footer, GroupHeader, GroupFooter };

    Kind kind = Kind::Data;
    double height = 0; // mm
    bool canGrow = false;
    std::vector<ReportObject> objects;
    // Aggregates its texts show (footers, group footers, summary, page
    // footer): indexes into Template::aggregates.
    std::vector<int> aggregates;

    // Data bands.
    QString slot;
    bool detail = false; // written as <detailData>
    bool printIfEmpty = false;
    Expression pageBreakBefore; // "true" (or an expression reading so) breaks
    Expression pageBreakAfter;
    // How many times a row's band is printed (labels: one per copy); empty
    // for once.
    Expression copies;
    std::unique_ptr<Band> header;
    bool repeatHeader = false;
    std::vector<Group> groups;
    std::vector<Band> details;
    std::unique_ptr<Band> footer;

    // Page header and footer.
    bool printOnFirstPage = true;
    bool printOnLastPage = true;
};

struct PageTemplate {
    QSizeF size{210, 297};              // mm, as printed (orientation applied)
    double left = 10, top = 10, right = 10, bottom = 10;
    std::unique_ptr<Band> title;
    std::unique_ptr<Band> pageHeader;
    std::unique_ptr<Band> pageFooter;
    std::unique_ptr<Band> summary;
    std::vector<Band> data;
};

struct AggregateDef {
    TextPart::Kind kind = TextPart::Kind::Sum;
    QString slot;
    QString field;
};

struct Template {
    QString name;
    QString folder; // where pictures named by the template are looked for
    std::vector<PageTemplate> pages;
    // Declared variables with their values, answered when the program does
    // not answer them itself. Keys in lower case.
    QHash<QString, QString> variables;
    // The same in the file's order and spelling, for writing it back.
    QList<QPair<QString, QString>> declaredVariables;
    // Comments before the <report> element, kept when the file is saved.
    QStringList leadingComments;
    std::vector<AggregateDef> aggregates;
    bool usesTotalPages = false;
};

// Reads a template. The folder is the base of picture files. Throws
// ReportError naming the line of anything it does not understand.
Template parseTemplate(const QString& xml, const QString& folder = QString());
// Reads the file; a missing, unreadable or invalid file is a ReportError
// naming the file.
Template loadTemplate(const QString& path);

// The template as the file the reader takes: reading it back gives the
// same template (expressions keep the text they were read from).
QString writeTemplate(const Template& t);
// The page size's name ("A4", ...) when the size is one of the named ones
// in either orientation, else empty.
QString pageSizeName(const QSizeF& mm);
// The page sizes a template names, portrait, in mm.
const QList<QPair<QString, QSizeF>>& namedPageSizes();

} // namespace qv::report
