#pragma once

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "timinghw/SoundOutput.h"

class QAudioSink;
class QSoundEffect;

namespace kv {

class TQtReadableFile;
class TToneDevice;

// The program's sounds on Qt Multimedia: wave files through QSoundEffect
// (each file loaded once and kept, so a repeated sound starts at once; a
// new wave stops the one playing), beeps as square tones mixed into one
// QAudioSink stream (overlapping jobs are mixed; no thread per beep). A
// machine without an audio device stays silent. Lives on the GUI thread.
class TQtAudioOutput final : public QObject, public IAudioOutput {
public:
    explicit TQtAudioOutput(QObject* parent = nullptr);
    ~TQtAudioOutput() override;

    void PlayWave(const std::string& path) override;
    void PlayBeeps(const TBeepJob& job) override;

private:
    bool StartTones();

    // Each wave file with the name Qt reads it by, which lasts as long as its effect.
    std::map<std::string, std::pair<std::unique_ptr<TQtReadableFile>, std::unique_ptr<QSoundEffect>>> m_waves;
    QSoundEffect* m_playing = nullptr;
    std::unique_ptr<TToneDevice> m_tones;
    std::unique_ptr<QAudioSink> m_sink;
    bool m_toneFailed = false;
};

} // namespace kv
