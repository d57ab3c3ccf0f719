// The browser's localStorage for this page's origin: texts under keys, read and written at once on
// the page's thread. A write is whole or not at all, and the browser keeps it through a reload, a
// closed tab or a crash of the page. It can be switched off (the browser's settings, some private
// windows) or full: then a read or a write says why, as the browser put it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sevens::web {

struct StoredText {
  // None when nothing is kept under the key.
  std::optional<std::string> text;
  // Why it could not be read; none when it could.
  std::optional<std::string> error;
};

StoredText ReadLocalStorage(std::string_view key);
// Why not, on failure (a full quota: "QuotaExceededError: ...").
std::optional<std::string> WriteLocalStorage(std::string_view key, std::string_view text);
// Asks the browser, once a page, not to clear this origin's storage to make room
// (navigator.storage.persist()); its answer goes to the log.
void AskToKeepLocalStorage();

}  // namespace sevens::web
