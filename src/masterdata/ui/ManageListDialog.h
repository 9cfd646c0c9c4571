#pragma once

#include <QDialog>

#include <string>
#include <vector>

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;
class TmxFlatListBox;

// Picks one line of a list. The caller fills ListBox1, shows the dialog
// modally and reads the result (OK is 1) and the chosen line (0-based, -1
// for none). A double click on a line chooses it like OK.
class TManageListDialog : public QDialog {
    Q_OBJECT
public:
    explicit TManageListDialog(QWidget* parent = nullptr);

    void TranslateCaptions();
    // The caption's message in place of the list's general one.
    void SetCaption(std::string group, std::string key);
    // Replaces the lines, none selected.
    void SetItems(const std::vector<std::string>& lines);
    int SelectedIndex() const;

    TmxFlatListBox* ListBox1;
    TmxFlatCheckBox* CheckBox1;
    TmxFlatButton* OKBtn;
    TmxFlatButton* CancelBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ItemSelected();

    std::string m_captionGroup = "ManageCarsDlg";
    std::string m_captionKey = "List";
};

} // namespace kv
