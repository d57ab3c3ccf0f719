#include "engine/net/json.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    // The parser's reason quotes the document where it stopped.
    Log::Warning("cannot parse JSON in " + std::string(what) + ": " + OutsideText(error.what()));
    return std::nullopt;
  }
}

}  // namespace sevens
