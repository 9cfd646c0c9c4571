#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/MasterDataKind.h"
#include "core/ui/FormCheck.h"
#include "masterdata/MasterDataReports.h"
#include "model/FastLapsPreselection.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace kv {

class TGenericReport;

// How the forms open the fast-lap viewer, which lives above the master
// data: whoever opens a form hands it over (the program's wiring, through
// the master-data commands); without one the form's fast-lap button stays
// disabled.
using TFastLapsOpener = std::function<void(QWidget& owner, const TFastLapsPreselection& preselection)>;
class TmxFlatBevel;
class TmxFlatButton;
class TmxFlatComboBox;

// What the master-data forms share: one record of a table shown at a time,
// a record picker, previous and next, add, delete, a list to pick from,
// the fast-lap viewer, a report of all records, help and close. The shown
// record's edits are stored when the user moves to another record, picks
// one or closes with the Close button, Enter or Esc; the window's close box
// leaves without storing. A store that the table refuses (empty or taken
// name, unreadable number) keeps the form on the record.
//
// Esc leaves like Close, but when the table refuses the edits it drops them
// instead of keeping the user in the form; so do the ways out of a form
// without a close box. Tab runs through the controls in the order they are
// drawn, starting in the first field.
//
// The caller constructs a form and shows it with exec(); the tables change
// in place and nothing is read back.
class TMasterDataDialog : public QDialog {
    Q_OBJECT
public:
    // The first control whose text can't be stored, with its message.
    using TCheck = TFormCheck;

    int Index() const { return m_index; }
    // Which record to show (the cars form opens the car types on the car's type).
    void SetIndex(int index) { m_index = index; }
    // The fast-lap viewer's opener (the cars form hands its own on to the
    // car types).
    void SetFastLapsOpener(TFastLapsOpener opener);
    // Which tracks hold their lap record with a record, for the report
    // (none: no track holds one).
    void SetTrackRecords(const ITrackRecordLookup* records) { m_records = records; }
    const ITrackRecordLookup& TrackRecords() const { return m_records ? *m_records : m_noRecords; }
    const TFastLapsOpener& FastLapsOpener() const { return m_fastLaps; }

    // Activation: shows the record, then asks to show the kind again when it
    // is hidden. Runs when the form is shown and after each child dialog.
    void Init();
    // Back from a child dialog: the record again from the table (typed
    // edits not stored are dropped), and the usage question.
    void Reactivate();
    // Picker, fields and buttons from the table.
    void SetupRecord();
    void FillFromModel() { SetupRecord(); }
    virtual void TranslateCaptions();
    virtual TCheck Check() const { return {}; }
    // What Add reads (the mileage is not part of a new record).
    virtual TCheck CheckAdd() const { return Check(); }
    // Stores the edits into the shown record; false (after telling the
    // user) when refused.
    bool Store();

    // What the user does.
    void AddClicked();
    void RemoveClicked();
    void PrevClicked();
    void NextClicked();
    void RecComboChange(int item);
    void CloseClicked();
    void EscapePressed();
    void ListBtnClick();
    void ReportBtnClick();
    void FastLapsBtnClick();
    void HelpBtnClick();

    QLabel* Label6;               // picker caption
    TmxFlatComboBox* RecCombo;    // item i-1 is record i
    TmxFlatButton* Prev;
    TmxFlatButton* Next;
    TmxFlatButton* Add;
    TmxFlatButton* Remove;
    TmxFlatButton* FastLapsBtn;
    TmxFlatButton* ReportBtn;
    TmxFlatButton* OKBtn;
    TmxFlatButton* ListBtn;
    TmxFlatButton* HelpBtn;

    void reject() override;

protected:
    struct TFormKind {
        int helpContext = 0;
        // The usage flag asked about on activation, and the plural name
        // the question starts with.
        std::optional<TMasterDataKind> usage;
        const char* pluralGroup = "";
        const char* pluralKey = "";
        bool askBeforeDelete = false;
        bool hasPicker = true;
        // The viewer's filter that the fast-lap button sets to the shown
        // record; none: the form has no fast-lap button.
        int TFastLapsPreselection::*fastLapsFilter = nullptr;
        // Whether position 0 (nothing shown) is a state of the form.
        bool mayShowNothing = false;
        // Without a close box every way out stores, like the Close button.
        bool closeBox = true;
    };

    TMasterDataDialog(QWidget* parent, const TFormKind& kind);

    // A row of the fields area: caption, control and an optional unit label.
    void AddField(QWidget* caption, QWidget* control, QWidget* unit = nullptr);
    void AddFieldWidget(QWidget* control);
    // Room below the fields for a form's own controls.
    QVBoxLayout* ExtraArea() const { return m_extra; }
    // Room beside the left column (the magnet and weight pictures).
    QVBoxLayout* SideArea() const { return m_side; }

    virtual int RecordCount() const = 0;
    virtual std::vector<std::string> PickerTexts() const = 0;
    virtual std::vector<std::string> ListTexts() const { return PickerTexts(); }
    virtual void ShowFields() = 0;
    // After Check passed: the table's Change of the shown record.
    virtual bool CommitFields() = 0;
    // After Check passed: the table's Add; then the position of the record
    // that carries the entered key, 0 for none.
    virtual void AddFromFields() = 0;
    virtual int FindEnteredRecord() const = 0;
    virtual bool DeleteRecord(int index) = 0;
    virtual void EnsureOneDefault() {}
    virtual void BuildReport(TGenericReport& report) const = 0;
    virtual void UpdateButtons();
    // Runs at the start of each activation.
    virtual void BeforeInit() {}

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    int m_index = 1;

private:
    // True when no control failed; else shows the refusal and puts the
    // focus on the control.
    void AskUsage();
    void FocusKeyField();

    TFormKind m_kind;
    QGridLayout* m_fields;
    // The field a refused store or add puts the cursor back into.
    QWidget* m_keyField = nullptr;
    int m_fieldRows = 0;
    QVBoxLayout* m_extra;
    QVBoxLayout* m_side;
    TmxFlatBevel* m_bevel;
    TFastLapsOpener m_fastLaps;
    const ITrackRecordLookup* m_records = nullptr;
    TNoTrackRecords m_noRecords;
};

} // namespace kv
