// Small text helpers shared by the readers of files and typed texts.
#pragma once

#include <cstddef>
#include <string_view>

namespace velorin {

// Compares ASCII letters without regard to case; every other byte must match exactly.
inline bool GleichOhneFall(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto klein = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (klein(a[i]) != klein(b[i])) return false;
    }
    return true;
}

// Blanks and tabs, the white space the project's file formats allow around names and values.
inline bool IstLeer(char c) {
    return c == ' ' || c == '\t';
}

// Without the blanks and tabs at either end.
inline std::string_view Trimmen(std::string_view s) {
    while (!s.empty() && IstLeer(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IstLeer(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace velorin
