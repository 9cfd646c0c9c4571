/*
 * Fetches keyed texts from the message table, plain, with an ellipsis or with a colon, and
 * converts them to QString.
 */
#include "core/ui/FormTexts.h"

#include "core/GMA.h"

namespace kv {

QString Msg(std::string_view group, std::string_view key) { return QText(GMA().GetMessage(group, key)); }
QString MsgEllipsis(std::string_view group, std::string_view key)
{
    return QText(GMA().GetMessageEllipsis(group, key));
}
QString MsgColon(std::string_view group, std::string_view key) { return QText(GMA().GetMessageColon(group, key)); }

} // namespace kv
