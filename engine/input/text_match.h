// Name matching for the words scripts write (key names, touch phases), which may come in any case.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sevens {

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace sevens
