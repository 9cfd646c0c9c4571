#pragma once

#include <QDialog>

#include "timing/SessionServices.h"

class QLabel;
class QProgressBar;

namespace kv {

// The please-wait window while a finished session's lap times are stored
// as fast laps: shown without a modal loop, stepped per stored lap and
// hidden at the end, so that a session with many laps does not look frozen.
class TSaveLaptimesWindow final : public QDialog, public ISessionProgress {
    Q_OBJECT
public:
    explicit TSaveLaptimesWindow(QWidget* parent = nullptr);

    void TranslateCaptions();

    void Begin(int32_t maximum) override;
    void Step() override;
    void End() override;

    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace kv
