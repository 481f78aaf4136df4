// What the effect asked of its engine and editor, in order, as short lines.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string>& callLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string valueText(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
