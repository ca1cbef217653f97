#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace qv::shell {

// One operation of the main window. An entry that stands in several menus
// (a toolbar menu, the quick menu, the hidden main menu) is one command: the
// same action, the same checks.
struct Command {
    QString area;        // which menu family it belongs to ("Cari", "Stok", "FaturaRapor", ...)
    QString caption;     // as the menus show it
    QString moduleRight; // the module it leads to; refused unless "True"
    QString right;       // the operation right it needs, if any
    QString refusal;     // message of a refusal
    QAction* action = nullptr;
    std::function<void()> handler;
};

// Every command of the main window, built once. A command whose window does
// not exist yet has no handler: it is shown, disabled. Each subsystem gives
// its commands their handlers as its windows come.
class CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject* parent = nullptr);
    ~CommandTable() override;

    // The command of an area and caption; created on first use.
    Command& command(const QString& area, const QString& caption);
    QAction* action(const QString& area, const QString& caption) { return command(area, caption).action; }
    void setHandler(const QString& area, const QString& caption, std::function<void()> handler);
    // Runs a command as a click on it does: rights first, then its handler.
    void run(Command& c);
    const std::vector<std::unique_ptr<Command>>& all() const { return m_commands; }

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};

CommandTable& commands();

} // namespace qv::shell
