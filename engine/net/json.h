// JSON is nlohmann::json used directly; this only turns a bad document into a log line instead
// of an exception, and keeps what outside documents can do to the game within bounds.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace sevens {

// The deepest nesting of arrays and objects that a document read from outside may have. Copying,
// comparing and writing out a document recurse once per level, so a document of a hundred
// thousand levels would end the game in any of them.
inline constexpr int kJsonDepthLimit = 64;

// Nothing, with a warning naming `what` (e.g. the feed) and the reason, when `text` is not JSON,
// holds a number too large for a double, or nests deeper than `depthLimit`.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what,
                                        int depthLimit = kJsonDepthLimit);

// `value` as JSON text on one line; text that is not UTF-8 is written with replacement
// characters instead of throwing.
std::string DumpJson(const nlohmann::json& value);

}  // namespace sevens
