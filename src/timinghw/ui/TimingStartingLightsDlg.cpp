/*
 * Shows the row of starting lights and runs their sequence. Prepare reads the on and off pictures,
 * falls back to built-in ones, and lays out one label per light for the number of lights in the
 * settings. RunSequence then hands TStartingLights a timing from the settings, plus callbacks that
 * fire the light outputs, swap the pictures and play the sound. m_shownOn mirrors which lights
 * show the on picture so callers can check it, and m_mayClose stays false for the whole run so
 * neither Esc nor the close box ends it.
 */
#include "timinghw/ui/TimingStartingLightsDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>

#include <algorithm>

#include "core/FileNames.h"
#include "core/GMA.h"
#include "core/JpegFile.h"
#include "core/KVGlobals.h"
#include "core/PixelImage.h"
#include "core/TimeBase.h"
#include "core/UserInterface.h"
#include "timinghw/SoundOutput.h"
#include "timinghw/TimingOutputSetupData.h"
#include "timinghw/TimingSound.h"
#include "timinghw/ui/StartingLightPictures.h"

namespace kv {

namespace {

constexpr const char* kOnPictureName = "SLOn.jpg";
constexpr const char* kOffPictureName = "SLOff.jpg";

// A JPEG picture of the folder, or a null image; `refused` gets the message
// for a file that is there but was not read.
QImage ReadPicture(const std::string& folder, const char* name, std::string& refused)
{
    // A missing file gives a null image and leaves `refused` untouched, so only a file that exists
    // but fails to read produces a message.
    const std::string path = FindFileIgnoringCase(folder, name);
    if (path.empty())
        return {};
    TPixelImage pixels;
    TJpegRefusal refusal;
    if (!ReadJpegFile(path, pixels, &refusal)) {
        const QString file = QString::fromStdString(path);
        // TooLarge names the file with the refused width and height; any other refusal gives the
        // NotReadable text with the file alone.
        const QString text =
            refusal.Reason == TJpegRefusal::TReason::TooLarge
                ? QString::fromStdString(GMA().GetMessage("Pictures", "TooLarge"))
                      .arg(file)
                      .arg(refusal.Width)
                      .arg(refusal.Height)
                : QString::fromStdString(GMA().GetMessage("Pictures", "NotReadable")).arg(file);
        refused = text.toStdString();
        return {};
    }
    QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGB32);
    for (int y = 0; y < pixels.Height(); ++y)
        for (int x = 0; x < pixels.Width(); ++x) {
            // The low byte of the colour becomes red, the next green and the third blue, so
            // 0x0000FF gives a pure red pixel.
            const TColor c = pixels.Pixel(x, y);
            image.setPixel(x, y, qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                      static_cast<int>((c >> 16) & 0xFF)));
        }
    return image;
}

} // namespace

// CustomizeWindowHint with only the title hint leaves a title bar without close, minimize or
// maximize buttons.
TTimingStartingLightsDlg::TTimingStartingLightsDlg(const TAllTimingOutputConfigurations& outputs,
                                                   const TTimingSoundPatterns& sounds, TSoundOutput& sound,
                                                   QWidget* parent, const IStartingLightPictures& builtIn)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_outputs(outputs),
      m_sounds(sounds), m_sound(sound), m_builtIn(builtIn)
{
    // The labels start hidden; Prepare sizes them and shows only as many as the settings ask for.
    QLabel** images[] = {&Image1, &Image2, &Image3, &Image4, &Image5};
    for (int i = 0; i < kMaxStartingLights; ++i) {
        QLabel* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        label->hide();
        *images[i] = label;
    }
    TranslateCaptions();
}

void TTimingStartingLightsDlg::TranslateCaptions()
{
    setWindowTitle(QString::fromStdString(GMA().GetMessage("ManageTimingDlg", "StartProcedure")));
}

QLabel* TTimingStartingLightsDlg::Light(int light) const
{
    QLabel* const images[] = {Image1, Image2, Image3, Image4, Image5};
    return images[light - 1];
}

bool TTimingStartingLightsDlg::LightShowsOn(int light) const
{
    // A light number out of range reads as off.
    return light >= 1 && light <= kMaxStartingLights && m_shownOn[static_cast<size_t>(light - 1)];
}

void TTimingStartingLightsDlg::Prepare(bool preview, const std::string& folder)
{
    m_preview = preview;
    const IStartingLightPictures& builtIn = m_builtIn;
    std::string onRefused, offRefused;
    m_on = ReadPicture(folder, kOnPictureName, onRefused);
    m_off = ReadPicture(folder, kOffPictureName, offRefused);
    // The preview is where the club tries its own pictures, so it says why
    // one is not used; a real start goes on with the built-in lights.
    if (preview)
        for (const std::string& text : {onRefused, offRefused})
            if (!text.empty())
                ShowMessage(text, TMsgDlgType::Warning, MsgButtons::OK);
    if (m_on.isNull())
        m_on = builtIn.LightOn();
    if (m_off.isNull())
        m_off = builtIn.LightOff();
    // Example: SLOn.jpg is read at 60x60 but SLOff.jpg is missing, so the off picture is built-in;
    // if the sizes differ, both become built-in so every label keeps one size.
    if (m_on.size() != m_off.size()) {
        m_on = builtIn.LightOn();
        m_off = builtIn.LightOff();
    }

    // The settings' count is clamped, so a stored 7 gives kMaxStartingLights lights.
    m_numLights = std::clamp<int>(KVGlobals().NumStartLights, kMinStartingLights, kMaxStartingLights);
    const QSize size = m_off.size();
    int left = kMargin;
    // Every label is placed and reset to off, hidden ones included, so no light shows on before a
    // sequence; only the first m_numLights are made visible.
    for (int light = 1; light <= kMaxStartingLights; ++light) {
        QLabel* label = Light(light);
        label->setGeometry(left, kGap, size.width(), size.height());
        left += size.width() + kGap;
        Show(light, false);
        label->setVisible(light <= m_numLights);
    }
    // With 40x40 pictures and three lights the window is 3*40 + 2*4 + 2*8 = 144 wide and 40 + 8 =
    // 48 high; the labels sit at x 8, 52 and 96, y 4.
    setFixedSize(m_numLights * size.width() + (m_numLights - 1) * kGap + 2 * kMargin, size.height() + 2 * kGap);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TTimingStartingLightsDlg::Show(int light, bool on)
{
    m_shownOn[static_cast<size_t>(light - 1)] = on;
    QLabel* label = Light(light);
    label->setPixmap(QPixmap::fromImage(on ? m_on : m_off));
    // A visible label is repainted at once, so the picture changes on screen without depending on
    // the wait to process events.
    if (label->isVisible())
        label->repaint();
}

void TTimingStartingLightsDlg::RunSequence(const TWait& wait)
{
    // Finished stays false until Run returns normally, and from here on the window refuses to
    // close.
    m_finished = false;
    m_mayClose = false;
    show();
    repaint();
    TStartingLightsSteps steps;
    steps.wait = wait;
    steps.lightOn = [this](int light) {
        m_outputs.FireLightSetup(light, true);
        Show(light, true);
        // Each light plays the LightsOn sound of its own number in the pattern that is current at
        // that moment.
        PlayPatternSound(m_sounds, m_sounds.GetCurrentIndex(), SoundEvent::LightsOn, light, m_sound);
    };
    // Only the `lights` lights that Run passes are fired off, but every label is shown off.
    steps.allOff = [this](int lights) {
        for (int light = 1; light <= lights; ++light)
            m_outputs.FireLightSetup(light, false);
        for (int light = 1; light <= kMaxStartingLights; ++light)
            Show(light, false);
    };
    // The guard's destructor allows closing again when Run returns and also when it throws, so an
    // exception out of Run does not leave the window unclosable.
    struct TOpenAgain {
        TTimingStartingLightsDlg& dlg;
        ~TOpenAgain() { dlg.m_mayClose = true; }
    } openAgain{*this};
    m_lights.Run(TStartingLightsTiming::FromSettings(KVGlobals()), steps);
    m_finished = true;
}

void TTimingStartingLightsDlg::reject()
{
    // Esc arrives here and is ignored while the sequence runs.
    if (m_mayClose)
        QDialog::reject();
}

void TTimingStartingLightsDlg::closeEvent(QCloseEvent* e)
{
    if (m_mayClose)
        QDialog::closeEvent(e);
    else
        e->ignore();
}

TTimingStartingLightsDlg::TWait PreviewWait(const TTimeBase& time)
{
    // A millisecond's rest per pass keeps the preview from taking a whole core.
    return [&time](int32_t ms) {
        // The wait holds `time` by reference, so the TTimeBase must outlive the returned function.
        // Each call of the callback lets Qt process events and then sleeps 1 ms.
        time.WaitMs(ms, [] {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        });
    };
}

} // namespace kv
