#include "widgets/access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

SharedAccessKeys::SharedAccessKeys(QWidget* window, QList<AccessKeyArea> areas)
    : QObject(window), window_(window), areas_(std::move(areas)) {
    // The toolkit asks the focused widget first whether it wants a key before it looks
    // for shortcuts; only an application-wide filter sees that question for every widget.
    qApp->installEventFilter(this);
}

SharedAccessKeys::~SharedAccessKeys() { qApp->removeEventFilter(this); }

QAbstractButton* SharedAccessKeys::OwnerOf(QObject* receiver, QEvent* event) const {
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || widget->window() != window_) return nullptr;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const AccessKeyArea& a : areas_) {
        if (a.area != widget && !a.area->isAncestorOf(widget)) continue;
        for (QAbstractButton* owner : a.owners)
            if (owner->isVisible() && QKeySequence::mnemonic(owner->text()) == pressed)
                return owner;
    }
    return nullptr;
}

bool SharedAccessKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    QAbstractButton* owner = OwnerOf(watched, event);
    if (!owner) return false;
    // Claimed as the focused widget's own key, so the shortcut map never sees the
    // ambiguity; the key press that follows presses the owner.
    event->accept();
    if (event->type() == QEvent::KeyPress && owner->isEnabled() &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        owner->animateClick();
    return true;
}
