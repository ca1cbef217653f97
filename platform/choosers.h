#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace qv::platform {

enum class ChooserKind { OpenFile, SaveFile, Folder, Printer };

struct ChooserRequest {
    ChooserKind kind = ChooserKind::OpenFile;
    QString caption;
    // Starting folder (a printer request: the printer to preselect).
    QString folder;
    // In the Windows form, "Microsoft Excel Belgesi (*.xls)|*.xls".
    QString filter;
    QString defaultSuffix;

    friend bool operator==(const ChooserRequest&, const ChooserRequest&) = default;
};

// File and folder choosers and the printer choice. Each returns the chosen
// path or printer name, or empty text when the user cancelled.
class Choosers {
public:
    virtual ~Choosers();
    virtual QString choose(const ChooserRequest& request) = 0;

    QString openFileName(const QString& caption, const QString& folder, const QString& windowsFilter);
    QString saveFileName(const QString& caption, const QString& defaultSuffix, const QString& windowsFilter,
                         const QString& folder = QString());
    QString folder(const QString& caption, const QString& startFolder = QString());
    QString printer(const QString& current = QString());
};

Choosers& choosers();
Choosers* setChoosers(Choosers* replacement);

// "Excel (*.xls)|*.xls|Hepsi|*.*" -> "Excel (*.xls);;Hepsi (*.*)". The
// patterns after each '|' are what counts; a description's own parenthesised
// patterns are replaced by them.
QString qtFileFilter(const QString& windowsFilter);

// QFileDialog and QPrintDialog, run through runModal().
class QtChoosers : public Choosers {
public:
    QString choose(const ChooserRequest& request) override;
};

// Records the requests and answers them from a queue; an empty queue answers
// like a cancel and is counted.
class ScriptedChoosers : public Choosers {
public:
    QString choose(const ChooserRequest& request) override;

    void queueAnswer(const QString& answer) { answers_.push_back(answer); }
    const QList<ChooserRequest>& requests() const { return requests_; }
    int unscriptedRequests() const { return unscripted_; }

private:
    std::deque<QString> answers_;
    QList<ChooserRequest> requests_;
    int unscripted_ = 0;
};

} // namespace qv::platform
