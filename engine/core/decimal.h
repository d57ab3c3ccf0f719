// Whole numbers written by people or by outside documents: " 42 ", "+7", "-0".
#pragma once

#include <optional>
#include <string_view>

namespace sevens {

// `text` as a decimal integer of 32 bits, with white space around it and one leading sign
// allowed; nothing for anything else, overflow included.
std::optional<int> ParseDecimalInt(std::string_view text);

}  // namespace sevens
