/*
 * Converts key codes to names and back through a table expanded from the same list as the enum, so
 * a name's index in the table is its key's code.
 */
#include "engine/input/key_code.h"

#include <array>

#include "engine/input/text_match.h"

namespace sevens {
namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kKeyNames = {
#define SEVENS_KEY_NAME(name) #name,
    SEVENS_KEY_CODES(SEVENS_KEY_NAME)
#undef SEVENS_KEY_NAME
};

}  // namespace

std::string_view KeyName(KeyCode key) { return kKeyNames[static_cast<size_t>(key)]; }

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i) {
    if (EqualsIgnoringCase(kKeyNames[i], name)) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace sevens
