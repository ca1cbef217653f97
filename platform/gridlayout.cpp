/*
 * Saves a table's column layout as a JSON array and puts it back. The array's order is the column
 * order on screen, and each entry holds a caption, a width and a hidden flag. Restoring looks the
 * captions up in the current model and moves the matching columns to the front one by one. The
 * Shift query is separate: the store and restore functions do not ask it, so callers do.
 */
#include "platform/gridlayout.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTableView>

namespace qv::platform {

namespace {

// A static inside the function is built on first use, so it does not depend on the order in which
// other globals are set up.
std::function<bool()>& shiftSource()
{
    static std::function<bool()> source;
    return source;
}

QString captionOf(const QAbstractItemModel* model, int logical)
{
    return model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
}

const QString kColumn = QStringLiteral("kolon");
const QString kWidth = QStringLiteral("genislik");
const QString kHidden = QStringLiteral("gizli");

} // namespace

QString gridLayoutPath(const QString& name)
{
    return resolvePath(QStringLiteral("Ayarlar\\") + name);
}

bool storeGridLayout(const QTableView& view, const QString& name)
{
    const QAbstractItemModel* model = view.model();
    if (!model || !isPlainFileName(name))
        return false;
    const QHeaderView* header = view.horizontalHeader();
    QJsonArray columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        QJsonObject c;
        c.insert(kColumn, captionOf(model, logical));
        c.insert(kWidth, header->sectionSize(logical));
        c.insert(kHidden, header->isSectionHidden(logical));
        columns.append(c);
    }
    const QString path = gridLayoutPath(name);
    // QSaveFile does not create folders, so the first save needs this.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written whole or not at all: a half-written layout would scramble the list.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(columns).toJson());
    // commit() also fails after an earlier write error, so the result of write() needs no check of
    // its own.
    return file.commit();
}

bool restoreGridLayout(QTableView& view, const QString& name)
{
    QAbstractItemModel* model = view.model();
    if (!model || !isPlainFileName(name))
        return false;
    QFile file(gridLayoutPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // The checks end before the header is first touched, so a refused file leaves the grid
    // unchanged.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;

    QHeaderView* header = view.horizontalHeader();
    // Indexed by logical column. With two columns of the same caption, the first entry takes the
    // lower index and the second entry the other one.
    QList<bool> placed(header->count(), false);
    int target = 0;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject c = v.toObject();
        const QString caption = c.value(kColumn).toString();
        int logical = -1;
        for (int i = 0; i < header->count() && logical < 0; ++i)
            if (!placed[i] && captionOf(model, i) == caption)
                logical = i;
        if (logical < 0)
            continue;
        placed[logical] = true;
        // target grows just for captions found, so a skipped entry leaves no gap. With columns A,
        // B, C and a file naming C, A: C moves to 0, A to 1, and B ends up last.
        header->moveSection(header->visualIndex(logical), target++);
        const bool hidden = c.value(kHidden).toBool();
        const int width = c.value(kWidth).toInt();
        header->setSectionHidden(logical, hidden);
        // A hidden column reports no width; it keeps the one it was built with.
        if (!hidden && width > 0)
            header->resizeSection(logical, width);
    }
    return true;
}

bool shiftHeld()
{
    if (shiftSource())
        return shiftSource()();
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void setShiftHeldSource(std::function<bool()> source)
{
    shiftSource() = std::move(source);
}

} // namespace qv::platform
