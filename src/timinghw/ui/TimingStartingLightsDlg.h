#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <string>

#include "timinghw/StartingLights.h"
#include "timinghw/ui/StartingLightPictures.h"

class QLabel;

namespace kv {

class TAllTimingOutputConfigurations;
class TSoundOutput;
class TTimeBase;
class TTimingSoundPatterns;

// The starting lights before a race, and their preview: 2 to 5 lights come
// on one after the other, each firing its light signal and playing its
// sound, stay on for a random time and go off together, which is the
// start. The window can't be closed while the sequence runs.
//
// Use: make it, Prepare, then RunSequence with the wait to use (the
// session's jump-start-detecting wait for a real start, PreviewWait for the
// preview); RunSequence shows the window and returns at the start; the
// caller hides and frees it.
class TTimingStartingLightsDlg : public QDialog {
    Q_OBJECT
public:
    using TWait = std::function<void(int32_t ms)>;

    // Fires through `outputs`, plays the current pattern of `sounds` through
    // `sound`; `builtIn` stands in for pictures missing from the folder.
    TTimingStartingLightsDlg(const TAllTimingOutputConfigurations& outputs, const TTimingSoundPatterns& sounds,
                             TSoundOutput& sound, QWidget* parent = nullptr,
                             const IStartingLightPictures& builtIn = DrawnStartingLights());

    void TranslateCaptions();
    // The pictures: "SLOn.jpg" and "SLOff.jpg" from `folder` (whatever the
    // case of their names), each replaced by the built-in one when missing
    // or unreadable, and both by the built-in pair when their sizes differ;
    // then the form is laid out for the number of lights of the settings.
    // The preview says why a picture that is there was not used.
    void Prepare(bool preview, const std::string& folder);
    // The sequence with the timing of the settings; returns at the start.
    void RunSequence(const TWait& wait);
    // Fixes the random lights-off wait (tests).
    void SetSeed(uint32_t seed) { m_lights = TStartingLights(seed); }

    bool Preview() const { return m_preview; }
    bool Finished() const { return m_finished; }
    bool LightShowsOn(int light) const;
    const QImage& OnPicture() const { return m_on; }
    const QImage& OffPicture() const { return m_off; }

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Image5 = nullptr;

    static constexpr int kGap = 4;      // between two lights
    static constexpr int kMargin = 8;   // around the row

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QLabel* Light(int light) const;
    void Show(int light, bool on);

    const TAllTimingOutputConfigurations& m_outputs;
    const TTimingSoundPatterns& m_sounds;
    TSoundOutput& m_sound;
    const IStartingLightPictures& m_builtIn;
    TStartingLights m_lights;
    QImage m_on;
    QImage m_off;
    std::array<bool, kMaxStartingLights> m_shownOn{};
    int m_numLights = kMaxStartingLights;
    bool m_preview = false;
    bool m_finished = false;
    bool m_mayClose = true;
};

// The preview's wait: the time passes on `time` while the window's events
// (its repaints) are processed.
TTimingStartingLightsDlg::TWait PreviewWait(const TTimeBase& time);

} // namespace kv
