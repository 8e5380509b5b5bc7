#include "desktop/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

ScreenRect ToScreenRect(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
QRect ToQRect(const ScreenRect& r) { return {r.left, r.top, r.width, r.height}; }

// The frame the window system draws around the window, where it is known before the
// window is shown (nothing otherwise).
QMargins FrameOf(QWidget* window) {
    QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Fits the window with its frame inside the area; returns the window's own rectangle.
QRect FitWithFrame(const QRect& window, const QMargins& frame, const QRect& area) {
    return ToQRect(FitInside(ToScreenRect(window + frame), ToScreenRect(area))) - frame;
}

class CentredDialog : public QObject {
public:
    CentredDialog(QWidget* dialog, QWidget* owner, bool everyShowing)
        : QObject(dialog), owner_(owner), everyShowing_(everyShowing) {
        dialog->installEventFilter(this);
    }

protected:
    // The show event comes before the window reaches the screen, so the move is not seen.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto* dialog = static_cast<QWidget*>(watched);
            const QRect area = owner_->screen()->availableGeometry();
            QRect place = dialog->geometry();
            if (everyShowing_ || !shown_) place.moveCenter(owner_->geometry().center());
            shown_ = true;
            dialog->setGeometry(FitWithFrame(place, FrameOf(dialog), area));
        }
        return false;
    }

private:
    QWidget* owner_;
    bool everyShowing_;
    bool shown_ = false;
};

} // namespace

SavedPlace PlaceOf(const QWidget* window) {
    const bool maximized = window->isMaximized();
    return {ToScreenRect(maximized ? window->normalGeometry() : window->geometry()), maximized};
}

SavedPlace PlaceMainWindow(QWidget* window, const SavedPlace* saved) {
    window->winId(); // a window system that knows the frame early tells it now
    const QMargins frame = FrameOf(window);
    QRect rect;
    if (saved) {
        rect = ToQRect(saved->rect);
        QScreen* screen = QGuiApplication::screenAt(rect.center());
        if (!screen) screen = window->screen(); // that screen is gone
        rect = FitWithFrame(rect, frame, screen->availableGeometry());
    } else {
        const QRect area = window->screen()->availableGeometry();
        rect = QRect(QPoint(), window->size());
        rect.moveCenter(area.center());
        rect = FitWithFrame(rect, frame, area);
    }
    const SavedPlace place{ToScreenRect(rect), saved && saved->maximized};
    window->setGeometry(rect);
    if (place.maximized) window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return place;
}

void OpenCentredOn(QWidget* dialog, QWidget* owner) { new CentredDialog(dialog, owner, true); }

void OpenInsideScreen(QWidget* window, QWidget* owner) { new CentredDialog(window, owner, false); }
