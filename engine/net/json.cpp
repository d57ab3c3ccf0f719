#include "engine/net/json.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view what,
                                        int depthLimit) {
  bool tooDeep = false;
  // The parser itself keeps its own stack, so a deep document is read without recursion; the
  // levels past the limit are left out as they are read and the document is refused whole.
  const nlohmann::json::parser_callback_t limit =
      [&tooDeep, depthLimit](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= depthLimit) tooDeep = true;
        return !tooDeep;
      };
  std::string why;
  try {
    nlohmann::json document = nlohmann::json::parse(text, limit);
    if (!tooDeep) return document;
    why = "nested deeper than " + std::to_string(depthLimit) + " levels";
  } catch (const nlohmann::json::exception& error) {
    // A syntax error, or a number too large for a double ("1e400"). The reason quotes the
    // document where it stopped.
    why = error.what();
  }
  Log::Warning("cannot parse JSON in " + OutsideText(what) + ": " + OutsideText(why));
  return std::nullopt;
}

std::string DumpJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sevens
