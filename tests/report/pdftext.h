#pragma once

// The text of a PDF as a reader would copy it, page by page, through
// poppler's pdftotext.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qv::test {

inline QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Runs of blanks shrink to one, so columns laid out by position compare as text.
inline QString squeezed(const QString& s)
{
    return s.simplified();
}

// A word of a PDF where a reader finds it: page (0-based) and top left
// corner in points from the page's top left.
struct PdfWord {
    QString text;
    int page = 0;
    double x = 0;
    double y = 0;
};

inline QList<PdfWord> pdfWords(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    static const QRegularExpression word(
        QStringLiteral(R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="[-\d.]+">([^<]*)</word>)re"));
    QList<PdfWord> out;
    int page = -1;
    for (const auto& m : word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()))) {
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        out << PdfWord{m.captured(3), page, m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return out;
}

} // namespace qv::test
