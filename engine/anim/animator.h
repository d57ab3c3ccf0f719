// Named parameters that game code sets on a figure and the renderer reads to blend its pose
// (run speed, lean, "has the ball"). There is no state machine: the values are the whole story.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace sevens {

class Animator : public Component {
  SEVENS_COMPONENT(Animator)

 public:
  void SetFloat(std::string_view name, float value) { Set(floats_, name, value); }
  // 0 for a parameter never set.
  float GetFloat(std::string_view name) const { return Get(floats_, name, 0.0f); }

  void SetBool(std::string_view name, bool value) { Set(bools_, name, value); }
  // False for a parameter never set.
  bool GetBool(std::string_view name) const { return Get(bools_, name, false); }

 private:
  // A figure has a handful of parameters: a flat list beats a map.
  template <class T>
  using Table = std::vector<std::pair<std::string, T>>;

  template <class T>
  static void Set(Table<T>& table, std::string_view name, T value) {
    for (auto& [n, v] : table) {
      if (n == name) {
        v = value;
        return;
      }
    }
    table.emplace_back(std::string(name), value);
  }

  template <class T>
  static T Get(const Table<T>& table, std::string_view name, T fallback) {
    for (const auto& [n, v] : table) {
      if (n == name) return v;
    }
    return fallback;
  }

  Table<float> floats_;
  Table<bool> bools_;
};

}  // namespace sevens
