// The names of a scenario script: what a PATH (`Class.field`, `@Name.Component.field`,
// `Time.time`, `Fetch.NAME.status`, ...) and an object selector (`@Name`, `#Tag`, `$Class`, with
// `[k]`) stand for in the running game. A name the game does not have is a mistake in the script
// (ScriptError); a name of something that is merely not there now is Missing, which a command
// counts as a failed check.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/sim/scenario.h"
#include "engine/core/reflect.h"
#include "engine/net/http_client.h"

namespace sevens::sim::scenario {

// A resolved path: what can be read, written or called there.
struct Target {
  using Getter = std::function<Value()>;
  using Setter = std::function<std::optional<std::string>(const Value&)>;
  using Caller = std::function<Value(const std::vector<Value>&, std::string&)>;

  Target(Getter g, Setter s = nullptr, Caller c = nullptr)
      : get(std::move(g)), set(std::move(s)), call(std::move(c)) {}

  Getter get;
  Setter set;
  Caller call;
};

// A path that names something real but that is not there now (no such object yet).
struct Missing {
  std::string what;
};

using Resolution = std::variant<Target, Missing>;

// A request made with `fetch`, and the frame it arrived in (-1 until then).
struct Fetch {
  std::optional<HttpRequest> request;
  std::shared_ptr<int64_t> frame;
};
// The run's fetches by name, read back as Fetch.NAME.MEMBER.
using Fetches = std::map<std::string, Fetch, std::less<>>;

class Names {
 public:
  // Borrows both for as long as the targets it hands out are used.
  Names(NamedWorld& world, const Fetches& fetches);

  // What `path` names now. Throws ScriptError when it names nothing the game has.
  Resolution Resolve(const std::string& path);
  // The object a selector picks, inactive ones too; null with `missing` set when there is none.
  GameObject* Select(const std::string& selector, std::string& missing);

  // What `print`, `expect`, `until` and `watch` see at a path. An operation that takes no
  // arguments and returns something reads as its result; any other is for `call` only.
  static Value Read(const Target& target, const std::string& path);

 private:
  std::optional<Resolution> ResolveComponentOf(const std::string& base, char axis);
  Resolution ResolveWhole(const std::string& path);
  Resolution ResolveAnim(const std::string& rest);
  Resolution ResolveFetch(const std::string& rest, const std::string& path);
  Resolution ResolveTime(const std::string& member);
  Resolution ResolveClassPath(const std::string& root, const std::string& member,
                              const std::string& path);
  Resolution ResolveObjectPath(const std::string& path);
  Target BuiltinTarget(Handle<GameObject> object, const std::string& member);

  NamedWorld& world_;
  Engine& engine_;
  const Fetches& fetches_;
};

}  // namespace sevens::sim::scenario
