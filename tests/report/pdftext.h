#pragma once

// The text of a PDF as a reader would copy it, page by page, through
// poppler's pdftotext.

#include <QProcess>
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

} // namespace qv::test
