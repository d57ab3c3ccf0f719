// The remote ad configuration reader on any document: parsing and reading the settings never
// crash, hang or read out of bounds, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/xml.h"
#include "game/ads/boot/xml_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sevens::XmlDocument document;
  document.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  const sevens::AdConfiguration read = sevens::ReadAdConfiguration(document.Root("GameData"));
  // Reading what was read keeps the compiler from dropping the work.
  volatile std::size_t seen = (read.menuAdImgLink ? read.menuAdImgLink->size() : 0) +
                              (read.menuAdLinkTo ? read.menuAdLinkTo->size() : 0) +
                              static_cast<std::size_t>(read.adsOnOff.value_or(0) & 1);
  (void)seen;
  return 0;
}
