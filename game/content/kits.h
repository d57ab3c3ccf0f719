// Kit textures for the low-poly player figure: one atlas per team holding the shirt, shorts,
// socks, boots, skin and hair, in the team's colours and the pattern it is known for. The
// standard texture is 256x256; the high-detail one, made only when asked for, is 1024x1024 with
// the same layout plus fabric grain, seams, stitching and a badge drawn from the team's flag.
#pragma once

#include "game/content/image.h"

namespace sevens::content {

// A part of the atlas in texture coordinates: u from the left edge, v from the top row (the
// first row of RgbaImage::rgba). A renderer whose v runs upwards samples at 1 - v.
struct UvRect {
  float u0, v0, u1, v1;
};

// The atlas layout, the same for every team and both sizes. Every edge falls on a multiple of
// 1/8, so on whole pixels at both sizes:
//
//   v 0     +---------------------+---------------------+
//           |     shirt front     |     shirt back      |
//           |                     |     [number]        |
//   v 0.5   +---------------------+----------+----------+
//           |       sleeves       |   skin   |   hair   |
//   v 0.625 +---------------------+----------+----------+
//           |                     |          |          |
//           |       shorts        |  socks   |  boots   |
//   v 1     +---------------------+----------+----------+
//          u 0                   0.5       0.75         1
namespace KitRegion {
// The torso seen from the front: the wearer's right is on the left. The neckline opens at the
// top centre; the high-detail badge sits on the wearer's left chest.
inline constexpr UvRect kShirtFront{0.0f, 0.0f, 0.5f, 0.5f};
// The torso seen from behind: the wearer's left is on the left.
inline constexpr UvRect kShirtBack{0.5f, 0.0f, 1.0f, 0.5f};
// Inside the back, kept plain in the shirt colour, clear of any pattern, for the number.
inline constexpr UvRect kBackNumber{0.625f, 0.125f, 0.875f, 0.375f};
// One sleeve for both arms: u around the arm with the seam under it at u = 0 and 1, v from the
// shoulder down to the cuff.
inline constexpr UvRect kSleeves{0.0f, 0.5f, 0.5f, 0.625f};
// Bare arms, legs, neck and face.
inline constexpr UvRect kSkin{0.5f, 0.5f, 0.75f, 0.625f};
inline constexpr UvRect kHair{0.75f, 0.5f, 1.0f, 0.625f};
// u once round the waist: the right hip at u = 0 and 1, across the front to the left hip at
// u = 0.5, then across the back; v from the waistband down to the hem.
inline constexpr UvRect kShorts{0.0f, 0.625f, 0.5f, 1.0f};
// u around the leg, v from the turned-over top at the knee down to the ankle.
inline constexpr UvRect kSocks{0.5f, 0.625f, 0.75f, 1.0f};
// u around the foot, v from the ankle down to the sole.
inline constexpr UvRect kBoots{0.75f, 0.625f, 1.0f, 1.0f};
}  // namespace KitRegion

inline constexpr int kKitTextureSize = 256;
inline constexpr int kKitTextureSizeHD = 1024;

// Team `index`'s kit; the goalkeeper's is plain, all in the team's goalkeeper colour, with
// black or white trim, whichever stands out more.
RgbaImage KitTexture(int index, bool goalkeeper = false);
RgbaImage KitTextureHD(int index, bool goalkeeper = false);

// The colour team `index`'s goalkeeper wears against `opponent`: the team's own keeper colour
// when it stands apart from both sides' shirts, else the first keepers' colour that does.
Rgb KeeperColour(int index, int opponent);
// The goalkeeper's kit of KitTexture(index, true), in KeeperColour(index, opponent).
RgbaImage KeeperKitTexture(int index, int opponent);
RgbaImage KeeperKitTextureHD(int index, int opponent);

}  // namespace sevens::content
