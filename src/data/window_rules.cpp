#include "data/window_rules.h"

#include "data/config_names.h"
#include "data/ini_file.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

std::optional<int> ReadNumber(const IniFile& config, std::string_view key) {
    const std::string text = config.ReadString(kWindowSection, key, "");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

ScreenRect FitInside(ScreenRect window, ScreenRect area) {
    window.width = std::min(window.width, area.width);
    window.height = std::min(window.height, area.height);
    window.left = Clamp(window.left, area.left, area.left + area.width - window.width);
    window.top = Clamp(window.top, area.top, area.top + area.height - window.height);
    return window;
}

bool ReadSavedPlace(const IniFile& config, SavedPlace& place) {
    const auto left = ReadNumber(config, "left"), top = ReadNumber(config, "top"),
               width = ReadNumber(config, "width"), height = ReadNumber(config, "height");
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return false;
    place.rect = {*left, *top, *width, *height};
    place.maximized = ReadNumber(config, "maximized").value_or(0) != 0;
    return true;
}

void WriteSavedPlace(IniFile& config, const SavedPlace& place) {
    const std::pair<std::string_view, int> values[] = {{"left", place.rect.left},
                                                       {"top", place.rect.top},
                                                       {"width", place.rect.width},
                                                       {"height", place.rect.height},
                                                       {"maximized", place.maximized ? 1 : 0}};
    for (const auto& [key, value] : values)
        if (ReadNumber(config, key) != value) config.WriteInteger(kWindowSection, key, value);
}
