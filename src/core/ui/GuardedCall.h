#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

class QDialog;

namespace kv {

// Every entry from Qt into our code (slots, event handlers, timers, each
// pass of a poll loop) runs through here, so an error never crosses Qt: it
// stops the operation and is shown to the user by its message key in the
// current language (see core/ErrorText.h). Returns false when it failed.
bool GuardedCall(const std::function<void()>& fn);

namespace detail {
// Calls the handler with the signal's arguments, or without any when it
// takes none.
template <typename Handler, typename... Args>
void CallHandler(Handler& handler, Args&&... args)
{
    if constexpr (std::is_invocable_v<Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}
} // namespace detail

// QObject::connect for the forms: the handler (a lambda, taking the
// signal's arguments or none) runs guarded. The connection ends with
// `context`.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, const QObject* context, Handler handler)
{
    return QObject::connect(sender, signal, context, [handler = std::move(handler)](auto&&... args) mutable {
        GuardedCall([&] { detail::CallHandler(handler, std::forward<decltype(args)>(args)...); });
    });
}

// The same for a method of the receiver, e.g.
// ConnectGuarded(OKBtn, &QPushButton::clicked, this, &TInfoDlgDlg::OKBtnClick).
template <typename Sender, typename Signal, typename Receiver, typename Base, typename Result, typename... Params>
    requires std::is_base_of_v<Base, Receiver>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       Result (Base::*method)(Params...))
{
    return ConnectGuarded(sender, signal, receiver, [receiver, method](auto&&... args) {
        if constexpr (sizeof...(Params) == 0)
            (receiver->*method)();
        else
            (receiver->*method)(std::forward<decltype(args)>(args)...);
    });
}

// Every modal run of a dialog goes through here. Returns the dialog's result.
int RunModal(QDialog& dialog);

// The property RunModal gives a dialog for its run: what tells a modal run
// from a window merely shown modally (a test driving the dialogs looks for it).
inline constexpr char kModalRunProperty[] = "kvModalRun";

} // namespace kv
