#include "engine/core/outside_text.h"

namespace sevens {
namespace {

void SpellOut(std::string& out, std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
  }
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut-off
// sequence).
std::size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// C1 controls (a terminal may take U+009B for an escape sequence) and the two characters that
// some viewers break lines at.
bool IsUnicodeControl(std::string_view sequence) {
  if (sequence.size() == 2) {
    return static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
  }
  return sequence == "\xE2\x80\xA8" || sequence == "\xE2\x80\xA9";
}

}  // namespace

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(text.substr(i));
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string OutsideText(std::string_view text, std::size_t limit) {
  std::string out;
  out.reserve(std::min(text.size(), limit) + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t valid = SequenceLength(text.substr(i));
    const std::size_t length = valid == 0 ? 1 : valid;
    if (i + length > limit) break;
    const std::string_view sequence = text.substr(i, length);
    const auto byte = static_cast<unsigned char>(sequence[0]);
    if (valid == 0 || byte < 0x20 || byte == 0x7F || IsUnicodeControl(sequence)) {
      SpellOut(out, sequence);
    } else if (byte == '\\') {
      out += "\\\\";
    } else {
      out += sequence;
    }
    i += length;
  }
  if (i < text.size()) out += "...[" + std::to_string(text.size() - i) + " more bytes]";
  return out;
}

}  // namespace sevens
