#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace kv {

// Texts between the message table (UTF-8 std::string) and the widgets.
inline QString QText(const std::string& s) { return QString::fromStdString(s); }
inline std::string StdText(const QString& s) { return s.toStdString(); }
QString Msg(std::string_view group, std::string_view key);
QString MsgEllipsis(std::string_view group, std::string_view key);
QString MsgColon(std::string_view group, std::string_view key);

} // namespace kv
