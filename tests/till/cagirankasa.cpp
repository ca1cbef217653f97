#include "tests/till/cagirankasa.h"

#include "data/dataset.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "shell/bakiyebakimi.h"
#include "shell/datamodule.h"
#include "shell/indeksistatistik.h"
#include "shell/yenibelge.h"
#include "tests/shell/shellfixture.h"
#include "till/bekleyen.h"
#include "till/hizli_satis.h"
#include "till/kancalar.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

int runRecallingTill(const char* programFolder, const char* company, const char* user)
{
    using namespace qv;
    const QString klasor = QString::fromLocal8Bit(programFolder);
    platform::setProgramFolder(klasor);
    platform::ScriptedDialogs dialogs;
    platform::ScriptedModalRunner modal;
    platform::setDialogs(&dialogs);
    platform::setModalRunner(&modal);
    const QString veri = QDir(klasor).filePath(QStringLiteral("Veri"));
    test::veriModulleriniKur(veri);
    if (!test::oturumAc(veri, QString::fromUtf8(company), QString::fromUtf8(user)))
        return 2;
    registerTillWindow();
    registerTillDialogs();
    modal.queue(QStringLiteral("Frm_Hizli_Satis"), [&modal](QDialog& d) {
        modal.queue(QStringLiteral("Frm_Bekleyen"),
                    [](QDialog& b) { static_cast<TFrm_Bekleyen&>(b).bt_cagir->click(); });
        static_cast<TFrm_Hizli_Satis&>(d).bt_bekleyen->click();
        // The upkeep is no part of the claim: stopped, so the power finds no
        // request of this till waiting on another's lock.
        Frm_DataModule->Bakim->durdur();
        Frm_DataModule->Istatistik->durdur();
        std::printf("READY %d\n", Frm_DataModule->Tbl_Fatura_Satir->recordCount());
        std::fflush(stdout);
        // The power goes here, the sale unpaid.
        for (;;)
            QThread::sleep(60);
    });
    shell::Yeni_Belge(QStringLiteral("HizliSatis"), QStringLiteral("Hızlı Satış"));
    return 3;
}

namespace {

// The threads of a stopped process, with what each is blocked in (empty
// where the system does not tell).
QHash<int, QByteArray> threadsOf(qint64 pid)
{
    QHash<int, QByteArray> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid + QStringLiteral("/syscall")));
        threads.insert(tid.toInt(), f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray());
    }
    return threads;
}

// Whether a thread of the stopped till may be inside a mutex: it was running
// its own code, or waits to lock one (a plain futex wait; a condition's or a
// semaphore's wait, where the engine's threads idle, is a bitset wait and
// holds none).
bool mayHoldAMutex(const QByteArray& syscall)
{
    const QList<QByteArray> parts = syscall.split(' ');
    if (syscall.isEmpty())
        return false; // unknown: the headers' owners alone decide
    if (parts[0] == "running" || parts[0] == "-1")
        return true;
    constexpr int kFutex = 202;
    constexpr int kFutexWaitBitset = 9;
    return parts[0].toInt() == kFutex && parts.size() > 2 && (parts[2].toInt(nullptr, 16) & 0x7f) != kFutexWaitBitset;
}

// The owner of each shared-memory mutex of the engine's lock folder that is
// locked now: each of its shared regions begins with a header whose mutex
// lies at byte 16 (a glibc mutex: lock word, count, owner, users, kind).
QList<int> lockedSharedMutexOwners()
{
    QList<int> owners;
    const QDir folder(qEnvironmentVariable("FIREBIRD_LOCK"));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile f(folder.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = f.read(40);
        if (head.size() < 40)
            continue;
        int word[6];
        std::memcpy(word, head.constData() + 16, sizeof word);
        constexpr int kProcessShared = 128;
        if (word[0] != 0 && (word[4] & kProcessShared))
            owners << word[2];
    }
    return owners;
}

} // namespace

bool kasayiMotorDisindaOldur(QProcess& kasa)
{
    const qint64 pid = kasa.processId();
    const QDeadlineTimer deadline(60000);
    QString last;
    while (!deadline.hasExpired()) {
        ::kill(pid_t(pid), SIGSTOP);
        siginfo_t info{};
        int r;
        while ((r = ::waitid(P_PID, id_t(pid), &info, WSTOPPED | WEXITED | WNOWAIT)) != 0 && errno == EINTR) {
        }
        if (r != 0 || info.si_code != CLD_STOPPED)
            return false;
        const QHash<int, QByteArray> threads = threadsOf(pid);
        bool inside = false;
        for (const int owner : lockedSharedMutexOwners())
            inside = inside || threads.contains(owner);
        for (auto it = threads.cbegin(); it != threads.cend(); ++it)
            inside = inside || mayHoldAMutex(it.value());
        if (!inside) {
            ::kill(pid_t(pid), SIGKILL);
            return true;
        }
        last.clear();
        for (auto it = threads.cbegin(); it != threads.cend(); ++it)
            last += QStringLiteral("%1: %2 | ").arg(it.key()).arg(QString::fromLatin1(it.value()));
        ::kill(pid_t(pid), SIGCONT);
        std::this_thread::yield();
    }
    std::fprintf(stderr, "the till never left the engine: %s\n", qPrintable(last));
    return false;
}
