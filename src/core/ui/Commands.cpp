#include "core/ui/Commands.h"

#include <algorithm>
#include <utility>

namespace kv {

void TCommandTable::Register(TCommand command)
{
    auto it = std::find_if(m_commands.begin(), m_commands.end(),
                           [&command](const TCommand& c) { return c.Name == command.Name; });
    if (it != m_commands.end())
        *it = std::move(command);
    else
        m_commands.push_back(std::move(command));
}

const TCommand* TCommandTable::Find(const std::string& name) const
{
    auto it = std::find_if(m_commands.begin(), m_commands.end(), [&name](const TCommand& c) { return c.Name == name; });
    return it == m_commands.end() ? nullptr : &*it;
}

bool TCommandTable::IsEnabled(const TCommand& command)
{
    return command.Run && (!command.Enabled || command.Enabled());
}

} // namespace kv
