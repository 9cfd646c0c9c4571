#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kv {

// The menus of the main window, in the order of the menu bar.
enum class TMenu : uint8_t { None, File, Tracks, Manage, Timing, Help };

// Where a command's item sits: its menu, its rank there (items stand in
// rising rank) and whether a separator stands before it.
struct TMenuPlace {
    TMenu Menu = TMenu::None;
    int Rank = 0;
    bool SeparatorBefore = false;
};

// One command of the main window: a menu item and, with a function number,
// the main-function button that runs the same. The part of the program that
// owns the command registers it with its place; the main window builds its
// menus and buttons from the registered commands and never needs to know the
// dialogs behind them.
struct TCommand {
    std::string Name;          // the menu item's object name, e.g. "ManageCarsItem"
    std::string CaptionGroup;  // message group of the caption; empty: CaptionKey is the caption
    std::string CaptionKey;
    bool Ellipsis = false;     // the caption with "..." appended
    int HelpContext = 0;       // what F1 on the item shows; 0 none
    uint8_t Function = 0;      // the main function that runs the command; 0 none
    TMenuPlace Place{};        // no menu: reached only through its main function
    // Whether the command can run now; empty: always, once it has a handler.
    std::function<bool()> Enabled;
    // What it does, with the main window as the owner of its dialogs; empty:
    // the item is disabled.
    std::function<void(QWidget& owner)> Run;
};

// The commands of the program, in the order registered.
class TCommandTable {
public:
    // Puts the command in; one of the same name is replaced, so a later
    // part can take over a command an earlier one registered (keeping its
    // place when the newcomer names none).
    void Register(TCommand command);
    const TCommand* Find(const std::string& name) const;
    const std::vector<TCommand>& Commands() const { return m_commands; }

    // It has a handler and its rule allows it now.
    static bool IsEnabled(const TCommand& command);

private:
    std::vector<TCommand> m_commands;
};

// The usual command: its caption is the message with "..." appended, and
// `run` opens its dialog (empty: disabled).
TCommand DialogCommand(std::string name, std::string group, std::string key, int helpContext, uint8_t function,
                       std::function<void(QWidget& owner)> run = {}, TMenuPlace place = {});

// How a part of the program adds its commands.
using TCommandRegistration = std::function<void(TCommandTable&)>;

} // namespace kv
