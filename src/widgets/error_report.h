#pragma once
// Exceptions never cross the Qt event loop: every handler is connected through
// Guarded, which catches what the handler throws and shows the standard error report.
// Whatever the handler had done before the error stays.
#include "widgets/message_box.h"

#include <QObject>
#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

void ReportException(QWidget* parent, const std::exception_ptr& error);

// An error's text for a message box. Errors name files by their paths, which are in
// the file system's encoding (UTF-8), not in the text's Windows-1252.
QString ErrorText(const std::exception& error);

// Signals may carry more arguments than the handler takes (clicked(bool)): those are
// dropped. Both calls depend on the template's types, so only the one taken is compiled.
template <class Handler, class... Args> void CallHandler(const Handler& handler, Args&&... args) {
    if constexpr (std::is_invocable_v<const Handler&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

template <class Handler> auto Guarded(QWidget* parent, Handler handler) {
    return [parent, handler = std::move(handler)](auto&&... args) {
        try {
            CallHandler(handler, std::forward<decltype(args)>(args)...);
        } catch (...) {
            ReportException(parent, std::current_exception());
        }
    };
}

// The connector of a window's handlers: on(sender, &Sender::signal, handler) connects
// the signal through Guarded, so what the handler throws is reported in that window and
// the event loop goes on.
inline auto GuardedConnector(QWidget* window) {
    return [window](auto* sender, auto signal, auto handler) {
        QObject::connect(sender, signal, window, Guarded(window, std::move(handler)));
    };
}
