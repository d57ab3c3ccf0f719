// Text that came from outside the game (downloaded documents, stored values, addresses, push
// payloads) made fit for a log line. Every log line that quotes such text passes it through
// OutsideText(), so that whatever it holds stays one line of plain characters: a newline in a
// feed cannot forge a second "[error]" line, an escape sequence cannot repaint the terminal, and
// a megabyte-long attribute does not flood the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sevens {

// The longest piece of outside text a log line keeps, in bytes.
inline constexpr std::size_t kOutsideTextLimit = 400;

// `text` with control characters (C0, DEL, C1, the Unicode line and paragraph separators) and
// bytes that are not UTF-8 spelled out as \xNN, a backslash as \\, and everything past `limit`
// bytes replaced by "...[N more bytes]". Characters are never cut in half.
std::string OutsideText(std::string_view text, std::size_t limit = kOutsideTextLimit);

// Whether `text` is well-formed UTF-8 throughout (JSON and the desktop's notification service
// take nothing else).
bool IsUtf8(std::string_view text);

}  // namespace sevens
