#pragma once

#include <QList>
#include <QString>

namespace qv::platform {

class Sound {
public:
    virtual ~Sound();
    // Starts playing a .wav file and returns at once.
    virtual void play(const QString& wavPath) = 0;
};

Sound& sound();
Sound* setSound(Sound* replacement);

// Plays through a command-line player started detached (no shell: the path is
// an argument of its own); beeps when the file or the player is missing.
class PlayerSound : public Sound {
public:
    explicit PlayerSound(QString player = QStringLiteral("aplay"));

    void play(const QString& wavPath) override;
    // True when the player was started, false when it beeped instead.
    bool start(const QString& wavPath);

private:
    QString player_;
};

class RecordingSound : public Sound {
public:
    void play(const QString& wavPath) override { played_.append(wavPath); }
    const QList<QString>& played() const { return played_; }

private:
    QList<QString> played_;
};

} // namespace qv::platform
