// Files that people name on the command line or leave in the data directory (scripts, profiles):
// read whole, but never past a limit, so that a device such as /dev/zero or a runaway file is
// refused with a reason instead of filling the memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace sevens {

// The bytes of `file`; none, with `error` set to the reason ("larger than 1048576 bytes", the
// system's "No such file or directory"), when it cannot be read or holds more than `limit` bytes.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::size_t limit,
                                        std::string& error);

}  // namespace sevens
