// Easing curves by name, as tween options and scene data name them. Each maps progress 0..1 to
// a blend factor that starts at 0 and ends at 1; some overshoot on the way.
#pragma once

#include <optional>
#include <string_view>

namespace sevens {

using EaseFunction = float (*)(float t);

// "linear", "easeInQuad", "easeOutQuad", "easeInOutQuad", "easeOutBack", "easeOutBounce",
// "spring"; nullopt for any other name.
std::optional<EaseFunction> FindEasing(std::string_view name);

}  // namespace sevens
