#include "app/options/ad_config_url.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"

namespace sevens::sim {
namespace {

constexpr char kOption[] = "--ad-config-url";
constexpr char kClass[] = "AdManager";
constexpr char kField[] = "AllCommonUrl";
constexpr std::string_view kServer = "{server}/";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
         });
}

bool IsWebAddress(std::string_view url, bool loopbackServer) {
  const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
                   (loopbackServer && url.starts_with(kServer));
  return web && std::none_of(url.begin(), url.end(), [](char c) {
           return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
         });
}

}  // namespace

std::optional<std::string> TakeAdConfigUrl(std::vector<std::string>& args, std::string& error,
                                           bool loopbackServer) {
  std::optional<std::string> url;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] != kOption) {
      ++i;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = std::string(kOption) + " needs an address";
      return std::nullopt;
    }
    if (!IsWebAddress(args[i + 1], loopbackServer)) {
      error = std::string(kOption) + " takes an http:// or https:// address" +
              (loopbackServer ? " or {server}/PATH" : "") + ", got '" + OutsideText(args[i + 1]) +
              "'";
      return std::nullopt;
    }
    url = args[i + 1];
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
  }
  return url;
}

void AdConfigUrlOverride::BeginFrame(Engine& engine) {
  if (warned_) return;
  const TypeInfo* type = engine.types().Find(kClass);
  const FieldInfo* field = nullptr;
  if (type) {
    if (auto it = type->fields.find(kField); it != type->fields.end()) field = &it->second;
  }
  if (!field) {
    Log::Warning(std::string(kOption) + " has nothing to override: this game has no " + kClass +
                 "." + kField);
    warned_ = true;
    return;
  }
  void* manager = type->singleton ? type->singleton() : nullptr;
  if (!manager && type->isComponent) {
    for (GameObject* o : engine.AllObjects()) {
      if (Component* c = o->GetComponentByName(kClass)) {
        manager = type->fromComponent(c);
        break;
      }
    }
  }
  if (!manager || field->get(manager) == Value(url_)) return;
  if (auto error = field->set(manager, url_)) {
    Log::Warning(std::string(kOption) + ": cannot set " + kClass + "." + kField + ": " + *error);
    warned_ = true;
  }
}

}  // namespace sevens::sim
