#pragma once

#include <QDialog>

#include <array>
#include <functional>

#include "timing/StandingsLayout.h"

class QFrame;
class QLabel;

namespace kv {

class TTimingWindowLayout;
class TmxFlatButton;
class TmxFlatRadioGroup;

// The standings window: for each lane a name label and a gap label, which
// stay the lane's while it moves in the standings, separators between the
// places, the orientation choice (live window) and OK (final window). The
// session window hands it the standings (FillStandings), which it shows and
// arranges; a key pressed here goes to the session window.
class TTimingSessionResultDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPlaces = 8;

    explicit TTimingSessionResultDialog(QWidget* parent = nullptr);

    void TranslateCaptions();

    // Where keys pressed here go (the session window's key handler).
    void SetKeyHandler(std::function<void(int key, Qt::KeyboardModifiers)> handler)
    {
        m_keyHandler = std::move(handler);
    }
    // Runs after the user chose another orientation (stored in the
    // settings by then): the window is filled again.
    void SetRefill(std::function<void()> refill) { m_refill = std::move(refill); }
    // While set, choosing the orientation only shows it.
    void SetFilling(bool filling) { m_filling = filling; }
    // Shows the entries in standings order in the layout's fonts, each lane
    // in its colour, arranged for the live or the final window.
    void FillStandings(const std::array<TStandingsEntry, kSessionLaneCount>& entries,
                       const TTimingWindowLayout& layout, bool final);

    std::array<QLabel*, kPlaces> DriverLabel{};
    std::array<QLabel*, kPlaces> BackLabel{};
    std::array<QFrame*, kPlaces - 1> BevelHor{};
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatRadioGroup* PositionRadio = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void PositionRadioClick(int index);

    std::function<void(int, Qt::KeyboardModifiers)> m_keyHandler;
    std::function<void()> m_refill;
    bool m_filling = false;
};

} // namespace kv
