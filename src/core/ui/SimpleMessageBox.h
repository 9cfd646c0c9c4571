#pragma once

#include <QDialog>

class QLabel;

namespace kv {

// A small box that stays on screen, without waiting, while a long job
// (printing a report) runs.
class TSimpleMessageBoxDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSimpleMessageBoxDlg(QWidget* parent = nullptr);
    void ShowBox(const QString& caption, const QString& text);

    QLabel* Label1;
};

} // namespace kv
