#pragma once

#include <QString>

#include <string_view>

#include "core/GMA.h"

namespace kv {

// Texts of the timing hardware's forms from the message table.
inline QString HwMsg(std::string_view group, std::string_view key)
{
    return QString::fromStdString(GMA().GetMessage(group, key));
}
inline QString HwMsgEllipsis(std::string_view group, std::string_view key)
{
    return HwMsg(group, key) + QStringLiteral("...");
}

} // namespace kv
