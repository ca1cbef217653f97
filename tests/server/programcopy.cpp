/*
 * Runs the program as a child process in a folder of its own and talks to it in lines of text:
 * commands go to its standard input, and readUntil() collects its output up to a line with the
 * expected start. launch() comes first, then one of the waits, then send() or post() with
 * answer(), and quit() for an orderly end. Remote gives tests a direct connection to a server
 * database, and ServerSettings redirects the test process's own program folder for as long as it
 * lives.
 */
#include "tests/server/programcopy.h"

#include "data/statement.h"
#include "data/transaction.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "shell/companyfiles.h"
#include "shell/dbsettings.h"
#include "tests/server/fbserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <signal.h>
#include <sys/prctl.h>

namespace qv::test {

const QString& Copy::user()
{
    static const QString u = QStringLiteral("yönetici");
    return u;
}

const QString& Copy::password()
{
    static const QString p = QStringLiteral("gizli");
    return p;
}

Copy::Copy(const QString& databaseFolder, const QString& dbPassword)
{
    const QString ini = m_dir.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
    QDir().mkpath(QFileInfo(ini).absolutePath());
    platform::IniFile settings(ini);
    settings.writeString(shell::kDbYolSection, shell::kDbYolKey, databaseFolder);
    // Without a password the key is left out of the settings altogether, not written empty.
    if (!dbPassword.isEmpty())
        settings.writeString(shell::kDbYolSection, shell::kDbSifreKey, dbPassword);
    m_program = m_dir.filePath(QStringLiteral("velmora"));
    // The executable is copied next to its own Ayarlar folder, so several copies can run with
    // different settings. If the copying fails, the waits report it as a program that cannot be
    // started.
    QFile::copy(QStringLiteral(QV_SERVER_CHILD_PATH), m_program);
}

Copy::~Copy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QStringList Copy::start(const QString& user, const QString& password)
{
    launch(user, password);
    return waitForLogin();
}

QStringList Copy::waitForLogin()
{
    if (!m_process.waitForStarted(10000))
        return {QStringLiteral("cannot start %1: %2").arg(m_program, m_process.errorString())};
    return readUntil(QStringLiteral("GIRIS "));
}

QStringList Copy::waitForHeldBuild()
{
    if (!m_process.waitForStarted(10000))
        return {QStringLiteral("cannot start %1: %2").arg(m_program, m_process.errorString())};
    return readUntil(QStringLiteral("YAPIM "));
}

void Copy::launch(const QString& user, const QString& password)
{
    m_loggedIn = false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The variable is removed explicitly, since the environment is inherited and a value set
    // outside would hold a build no test asked for.
    if (m_holdBuild > 0)
        env.insert(QStringLiteral("QV_TEST_YAPIMDA_DUR"), QString::number(m_holdBuild));
    else
        env.remove(QStringLiteral("QV_TEST_YAPIMDA_DUR"));
    m_process.setProcessEnvironment(env);
    m_process.setWorkingDirectory(m_dir.path());
    // Runs in the child before the program is loaded. Linux then kills the copy when the thread
    // that launched it ends, so a crashed test run leaves no copies behind; a copy must be
    // launched from a thread that outlives it.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(m_program, {user, password});
}

void Copy::kill()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

QStringList Copy::send(const QString& command)
{
    post(command);
    return answer();
}

void Copy::post(const QString& command)
{
    m_process.write(command.toUtf8() + '\n');
    // Out of the buffer now, not at the next wait for an answer.
    m_process.waitForBytesWritten(10000);
}

QStringList Copy::answer()
{
    QStringList messages;
    for (const QString& line : readUntil(QStringLiteral("BITTI"))) {
        // The prefix is 6 characters with its space, so "MESAJ tamam" gives "tamam". Other lines
        // before BITTI are dropped.
        if (line.startsWith(QStringLiteral("MESAJ ")))
            messages << line.mid(6);
    }
    return messages;
}

bool Copy::quit()
{
    m_process.write("cikis\n");
    m_process.closeWriteChannel();
    // A copy still running after this limit makes the result false and is left for the destructor
    // to kill.
    const bool ended = m_process.waitForFinished(20000);
    return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

QString Copy::errors()
{
    // Reading empties the buffer, so a second call returns only what was written since the first.
    return QString::fromLocal8Bit(m_process.readAllStandardError());
}

QStringList Copy::readUntil(const QString& start)
{
    QStringList lines;
    const QDeadlineTimer deadline(90000);
    while (!deadline.hasExpired()) {
        // Complete lines are used up before the process state is looked at, so the last output of
        // a copy that has already ended is still searched.
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            lines << line;
            if (line.startsWith(start)) {
                if (start == QStringLiteral("GIRIS "))
                    m_loggedIn = true;
                return lines;
            }
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
        // Waits in short slices, so that the end of the process and the deadline are both noticed
        // while no output comes.
        m_process.waitForReadyRead(1000);
    }
    // On a timeout or an early end, the unread rest becomes one final line. The list is thus never
    // empty, and callers may use last() without checking.
    lines << m_process.readAllStandardOutput().split('\n').join("|");
    return lines;
}

Remote::Remote(const QString& file)
{
    db.setDatabaseName(file);
    db.setUserName(FirebirdServer::user());
    db.setPassword(FirebirdServer::password());
    db.open();
}

QVariant Remote::value(const QString& sql, const QVariantList& params)
{
    data::Transaction tr(&db);
    return data::selectValue(&db, &tr, sql, params);
}

int Remote::insert(const QString& sql, const QVariantList& params)
{
    data::Transaction tr(&db);
    data::Statement st(&db, &tr);
    st.setSql(sql);
    st.setParams(params);
    st.execute();
    // The statement has to return the new id as its first column, and it is read before the
    // statement is closed.
    const int id = st.field(0).asInt();
    st.close();
    tr.commit();
    return id;
}

ServerSettings::ServerSettings()
    : m_oldFolder(platform::programFolder())
{
    // The old folder was saved in the initialiser list, before this change. The change must come
    // before resolvePath(), so that the password is written under the temporary folder.
    platform::setProgramFolder(m_dir.path());
    QDir(m_dir.path()).mkpath(QStringLiteral("Ayarlar"));
    platform::IniFile(platform::resolvePath(shell::kDbAyarIni))
        .writeString(shell::kDbYolSection, shell::kDbSifreKey, FirebirdServer::password());
}

ServerSettings::~ServerSettings()
{
    platform::setProgramFolder(m_oldFolder);
}

QString companyDatabase(const FirebirdServer& server)
{
    Remote firma(shell::databaseFile(server.remoteFolder(), QStringLiteral("FIRMA.FDB")));
    // Meant for a FIRMA.FDB that lists one company; the query sets no order, so with several rows
    // the choice would be arbitrary.
    const QString dataYol = firma.value(QStringLiteral("select DATA_YOL from FIRMA_TANIM")).toString();
    return shell::companyDatabaseFile(server.remoteFolder(), dataYol);
}

} // namespace qv::test
