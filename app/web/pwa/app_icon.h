// The game's icon for a phone's home screen and its install prompt: a ball resting on the centre
// spot of a mown pitch, painted on the processor at any size. It fills the square edge to edge
// with no transparency, and the ball and the centre circle stay inside the middle 80 %, the part
// that every launcher's round or rounded mask keeps.
#pragma once

#include "game/content/image.h"

namespace sevens::web {

// The icon `size` pixels square; `size` is at least 1.
content::RgbaImage PaintAppIcon(int size);

}  // namespace sevens::web
