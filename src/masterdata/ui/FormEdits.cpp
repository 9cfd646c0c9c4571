/*
 * Builds the edits used by the master-data forms and converts between shown and stored values.
 * ShowNumberText records the shown text on the edit itself, and ShowMileage returns its text for
 * the caller to keep. LeftAsShown and MileageOf compare against that text, so a field the user did
 * not touch keeps its exact stored value.
 */
#include "masterdata/ui/FormEdits.h"

#include <QLabel>

#include "controls/FlatEdit.h"
#include "core/ui/FormTexts.h"
#include "masterdata/MasterDataReports.h"

namespace kv {

namespace {
constexpr int kNumberEditWidth = 80;
// This is the name of a dynamic property kept on the edit.
constexpr const char* kShownText = "kvShownText";
} // namespace

TmxFlatEdit* NameEditOf(QWidget* parent, size_t maxLength)
{
    auto* e = new TmxFlatEdit(parent);
    e->setMaxLength(static_cast<int>(maxLength));
    return e;
}

TmxFlatEdit* NumberEditOf(QWidget* parent)
{
    auto* e = new TmxFlatEdit(parent);
    e->setMaximumWidth(kNumberEditWidth);
    e->setAlignment(Qt::AlignRight);
    return e;
}

std::string Name20(const TmxFlatEdit* e) { return FieldText(StdText(e->text()), kMasterNameSize); }

void ShowNumberText(TmxFlatEdit* edit, const std::string& text)
{
    const QString shown = QText(text);
    edit->setText(shown);
    edit->setProperty(kShownText, shown);
}

bool LeftAsShown(const TmxFlatEdit* edit)
{
    const QVariant shown = edit->property(kShownText);
    // An edit never given text through ShowNumberText has no property and yields false.
    return shown.isValid() && shown.toString() == edit->text();
}

std::string ShowMileage(TmxFlatEdit* edit, QLabel* unit, int32_t metres)
{
    const TMileageDisplay mileage = MileageToDisplay(metres);
    unit->setText(QText(mileage.unit));
    edit->setText(QText(mileage.text));
    return mileage.text;
}

std::optional<int32_t> MileageOf(const TmxFlatEdit* edit, const QLabel* unit, const std::string& shown,
                                 int32_t stored)
{
    const std::string text = StdText(edit->text());
    // Text left unchanged returns the stored metres, not the rounded figure that was shown.
    if (text == shown)
        return stored;
    int32_t metres = stored;
    // A text that does not parse gives nullopt rather than the preset stored value.
    if (!MileageFromDisplay(text, StdText(unit->text()), metres))
        return std::nullopt;
    return metres;
}

} // namespace kv
