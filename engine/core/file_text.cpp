/*
 * Reads a whole file into memory in chunks, giving up with a reason once it proves longer than the
 * caller's limit.
 */
#include "engine/core/file_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace sevens {

std::optional<std::string> ReadFileText(const std::filesystem::path& file, std::size_t limit,
                                        std::string& error) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                           &std::fclose);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[1 << 16];
  // One byte past the limit tells a file of exactly `limit` bytes from a longer one.
  while (text.size() <= limit) {
    // With a limit of 10, at most 11 bytes are read; an eleventh ends the loop and is refused
    // below.
    const std::size_t n =
        std::fread(chunk, 1, std::min(sizeof chunk, limit + 1 - text.size()), in.get());
    text.append(chunk, n);
    if (n == 0) break;
  }
  // A read of 0 bytes means either the end or a failure; without this check, a partial text could
  // pass as whole.
  if (std::ferror(in.get())) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (text.size() > limit) {
    error = "larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  return text;
}

}  // namespace sevens
