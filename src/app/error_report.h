#pragma once
// Exceptions never cross the Qt event loop: every handler is connected through
// Guarded, which catches what the handler throws and shows the standard error report.
// Whatever the handler had done before the error stays.
#include "app/message_box.h"

#include <QString>
#include <exception>
#include <type_traits>
#include <utility>

class QWidget;

void ReportException(QWidget* parent, const std::exception_ptr& error);

// An error's text for a message box. Errors name files by their paths, which are in
// the file system's encoding (UTF-8), not in the text's Windows-1252.
QString ErrorText(const std::exception& error);

template <class Handler> auto Guarded(QWidget* parent, Handler handler) {
    return [parent, handler = std::move(handler)](auto&&... args) {
        try {
            // Signals may carry more arguments than the handler takes (clicked(bool)).
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            ReportException(parent, std::current_exception());
        }
    };
}
