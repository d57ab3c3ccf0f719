/*
 * Decides whether an address may leave the game and, if so, starts a separate program to show it.
 * DesktopUrlOpener::Open passes the address through DesktopAddressFor, which accepts it, rewrites
 * it or refuses it with a logged reason, and only an accepted result reaches the spawner. By
 * default that is SpawnDetached, whose true means the program started, not that a page appeared.
 * RecordingUrlOpener skips the checks and the spawning.
 */
#include "engine/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

extern char** environ;

namespace sevens {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

// Spaces and control characters have no place in a well-formed address; a browser or xdg-open
// could split or reinterpret one that holds them.
bool HasForbiddenCharacter(std::string_view url) {
  for (const char c : url) {
    // Through unsigned char, because a plain char may be signed and the bytes of UTF-8 text would
    // then be negative and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// Returns the empty result itself, so each check in DesktopAddressFor can log its reason and leave
// in one statement.
std::optional<std::string> Refuse(std::string_view url, std::string_view why) {
  Log::Warning("not opening \"" + OutsideText(url) + "\": " + std::string(why));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DesktopAddressFor(std::string_view url,
                                             const UrlOpenerSettings& settings) {
  if (HasForbiddenCharacter(url)) return Refuse(url, "it holds spaces or control characters");
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(url, scheme)) {
      // Only the bare scheme is caught here; what follows it is not parsed.
      if (url.size() == scheme.size()) return Refuse(url, "it names no host");
      return std::string(url);
    }
  }
  constexpr std::string_view kStoreDetails = "market://details?";
  if (StartsWithNoCase(url, kStoreDetails)) {
    const std::string_view query = url.substr(kStoreDetails.size());
    if (query.empty()) return Refuse(url, "it names no app");
    return settings.storeDetailsPage + "?" + std::string(query);
  }
  // Comes after the detail page case, so it catches the remaining market addresses and gives them
  // a more precise reason than the general refusal.
  if (StartsWithNoCase(url, "market:")) return Refuse(url, "only store detail pages open");
  return Refuse(url, "only http, https and market addresses open");
}

std::string QueryValue(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string value;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                            c == '~';
    if (unreserved) {
      value += c;
    } else {
      // The high four bits give the first digit and the low four the second: a space, 0x20,
      // becomes "%20". Text is encoded byte by byte, so a two-byte UTF-8 character becomes two
      // such groups. The byte must be unsigned, or the shift could give a negative index.
      value += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return value;
}

bool SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // These pointers borrow the strings in `argv`, which outlives the spawn call. The list must end
  // in a null pointer, as that is how the new program finds the end of its arguments.
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  pid_t pid = 0;
  // The error number is the return value; errno is not the place to look for it.
  const int error = posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ);
  if (error != 0) {
    // The whole command line, so that a player's report names the address that did not open.
    std::string command;
    for (const std::string& argument : argv) {
      command += (command.empty() ? "" : " ") + OutsideText(argument);
    }
    Log::Warning("cannot start " + command + ": " + std::strerror(error));
    return false;
  }
  // Reaped by a thread of its own so that it leaves no zombie and the caller never waits.
  std::thread([pid] {
    // A signal can interrupt the wait before the child has ended, so EINTR alone repeats it. The
    // pid is captured by value because the thread outlives this function.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

DesktopUrlOpener::DesktopUrlOpener(UrlOpenerSettings settings, Spawner spawner)
    : settings_(std::move(settings)), spawner_(std::move(spawner)) {}

bool DesktopUrlOpener::Open(std::string_view url) {
  const std::optional<std::string> address = DesktopAddressFor(url, settings_);
  if (!address) return false;
  // Logged only when the address was rewritten, so that the log links what the game asked for with
  // what was opened.
  if (*address != url) Log::Info("opening " + OutsideText(url) + " as " + OutsideText(*address));
  return spawner_({"xdg-open", *address});
}

bool RecordingUrlOpener::Open(std::string_view url) {
  opened_.emplace_back(url);
  return true;
}

}  // namespace sevens
