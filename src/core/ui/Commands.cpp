/*
 * Keeps the program's commands by name in registration order. Register either replaces an entry at
 * its old position or appends a new one. Find looks a command up by name. DialogCommand builds the
 * common command with an ellipsis caption and no enabling rule.
 */
#include "core/ui/Commands.h"

#include <algorithm>
#include <utility>

namespace kv {

void TCommandTable::Register(TCommand command)
{
    auto it = std::find_if(m_commands.begin(), m_commands.end(),
                           [&command](const TCommand& c) { return c.Name == command.Name; });
    if (it != m_commands.end()) {
        // A newcomer without a menu inherits the replaced command's menu, rank and separator.
        if (command.Place.Menu == TMenu::None)
            command.Place = it->Place;
        *it = std::move(command);
    }
    else
        m_commands.push_back(std::move(command));
}

const TCommand* TCommandTable::Find(const std::string& name) const
{
    auto it = std::find_if(m_commands.begin(), m_commands.end(), [&name](const TCommand& c) { return c.Name == name; });
    // The pointer points into the vector, so a later Register that appends can invalidate it.
    return it == m_commands.end() ? nullptr : &*it;
}

TCommand DialogCommand(std::string name, std::string group, std::string key, int helpContext, uint8_t function,
                       std::function<void(QWidget& owner)> run, TMenuPlace place)
{
    return {.Name = std::move(name),
            .CaptionGroup = std::move(group),
            .CaptionKey = std::move(key),
            .Ellipsis = true,
            .HelpContext = helpContext,
            .Function = function,
            .Place = place,
            .Enabled = {},
            .Run = std::move(run)};
}

// Without Run the command is disabled whatever Enabled says; an empty Enabled allows it.
bool TCommandTable::IsEnabled(const TCommand& command)
{
    return command.Run && (!command.Enabled || command.Enabled());
}

} // namespace kv
