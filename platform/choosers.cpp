/*
 * Turns each chooser call into a ChooserRequest for the virtual choose(), which either runs a Qt
 * dialog or replays queued answers. The convenience methods differ only in the fields they fill,
 * so another implementation overrides choose() alone. Callers reach the implementation in use
 * through choosers(), backed by one slot that setChoosers() changes. Filters stay in the Windows
 * form until a file dialog is built, and an empty result means nothing was chosen.
 */
#include "platform/choosers.h"

#include "platform/formats.h"
#include "platform/modal.h"
#include "platform/service.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace qv::platform {

namespace {
ServiceSlot<Choosers, QtChoosers>& slot()
{
    static ServiceSlot<Choosers, QtChoosers> s;
    return s;
}

QWidget* dialogParent()
{
    // An open modal window blocks the others, so a new dialog must belong to it to be usable. With
    // no active window either, the result is null and the dialog has no parent.
    QWidget* parent = QApplication::activeModalWidget();
    return parent ? parent : QApplication::activeWindow();
}

QString oneFilter(QString description, const QString& patterns)
{
    // Matches only the last parenthesised group: "Excel (97) (*.xls)" becomes "Excel (97)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : list)
        p = p.trimmed();
    // SkipEmptyParts lets a blank part through, as in "*.xls; "; it is empty only once trimmed.
    list.removeAll(QString());
    description = description.trimmed();
    // The description keeps its own parentheses here, and QFileDialog reads the patterns from
    // them.
    if (list.isEmpty())
        return description;
    description.remove(trailingPatterns);
    const QString joined = list.join(QLatin1Char(' '));
    // Without a description the patterns serve as the label too: "|*.txt" gives "*.txt (*.txt)".
    return description.isEmpty() ? joined + QStringLiteral(" (") + joined + QLatin1Char(')')
                                 : description + QStringLiteral(" (") + joined + QLatin1Char(')');
}
// The dialog's file model writes a file's kind and date in the machine's
// language (the engine's Turkish texts lack the kinds); the program's own
// words and date format are shown instead.
class TurkceDosyalar : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        // QFileSystemModel's columns are name, size, kind and date; only the last two are
        // reworded.
        case 2: {
            if (files->isDir(source))
                return QStringLiteral("Klasör");
            // Only the part after the last dot counts: "a.tar.gz" shows "GZ Dosyası".
            const QString suffix = files->fileInfo(source).suffix();
            return suffix.isEmpty() ? QStringLiteral("Dosya") : QStringLiteral("%1 Dosyası").arg(suffix.toUpper());
        }
        case 3:
            return formatDateTime(files->lastModified(source));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

} // namespace

Choosers::~Choosers() = default;

QString Choosers::openFileName(const QString& caption, const QString& folder, const QString& windowsFilter)
{
    return choose({ChooserKind::OpenFile, caption, folder, windowsFilter, QString()});
}

QString Choosers::saveFileName(const QString& caption, const QString& defaultSuffix, const QString& windowsFilter,
                               const QString& folder)
{
    return choose({ChooserKind::SaveFile, caption, folder, windowsFilter, defaultSuffix});
}

QString Choosers::folder(const QString& caption, const QString& startFolder)
{
    return choose({ChooserKind::Folder, caption, startFolder, QString(), QString()});
}

// The current printer's name travels in the request's folder field.
QString Choosers::printer(const QString& current)
{
    return choose({ChooserKind::Printer, QString(), current, QString(), QString()});
}

Choosers& choosers() { return slot().current(); }
Choosers* setChoosers(Choosers* replacement) { return slot().install(replacement); }

QString qtFileFilter(const QString& windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Descriptions and patterns alternate. A last description without patterns is still kept:
    // "Excel|*.xls|Hepsi" gives "Excel (*.xls);;Hepsi".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString f = oneFilter(parts[i], i + 1 < parts.size() ? parts[i + 1] : QString());
        if (!f.isEmpty())
            filters << f;
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtChoosers::choose(const ChooserRequest& request)
{
    if (request.kind == ChooserKind::Printer) {
        // The dialog writes its settings into this local printer; only the name outlives the call,
        // not copies or page range.
        QPrinter printer;
        if (!request.folder.isEmpty())
            printer.setPrinterName(request.folder);
        QPrintDialog dialog(&printer, dialogParent());
        return runModal(dialog) == QDialog::Accepted ? printer.printerName() : QString();
    }

    QFileDialog dialog(dialogParent(), request.caption, request.folder, qtFileFilter(request.filter));
    // The desktop's own dialog would speak the machine's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Must follow the option above: only Qt's own dialog has a file model to wrap. The dialog is
    // the proxy's parent and deletes it.
    dialog.setProxyModel(new TurkceDosyalar(&dialog));
    switch (request.kind) {
    case ChooserKind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case ChooserKind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Added by the dialog when the typed name has no suffix.
        dialog.setDefaultSuffix(request.defaultSuffix);
        break;
    case ChooserKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    // Already answered above; listed so that the switch covers every kind.
    case ChooserKind::Printer:
        break;
    }
    if (runModal(dialog) != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

QString ScriptedChoosers::choose(const ChooserRequest& request)
{
    // Recorded before the queue is looked at, so unanswered requests show up too. Answers go out
    // in queue order, whatever the request's kind.
    requests_.append(request);
    if (answers_.empty()) {
        ++unscripted_;
        return QString();
    }
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace qv::platform
