/*
 * Shows the track-system merge dialog modally over the active window and returns the chosen row,
 * or -1 when it is not accepted; the help context is ignored.
 */
#include "library/ui/MergeDialogChooser.h"

#include <QApplication>
#include <QLabel>

#include "core/ui/GuardedCall.h"
#include "planner/ui/PickDialogs.h"

namespace kv {

int TMergeDialogChooser::Choose(const std::string& caption, const std::vector<std::string>& labels,
                                const std::vector<std::string>& lines, int /*helpContext*/)
{
    TTrackSystemMergeDialog dialog(QApplication::activeWindow());
    if (!caption.empty())
        dialog.setWindowTitle(QString::fromStdString(caption));
    QLabel* const texts[] = {dialog.Label1, dialog.Label2, dialog.Label3};
    // Only the first three labels are used, and a label with no matching entry is blanked.
    for (size_t i = 0; i < std::size(texts); ++i)
        texts[i]->setText(i < labels.size() ? QString::fromStdString(labels[i]) : QString());
    dialog.SetSystems(lines);
    if (RunModal(dialog) != QDialog::Accepted)
        return -1;
    return dialog.SelectedIndex();
}

} // namespace kv
