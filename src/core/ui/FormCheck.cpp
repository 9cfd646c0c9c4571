/*
 * Builds form-check refusals and reports them to the user. RefuseControl fills a check that names
 * the refused control and a message key. AcceptFormCheck shows the message of a failed check and
 * moves the focus to that control.
 */
#include "core/ui/FormCheck.h"

#include <QWidget>

#include <utility>

#include "core/GMA.h"

namespace kv {

TFormCheck RefuseControl(QWidget* control, std::string group, std::string key)
{
    TFormCheck check;
    check.Control = control;
    check.Group = std::move(group);
    check.Key = std::move(key);
    return check;
}

bool AcceptFormCheck(const TFormCheck& check)
{
    if (check.Passed())
        return true;
    // A finished Text takes precedence over the table lookup of Group and Key.
    const std::string text = check.Text.empty() ? GMA().GetMessage(check.Group, check.Key) : check.Text;
    ShowMessage(text, check.Kind, MsgButtons::OK);
    // A refusal without a control only shows the message.
    if (check.Control)
        check.Control->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace kv
