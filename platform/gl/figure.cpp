/*
 * Builds a jointed low-poly body and poses it for a named clip. BuildFigureModel leaves each
 * vertex in its own bone's space; PoseFor turns a clip name and a time into joint angles through
 * PoseBuilder and the small motion functions; BoneMatrices chains those angles down kSkeleton into
 * the matrices that carry the vertices into the figure's space. Nothing is kept between calls.
 * Forward is +z and the figure's right is +x.
 */
#include "platform/gl/figure.h"

#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace sevens::platform {
namespace {

using namespace FigureLayout;

// Rows follow the order of Bone, and a parent's row must come before its children's, since
// BoneMatrices reads the parent's finished matrix in a single pass. A parent of -1 marks the root.
struct BoneSpec {
  int parent;
  Vec3 offset;
};

// Joint positions relative to the parent's joint: about 1.8 tall, the pelvis at 0.95.
constexpr BoneSpec kSkeleton[kBoneCount] = {
    {-1, {0, 0.95f, 0}},              // pelvis
    {kPelvis, {0, 0.04f, 0}},         // chest (waist joint)
    {kChest, {0, 0.5f, 0}},           // head (neck joint)
    {kChest, {-0.215f, 0.44f, 0}},    // upper arm L
    {kUpperArmL, {0, -0.29f, 0}},     // forearm L
    {kChest, {0.215f, 0.44f, 0}},     // upper arm R
    {kUpperArmR, {0, -0.29f, 0}},     // forearm R
    {kPelvis, {-0.095f, -0.03f, 0}},  // thigh L
    {kThighL, {0, -0.44f, 0}},        // shin L
    {kShinL, {0, -0.42f, 0}},         // foot L
    {kPelvis, {0.095f, -0.03f, 0}},   // thigh R
    {kThighR, {0, -0.44f, 0}},        // shin R
    {kShinR, {0, -0.42f, 0}},         // foot R
};

// A part of the region: s and t are fractions of its width and height.
UvBox Sub(const UvBox& r, float s0, float t0, float s1, float t1) {
  return {r.u0 + s0 * (r.u1 - r.u0), r.v0 + t0 * (r.v1 - r.v0), r.u0 + s1 * (r.u1 - r.u0),
          r.v0 + t1 * (r.v1 - r.v0)};
}

// Keeps samples half a texel of the 256 atlas inside a region, so mipmaps do not bleed.
UvBox Inset(const UvBox& r) {
  constexpr float e = 1.0f / 512;
  return {r.u0 + e, r.v0 + e, r.u1 - e, r.v1 - e};
}

// A box whose top and bottom may differ in size (the torso); each face maps its own region.
void TaperedBox(MeshData& m, float y0, Vec2 half0, float y1, Vec2 half1, const UvBox& front,
                const UvBox& back, const UvBox& right, const UvBox& left, const UvBox& top) {
  // The y of each half size is depth along z. All six quads go round the same way seen from
  // outside, so a changed one must keep that order or it will face the opposite way to the rest.
  const float x0 = half0.x, z0 = half0.y, x1 = half1.x, z1 = half1.y;
  m.AddQuad({x0, y0, z0}, {-x0, y0, z0}, {-x1, y1, z1}, {x1, y1, z1}, front);
  m.AddQuad({-x0, y0, -z0}, {x0, y0, -z0}, {x1, y1, -z1}, {-x1, y1, -z1}, back);
  m.AddQuad({x0, y0, -z0}, {x0, y0, z0}, {x1, y1, z1}, {x1, y1, -z1}, right);
  m.AddQuad({-x0, y0, z0}, {-x0, y0, -z0}, {-x1, y1, -z1}, {-x1, y1, z1}, left);
  m.AddQuad({-x1, y1, -z1}, {x1, y1, -z1}, {x1, y1, z1}, {-x1, y1, z1}, top);
  m.AddQuad({-x0, y0, z0}, {x0, y0, z0}, {x0, y0, -z0}, {-x0, y0, -z0}, top);
}

// Each part is built round its own joint at the origin, limbs hanging towards -y. Upper arms and
// thighs run 0.01 past the next joint (0.3 against an offset of 0.29, 0.45 against 0.44), so the
// parts still overlap there when the joint bends.
void BuildPart(MeshData& m, Bone bone, int sides, bool longSleeves) {
  const UvBox skin = Inset(kSkin), hair = Inset(kHair), sleeves = Inset(kSleeves);
  const UvBox shorts = Inset(kShorts), socks = Inset(kSocks), boots = Inset(kBoots);
  // Fans are seen from far off: boxes do, and their triangles are what a software rasteriser
  // pays for.
  const bool fan = sides < 6;
  switch (bone) {
    case kPelvis:
      TaperedBox(m, -0.17f, {0.165f, 0.105f}, 0.06f, {0.155f, 0.1f}, Sub(shorts, 0, 0, 0.5f, 0.5f),
                 Sub(shorts, 0.5f, 0, 1, 0.5f), Sub(shorts, 0, 0, 0.05f, 0.5f),
                 Sub(shorts, 0.45f, 0, 0.5f, 0.5f), Sub(shorts, 0.2f, 0.02f, 0.3f, 0.08f));
      break;
    case kChest:
      TaperedBox(m, 0, {0.15f, 0.095f}, 0.5f, {0.2f, 0.115f}, Inset(kShirtFront), Inset(kShirtBack),
                 Sub(Inset(kShirtFront), 0, 0.1f, 0.06f, 1),
                 Sub(Inset(kShirtFront), 0.94f, 0.1f, 1, 1),
                 Sub(Inset(kShirtFront), 0.15f, 0.02f, 0.3f, 0.1f));
      break;
    case kHead:
      if (fan) {
        m.AddPrism(0.02f, 0.1f, 0.22f, 0.1f, sides, skin, nullptr, {0, 0, 0.01f});
        m.AddPrism(0.2f, 0.11f, 0.3f, 0.085f, sides, hair, &hair);
      } else {
        // A round head with the hair on its crown and back.
        m.AddPrism(0, 0.055f, 0.1f, 0.05f, sides, skin, nullptr);
        m.AddSphere({0, 0.175f, 0.012f}, 0.112f, 4, 7, skin);
        m.AddPrism(0.2f, 0.118f, 0.3f, 0.07f, sides, hair, &hair, {0, 0, -0.01f}, 1.05f);
        m.AddPrism(0.1f, 0.1f, 0.22f, 0.112f, sides, hair, nullptr, {0, 0, -0.045f}, 0.7f);
      }
      break;
    case kUpperArmL:
    case kUpperArmR:
      if (longSleeves || fan) {
        m.AddPrism(-0.3f, 0.05f, 0, 0.062f, sides, fan ? Sub(sleeves, 0, 0, 1, 0.5f) : sleeves,
                   nullptr);
      } else {
        // The sleeve ends at -0.15 and the narrower bare arm starts at -0.14, so it comes out from
        // inside the sleeve with no gap.
        m.AddPrism(-0.15f, 0.058f, 0, 0.064f, sides, sleeves, nullptr);
        m.AddPrism(-0.3f, 0.046f, -0.14f, 0.052f, sides, skin, nullptr);
      }
      break;
    case kForeArmL:
    case kForeArmR:
      m.AddPrism(-0.33f, 0.036f, 0, 0.045f, sides, longSleeves ? sleeves : skin, nullptr);
      break;
    case kThighL:
    case kThighR: {
      const float s0 = bone == kThighR ? 0.0f : 0.25f;
      if (fan) {
        m.AddPrism(-0.45f, 0.065f, 0.02f, 0.088f, sides, Sub(shorts, s0, 0.5f, s0 + 0.25f, 1),
                   nullptr);
      } else {
        m.AddPrism(-0.22f, 0.08f, 0.02f, 0.088f, sides, Sub(shorts, s0, 0.5f, s0 + 0.25f, 1),
                   nullptr);
        m.AddPrism(-0.45f, 0.055f, -0.2f, 0.07f, sides, skin, nullptr);
      }
      break;
    }
    case kShinL:
    case kShinR:
      // A fan's shins are behind the seats in front.
      if (!fan) m.AddPrism(-0.41f, 0.04f, 0, 0.058f, sides, socks, nullptr);
      break;
    case kFootL:
    case kFootR:
      // The ankle rests at 0.95 - 0.03 - 0.44 - 0.42 = 0.06 and the box goes 0.06 below it, so the
      // soles stand at y = 0.
      if (!fan) m.AddBox({-0.048f, -0.06f, -0.06f}, {0.048f, 0.02f, 0.17f}, boots, boots);
      break;
    case kBoneCount: break;
  }
}

// Pose helpers: angles in degrees, forward swings positive.
struct PoseBuilder {
  // Joints start at zero, the rest pose. Each helper assigns whole joints, so a later call
  // replaces an earlier one; GuardStep, PickUp and Clap adjust Crouch or Stand that way.
  Pose p;
  // side 0 is the figure's left, 1 its right.
  void Leg(int side, float forward, float knee, float out = 0) {
    const Bone thigh = side ? kThighR : kThighL, shin = side ? kShinR : kShinL;
    const Bone foot = side ? kFootR : kFootL;
    p.joints[thigh] = {-forward, 0, side ? out : -out};
    p.joints[shin] = {knee, 0, 0};
    // When the knee bends more than the thigh swings, the shin trails and the toes drop by 0.3 of
    // the difference: forward 45 and knee 80 give 10.5 degrees. Otherwise the foot stays square to
    // the shin.
    p.joints[foot] = {forward - knee > 0 ? 0.0f : (forward - knee) * -0.3f, 0, 0};
  }
  void Arm(int side, float forward, float out, float elbow) {
    const Bone upper = side ? kUpperArmR : kUpperArmL, fore = side ? kForeArmR : kForeArmL;
    p.joints[upper] = {-forward, 0, side ? out : -out};
    p.joints[fore] = {-elbow, 0, 0};
  }
  void Lean(float forward, float side = 0) { p.joints[kChest] = {forward, 0, side}; }
  void Look(float down, float turn = 0) { p.joints[kHead] = {down, turn, 0}; }
};

float Wave(float t) { return std::sin(t * 2 * kPi); }
// 0 to 1 over [a, b], eased at both ends.
float Ramp(float t, float a, float b) {
  // Clamping holds the result at 0 before a and at 1 after b; a and b must differ, or this divides
  // by zero. Poses multiply a rising Ramp by one minus a later one for a movement that comes,
  // holds and goes.
  const float x = Clamp01((t - a) / (b - a));
  return x * x * (3 - 2 * x);
}
float Mix(float a, float b, float k) { return a + (b - a) * k; }

void Stand(PoseBuilder& b, float t, float variety) {
  const float breath = Wave(t + variety);
  b.Arm(0, 4, 9 + breath, 12);
  b.Arm(1, 4, 9 + breath, 12);
  b.Leg(0, 2, 4, 3);
  b.Leg(1, -2, 4, 3);
  b.Lean(2 + breath);
}

void Run(PoseBuilder& b, float t, float armsOut = 0) {
  // One stride takes t from 0 to 1. At t = 0.25 the left leg is 38 degrees forward with its knee
  // at 18, the right is 38 back with its knee at 73, and the left arm swings 35 back unless
  // armsOut spreads the arms.
  const float s = Wave(t), c = std::cos(t * 2 * kPi);
  b.Leg(0, 38 * s, 18 + 55 * std::max(0.0f, -s) + 10 * std::max(0.0f, c));
  b.Leg(1, -38 * s, 18 + 55 * std::max(0.0f, s) + 10 * std::max(0.0f, -c));
  if (armsOut > 0) {
    b.Arm(0, 10, armsOut + 8 * s, 10);
    b.Arm(1, 10, armsOut - 8 * s, 10);
  } else {
    b.Arm(0, -35 * s, 10, 75);
    b.Arm(1, 35 * s, 10, 75);
  }
  b.Lean(10);
  b.p.rootEuler = {4, 6 * s, 0};
  b.p.rootOffset.y = 0.05f * std::fabs(c) - 0.03f;
}

// A kick with the right foot: backswing until `contact`, strike, follow-through, settle.
void Kick(PoseBuilder& b, float t, float contact, float power) {
  // The backswing peaks at 0.8 of contact and is gone by contact, while the strike rises from that
  // peak until 0.15 after contact. With contact 0.33 these fall at 0.264, 0.33 and 0.48; a contact
  // above 0.45 would let the settling from 0.6 cut into the strike.
  const float back = Ramp(t, 0, contact * 0.8f) * (1 - Ramp(t, contact * 0.8f, contact));
  const float through = Ramp(t, contact * 0.8f, contact + 0.15f) * (1 - Ramp(t, 0.6f, 1.0f));
  b.Leg(1, -45 * power * back + 75 * power * through, 95 * back + 10 * through);
  b.Leg(0, 12 * back - 8 * through, 20 * back + 10);
  b.Arm(0, 35 * back + 15, 35 + 20 * back, 30);
  b.Arm(1, -35 * back + 10 * through, 30, 25);
  b.Lean(8 * back - 12 * through * power, -6 * back);
  b.p.rootOffset.y = -0.05f * back;
  b.p.rootEuler = {0, -12 * back + 10 * through, 0};
}

void Tackled(PoseBuilder& b, float t) {
  // Down by 0.3, lying until 0.72, up again at 1. The body tips about the pelvis, so it must also
  // drop: 0.95 - 0.72 leaves the pelvis 0.23 above the ground.
  const float fall = Ramp(t, 0, 0.3f) * (1 - Ramp(t, 0.72f, 1.0f));
  b.p.rootEuler = {-80 * fall, 0, 10 * fall};
  b.p.rootOffset = {0, -0.72f * fall, -0.35f * fall};
  b.Leg(0, 40 * fall, 30 * fall);
  b.Leg(1, 65 * fall, 15 * fall);
  b.Arm(0, 40 * fall, 50 * fall, 30);
  b.Arm(1, 20 * fall, 70 * fall, 30);
  b.Lean(20 * fall);
  b.Look(25 * fall);
}

void ThrowIn(PoseBuilder& b, float t) {
  const float up = Ramp(t, 0, 0.4f), release = Ramp(t, 0.4f, 0.58f), settle = Ramp(t, 0.65f, 1);
  // The mixes can be nested because each ramp is finished before the next begins. The arms go from
  // 5 to 175 degrees by 0.4, to 105 by 0.58, then back to 5 at the end.
  const float arm = Mix(Mix(5, 175, up), 105, release);
  const float elbow = Mix(Mix(10, 75, up), 5, release);
  for (int s = 0; s < 2; ++s) b.Arm(s, Mix(arm, 5, settle), 12, Mix(elbow, 12, settle));
  b.Lean(Mix(Mix(0, -18, up), 22, release) * (1 - settle));
  b.Leg(0, 14 * (1 - settle), 8);
  b.Leg(1, -16 * (1 - settle), 14);
}

// The keeper dives towards `side` (+1 the keeper's left, -1 its right), low or high.
void Dive(PoseBuilder& b, float t, float side, bool high) {
  // The push-off is still under way when the flight begins at 0.15, which blends the two. In full
  // flight the pelvis is at 0.95 + 0.15 = 1.1 for a high dive and 0.95 - 0.6 = 0.35 for a low one.
  const float crouch = Ramp(t, 0, 0.18f) * (1 - Ramp(t, 0.18f, 0.3f));
  const float air = Ramp(t, 0.15f, 0.42f) * (1 - Ramp(t, 0.78f, 1.0f));
  const float roll = (high ? 62.0f : 80.0f) * air;
  b.p.rootEuler = {0, 0, side * roll};
  b.p.rootOffset = {-side * 0.75f * air, (high ? 0.15f : -0.6f) * air - 0.09f * crouch, 0};
  const int lead = side > 0 ? 0 : 1;
  b.Arm(lead, 15, Mix(15, 165, air), 10);
  b.Arm(1 - lead, 25, Mix(15, 140, air), 15);
  b.Leg(lead, 20 * crouch, 50 * crouch + 15 * air, 10 * air);
  b.Leg(1 - lead, 20 * crouch + 10 * air, 50 * crouch + 35 * air, 25 * air);
  b.Look(0, -side * 15 * air);
}

void Crouch(PoseBuilder& b, float depth, float arms) {
  b.Leg(0, 45 * depth, 80 * depth, 14);
  b.Leg(1, 45 * depth, 80 * depth, 14);
  // Bent legs reach less far down, so the pelvis must sink or the feet leave the ground: at depth
  // 1 they span about 0.44 cos 45 + 0.42 cos 35 = 0.66 instead of 0.86, and a little less with the
  // splay.
  b.p.rootOffset.y = -0.22f * depth;
  b.Lean(28 * depth);
  b.Arm(0, arms, 30, 35);
  b.Arm(1, arms, 30, 35);
  b.Look(-20 * depth);
}

void GuardStep(PoseBuilder& b, float t, float side) {
  Crouch(b, 0.55f, 30);
  const float s = Wave(t);
  b.Leg(0, 25, 45, 14 + 10 * s * side);
  b.Leg(1, 25, 45, 14 - 10 * s * side);
  b.p.rootOffset.y = -0.14f + 0.03f * std::fabs(s);
}

void PickUp(PoseBuilder& b, float t) {
  const float down = Ramp(t, 0, 0.35f) * (1 - Ramp(t, 0.45f, 0.8f));
  // Unlike the crouch, hold rises and stays, so the clip ends upright with the arms drawn in and
  // the elbows at 90.
  const float hold = Ramp(t, 0.35f, 0.8f);
  Crouch(b, down, 0);
  b.Lean(28 * down + 40 * down);
  for (int s = 0; s < 2; ++s) b.Arm(s, Mix(70 * down, 55, hold), Mix(12, -18, hold), 90 * hold);
}

void Clap(PoseBuilder& b, float t, float variety, float speed) {
  Stand(b, t, variety);
  // Whole speeds let the clip loop without a jump: the absolute sine touches zero, hands closest,
  // speed times per clip.
  const float c = std::fabs(std::sin((t + variety) * kPi * speed));
  b.Arm(0, 55, -12 + 20 * c, 85);
  b.Arm(1, 55, -12 + 20 * c, 85);
}

void Cheer(PoseBuilder& b, float t, float variety, float jumps) {
  // Each arch of the absolute sine is one jump: the knees straighten towards the top, and the
  // height runs from -0.05 to 0.17.
  const float j = std::fabs(std::sin((t + variety) * kPi * jumps));
  b.Leg(0, 10 * (1 - j), 20 * (1 - j), 4);
  b.Leg(1, 10 * (1 - j), 20 * (1 - j), 4);
  b.p.rootOffset.y = 0.22f * j - 0.05f;
  const float wave = std::sin((t + variety) * kPi * jumps * 2);
  b.Arm(0, 20, 150 + 15 * wave, 15);
  b.Arm(1, 20, 150 - 15 * wave, 15);
  b.Lean(-5);
  b.Look(-15);
}

}  // namespace

Vec3 RestJoint(Bone bone) {
  Vec3 p;
  // Offsets can simply be added since the rest pose has no turns: the head's joint is at 0.5 +
  // 0.04 + 0.95 = 1.49. kBoneCount is not a bone and must not be passed.
  for (int b = bone; b >= 0; b = kSkeleton[b].parent) p += kSkeleton[b].offset;
  return p;
}

FigureModel BuildFigureModel(int sides, bool longSleeves) {
  FigureModel model;
  for (int b = 0; b < kBoneCount; ++b) {
    MeshData part;
    BuildPart(part, static_cast<Bone>(b), sides, longSleeves);
    // A part numbers its vertices from zero, so base must be read before they are appended; with
    // 100 vertices already there, index 2 becomes 102. bones gains one entry per vertex, which
    // keeps it parallel to vertices.
    const auto base = static_cast<uint32_t>(model.vertices.size());
    model.vertices.insert(model.vertices.end(), part.vertices.begin(), part.vertices.end());
    model.bones.insert(model.bones.end(), part.vertices.size(), static_cast<uint8_t>(b));
    for (uint32_t i : part.indices) model.indices.push_back(base + i);
  }
  return model;
}

Pose PoseFor(std::string_view clip, float t, float variety) {
  PoseBuilder b;
  t = Clamp01(t);
  const auto is = [&](std::string_view name) { return clip == name; };
  const auto starts = [&](std::string_view prefix) {
    return clip.substr(0, prefix.size()) == prefix;
  };
  if (is("corriendo")) {
    Run(b, t);
  } else if (is("tiro")) {
    Kick(b, t, 0.33f, 1.0f);
  } else if (is("pase")) {
    Kick(b, t, 0.375f, 0.6f);
  } else if (is("saque_esquina")) {
    // Two steps of run-up, then the kick.
    if (t < 0.35f) {
      Run(b, t / 0.35f * 1.0f);
    } else {
      // The rest of the clip is stretched to run from 0 to 1, which puts contact at 0.35 + 0.65 *
      // 0.3 = 0.545 of the whole.
      Kick(b, (t - 0.35f) / 0.65f, 0.3f, 0.9f);
    }
  } else if (is("saque_banda")) {
    ThrowIn(b, t);
  } else if (is("entrada")) {
    Tackled(b, t);
  } else if (starts("portero_despeje_lateral_izquierdo")) {
    Dive(b, t, 1, clip.ends_with("alto"));
  } else if (starts("portero_despeje_lateral_derecho")) {
    Dive(b, t, -1, clip.ends_with("alto"));
  } else if (is("portero_parada_frontal_rasa")) {
    const float k = Ramp(t, 0, 0.3f) * (1 - Ramp(t, 0.7f, 1));
    Crouch(b, 0.2f + 0.8f * k, 20 + 45 * k);
  } else if (is("portero_levanta_balon")) {
    PickUp(b, t);
  } else if (is("portero_guardia_izquierda")) {
    GuardStep(b, t, 1);
  } else if (is("portero_guardia_derecha")) {
    GuardStep(b, t, -1);
  } else if (is("portero_guardia_reposo")) {
    Crouch(b, 0.45f + 0.05f * Wave(t), 28);
  } else if (is("Anim_Soccer_happy_run_and_hand_move")) {
    if (t < 0.9f) {
      Run(b, std::fmod(t * 3, 1.0f), 80);
    } else {
      Cheer(b, (t - 0.9f) * 10, 0, 1);
    }
  } else if (is("Anim_Soccer_happy_after_running")) {
    Stand(b, t, 0);
    const float pump = std::fabs(std::sin(t * kPi * 3));
    b.Arm(0, 30 + 130 * pump, 20, 70 * (1 - pump) + 20);
    b.Arm(1, 10, 25, 20);
    b.Lean(-6);
  } else if (is("Anim_Soccer_happy_after_running_02")) {
    Cheer(b, t, 0, 3);
  } else if (starts("applause")) {
    Clap(b, t, variety, is("applause") ? 8.0f : 10.0f);
  } else if (starts("celebration")) {
    Cheer(b, t, variety, is("celebration") ? 3.0f : (is("celebration2") ? 4.0f : 5.0f));
  } else {
    Stand(b, t, variety);
  }
  return b.p;
}

std::array<Mat4, kBoneCount> BoneMatrices(const Pose& pose) {
  std::array<Mat4, kBoneCount> out;
  for (int b = 0; b < kBoneCount; ++b) {
    const BoneSpec& bone = kSkeleton[b];
    const Quat joint = Quat::Euler(pose.joints[b]);
    if (bone.parent < 0) {
      out[b] = Mat4::Translation(bone.offset + pose.rootOffset) *
               Mat4::Rotation(Quat::Euler(pose.rootEuler) * joint);
    } else {
      // Read from the right: a vertex turns about its own joint, moves to that joint's place in
      // the parent, then follows the parent. Swinging a thigh therefore carries its shin and foot
      // along.
      out[b] = out[bone.parent] * Mat4::Translation(bone.offset) * Mat4::Rotation(joint);
    }
  }
  return out;
}

}  // namespace sevens::platform
