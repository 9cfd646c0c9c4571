#pragma once

#include <QDialog>
#include <QStringList>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace kv {

class TmxFlatButton;
class TmxFlatCheckBox;

// A resizable window showing plain text read-only in a fixed-pitch font,
// with Close and a report of the text (one header line per line). The
// caller sets the caption and the lines and shows it modally.
class TListViewDlg : public QDialog {
    Q_OBJECT
public:
    explicit TListViewDlg(QWidget* parent = nullptr);

    void TranslateCaptions();
    void SetLines(const std::vector<std::string>& lines);
    std::vector<std::string> Lines() const;
    void ReportBtnClick();

    TmxFlatButton* OKBtn;
    QPlainTextEdit* Memo1;
    // Kept hidden; a caller that offers a choice shows it.
    TmxFlatCheckBox* CheckBox1;
    TmxFlatButton* ReportBtn;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FitToLines(const QStringList& text);
};

} // namespace kv
