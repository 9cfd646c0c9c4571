/*
 * Checks a name the user typed; each check shows its keyed error with an OK button and answers
 * true only when it refused the name.
 */
#include "core/TypedNames.h"

#include "core/GMA.h"
#include "core/UserInterface.h"
#include "core/Win1252.h"

namespace kv {

bool RefuseControlCharacters(std::string_view typed)
{
    if (!HasControlCharacters(typed))
        return false;
    ShowMessage(GMA().GetMessage("MasterData", "ControlCharacters"), TMsgDlgType::Error, MsgButtons::OK, 0, false);
    return true;
}

bool RefuseMissingName(std::string_view typed)
{
    if (!typed.empty())
        return false;
    ShowMessage(GMA().GetMessage("ManageTEStylesDlg", "PleaseEnterName"), TMsgDlgType::Error, MsgButtons::OK, 0, false);
    return true;
}

} // namespace kv
