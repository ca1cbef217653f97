#pragma once

// Small data for the engine's tests: an in-memory table of grouped rows and
// a Firebird database with a master and a detail table.

#include "platform/choosers.h"
#include "platform/dialogs.h"
#include "platform/service.h"
#include "report/datasource.h"
#include "report/report.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qv::test {

// GRUP, AD, TUTAR (exact, 2 decimals): for each group name, that many rows
// whose amounts are 1,25 2,50 3,75 ... (row index + 1) * 1,25.
void fillGroups(report::MemoryTable& table, const QList<QPair<QString, int>>& groups);

// The texts drawn on one page, in drawing order.
QStringList pageTexts(const report::PreparedPage& page);

// The title and the data band of a list of fillGroups() rows: each group
// with its header and its sum.
QString groupedList();

// A template built around page content: A4, 10 mm margins.
QString templateText(const QString& pageContent, const QString& variables = QString());

// The message and chooser doubles a preview test answers through, and a
// folder for the files it writes.
struct PreviewDoubles {
    PreviewDoubles()
        : dialogsGuard(platform::setDialogs, dialogs), choosersGuard(platform::setChoosers, choosers)
    {
    }

    QString file(const QString& name) const { return dir.filePath(name); }

    platform::ScriptedDialogs dialogs;
    platform::ScriptedChoosers choosers;
    platform::ScopedOverride<platform::Dialogs> dialogsGuard;
    platform::ScopedOverride<platform::Choosers> choosersGuard;
    QTemporaryDir dir;
};

// M (ID, AD) and D (ID, M_ID, URUN, TUTAR numeric(18,2)).
QString masterDetailTemplate();

} // namespace qv::test
