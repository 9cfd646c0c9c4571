#pragma once

#include <QString>

#include "core/GMA.h"

namespace kv::plannerui {

// A message of the table for a caption, optionally with "...".
inline QString Msg(const char* group, const char* key, bool ellipsis = false)
{
    return QString::fromStdString(ellipsis ? GMA().GetMessageEllipsis(group, key) : GMA().GetMessage(group, key));
}

} // namespace kv::plannerui
