// Named access to fields and operations of game classes, for scenario scripts and tools.
// Each class registers what may be reached, one line a member:
//
//   types.Register<BallScript>()
//       .Field("ownerPlayer", &BallScript::ownerPlayer)
//       .Method("SetFree", &BallScript::SetFree);
//   types.Register<GameManager>("GameManager").Singleton(&GameManager::SharedObject)
//       .Field("IsGameReady", &GameManager::IsGameReady);
//   types.Register<PauseController>().Static("isPaused", &PauseController::isPaused);
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace sevens {

// A reference to an object; compares equal to the object's name.
struct ObjectRef {
  // Kept as a handle, so a Value that outlives the object reads as none instead of dangling.
  Handle<GameObject> object;
  // Handles compare by what they resolve to, so an empty reference equals one whose object was
  // destroyed.
  bool operator==(const ObjectRef& o) const { return object == o.object; }
};

using Value = std::variant<std::monostate, bool, int64_t, double, std::string, Vec3, ObjectRef>;

std::string FormatValue(const Value& v);

// Conversion between member types and Values. Returns an error text on a mismatch.
namespace reflect {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};

std::optional<double> AsNumber(const Value& v);

// The order of the branches matters: bool is also an integral type and must be caught first to
// stay a bool. Enums turn into their number, a Vec2 gets z = 0 and a Quat becomes Euler angles,
// which FromValue turns back.
template <class T>
Value ToValue(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v;
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<int64_t>(v);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<int64_t>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v;
  } else if constexpr (std::is_same_v<T, Vec3>) {
    return v;
  } else if constexpr (std::is_same_v<T, Vec2>) {
    return Vec3{v.x, v.y, 0};
  } else if constexpr (std::is_same_v<T, Quat>) {
    return v.EulerAngles();
  } else if constexpr (IsHandle<T>::value) {
    using Target = typename IsHandle<T>::Target;
    if constexpr (std::is_same_v<Target, GameObject>) {
      return ObjectRef{v};
    } else {
      // A component is represented by its GameObject; FromValue finds the component again through
      // GetComponent. A null handle gives an empty ObjectRef.
      return v ? ObjectRef{Handle<GameObject>(&v->gameObject())} : ObjectRef{};
    }
  } else {
    static_assert(sizeof(T) == 0, "type cannot be reflected");
  }
}

// `out` is written only after the checks pass, so a rejected value leaves the field as it was;
// nullopt means success.
template <class T>
std::optional<std::string> FromValue(const Value& v, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (auto* b = std::get_if<bool>(&v)) {
      out = *b;
      return std::nullopt;
    }
    return "expected true or false";
  } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T>) {
    auto n = AsNumber(v);
    if (!n) return "expected a number";
    // Converting a number the type cannot hold is undefined: say so instead.
    using Number = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                               std::type_identity<T>>::type;
    if constexpr (std::is_integral_v<Number>) {
      // Tests against max + 1 with < so that fractions just above max, which are cut down to it,
      // pass: for uint8_t, 255.5 becomes 255 and 256 is rejected. For int64_t the sum stays at
      // 2^63 as a double, which < still rejects. The negated form also rejects NaN, for which both
      // comparisons are false.
      if (!(*n >= static_cast<double>(std::numeric_limits<Number>::min()) &&
            *n < static_cast<double>(std::numeric_limits<Number>::max()) + 1.0)) {
        return "expected a whole number from " +
               std::to_string(std::numeric_limits<Number>::min()) + " to " +
               std::to_string(std::numeric_limits<Number>::max());
      }
    } else if (std::isfinite(*n) && std::fabs(*n) > std::numeric_limits<Number>::max()) {
      return "expected a number within the range of a float";
    }
    out = static_cast<T>(*n);
    return std::nullopt;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
    // A view stays valid for the call it is an argument of: it points into the caller's value.
    if (auto* s = std::get_if<std::string>(&v)) {
      out = *s;
      return std::nullopt;
    }
    return "expected a text";
  } else if constexpr (std::is_same_v<T, Vec3> || std::is_same_v<T, Vec2> ||
                       std::is_same_v<T, Quat>) {
    auto* p = std::get_if<Vec3>(&v);
    if (!p) return "expected a vector (x, y, z)";
    if constexpr (std::is_same_v<T, Vec3>) out = *p;
    if constexpr (std::is_same_v<T, Vec2>) out = {p->x, p->y};
    if constexpr (std::is_same_v<T, Quat>) out = Quat::Euler(*p);
    return std::nullopt;
  } else if constexpr (std::is_pointer_v<T>) {
    // Operations take objects as plain pointers: they live at least as long as the call.
    Handle<std::remove_pointer_t<T>> h;
    // Reuses the handle branch, so a pointer argument accepts none as nullptr and a component
    // pointer is looked up on the object given.
    if (auto e = FromValue(v, h)) return e;
    out = h.get();
    return std::nullopt;
  } else if constexpr (IsHandle<T>::value) {
    using Target = typename IsHandle<T>::Target;
    if (std::holds_alternative<std::monostate>(v)) {
      out = T();
      return std::nullopt;
    }
    auto* r = std::get_if<ObjectRef>(&v);
    if (!r) return "expected an object or none";
    if constexpr (std::is_same_v<Target, GameObject>) {
      out = r->object;
    } else {
      // An empty reference, or one whose object was destroyed, stores a null handle; only a live
      // object without the component is an error.
      Target* t = r->object ? r->object->template GetComponent<Target>() : nullptr;
      if (r->object && !t) return "the object has no " + std::string(Target::StaticTypeName());
      out = T(t);
    }
    return std::nullopt;
  } else {
    static_assert(sizeof(T) == 0, "type cannot be reflected");
  }
}

}  // namespace reflect

// Both functions take the instance as void* and cast it to the registered class, so pass what
// singleton or fromComponent returned; statics ignore it. `set` returns an error text or nullopt.
struct FieldInfo {
  std::function<Value(void*)> get;
  std::function<std::optional<std::string>(void*, const Value&)> set;
};

struct MethodInfo {
  size_t arity = 0;
  // False for operations that return nothing.
  bool returnsValue = false;
  // On a failed conversion or a wrong count this returns an empty Value and fills `error`. A void
  // operation also returns an empty Value, so look at `error`, which the wrapper from MakeMethod
  // leaves untouched on success.
  std::function<Value(void*, const std::vector<Value>&, std::string& error)> call;
};

struct TypeInfo {
  std::string name;
  bool isComponent = false;
  // Finds the instance for `Class.member` paths of classes with one (singletons, statics).
  std::function<void*()> singleton;
  // Casts a component of this type to the pointer the members expect.
  std::function<void*(Component*)> fromComponent;
  std::map<std::string, FieldInfo, std::less<>> fields;
  std::map<std::string, MethodInfo, std::less<>> methods;
  // Static fields and operations need no instance.
  std::map<std::string, FieldInfo, std::less<>> statics;
  std::map<std::string, MethodInfo, std::less<>> staticMethods;
};

namespace reflect {

// Converts arguments from left to right and stops at the first that fails, numbering it from 1 in
// the error. The caller must have checked that `in` holds sizeof...(Args) values, since in[I] does
// not check its range.
template <class... Args, size_t... I>
bool ConvertArgs(const std::vector<Value>& in, std::tuple<std::decay_t<Args>...>& out,
                 std::string& error, std::index_sequence<I...>) {
  bool ok = true;
  (
      [&] {
        if (!ok) return;
        if (auto e = FromValue(in[I], std::get<I>(out))) {
          error = "argument " + std::to_string(I + 1) + ": " + *e;
          ok = false;
        }
      }(),
      ...);
  return ok;
}

// R and Args are given explicitly because they cannot be deduced from `invoke`, whose call
// operator is a template.
template <class R, class Fn, class... Args>
MethodInfo MakeMethod(Fn invoke) {
  MethodInfo m;
  m.arity = sizeof...(Args);
  m.returnsValue = !std::is_void_v<R>;
  m.call = [invoke](void* self, const std::vector<Value>& in, std::string& error) -> Value {
    if (in.size() != sizeof...(Args)) {
      error = "expects " + std::to_string(sizeof...(Args)) + " argument(s), got " +
              std::to_string(in.size());
      return {};
    }
    // The tuple owns decayed copies: a const std::string& parameter gets a std::string held here
    // for the length of the call. Changes made through a reference parameter stay in this tuple.
    std::tuple<std::decay_t<Args>...> args;
    if (!ConvertArgs<Args...>(in, args, error, std::index_sequence_for<Args...>{})) return {};
    if constexpr (std::is_void_v<R>) {
      std::apply([&](auto&... a) { invoke(self, a...); }, args);
      return {};
    } else {
      return ToValue(std::apply([&](auto&... a) { return invoke(self, a...); }, args));
    }
  };
  return m;
}

}  // namespace reflect

// Fills the TypeInfo of one class. Each registering call returns the builder for chaining, and
// giving a name again in the same map replaces the earlier entry.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(const std::string& name, M T::*member) {
    info_.fields[name] = {
        [member](void* self) { return reflect::ToValue(static_cast<T*>(self)->*member); },
        [member](void* self, const Value& v) {
          return reflect::FromValue(v, static_cast<T*>(self)->*member);
        }};
    return *this;
  }

  // A field read (and written, when `set` is given) through accessors.
  template <class Get, class Set = std::nullptr_t>
  TypeBuilder& Property(const std::string& name, Get get, Set set = nullptr) {
    FieldInfo f;
    f.get = [get](void* self) { return reflect::ToValue(get(*static_cast<T*>(self))); };
    if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
      // Converts into a temporary first, so the setter runs only with a value of the right type.
      f.set = [set](void* self, const Value& v) -> std::optional<std::string> {
        using V = std::decay_t<decltype(get(std::declval<T&>()))>;
        V value{};
        if (auto e = reflect::FromValue(v, value)) return e;
        set(*static_cast<T*>(self), value);
        return std::nullopt;
      };
    } else {
      // A read-only property still has a set function, so callers get an error text and need no
      // check for an empty one.
      f.set = [](void*, const Value&) -> std::optional<std::string> { return "read-only"; };
    }
    info_.fields[name] = std::move(f);
    return *this;
  }

  template <class R, class... Args>
  TypeBuilder& Method(const std::string& name, R (T::*method)(Args...)) {
    info_.methods[name] = reflect::MakeMethod<R, decltype(Bind(method)), Args...>(Bind(method));
    return *this;
  }
  // A pointer to a const method is a different type, so it needs an overload of its own.
  template <class R, class... Args>
  TypeBuilder& Method(const std::string& name, R (T::*method)(Args...) const) {
    auto invoke = [method](void* self, auto&... a) {
      return (static_cast<T*>(self)->*method)(a...);
    };
    info_.methods[name] = reflect::MakeMethod<R, decltype(invoke), Args...>(invoke);
    return *this;
  }

  template <class V>
  TypeBuilder& Static(const std::string& name, V* variable) {
    // Keeps the address, so the variable must outlive the registry's use of it; the instance
    // pointer is unused.
    info_.statics[name] = {
        [variable](void*) { return reflect::ToValue(*variable); },
        [variable](void*, const Value& v) { return reflect::FromValue(v, *variable); }};
    return *this;
  }

  template <class R, class... Args>
  TypeBuilder& StaticMethod(const std::string& name, R (*fn)(Args...)) {
    auto invoke = [fn](void*, auto&... a) { return fn(a...); };
    info_.staticMethods[name] = reflect::MakeMethod<R, decltype(invoke), Args...>(invoke);
    return *this;
  }

  // The instance that `Class.member` paths reach: any callable that returns a T*.
  template <class Get>
  TypeBuilder& Singleton(Get get) {
    // Converts to T* before void*, because the members cast the void* back to T* and a base
    // class's address can differ from the derived one's.
    info_.singleton = [get]() -> void* { return static_cast<T*>(get()); };
    return *this;
  }

  // An operation that checks its own arguments (`arity` of them, already counted) and reports a
  // bad one in `error`; what it returns is for `call` only.
  TypeBuilder& Operation(
      const std::string& name, size_t arity,
      std::function<Value(T&, const std::vector<Value>& args, std::string& error)> operation) {
    MethodInfo m;
    m.arity = arity;
    m.call = [arity, operation](void* self, const std::vector<Value>& in,
                                std::string& error) -> Value {
      // The count is checked here, so the operation may index args up to arity - 1.
      if (in.size() != arity) {
        error =
            "expects " + std::to_string(arity) + " argument(s), got " + std::to_string(in.size());
        return {};
      }
      return operation(*static_cast<T*>(self), in, error);
    };
    info_.methods[name] = std::move(m);
    return *this;
  }

 private:
  template <class R, class... Args>
  static auto Bind(R (T::*method)(Args...)) {
    return [method](void* self, auto&... a) { return (static_cast<T*>(self)->*method)(a...); };
  }

  TypeInfo& info_;
};

// Every reflected class of a run, by name.
class TypeRegistry {
 public:
  // Registers a component class under its SEVENS_COMPONENT name, or any class under `name`.
  template <class T>
  TypeBuilder<T> Register(std::string name = {}) {
    if constexpr (std::is_base_of_v<Component, T>) {
      if (name.empty()) name = std::string(T::StaticTypeName());
    }
    // Registering a name again extends the entry already there. Map nodes do not move, so the
    // reference in the builder stays valid while further classes are added.
    TypeInfo& info = types_[name];
    info.name = name;
    if constexpr (std::is_base_of_v<Component, T>) {
      info.isComponent = true;
      // Gives null when the component is not a T.
      info.fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    }
    return TypeBuilder<T>(info);
  }

  // Null for an unknown name. The pointer stays good while the registry lives, as nothing erases
  // entries.
  const TypeInfo* Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, TypeInfo, std::less<>> types_;
};

}  // namespace sevens
