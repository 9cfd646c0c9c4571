#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kv {

// A picture, rectangle or line painted on the form itself (no window of
// its own, so the texts and lists above it are its only neighbours).
struct TWizardGraphic {
    QRect Rect;
    bool Visible = true;
};

// The one window every set-up wizard is shown on, page after page. It has
// no page logic: a wizard lays out a page (opening, inner or closing), sets
// texts, places and fills the controls it needs and binds the buttons to
// its own routines. Controls are numbered where there are several of a
// kind; a number outside the kind's range is ignored (a getter answers the
// default it was given).
class TWizardForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 488;
    static constexpr int kClientHeight = 353;
    static constexpr int kBevel1Top = 64;
    static constexpr int kBevel2Top = 306;
    static constexpr int kOpeningContentLeft = 160;
    static constexpr int kInnerContentLeft = 16;
    static constexpr int kComboEditable = 0;
    static constexpr int kComboList = 2;

    using THandler = std::function<void()>;

    explicit TWizardForm(QWidget* owner = nullptr);
    ~TWizardForm() override;

    // The button captions; every other text is set by the wizard's pages.
    void TranslateCaptions();

    // ---- page layouts
    void OpeningPage();
    void InnerPage();
    void ClosingPage();
    void SetContentLeft(int x);

    // ---- texts
    void SetWindowCaption(const QString& text);
    void SetCaptionText(const QString& text);
    void SetPageTitle(const QString& text);
    void SetPageSubTitle(const QString& text);
    void SetDescriptiveText(int n, const QString& text);
    void SetCheckBoxCaption(int n, const QString& text);
    void SetEditText(const QString& text);
    QString EditText() const;
    QString ComboText(int n, const QString& fallback = {}) const;

    // ---- pictures
    void SetWatermark(const QImage& picture);
    void SetLogo(const QImage& picture);

    // ---- check boxes
    void SetCheckBoxState(int n, bool checked);
    bool GetCheckBoxState(int n, bool fallback) const;

    // ---- vertical placing (relative ones from the bottom of the one before)
    void SetListBoxTop(int y);
    void SetCheckListBoxTop(int y);
    void SetComboTop(int n, int y);
    void SetEditTop(int y);
    void SetCheckBoxTop(int n, int y);
    void SetDescriptiveTextTop(int n, int y);

    // ---- horizontal placing
    void SetComboLeft(int n, int x);
    void SetComboWidth(int n, int width);
    void SetEditWidth(int width);

    // ---- visibility
    void SetDescriptiveTextVisible(int n, bool visible);
    void SetCheckBoxVisible(int n, bool visible);
    void SetListBoxVisible(bool visible);
    void SetCheckListBoxVisible(bool visible);
    void SetComboVisible(int n, bool visible);
    void SetEditVisible(bool visible);
    void SetBackVisible(bool visible);
    void SetNextVisible(bool visible);

    // ---- enabling
    void SetBackEnabled(bool enabled);
    void SetNextEnabled(bool enabled);
    void SetListBoxEnabled(bool enabled);
    void SetCheckListBoxEnabled(bool enabled);
    void SetComboEnabled(int n, bool enabled);
    void SetEditEnabled(bool enabled);

    // ---- list contents
    void ClearListBox();
    void ClearCheckListBox();
    void ClearCombo(int n);
    void AddListBoxLine(const QString& line);
    void AddComboLine(int n, const QString& line);
    void FillCheckListBox(const QStringList& lines);
    void FillCombo(int n, const QStringList& lines);
    QStringList ListBoxItems() const;
    QStringList CheckListBoxItems() const;
    bool IsLineChecked(int i) const;
    void SetLineChecked(int i, bool checked);
    int CheckedCount() const;
    bool AnyLineChecked() const;
    bool AllLinesChecked() const;

    // ---- combo boxes: style 0 editable drop-down, 2 drop-down list
    void SetComboStyle(int n, int style);
    void SetComboIndex(int n, int index);
    // The text of an editable combo box (an answer typed earlier).
    void SetComboText(int n, const QString& text);
    int ComboIndex(int n, int fallback = -1) const;

    // ---- handlers (an empty one clears)
    void OnNextClick(THandler handler) { m_next = std::move(handler); }
    void OnBackClick(THandler handler) { m_back = std::move(handler); }
    // Runs for Cancel, Esc and closing the window alike, before the form
    // ends with Cancel.
    void OnCancelClick(THandler handler) { m_cancel = std::move(handler); }
    void OnCheckBoxClick(int n, THandler handler);
    void OnLineCheck(THandler handler) { m_lineCheck = std::move(handler); }
    void OnEditChange(THandler handler) { m_editChange = std::move(handler); }

    // Ends the run: OK (ModalResult::OK) as completed, anything else as
    // cancelled.
    void done(int result) override;

    // The painted parts.
    TWizardGraphic WatermarkImage;
    TWizardGraphic LogoImage;
    TWizardGraphic Shape1;
    TWizardGraphic Bevel1;
    TWizardGraphic Bevel2;

    QLabel* CaptionLabel = nullptr;
    QLabel* PageTitle = nullptr;
    QLabel* PageSubTitle = nullptr;
    QLabel* DescriptiveText1 = nullptr;
    QLabel* DescriptiveText2 = nullptr;
    QLabel* DescriptiveText3 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* SkipBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* CompleteBtn = nullptr;

    QImage WatermarkPicture;
    QImage LogoPicture;

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QLabel* Text(int n) const;
    QCheckBox* Check(int n) const;
    QComboBox* Combo(int n) const;
    void HideAndShow(std::initializer_list<QWidget*> hidden, std::initializer_list<QWidget*> shown);
    void PlaceOpeningGraphics();
    void PlaceButtons();
    static void FitHeight(QLabel* label);
    void FitCheckBox(QCheckBox* box);

    THandler m_next;
    THandler m_back;
    THandler m_cancel;
    std::array<THandler, 2> m_checkClick;
    THandler m_lineCheck;
    THandler m_editChange;
    bool m_ending = false;
};

// A text of the message table in the current language.
QString WizardMsg(std::string_view group, std::string_view key);

// The pictures of the wizard pages, drawn here (the tall one at the left of
// opening and closing pages, the small one in the corner).
QImage DrawWizardWatermark();
QImage DrawWizardLogo();

} // namespace kv
