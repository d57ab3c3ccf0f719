/*
 * Turns the preference table into JSON text and back, and keeps that text in localStorage under
 * one key. Document writes the text and Table checks and reads it; Open, Reread and Commit are
 * built on the two. No table is held between calls, so a commit of less than the whole table first
 * reads what is stored and merges into it.
 */
#include "platform/web/browser_preference_storage.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/web/local_storage.h"

namespace sevens::web {
namespace {

using nlohmann::json;

// The document says what it is, so that a text of something else under our key is never read
// as a table of ours.
constexpr char kFormat[] = "sevens-preferences";
// Table accepts only this number, so after a change here Open moves documents with the old one
// aside.
constexpr int kVersion = 1;

// Debian's emscripten has no std::bit_cast.
uint32_t BitsOf(float f) {
  // Copying the bytes is the defined way to see a float's bits; reading through a cast pointer
  // would break the aliasing rules.
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

float FloatOf(uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Each value becomes an object with one member named after its type, so an int and a float of
// equal value stay apart: 1 gives {"int":1}, 1.0f gives {"float":1065353216}.
json ValueDocument(const PreferenceValue& value) {
  if (const int* i = std::get_if<int>(&value)) return {{"int", *i}};
  // A float goes as its bits: -0.0 and a NaN come back exactly as they were.
  if (const float* f = std::get_if<float>(&value)) return {{"float", BitsOf(*f)}};
  return {{"string", std::get<std::string>(value)}};
}

std::optional<PreferenceValue> ValueOf(const json& document) {
  if (!document.is_object() || document.size() != 1) return std::nullopt;
  // Through the object's own iterator: the proxy that items() hands out dies with its statement.
  const auto only = document.begin();
  const std::string& type = only.key();
  const json& value = only.value();
  if (type == "int" && value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    // JSON integers can be wider than an int: 2147483648 is refused rather than cut down.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  // The parser marks integers without a minus sign as unsigned, so -1 or 1.5 is not taken for a
  // float's bits.
  if (type == "float" && value.is_number_unsigned() && value.get<uint64_t>() <= UINT32_MAX) {
    return FloatOf(static_cast<uint32_t>(value.get<uint64_t>()));
  }
  if (type == "string" && value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

}  // namespace

std::string BrowserPreferenceStorage::Document(const PreferenceTable& values) {
  // Made an object explicitly, so that an empty table is written as {} and not as null, which
  // Table would refuse.
  json table = json::object();
  for (const auto& [key, value] : values) table[key] = ValueDocument(value);
  const json document = {{"format", kFormat}, {"version", kVersion}, {"table", table}};
  // The store holds UTF-8; a stray byte that is not becomes U+FFFD rather than lose the save.
  return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

// One bad value refuses the whole document, so a caller does not get part of a table. `why` is set
// only on failure.
std::optional<PreferenceTable> BrowserPreferenceStorage::Table(std::string_view text,
                                                               std::string& why) {
  // With exceptions turned off, text that does not parse gives a discarded value, tested next.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    why = "not a JSON document";
    return std::nullopt;
  }
  const auto format = document.find("format");
  const auto table = document.find("table");
  if (format == document.end() || *format != kFormat || table == document.end() ||
      !table->is_object()) {
    why = "not a table of preferences";
    return std::nullopt;
  }
  const auto version = document.find("version");
  if (version == document.end() || *version != kVersion) {
    why = "a table of another version";
    return std::nullopt;
  }
  PreferenceTable values;
  for (const auto& [key, value] : table->items()) {
    std::optional<PreferenceValue> read = ValueOf(value);
    if (!read) {
      why = "the value of a key is damaged";
      return std::nullopt;
    }
    values.emplace(key, std::move(*read));
  }
  return values;
}

PreferenceOpening BrowserPreferenceStorage::Open() {
  using State = PreferenceOpening::State;
  PreferenceOpening opening;
  StoredText stored = ReadLocalStorage(key_);
  if (stored.error) {
    // Nothing can be read, and nothing will be written: the store plays on in memory.
    opening.state = State::NotCreated;
    opening.why = *stored.error;
    return opening;
  }
  // No text under the key means a first start: the opening goes back with its defaults, and
  // nothing is written until a commit.
  if (!stored.text) return opening;
  std::string why;
  if (std::optional<PreferenceTable> values = Table(*stored.text, why)) {
    opening.values = std::move(*values);
    return opening;
  }
  // The copy is written before the key is overwritten. If the copy fails, the damaged text stays
  // where it is and the state says so.
  const std::string aside = key_ + ".broken-" + UtcStamp();
  if (std::optional<std::string> failure = WriteLocalStorage(aside, *stored.text)) {
    opening.state = State::DamagedInPlace;
    opening.why = why;
    opening.detail = *failure;
    return opening;
  }
  opening.movedAside = PreferenceOpening::MovedAside{aside, why};
  // movedAside is already set and stays set if this write fails, since the copy has been made by
  // then.
  if (std::optional<std::string> failure = WriteLocalStorage(key_, Document({}))) {
    opening.state = State::NotCreated;
    opening.why = *failure;
  }
  return opening;
}

// `values` changes only on success; with nothing stored, success means an empty table.
std::optional<std::string> BrowserPreferenceStorage::Reread(PreferenceTable& values) {
  StoredText stored = ReadLocalStorage(key_);
  if (stored.error) return stored.error;
  if (!stored.text) {
    values.clear();
    return std::nullopt;
  }
  std::string why;
  std::optional<PreferenceTable> read = Table(*stored.text, why);
  if (!read) return why;
  values = std::move(*read);
  return std::nullopt;
}

std::optional<std::string> BrowserPreferenceStorage::Commit(const PreferenceTable& values,
                                                            Extent extent) {
  // The whole table replaces the document unread, which is how a removed key disappears from it.
  if (extent == Extent::WholeTable) return WriteLocalStorage(key_, Document(values));
  PreferenceTable merged;
  // A stored document that cannot be read stops the commit here, before anything is overwritten.
  if (std::optional<std::string> failure = Reread(merged)) return failure;
  // Given values win and other stored keys stay: {a:1, b:2} with {b:3} becomes {a:1, b:3}.
  for (const auto& [key, value] : values) merged.insert_or_assign(key, value);
  return WriteLocalStorage(key_, Document(merged));
}

void BrowserPreferenceStorage::AskToKeep() { AskToKeepLocalStorage(); }

}  // namespace sevens::web
