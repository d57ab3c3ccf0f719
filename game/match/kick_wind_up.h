// How long a kick winds up, in game seconds: from the pass or shot being decided (the button, or
// the computer's choice) to the ball leaving the foot. The user's players and the computer's
// kick after it; the autopilot aims for where the ball will be once it has passed.
#pragma once

namespace sevens {

inline constexpr double kKickWindUp = 0.3;

}  // namespace sevens
