/*
 * Turns the paths and selectors of a script into closures that read, write or call something in
 * the running game. Resolve tries a trailing .x, .y or .z as a vector component first, then
 * ResolveWhole picks a resolver by the first character or the word before the first dot. Mistakes
 * in a name are thrown while resolving, and absent things come back as Missing. Targets look their
 * object up again at each use, so the world, the type table and the fetch map must outlive them.
 */
#include "app/sim/scenario/names.h"

#include <cstdlib>
#include <utility>

#include "app/sim/scenario/script.h"

namespace sevens::sim::scenario {
namespace {

// Cuts at the first dot only: "Prefs.a.b" gives "Prefs" and "a.b". Without a dot the second part
// is empty, which the resolvers take as no member given.
std::pair<std::string, std::string> SplitFirst(const std::string& path) {
  size_t dot = path.find('.');
  if (dot == std::string::npos) return {path, ""};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

// An operation as a target: called by `call`, and read by the others when it takes no
// arguments and returns a value. A static operation has no `instance`.
Target OperationTarget(const MethodInfo& m, std::function<void*()> instance) {
  // `m` is held by reference, so its entry in the type table must outlive the target. An empty
  // `instance` marks a static operation, which is called with a null object.
  Target::Caller call = [instance, &m](const std::vector<Value>& args, std::string& err) -> Value {
    void* p = instance ? instance() : nullptr;
    if (instance && !p) {
      err = "the object is gone";
      return {};
    }
    return m.call(p, args, err);
  };
  Target::Getter get;
  // Reading goes through the same closure as calling, so each read runs the operation. A call that
  // reports an error reads as none, since a getter cannot return a message.
  if (m.arity == 0 && m.returnsValue) {
    get = [call]() -> Value {
      std::string error;
      Value v = call({}, error);
      return error.empty() ? v : Value{};
    };
  }
  return Target{get, nullptr, call};
}

// Fields are looked up before operations, so a field hides an operation of the same name.
// `instance` must not be empty here, as the field closures call it without testing it.
Target MemberTarget(const TypeInfo& type, const std::string& member,
                    std::function<void*()> instance, const std::string& path) {
  if (auto it = type.fields.find(member); it != type.fields.end()) {
    const FieldInfo& f = it->second;
    return Target{[instance, &f]() -> Value {
                    void* p = instance();
                    return p ? f.get(p) : Value{};
                  },
                  [instance, &f](const Value& v) -> std::optional<std::string> {
                    void* p = instance();
                    if (!p) return "the object is gone";
                    return f.set(p, v);
                  }};
  }
  if (auto it = type.methods.find(member); it != type.methods.end()) {
    return OperationTarget(it->second, instance);
  }
  throw ScriptError{"unknown name '" + path + "'"};
}

// A vector of an object's transform, read with `get` and written with `set`.
Target TransformVector(Handle<GameObject> h, Vec3 (Transform::*get)() const,
                       void (Transform::*set)(Vec3)) {
  return Target{[h, get]() -> Value { return h ? Value((h->transform().*get)()) : Value{}; },
                [h, set](const Value& v) -> std::optional<std::string> {
                  Vec3 vector;
                  // The value is converted before the handle is tested, so a wrong type is
                  // reported even when the object is gone.
                  if (auto e = reflect::FromValue(v, vector)) return e;
                  if (!h) return "the object is gone";
                  (h->transform().*set)(vector);
                  return std::nullopt;
                }};
}

// An on/off of an object or a component, read with `get` and written with `set`; `gone` is the
// complaint of a write once it no longer exists.
template <typename T>
Target Switch(Handle<T> h, bool (T::*get)() const, void (T::*set)(bool), const char* gone) {
  return Target{[h, get]() -> Value { return h ? Value((h.get()->*get)()) : Value{}; },
                [h, set, gone](const Value& v) -> std::optional<std::string> {
                  auto* b = std::get_if<bool>(&v);
                  if (!b) return "expected true or false";
                  if (!h) return gone;
                  (h.get()->*set)(*b);
                  return std::nullopt;
                }};
}

}  // namespace

Names::Names(NamedWorld& world, const Fetches& fetches)
    : world_(world), engine_(world.engine()), fetches_(fetches) {}

Resolution Names::Resolve(const std::string& path) {
  if (path.empty()) throw ScriptError{"empty path"};
  // PATH.x, .y and .z pick one component of a vector.
  if (path.size() > 2 && path[path.size() - 2] == '.' &&
      (path.back() == 'x' || path.back() == 'y' || path.back() == 'z')) {
    // An empty answer sends the whole path on: for "@Ball.Mover.x" the base "@Ball.Mover" lacks a
    // member, so x is then looked up as a member of Mover.
    if (auto r = ResolveComponentOf(path.substr(0, path.size() - 2), path.back())) return *r;
  }
  return ResolveWhole(path);
}

std::optional<Resolution> Names::ResolveComponentOf(const std::string& base, char axis) {
  Resolution r = Missing{};
  try {
    r = ResolveWhole(base);
  } catch (const ScriptError&) {
    return std::nullopt;
  }
  auto* t = std::get_if<Target>(&r);
  if (!t) return r;
  // Learning the type takes a real read, so a base that is an operation runs once here and again
  // at each later read.
  if (!t->get || !std::holds_alternative<Vec3>(t->get())) return std::nullopt;
  auto get = t->get;
  return Target{[get, axis]() -> Value {
    Value v = get();
    auto* p = std::get_if<Vec3>(&v);
    if (!p) return {};
    return double(axis == 'x' ? p->x : axis == 'y' ? p->y : p->z);
  }};
}

// `path` must not be empty, since its first character is inspected at once. Resolve rejects an
// empty path and cuts two characters only from paths longer than two.
Resolution Names::ResolveWhole(const std::string& path) {
  if (path[0] == '@' || path[0] == '#' || path[0] == '$') return ResolveObjectPath(path);
  auto [root, rest] = SplitFirst(path);
  if (root == "Time") return ResolveTime(rest);
  if (root == "Scene") {
    if (rest == "name") return Target{[this] { return Value(engine_.activeScene().name); }};
    if (rest == "buildIndex") {
      return Target{[this] { return Value(int64_t(engine_.activeScene().buildIndex)); }};
    }
    throw ScriptError{"unknown name '" + path + "'"};
  }
  if (root == "Anim") return ResolveAnim(rest);
  if (root == "Fetch") return ResolveFetch(rest, path);
  // The world answers for the services it holds, the loopback server among them.
  if (root == "Audio" || root == "Prefs" || root == "Server") {
    std::string error;
    // Read once now so that a name the service does not know fails while resolving; later reads
    // drop the error text and give none.
    if (!world_.ReadService(path, error)) throw ScriptError{error};
    return Target{[this, path]() -> Value {
      std::string e;
      return world_.ReadService(path, e).value_or(std::monostate{});
    }};
  }
  return ResolveClassPath(root, rest, path);
}

// Anim.SELECTOR.CLIP: the clip is whatever follows the last dot.
Resolution Names::ResolveAnim(const std::string& rest) {
  // Cutting at the last dot splits "@Ball.Run" into "@Ball" and "Run", so a clip name can hold no
  // dot.
  size_t last = rest.rfind('.');
  if (last == std::string::npos) throw ScriptError{"expected Anim.SELECTOR.CLIP"};
  std::string selector = rest.substr(0, last), clip = rest.substr(last + 1);
  std::string missing;
  GameObject* o = Select(selector, missing);
  if (!o) return Missing{missing};
  Handle<GameObject> h(o);
  // An empty optional means there is no player, unlike false for a clip that is not playing. Once
  // resolved, a lost player reads as false and a lost object as none.
  if (!world_.IsClipPlaying(*o, clip)) return Missing{selector + " has no clip player"};
  return Target{[this, h, clip]() -> Value {
    if (!h) return std::monostate{};
    return Value(world_.IsClipPlaying(*h, clip).value_or(false));
  }};
}

// Fetch.NAME.MEMBER of a `fetch` made earlier in the script.
Resolution Names::ResolveFetch(const std::string& rest, const std::string& path) {
  // Named copies rather than a structured binding: clang 14, which builds the fuzzing
  // targets, cannot capture a binding in a lambda.
  const auto split = SplitFirst(rest);
  const std::string name = split.first, member = split.second;
  if (!fetches_.count(name)) throw ScriptError{"no fetch named '" + name + "' yet"};
  // The entry is looked up by name at each read, so a target follows what the map holds then. Each
  // entry must hold a request, as the optional is dereferenced directly.
  auto request = [this, name]() -> const HttpRequest& { return *fetches_.at(name).request; };
  if (member == "done") return Target{[request] { return Value(request().IsDone()); }};
  if (member == "ok") return Target{[request] { return Value(request().Ok()); }};
  if (member == "status") {
    return Target{[request] { return Value(int64_t(request().StatusCode())); }};
  }
  if (member == "error") return Target{[request] { return Value(request().Error()); }};
  if (member == "text") return Target{[request] { return Value(request().Text()); }};
  if (member == "width") {
    return Target{[request] { return Value(int64_t(request().Image().width)); }};
  }
  if (member == "height") {
    return Target{[request] { return Value(int64_t(request().Image().height)); }};
  }
  if (member == "frame") {
    return Target{[this, name] { return Value(*fetches_.at(name).frame); }};
  }
  throw ScriptError{"unknown name '" + path +
                    "' (done, ok, status, error, text, width, height or frame)"};
}

Resolution Names::ResolveTime(const std::string& member) {
  // The lambdas refer to the engine's own clock, so they read its current figures, not those at
  // the time of resolving.
  Time& t = engine_.time();
  if (member == "time") return Target{[&t] { return Value(t.time); }};
  if (member == "unscaledTime") return Target{[&t] { return Value(t.unscaledTime); }};
  if (member == "deltaTime") return Target{[&t] { return Value(double(t.deltaTime)); }};
  if (member == "frameCount") return Target{[&t] { return Value(int64_t(t.frameCount)); }};
  if (member == "timeScale") {
    return Target{[&t] { return Value(double(t.timeScale)); },
                  [&t](const Value& v) -> std::optional<std::string> {
                    auto n = reflect::AsNumber(v);
                    // Both ends are allowed, so 0 is a valid scale; a refused value leaves the
                    // clock as it was.
                    if (!n || *n < 0 || *n > 100) return "expected a number from 0 to 100";
                    t.timeScale = static_cast<float>(*n);
                    return std::nullopt;
                  }};
  }
  throw ScriptError{"unknown name 'Time." + member + "'"};
}

Resolution Names::ResolveClassPath(const std::string& root, const std::string& member,
                                   const std::string& path) {
  const TypeInfo* type = engine_.types().Find(root);
  if (!type) throw ScriptError{"unknown name '" + path + "'"};
  if (member.empty()) throw ScriptError{"'" + path + "' names a class, not a member"};
  // Static members need no object: they are reached with a null one and never give Missing.
  if (auto it = type->statics.find(member); it != type->statics.end()) {
    const FieldInfo& f = it->second;
    return Target{[&f] { return f.get(nullptr); },
                  [&f](const Value& v) { return f.set(nullptr, v); }};
  }
  if (auto it = type->staticMethods.find(member); it != type->staticMethods.end()) {
    return OperationTarget(it->second, nullptr);
  }
  // Checked before any instance is sought, so a misspelt member is an error even when no instance
  // exists.
  if (!type->fields.count(member) && !type->methods.count(member)) {
    throw ScriptError{"unknown name '" + path + "'"};
  }
  std::function<void*()> instance;
  if (type->singleton) {
    instance = type->singleton;
  } else if (type->isComponent) {
    // A component class without a singleton: its first instance in find order.
    instance = [this, type]() -> void* {
      // The search runs again at each use, so the target can move to another object when the first
      // one goes.
      for (GameObject* o : engine_.AllObjects()) {
        if (Component* c = o->GetComponentByName(type->name)) return type->fromComponent(c);
      }
      return nullptr;
    };
    if (!instance()) return Missing{"no " + type->name + " in the scene"};
  } else {
    throw ScriptError{"'" + root + "' has no instance to read '" + member + "' from"};
  }
  if (!instance()) return Missing{root + " has no instance now"};
  return MemberTarget(*type, member, instance, path);
}

Resolution Names::ResolveObjectPath(const std::string& path) {
  // The selector ends at the first dot after its name (names may hold spaces, not dots).
  auto [selector, member] = SplitFirst(path);
  if (member.empty()) throw ScriptError{"'" + path + "' needs a member"};
  std::string missing;
  // Select runs early because it throws for a malformed selector, but a missing object is reported
  // only after the member names have been checked. A typo thus stays a script error whether or not
  // the object exists yet.
  GameObject* found = Select(selector, missing);
  auto [first, rest] = SplitFirst(member);
  const TypeInfo* type = nullptr;
  // Built-in names count only when nothing follows them: "@Ball.position" is one, while
  // "@Ball.position.foo" goes on to look for a component called position.
  bool builtin = rest.empty() && (first == "position" || first == "rotation" || first == "active" ||
                                  first == "velocity" || first == "name" || first == "tag" ||
                                  first == "localPosition" || first == "localScale");
  if (!builtin) {
    type = engine_.types().Find(first);
    if (!type || !type->isComponent) throw ScriptError{"unknown component '" + first + "'"};
    if (rest.empty()) throw ScriptError{"'" + path + "' needs a member of " + first};
    // `enabled` is let through by hand, as it is read from Component itself and need not be in the
    // type's tables.
    if (rest != "enabled" && !type->fields.count(rest) && !type->methods.count(rest)) {
      throw ScriptError{"unknown name '" + rest + "' of " + first};
    }
  }
  if (!found) return Missing{missing};
  Handle<GameObject> h(found);
  if (builtin) return BuiltinTarget(h, first);
  Component* component = found->GetComponentByName(first);
  if (!component) return Missing{selector + " has no " + first};
  Handle<Component> hc(component);
  if (rest == "enabled") {
    return Switch(hc, &Component::enabled, &Component::setEnabled, "the component is gone");
  }
  auto instance = [hc, type]() -> void* { return hc ? type->fromComponent(hc.get()) : nullptr; };
  return MemberTarget(*type, rest, instance, path);
}

Target Names::BuiltinTarget(Handle<GameObject> h, const std::string& member) {
  if (member == "position") {
    return TransformVector(h, &Transform::position, &Transform::setPosition);
  }
  if (member == "localPosition") {
    return TransformVector(h, &Transform::localPosition, &Transform::setLocalPosition);
  }
  if (member == "localScale") {
    return TransformVector(h, &Transform::localScale, &Transform::setLocalScale);
  }
  if (member == "rotation") {
    return TransformVector(h, &Transform::eulerAngles, &Transform::setEulerAngles);
  }
  if (member == "active") {
    return Switch(h, &GameObject::activeSelf, &GameObject::SetActive, "the object is gone");
  }
  if (member == "name") return Target{[h]() -> Value { return h ? Value(h->name()) : Value{}; }};
  if (member == "tag") return Target{[h]() -> Value { return h ? Value(h->tag()) : Value{}; }};
  // Velocity is what remains: ResolveObjectPath passes only its built-in names, so a name added
  // there needs a branch above this one.
  return Target{[this, h]() -> Value {
                  if (!h) return {};
                  auto v = world_.Velocity(*h);
                  return v ? Value(*v) : Value{};
                },
                [this, h](const Value& v) -> std::optional<std::string> {
                  Vec3 vel;
                  if (auto e = reflect::FromValue(v, vel)) return e;
                  if (!h) return "the object is gone";
                  std::string error;
                  if (!world_.SetVelocity(*h, vel, error)) return error;
                  return std::nullopt;
                }};
}

GameObject* Names::Select(const std::string& selector, std::string& missing) {
  if (selector.size() < 2) throw ScriptError{"bad selector '" + selector + "'"};
  char kind = selector[0];
  std::string name = selector.substr(1);
  int index = 0;
  if (!name.empty() && name.back() == ']') {
    // For "@Enemy[2]" the name is "Enemy[2]" and the bracket is at 5, so the index text is the
    // single character "2" and the name becomes "Enemy". Empty brackets fail the integer test.
    size_t open = name.rfind('[');
    if (open == std::string::npos) throw ScriptError{"bad selector '" + selector + "'"};
    std::string k = name.substr(open + 1, name.size() - open - 2);
    if (!IsInteger(k)) throw ScriptError{"bad index in '" + selector + "'"};
    index = std::atoi(k.c_str());
    name = name.substr(0, open);
  }
  // A class can be checked against the type table, so a misspelt one is a script error; an unknown
  // object name or tag can only be found missing.
  if (kind == '$' && !engine_.types().Find(name)) {
    throw ScriptError{"unknown class '" + name + "'"};
  }
  int seen = 0;
  for (GameObject* o : engine_.AllObjects()) {
    bool match = kind == '@'   ? o->name() == name
                 : kind == '#' ? o->tag() == name
                               : o->GetComponentByName(name) != nullptr;
    // `seen` rises only on a match, so the default index 0 is the first match in the engine's
    // order and [2] the third. An index past the last match ends as missing.
    if (match && seen++ == index) return o;
  }
  missing = "no object " + selector;
  return nullptr;
}

Value Names::Read(const Target& target, const std::string& path) {
  // An operation without a getter is told apart by its `call`, so that the message can point to
  // the right command.
  if (!target.get) {
    throw ScriptError{"'" + path + "' " +
                      (target.call ? "is an operation that takes arguments or returns nothing: "
                                     "use call"
                                   : "cannot be read")};
  }
  return target.get();
}

}  // namespace sevens::sim::scenario
