#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;

namespace kv {

class THemisphereButton;

constexpr int kMainFunctionLabelGap = 8;
constexpr int kMainFunctionCornerInset = 8;
constexpr int kMainFunctionBottomInset = 4;
// At least this much between the middle column and the corner row.
constexpr int kMainFunctionCornerGap = 8;

// The home screen's column of main-function buttons with their labels, as
// the program's main-function configuration (MainFunctionDefs) describes
// them: built, laid out on every resize, highlighted under the mouse. A
// click runs the entry's function through RunFunction; what a function
// does is the main window's business.
class TMainFunctionPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMainFunctionPanel(QWidget* parent = nullptr);

    // Runs function number n (set by the main window).
    std::function<void(uint8_t function)> RunFunction;
    // Whether function n can run now; its button and label are greyed
    // otherwise. Empty: every function can.
    std::function<bool(uint8_t function)> IsFunctionEnabled;
    // Asked by the layout for the room the buttons need (the main window
    // grows the panel, within the screen); empty: the panel stays as it is.
    std::function<void(QSize needed)> MakeRoom;

    // Frees the previous buttons and labels and makes one pair per entry
    // that is not a separator, with the names in the current language.
    void Build();
    void Layout();
    // Each label's name and each pair's enabled state.
    void SetLabels();
    void ShowAll();
    void HideAll();
    void RunEntry(int entry);

    // Button and label of entry i (1-based); nullptr for a separator.
    THemisphereButton* Button(int entry) const;
    QLabel* Label(int entry) const;
    int ButtonCount() const;
    // Entry 0: every pair in the normal look.
    void Highlight(int entry);
    int Highlighted() const { return m_highlighted; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FreeEntries();
    static int EntryOf(const QObject* watched);

    // Per entry (index entry - 1); nullptr for separators.
    std::vector<THemisphereButton*> m_buttons;
    std::vector<QLabel*> m_labels;
    int m_highlighted = 0;
};

} // namespace kv
