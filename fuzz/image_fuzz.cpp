// Image decoding on any bytes, as a downloaded house-ad picture may be: a picture within the
// caps or a failure with a reason, never a crash or a read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto image = sevens::DecodeImage(std::span<const uint8_t>(data, size), &error);
  if (image && image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) {
    __builtin_trap();
  }
  return 0;
}
