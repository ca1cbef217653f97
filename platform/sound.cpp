/*
 * Sounds go through one replaceable Sound object. The default one looks its player up at every
 * play, so a player installed meanwhile is found.
 */
#include "platform/sound.h"

#include "platform/service.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace qv::platform {

namespace {
ServiceSlot<Sound, PlayerSound>& slot()
{
    static ServiceSlot<Sound, PlayerSound> s;
    return s;
}
} // namespace

Sound::~Sound() = default;

Sound& sound() { return slot().current(); }
Sound* setSound(Sound* replacement) { return slot().install(replacement); }

PlayerSound::PlayerSound(QString player) : player_(std::move(player)) {}

void PlayerSound::play(const QString& wavPath) { start(wavPath); }

bool PlayerSound::start(const QString& wavPath)
{
    const QString program = QStandardPaths::findExecutable(player_);
    // An absolute path cannot be mistaken for an option, as "-x.wav" could. Success means only
    // that the process started.
    if (QFileInfo(wavPath).isFile() && !program.isEmpty()
        && QProcess::startDetached(program, {QStringLiteral("-q"), QFileInfo(wavPath).absoluteFilePath()}))
        return true;
    QApplication::beep();
    return false;
}

} // namespace qv::platform
