#pragma once
// Fixed colours come in readable pairs. Where a layout fixes a background or a text
// colour, its partner is fixed with it: the layout's own colour when it names one,
// otherwise the standard light palette's. So a dark system palette never puts its light
// text on a fixed light face; the colours no layout fixes keep following the system.
#include <QColor>
#include <QPalette>
#include <optional>

class QWidget;

// A surface a widget draws on, each with its own text role: Window with WindowText,
// Base (edit boxes, lists) with Text, Button with ButtonText.
enum class Surface { Window, Base, Button };

QPalette::ColorRole BackRole(Surface surface);
QPalette::ColorRole TextRole(Surface surface);

// Fixes the surface and the text on it, in every state: disabled text stands halfway
// between the text colour and the surface, so it still reads as disabled.
void FixColours(QWidget* w, Surface surface, std::optional<QColor> back,
                std::optional<QColor> text);
