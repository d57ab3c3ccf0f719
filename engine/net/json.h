// JSON is nlohmann::json used directly; this only turns a bad document into a log line instead
// of an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace sevens {

// Nothing, with a warning naming `what` (e.g. the feed) and the parser's reason, when `text`
// is not JSON.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what);

}  // namespace sevens
