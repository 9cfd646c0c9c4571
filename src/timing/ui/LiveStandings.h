#pragma once

#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>

#include "timing/TimingSession.h"
#include "timing/ui/SessionSources.h"

class QWidget;

namespace kv {

class TTimingSessionResultDialog;
class TTimingWindowLayout;

// A standings window at the place and orientation stored in `settings`,
// captioned "Standings".
void PlaceStandings(TTimingSessionResultDialog& standings, const TKVGlobals& settings);
// Its place and orientation kept in `settings` for the next one.
void StoreStandingsPlace(const TTimingSessionResultDialog& standings, TKVGlobals& settings);

// The session window's standings: the live standings window beside it
// while a session runs (made on opening, freed on closing, its place kept
// in the settings) and the final standings after a session. `session` and
// `layout` answer what the window shows at the time of asking.
class TLiveStandings {
public:
    using TKeyHandler = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;

    TLiveStandings(QWidget& window, const TProgramSessionSources& sources,
                      std::function<const TTimingSessionData*()> session,
                      std::function<const TTimingWindowLayout*()> layout);
    ~TLiveStandings();
    TLiveStandings(const TLiveStandings&) = delete;
    TLiveStandings& operator=(const TLiveStandings&) = delete;

    // The live window, nullptr while closed.
    TTimingSessionResultDialog* Window() const { return m_live.get(); }
    // Fills `dialog` with the session's standings (`preview`: the lanes of
    // `previewLanes` with sample entries) on `layout`.
    void Fill(TTimingSessionResultDialog& dialog, bool final, bool preview, const TTimingWindowLayout& layout,
              const TLaneFlagSet& previewLanes) const;
    // The live window opened (keys pressed in it go to `keys`) and filled;
    // shown once it has an entry to show.
    void Open(const TKeyHandler& keys);
    void Close();
    // The standings changed: an open window follows.
    void Changed();
    // The final standings, modal, when they have an entry.
    void ShowFinal();
    void SetOnTop(bool onTop);
    void TranslateCaptions();

private:
    QWidget& m_window;
    const TProgramSessionSources m_sources;
    std::function<const TTimingSessionData*()> m_session;
    std::function<const TTimingWindowLayout*()> m_layout;
    std::unique_ptr<TTimingSessionResultDialog> m_live;
};

} // namespace kv
