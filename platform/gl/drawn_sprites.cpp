/*
 * Draws the game's interface pictures out of shapes in an ImGui draw list, picking the drawing by
 * parts of the sprite's name. DrawDrawnSprite measures the box once and passes it to one drawing
 * function, with plain buttons as the last resort. Sizes are mostly fractions of that box, so a
 * picture scales with it, and y grows downwards. Nothing is kept between calls; within a drawing,
 * later shapes cover earlier ones, so the order of calls matters.
 */
#include "platform/gl/drawn_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/mathf.h"
#include "platform/gl/ui_shapes.h"

namespace sevens::platform {
namespace {

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != s.npos; }

// The box a picture is drawn in: its corners, size, middle, and the radius of the largest
// circle inside it.
struct Box {
  ImVec2 min, max;
  float w, h;
  ImVec2 centre;
  float radius;
};

Box BoxOf(ImVec2 min, ImVec2 max) {
  const float w = max.x - min.x, h = max.y - min.y;
  return {min, max, w, h, {(min.x + max.x) / 2, (min.y + max.y) / 2}, std::min(w, h) / 2};
}

// The colour a button is known by, from its picture's name.
Color ButtonColour(std::string_view name) {
  // The follow buttons wear their networks' colours.
  if (Contains(name, "facebook")) return {0.23f, 0.35f, 0.62f};
  if (Contains(name, "youtube")) return {0.85f, 0.12f, 0.12f};
  if (Contains(name, "twitter")) return {0.1f, 0.58f, 0.92f};
  if (Contains(name, "instagram")) return {0.76f, 0.2f, 0.52f};
  if (Contains(name, "shoot")) return {0.86f, 0.16f, 0.16f};
  if (Contains(name, "pass")) return {0.12f, 0.45f, 0.9f};
  if (Contains(name, "tackle")) return {0.95f, 0.55f, 0.08f};
  if (Contains(name, "sprint")) return {0.12f, 0.68f, 0.3f};
  if (Contains(name, "pause")) return {0.2f, 0.22f, 0.28f, 0.85f};
  // These are substring tests, so "no" also matches inside longer words; a new name that contains
  // it needs its own test above this one to get another colour.
  if (Contains(name, "menu") || Contains(name, "back") || Contains(name, "no")) {
    return {0.22f, 0.3f, 0.48f};
  }
  // Names that match nothing get the general green.
  return {0.1f, 0.62f, 0.3f};
}

// Two outlines share one circle, the wide dark one first, so that the thin bright one keeps a dark
// edge on both sides. At radius 100 their widths are 9 and 3.5 before Whole; the minimums of 4 and
// 2 keep small rings visible.
void JoystickRing(ImDrawList& list, const Box& box, Color tint, bool pressed) {
  const Color ring = pressed ? Color{1, 0.85f, 0.3f, 0.9f} : Color{1, 1, 1, 0.7f};
  // An outline only: a filled disc this big costs a frame's worth of blending per second.
  list.AddCircle(box.centre, box.radius * 0.97f, Rgba({0, 0, 0, 0.25f * tint.a}), 48,
                 Whole(std::max(4.0f, box.radius * 0.09f)));
  list.AddCircle(box.centre, box.radius * 0.97f, Rgba(Times(ring, tint)), 48,
                 Whole(std::max(2.0f, box.radius * 0.035f)));
}

void JoystickKnob(ImDrawList& list, const Box& box, Color tint, bool pressed) {
  const Color face = pressed ? Color{1, 0.9f, 0.55f, 0.95f} : Color{0.9f, 0.93f, 1, 0.95f};
  RoundButton(list, box.centre, box.radius, Times(face, tint),
              Times({0.2f, 0.3f, 0.5f, 0.85f}, tint));
}

void ScorePanel(ImDrawList& list, const Box& box, Color tint) {
  const auto& [min, max, w, h, centre, radius] = box;
  const float r = h * 0.3f;
  FillRoundedRect(list, min, max, Rgba(Times({0.04f, 0.07f, 0.14f, 0.82f}, tint)), r);
  list.AddRect(min, max, Rgba(Times({1, 1, 1, 0.25f}, tint)), r, 0,
               Whole(std::max(1.0f, h * 0.025f)));
}

// A card of the mode screen, in its mode's colour, with a ball in the corner for its badge.
void ModeCard(const SpritePen& pen, std::string_view sprite, const Box& box, Color tint,
              bool pressed, float dim) {
  const auto& [min, max, w, h, centre, radius] = box;
  ImDrawList& list = pen.list;
  // Any name with neither "quick" nor "single" gets the purple, so a further mode needs no entry
  // here to be drawn.
  const Color base = Contains(sprite, "quick")    ? Color{0.93f, 0.45f, 0.1f}
                     : Contains(sprite, "single") ? Color{0.12f, 0.42f, 0.85f}
                                                  : Color{0.62f, 0.2f, 0.75f};
  Color c = Times(Shade(base, (pressed ? 0.75f : 1.0f) * dim), tint);
  const float r = std::min(w, h) * 0.08f;
  // The shadow is the card's own shape moved down by 3% of its height. Drawn first, it shows only
  // below the lower edge.
  FillRoundedRect(list, {min.x, min.y + h * 0.03f}, {max.x, max.y + h * 0.03f},
                  Rgba({0, 0, 0, 0.35f}), r);
  SmoothGradientRect(list, min, max, Shade(c, 1.2f), Shade(c, 0.7f), r);
  // Both offsets use the width, so the ball sits equally far from the top and right edges whatever
  // the card's height: on a card 200 wide its centre is 26 in and its radius 14, leaving a gap of
  // 12.
  const ImVec2 ball{max.x - w * 0.13f, min.y + w * 0.13f};
  const float br = w * 0.07f;
  const ImU32 patch = Rgba({0.1f, 0.1f, 0.12f, 0.9f * tint.a});
  Disc(list, pen.disc, ball, br, Rgba({1, 1, 1, 0.95f * tint.a}));
  list.AddNgonFilled(ball, br * 0.36f, patch, 5);
  for (int k = 0; k < 5; ++k) {
    // 1.2566 is a fifth of a turn in radians and 1.5708 a quarter. With y growing downwards,
    // taking off the quarter puts the first patch straight above the centre.
    const float a = static_cast<float>(k) * 1.2566f - 1.5708f;
    // Centred at 0.78 of the radius and 0.2 in size, the outer patches reach 0.98 and stay inside
    // the ball.
    list.AddNgonFilled({ball.x + std::cos(a) * br * 0.78f, ball.y + std::sin(a) * br * 0.78f},
                       br * 0.2f, patch, 5);
  }
  list.AddRect(min, max, Rgba({1, 1, 1, 0.75f * tint.a}), r, 0, std::max(2.0f, w * 0.012f));
}

void Panel(ImDrawList& list, const Box& box, Color tint) {
  const auto& [min, max, w, h, centre, radius] = box;
  const float r = std::min(w, h) * 0.06f;
  SmoothGradientRect(list, min, max, Times({0.13f, 0.22f, 0.4f, 0.96f}, tint),
                     Times({0.05f, 0.09f, 0.18f, 0.96f}, tint), r);
  list.AddRect(min, max, Rgba(Times({0.55f, 0.75f, 1, 0.55f}, tint)), r, 0,
               std::max(1.5f, h * 0.008f));
  // The gold strip is inset by the corner radius at both ends, which keeps it off the rounded
  // corners. On a panel 500 high it runs from 6 to 15 below the top.
  FillRoundedRect(list, {min.x + r, min.y + h * 0.012f}, {max.x - r, min.y + h * 0.03f},
                  Rgba(Times({0.96f, 0.78f, 0.1f, 0.9f}, tint)), h * 0.01f);
}

void Toast(ImDrawList& list, const Box& box, Color tint) {
  // A corner radius of half the height makes the ends full half circles.
  FillRoundedRect(list, box.min, box.max, Rgba(tint), box.h / 2);
  list.AddRect(box.min, box.max, Rgba({1, 1, 1, 0.18f * tint.a}), box.h / 2, 0,
               Whole(box.h * 0.03f));
}

// Three linked dots, the usual sign for sharing.
void ShareIcon(const SpritePen& pen, const Box& box, Color tint) {
  const auto& [min, max, w, h, centre, radius] = box;
  const ImU32 ink = Rgba(Times({1, 1, 1, 1}, tint));
  const float u = radius * 0.9f;
  const ImVec2 a{centre.x + u * 0.32f, centre.y - u * 0.36f};
  const ImVec2 b{centre.x - u * 0.34f, centre.y};
  const ImVec2 c{centre.x + u * 0.32f, centre.y + u * 0.36f};
  // The links go first so that the dots cover their ends.
  pen.list.AddLine(a, b, ink, Whole(u * 0.09f));
  pen.list.AddLine(b, c, ink, Whole(u * 0.09f));
  for (const ImVec2& p : {a, b, c}) Disc(pen.list, pen.disc, p, u * 0.15f, ink);
}

void Coin(const SpritePen& pen, const Box& box, Color tint) {
  const Color gold = Times({0.98f, 0.78f, 0.2f}, tint);
  // The darker disc is left showing as a rim, a fifth of the radius wide, around the brighter
  // face.
  Disc(pen.list, pen.disc, box.centre, box.radius, Rgba(Shade(gold, 0.72f)));
  Disc(pen.list, pen.disc, box.centre, box.radius * 0.8f, Rgba(gold));
  pen.list.AddCircle(box.centre, box.radius * 0.55f, Rgba(Shade(gold, 0.8f)), 24,
                     Whole(std::max(1.0f, box.radius * 0.12f)));
}

void UnknownFlag(const SpritePen& pen, const Box& box, Color tint) {
  pen.list.AddRectFilled(box.min, box.max, Rgba(Times({0.45f, 0.48f, 0.52f, 1}, tint)));
  // The mark stays white and takes only its alpha from the tint, so it fades along with the grey
  // field.
  pen.caption("?", box.min, box.max, box.h * 0.7f, {1, 1, 1, tint.a});
}

void Trophy(ImDrawList& list, const Box& box, Color tint) {
  const auto& [min, max, w, h, centre, radius] = box;
  const Color gold = Times({0.98f, 0.78f, 0.18f}, tint), deep = Shade(gold, 0.7f);
  const float cx = centre.x;
  FillRoundedRect(list, {cx - w * 0.28f, max.y - h * 0.12f}, {cx + w * 0.28f, max.y}, Rgba(deep),
                  3);
  // The stem runs on to 10% above the bottom while the foot starts at 12%, so the two overlap and
  // no gap opens between them.
  list.AddRectFilled({cx - w * 0.07f, min.y + h * 0.55f}, {cx + w * 0.07f, max.y - h * 0.1f},
                     Rgba(gold));
  // The handles are whole circles drawn before the bowl, which then hides their inner parts.
  list.AddCircle({cx - w * 0.3f, min.y + h * 0.3f}, w * 0.12f, Rgba(gold), 24, w * 0.05f);
  list.AddCircle({cx + w * 0.3f, min.y + h * 0.3f}, w * 0.12f, Rgba(gold), 24, w * 0.05f);
  // From 0 to pi the arc passes through the bottom, since y grows downwards, and filling it gives
  // the half disc of the bowl.
  list.PathArcTo({cx, min.y + h * 0.12f}, w * 0.32f, 0, 3.14159f, 24);
  list.PathFillConvex(Rgba(gold));
  // The rim reaches down to 14% of the height, past the bowl's flat top at 12%, so no seam shows.
  list.AddRectFilled({cx - w * 0.32f, min.y + h * 0.05f}, {cx + w * 0.32f, min.y + h * 0.14f},
                     Rgba(gold));
  list.AddCircleFilled({cx - w * 0.1f, min.y + h * 0.25f}, w * 0.05f,
                       Rgba({1, 1, 1, 0.6f * tint.a}));
}

// The music and sound switches: a note or a speaker, struck through when off.
void SoundSwitch(const SpritePen& pen, std::string_view sprite, const Box& box, Color tint) {
  const auto& [min, max, w, h, centre, radius] = box;
  ImDrawList& list = pen.list;
  // The suffix alone decides the state: "music_off" is drawn greyer and struck through, "music" is
  // not.
  const bool off = sprite.ends_with("_off");
  const Color ink = Times(off ? Color{0.8f, 0.8f, 0.85f, 0.8f} : Color{1, 1, 1, 1}, tint);
  const float u = radius * 0.9f;
  if (Contains(sprite, "music")) {
    Disc(list, pen.disc, {centre.x - u * 0.3f, centre.y + u * 0.35f}, u * 0.2f, Rgba(ink));
    Disc(list, pen.disc, {centre.x + u * 0.35f, centre.y + u * 0.25f}, u * 0.2f, Rgba(ink));
    // Each stem stands just inside the right edge of its note head: the left head ends at -0.3 +
    // 0.2 = -0.1 and its stem is at -0.12. The beam below joins the two stem tops.
    list.AddLine({centre.x - u * 0.12f, centre.y + u * 0.35f},
                 {centre.x - u * 0.12f, centre.y - u * 0.45f}, Rgba(ink), u * 0.1f);
    list.AddLine({centre.x + u * 0.53f, centre.y + u * 0.25f},
                 {centre.x + u * 0.53f, centre.y - u * 0.55f}, Rgba(ink), u * 0.1f);
    list.AddLine({centre.x - u * 0.12f, centre.y - u * 0.45f},
                 {centre.x + u * 0.53f, centre.y - u * 0.55f}, Rgba(ink), u * 0.16f);
  } else {
    list.AddRectFilled({centre.x - u * 0.5f, centre.y - u * 0.18f},
                       {centre.x - u * 0.25f, centre.y + u * 0.18f}, Rgba(ink));
    list.AddTriangleFilled({centre.x - u * 0.3f, centre.y},
                           {centre.x + u * 0.1f, centre.y - u * 0.45f},
                           {centre.x + u * 0.1f, centre.y + u * 0.45f}, Rgba(ink));
    // The cone narrows to a point inside the speaker's box, so this bar fills in the neck between
    // them at the box's full height.
    list.AddRectFilled({centre.x - u * 0.3f, centre.y - u * 0.18f},
                       {centre.x + u * 0.1f, centre.y + u * 0.18f}, Rgba(ink));
    if (!off) {
      // Each wave spans 0.9 radians, about 52 degrees, above and below the horizontal. PathStroke
      // empties the path, so the second arc is not joined to the first.
      list.PathArcTo({centre.x + u * 0.1f, centre.y}, u * 0.35f, -0.9f, 0.9f, 12);
      list.PathStroke(Rgba(ink), 0, u * 0.08f);
      list.PathArcTo({centre.x + u * 0.1f, centre.y}, u * 0.55f, -0.9f, 0.9f, 12);
      list.PathStroke(Rgba(ink), 0, u * 0.08f);
    }
  }
  if (off) {
    // The strike comes last so that it lies over the sign, and its red does not depend on the
    // greyed ink.
    list.AddLine({centre.x - u * 0.6f, centre.y + u * 0.6f},
                 {centre.x + u * 0.6f, centre.y - u * 0.6f},
                 Rgba(Times({0.9f, 0.15f, 0.15f, 1}, tint)), u * 0.14f);
  }
}

// Image-based buttons carry their meaning in the picture: pause, resume, menu, the set pieces.
void ButtonSign(const SpritePen& pen, std::string_view sprite, const Box& box, float alpha) {
  const auto& [min, max, w, h, centre, radius] = box;
  ImDrawList& list = pen.list;
  const ImU32 ink = Rgba({1, 1, 1, alpha});
  // Signs are laid out in units of half the button's radius, which leaves a margin around them. A
  // name that matches no branch gets no sign.
  const float u = radius * 0.5f;
  if (Contains(sprite, "old_pause")) {
    list.AddRectFilled({centre.x - u * 0.6f, centre.y - u * 0.7f},
                       {centre.x - u * 0.2f, centre.y + u * 0.7f}, ink);
    list.AddRectFilled({centre.x + u * 0.2f, centre.y - u * 0.7f},
                       {centre.x + u * 0.6f, centre.y + u * 0.7f}, ink);
  } else if (Contains(sprite, "old_resume")) {
    list.AddTriangleFilled({centre.x - u * 0.5f, centre.y - u * 0.75f},
                           {centre.x + u * 0.75f, centre.y},
                           {centre.x - u * 0.5f, centre.y + u * 0.75f}, ink);
  } else if (Contains(sprite, "old_menu")) {
    // The three bars are each 0.28 units thick with their centres 0.55 apart, which leaves gaps of
    // 0.27, nearly as wide as the bars.
    for (float dy : {-0.55f, 0.0f, 0.55f}) {
      FillRoundedRect(list, {centre.x - u * 0.7f, centre.y + u * (dy - 0.14f)},
                      {centre.x + u * 0.7f, centre.y + u * (dy + 0.14f)}, ink, u * 0.1f);
    }
  } else if (Contains(sprite, "button_corner") || Contains(sprite, "button_throw")) {
    // The branch has already limited the names, so the shorter "corner" is enough to tell the two
    // captions apart.
    pen.caption(Contains(sprite, "corner") ? "KICK" : "THROW", min, max, h * 0.26f,
                {1, 1, 1, alpha});
  }
}

// Any other picture is a button: round when its box is nearly square, else a rounded bar, in the
// colour its name gives or its tint.
void PlainButton(const SpritePen& pen, std::string_view sprite, const Box& box, Color tint,
                 bool pressed, float dim) {
  const auto& [min, max, w, h, centre, radius] = box;
  ImDrawList& list = pen.list;
  // Names that mark a button take the colour of their name, multiplied by the tint. For any other
  // picture the tint itself is the colour.
  Color base = Contains(sprite, "button") || Contains(sprite, "old_") || Contains(sprite, "arrow")
                   ? Times(ButtonColour(sprite), tint)
                   : tint;
  // Pressing and dimming add up, as both are applied to the same base before the lighter and
  // darker shades are taken from it.
  if (pressed) base = Shade(base, 0.72f);
  base = Shade(base, dim);
  const Color light = Shade(base, 1.25f), dark = Shade(base, 0.8f);
  const float outline = std::max(1.5f, std::min(w, h) * 0.04f);
  // Round means that the sides differ by less than 12% of the longer one: 100 by 90 is drawn as a
  // circle, 100 by 80 as a bar.
  const bool round = std::fabs(w - h) < 0.12f * std::max(w, h);
  if (round) {
    RoundButton(list, centre, radius * (pressed ? 0.94f : 1.0f), Shade(base, 1.15f),
                {1, 1, 1, 0.85f * base.a});
  } else {
    const float r = std::min(h * 0.3f, w * 0.3f);
    // A pressed bar sinks by 4% of its height while its shadow stays at 6%. On a bar 100 high the
    // visible shadow shrinks from 6 to 2, which reads as being pushed in.
    const float dy = pressed ? h * 0.04f : 0;
    FillRoundedRect(list, {min.x, min.y + h * 0.06f}, {max.x, max.y + h * 0.06f},
                    Rgba({0, 0, 0, 0.35f * base.a}), r);
    GradientRect(list, {min.x, min.y + dy}, {max.x, max.y + dy}, light, dark, r);
    list.AddRect({min.x, min.y + dy}, {max.x, max.y + dy}, Rgba({1, 1, 1, 0.7f * base.a}), r, 0,
                 outline);
  }
  // The sign goes on last, over the face, and takes the button's final alpha so that both fade
  // together.
  ButtonSign(pen, sprite, box, base.a);
}

// Scatters 140 pieces at places worked out from their index alone. Nothing is random, so each
// piece stays put from frame to frame instead of flickering.
void Confetti(ImDrawList& list, const Box& box, Color tint) {
  for (uint32_t i = 0; i < 140; ++i) {
    // Unsigned multiplication wraps by definition, so the scatter is the same on every platform.
    // Starting from i + 1 keeps the first piece from hashing to 0, and the shifts carry high bits
    // down into the low ones used below.
    uint32_t k = (i + 1) * 2654435761U;
    k ^= k >> 15;
    k *= 2246822519U;
    k ^= k >> 13;
    // The lowest ten bits give x and the next ten give y, each from 0 to 1023, so 0 falls on the
    // near edge and 1023 on the far one.
    const float x = box.min.x + box.w * static_cast<float>(k & 1023) / 1023;
    const float y = box.min.y + box.h * static_cast<float>((k >> 10) & 1023) / 1023;
    constexpr Color kConfetti[] = {
        {1, 0.85f, 0.2f}, {1, 1, 1}, {0.9f, 0.2f, 0.3f}, {0.3f, 0.7f, 1}};
    // Both sides of a piece follow the box's height, so its shape stays the same on wide and
    // narrow screens.
    list.AddRectFilled({x, y}, {x + box.h * 0.012f, y + box.h * 0.02f},
                       Rgba(Times(kConfetti[i % 4], tint)));
  }
}

}  // namespace

// Only the joystick, the mode cards and the plain buttons react to `pressed`, and only the cards
// and buttons to `dim`; the other drawings ignore both.
void DrawDrawnSprite(const SpritePen& pen, std::string_view sprite, ImVec2 min, ImVec2 max,
                     Color tint, bool pressed, float dim) {
  const Box box = BoxOf(min, max);
  ImDrawList& list = pen.list;
  // The first part of a name that matches decides: "score_panel" is no panel.
  if (Contains(sprite, "background")) {
    DrawBackdrop(pen, min, max, Contains(sprite, "final"), tint);
  } else if (sprite.empty() || Contains(sprite, "backdrop")) {
    // A sprite without a name is a plain rectangle in its tint.
    list.AddRectFilled(min, max, Rgba(tint));
  } else if (Contains(sprite, "joystick_ring")) {
    JoystickRing(list, box, tint, pressed);
  } else if (Contains(sprite, "joystick_knob")) {
    JoystickKnob(list, box, tint, pressed);
  } else if (Contains(sprite, "score_panel")) {
    ScorePanel(list, box, tint);
  } else if (Contains(sprite, "card")) {
    ModeCard(pen, sprite, box, tint, pressed, dim);
  } else if (Contains(sprite, "panel") || Contains(sprite, "dialog") || Contains(sprite, "box")) {
    Panel(list, box, tint);
  } else if (Contains(sprite, "toast")) {
    Toast(list, box, tint);
  } else if (Contains(sprite, "share_icon")) {
    ShareIcon(pen, box, tint);
  } else if (Contains(sprite, "coin")) {
    Coin(pen, box, tint);
  } else if (Contains(sprite, "flag_unknown")) {
    UnknownFlag(pen, box, tint);
  } else if (Contains(sprite, "trophy")) {
    Trophy(list, box, tint);
  } else if (Contains(sprite, "music") || Contains(sprite, "sfx")) {
    // Tested before the plain buttons, so a name with both "button" and "music" in it is drawn as
    // a switch with no button face.
    SoundSwitch(pen, sprite, box, tint);
  } else {
    PlainButton(pen, sprite, box, tint, pressed, dim);
  }
}

void DrawBackdrop(const SpritePen& pen, ImVec2 min, ImVec2 max, bool celebration, Color tint) {
  ImDrawList& list = pen.list;
  const float w = max.x - min.x, h = max.y - min.y;
  const Color top = celebration ? Color{0.35f, 0.14f, 0.45f} : Color{0.03f, 0.1f, 0.22f};
  const Color mid = celebration ? Color{0.75f, 0.4f, 0.1f} : Color{0.06f, 0.3f, 0.22f};
  // The colours go clockwise from the top left, so the sky fades from `top` down to `mid` and ends
  // at the horizon, 620 down in a box 1000 high.
  list.AddRectFilledMultiColor(min, {max.x, min.y + h * 0.62f}, Rgba(Times(top, tint)),
                               Rgba(Times(top, tint)), Rgba(Times(mid, tint)),
                               Rgba(Times(mid, tint)));
  // A pitch in perspective below the horizon, mown in stripes.
  const float horizon = min.y + h * 0.62f;
  list.AddRectFilled({min.x, horizon}, max, Rgba(Times({0.13f, 0.43f, 0.17f}, tint)));
  constexpr int kStripes = 10;
  // Every second stripe is drawn; between them the darker ground shows through.
  for (int i = 0; i < kStripes; i += 2) {
    const float a = static_cast<float>(i) / kStripes, b = static_cast<float>(i + 1) / kStripes;
    // The stripes span 2.2 widths at the bottom edge but only 0.4 at the horizon, both centred on
    // the box, which gives the perspective. For i = 4 the stripe runs from 0.28 to 0.5 of the
    // width at the bottom and from 0.46 to 0.5 at the horizon. The outer ones extend past the
    // box's sides.
    const float x0 = min.x - w * 0.6f + a * w * 2.2f, x1 = min.x - w * 0.6f + b * w * 2.2f;
    const float t0 = min.x + w * 0.3f + a * w * 0.4f, t1 = min.x + w * 0.3f + b * w * 0.4f;
    list.AddQuadFilled({t0, horizon}, {t1, horizon}, {x1, max.y}, {x0, max.y},
                       Rgba(Times({0.16f, 0.5f, 0.2f}, tint)));
  }
  list.AddRectFilledMultiColor({min.x, horizon}, {max.x, horizon + h * 0.12f},
                               Rgba({0, 0, 0, 0.35f}), Rgba({0, 0, 0, 0.35f}), Rgba({0, 0, 0, 0}),
                               Rgba({0, 0, 0, 0}));
  // Floodlights from above the top edge.
  for (float fx : {0.1f, 0.9f}) {
    // The lamp is 5% of the height above the top edge and its glow has a radius of 16%, so the
    // lower 11% reaches into the picture.
    const ImVec2 lamp{min.x + w * fx, min.y - h * 0.05f};
    Disc(list, pen.disc, lamp, h * 0.16f, Rgba({1, 0.95f, 0.8f, 0.1f * tint.a}));
    // The beams mirror each other: the left one lands between 0.3 and 0.45 of the width, the right
    // one between 0.55 and 0.7.
    list.AddTriangleFilled(lamp, {min.x + w * (fx < 0.5f ? 0.3f : 0.55f), max.y},
                           {min.x + w * (fx < 0.5f ? 0.45f : 0.7f), max.y},
                           Rgba({1, 1, 0.9f, 0.05f * tint.a}));
  }
  // Drawn last so that the pieces lie over the sky, the pitch and the beams.
  if (celebration) Confetti(list, BoxOf(min, max), tint);
}

}  // namespace sevens::platform
