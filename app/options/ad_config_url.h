// --ad-config-url URL, an option of both executables: the address the game fetches its remote ad
// configuration from, in place of the one it was built with, so that a tester can point a build
// at a document of their own and a script at its loopback server ("{server}/..." in sevens-sim).
// The address reaches the game once, as GameSettings::adConfigUrl, before its first scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sevens::app {

// Whether `url` may be fetched as the remote configuration: an http:// or https:// address (or,
// with `loopbackServer`, "{server}/PATH") without spaces or control characters.
bool IsAdConfigAddress(std::string_view url, bool loopbackServer = false);

// Takes "--ad-config-url URL" out of `args` (the last one wins). Nothing when it is absent; an
// empty optional with `error` set when its value is missing or not an http(s) address (or, with
// `loopbackServer`, "{server}/PATH", which the caller expands).
std::optional<std::string> TakeAdConfigUrl(std::vector<std::string>& args, std::string& error,
                                           bool loopbackServer = false);

}  // namespace sevens::app
