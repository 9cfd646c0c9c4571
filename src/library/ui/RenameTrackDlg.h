#pragma once

#include <QDialog>

#include <string>

namespace kv {

class TmxFlatButton;
class TmxFlatEdit;

// Asks for another name for an imported track whose name is taken.
class TRenameTrackDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TRenameTrackDlg(QWidget* parent = nullptr);
    void TranslateCaptions();
    void SetName(const std::string& name);
    std::string Name() const;

    TmxFlatEdit* NameEdit = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
};

} // namespace kv
