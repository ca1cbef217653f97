#pragma once

// Small data for the engine's tests: an in-memory table of grouped rows and
// a Firebird database with a master and a detail table.

#include "report/datasource.h"
#include "report/report.h"

#include <QString>
#include <QStringList>

namespace qv::test {

// GRUP, AD, TUTAR (exact, 2 decimals): for each group name, that many rows
// whose amounts are 1,25 2,50 3,75 ... (row index + 1) * 1,25.
void fillGroups(report::MemoryTable& table, const QList<QPair<QString, int>>& groups);

// The texts drawn on one page, in drawing order.
QStringList pageTexts(const report::PreparedPage& page);

// A template built around page content: A4, 10 mm margins.
QString templateText(const QString& pageContent, const QString& variables = QString());

// M (ID, AD) and D (ID, M_ID, URUN, TUTAR numeric(18,2)).
QString masterDetailTemplate();

} // namespace qv::test
