#include "platform/qt/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QEventLoop>
#include <QIODevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <vector>

#include "core/ui/QtFileNames.h"
#include "platform/ToneMixer.h"

namespace kv {

namespace {

// About 50 ms of sound ahead of the speaker: short enough that a beep is
// heard when it is asked for.
constexpr int kBufferMs = 50;

} // namespace

// The endless sample stream of the tone mixer, in the sink's format.
class TToneDevice final : public QIODevice {
public:
    TToneDevice(int sampleRate, int channels) : m_mixer(sampleRate), m_channels(channels) {}

    TToneMixer& Mixer() { return m_mixer; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + (1 << 16); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(m_channels);
        const size_t frames = static_cast<size_t>(maxSize) / frameBytes;
        m_mono.resize(frames);
        m_mixer.Render(m_mono.data(), frames);
        auto* out = reinterpret_cast<int16_t*>(data);
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < m_channels; ++c)
                out[f * static_cast<size_t>(m_channels) + static_cast<size_t>(c)] = m_mono[f];
        return static_cast<qint64>(frames * frameBytes);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    TToneMixer m_mixer;
    int m_channels;
    std::vector<int16_t> m_mono;
};

TQtAudioOutput::TQtAudioOutput(QObject* parent) : QObject(parent) {}

TQtAudioOutput::~TQtAudioOutput()
{
    if (m_sink)
        m_sink->stop();
    // A wave still being read belongs to Qt's loader thread; freeing its
    // effect then strands what the loader made, so let the reads end first.
    for (auto& [path, wave] : m_waves) {
        const auto& effect = wave.second;
        if (!effect || effect->status() != QSoundEffect::Loading)
            continue;
        QEventLoop loop;
        QObject::connect(effect.get(), &QSoundEffect::statusChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        if (effect->status() == QSoundEffect::Loading)
            loop.exec();
    }
}

void TQtAudioOutput::PlayWave(const std::string& path)
{
    auto& [file, effect] = m_waves[path];
    if (!effect) {
        // Qt reads the file by a name it keeps, whatever bytes the folder's name has.
        file = std::make_unique<TQtReadableFile>(path);
        if (file->Name().isEmpty()) {
            // Silent, and looked at again when the sound is asked for next.
            m_waves.erase(path);
            return;
        }
        effect = std::make_unique<QSoundEffect>(this);
        effect->setSource(QUrl::fromLocalFile(file->Name()));
    }
    if (m_playing && m_playing != effect.get())
        m_playing->stop();
    m_playing = effect.get();
    // Plays once loaded when the file is still loading.
    effect->play();
}

bool TQtAudioOutput::StartTones()
{
    if (m_sink)
        return true;
    if (m_toneFailed)
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat format;
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(device.isNull() ? 44100 : device.preferredFormat().sampleRate());
    format.setChannelCount(1);
    if (!device.isNull() && !device.isFormatSupported(format))
        format.setChannelCount(2);
    if (device.isNull() || !device.isFormatSupported(format)) {
        m_toneFailed = true;
        return false;
    }
    m_tones = std::make_unique<TToneDevice>(format.sampleRate(), format.channelCount());
    m_tones->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    m_sink->start(m_tones.get());
    return true;
}

void TQtAudioOutput::PlayBeeps(const TBeepJob& job)
{
    if (StartTones())
        m_tones->Mixer().Add(job);
}

} // namespace kv
