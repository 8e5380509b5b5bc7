#pragma once
// The fonts the window layouts name: bold, sized in pixels (character height). A
// family that is not installed falls back to the default sans font.
#include <QFont>

QFont LayoutFont(const char* family, int pixelSize, bool italic = false);
