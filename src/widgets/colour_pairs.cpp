#include "widgets/colour_pairs.h"

#include <QWidget>

namespace {

// The standard light palette (Qt's Fusion light): what a light desktop shows.
QColor LightBack(Surface surface) {
    return surface == Surface::Base ? QColor(255, 255, 255) : QColor(239, 239, 239);
}
const QColor kLightText(0, 0, 0);

QColor Halfway(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

QPalette::ColorRole BackRole(Surface surface) {
    switch (surface) {
    case Surface::Base:
        return QPalette::Base;
    case Surface::Button:
        return QPalette::Button;
    case Surface::Window:
        break;
    }
    return QPalette::Window;
}

QPalette::ColorRole TextRole(Surface surface) {
    switch (surface) {
    case Surface::Base:
        return QPalette::Text;
    case Surface::Button:
        return QPalette::ButtonText;
    case Surface::Window:
        break;
    }
    return QPalette::WindowText;
}

void FixColours(QWidget* w, Surface surface, std::optional<QColor> back,
                std::optional<QColor> text) {
    const QColor b = back.value_or(LightBack(surface));
    const QColor t = text.value_or(kLightText);
    QPalette p = w->palette();
    p.setColor(BackRole(surface), b);
    p.setColor(QPalette::Active, TextRole(surface), t);
    p.setColor(QPalette::Inactive, TextRole(surface), t);
    p.setColor(QPalette::Disabled, TextRole(surface), Halfway(t, b));
    w->setPalette(p);
}
