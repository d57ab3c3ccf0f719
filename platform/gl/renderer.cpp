#include "platform/gl/renderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "platform/gl/world_meshes.h"

namespace sevens::platform {
namespace {

// Light and fog are worked out per vertex: on a software rasteriser every instruction of the
// fragment shader is paid for at each of a million pixels. Models are tiled finely enough for
// it (the pitch is 64 tiles). Opaque geometry never discards, so depth is tested before shading.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform float uOnFarPlane;
uniform float uLit;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uFogDensity;
out vec2 vUv;
out vec3 vLight;
out float vFog;
#ifdef PITCH
out vec2 vGround;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  vUv = aUv;
#ifdef PITCH
  vGround = world.xz;
#endif
  if (uLit > 0.5) {
    vec3 n = normalize(mat3(uModel) * aNormal);
    float sun = max(dot(n, uSunDirection), 0.0);
    vLight = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColour * sun;
    vFog = 1.0 - exp(-uFogDensity * length(view.xyz));
  } else {
    vLight = vec3(1.0);
    vFog = 0.0;
  }
  gl_Position = uProjection * view;
  if (uOnFarPlane > 0.5) gl_Position.z = gl_Position.w * 0.99999;
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
in vec2 vUv;
in vec3 vLight;
in float vFog;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform vec3 uFogColour;
out vec4 fragColour;
void main() {
  vec4 base = texture(uTexture, vUv) * uTint;
#ifdef BLENDED
  if (base.a < 0.02) discard;
#endif
  fragColour = vec4(mix(base.rgb * vLight, uFogColour, vFog), base.a);
}
)";

// The pitch is shaded from where each pixel lies on the ground: mown stripes and the markings of
// a pitch with goal lines at x = ±55 and touchlines at z = ±37.5, lines 0.24 wide, each edge
// smoothed over the pixel's own footprint, so it is sharp at every size and distance and needs
// no picture (and none of a software rasteriser's texture filtering, which cost half its time).
constexpr const char* kPitchFragmentShader = R"(
precision highp float;
in vec2 vGround;
in vec3 vLight;
in float vFog;
uniform vec3 uFogColour;
out vec4 fragColour;

const float kGoalLine = 55.0;
const float kTouchline = 37.5;
const float kHalfLine = 0.12;
const float kStripe = 110.0 / 14.0;
const vec3 kLightGrass = vec3(0.298, 0.604, 0.235);
const vec3 kDarkGrass = vec3(0.247, 0.529, 0.2);
const vec3 kOutside = vec3(0.227, 0.478, 0.188);
const vec3 kLine = vec3(0.949, 0.961, 0.933);

// From a point of the folded quarter to a line along x at z, from x0 to x1; and one along z. The
// larger of the two offsets rather than the straight distance: the same across a line, square
// at its ends, as painted lines meet at a corner, and without a square root.
float AlongX(vec2 a, float x0, float x1, float z) {
  return max(max(max(x0 - a.x, a.x - x1), 0.0), abs(a.y - z));
}
float AlongZ(vec2 a, float x, float z0, float z1) {
  return max(abs(a.x - x), max(max(z0 - a.y, a.y - z1), 0.0));
}

// Metres from the nearest marking. The pitch is the same in all four quarters.
float Markings(vec2 p) {
  vec2 a = abs(p);
  float d = AlongX(a, 0.0, kGoalLine, kTouchline);
  d = min(d, AlongZ(a, kGoalLine, 0.0, kTouchline));
  d = min(d, AlongZ(a, 0.0, 0.0, kTouchline));
  float centre = length(p);
  d = min(d, abs(centre - 9.15));
  d = min(d, max(centre - 0.22, 0.0));
  d = min(d, AlongX(a, kGoalLine - 16.5, kGoalLine, 20.16));
  d = min(d, AlongZ(a, kGoalLine - 16.5, 0.0, 20.16));
  d = min(d, AlongX(a, kGoalLine - 5.5, kGoalLine, 9.16));
  d = min(d, AlongZ(a, kGoalLine - 5.5, 0.0, 9.16));
  float spot = length(a - vec2(kGoalLine - 11.0, 0.0));
  d = min(d, max(spot - 0.2, 0.0));
  // The arc outside the penalty area, and the corner arcs.
  if (a.x < kGoalLine - 16.5) d = min(d, abs(spot - 9.15));
  if (a.x <= kGoalLine && a.y <= kTouchline) {
    d = min(d, abs(length(a - vec2(kGoalLine, kTouchline)) - 1.0));
  }
  return d;
}

void main() {
  vec2 p = vGround;
  // Each edge is smoothed over how far its own measure changes from one pixel to the next, so
  // a line seen end-on in the distance stays as sharp as one seen across.
  // Odd stripes are the light ones; the distance into the nearest light stripe decides.
  float q = fract((p.x + kGoalLine) / kStripe * 0.5);
  float fromLight = min(abs(q - 0.75), 1.0 - abs(q - 0.75));
  float intoLight = (0.25 - fromLight) * 2.0 * kStripe;
  float light = clamp(intoLight / max(fwidth(p.x), 1e-4) + 0.5, 0.0, 1.0);
  bool inside = abs(p.x) <= kGoalLine && abs(p.y) <= kTouchline;
  vec3 grass = inside ? mix(kDarkGrass, kLightGrass, light) : kOutside;
  float marking = Markings(p);
  float line = clamp((kHalfLine - marking) / max(fwidth(marking), 1e-4) + 0.5, 0.0, 1.0);
  vec3 base = mix(grass, kLine, line);
  fragColour = vec4(mix(base * vLight, uFogColour, vFog), 1.0);
}
)";

const Vec3 kSun = Vec3{-0.35f, 0.82f, -0.45f}.Normalized();
constexpr Vec3 kFog{0.74f, 0.83f, 0.92f};
constexpr Vec3 kSunColour{0.78f, 0.74f, 0.66f};
constexpr Vec3 kSkyAmbient{0.56f, 0.61f, 0.7f};
constexpr Vec3 kGroundAmbient{0.36f, 0.36f, 0.33f};
constexpr Vec3 kKitSunColour{0.6f, 0.58f, 0.54f};
constexpr Vec3 kKitSkyAmbient{0.76f, 0.78f, 0.82f};
constexpr Vec3 kKitGroundAmbient{0.58f, 0.58f, 0.55f};

float Variety(const GameObject& o) {
  uint32_t x = static_cast<uint32_t>(o.order()) * 2654435761U;
  x ^= x >> 13;
  return static_cast<float>(x % 1000) / 1000.0f;
}

// A stand's seats face the pitch: across its thin side, towards the middle.
float StandFacing(Vec3 position, Vec3 size) {
  if (size.x < size.z) return position.x > 0 ? 270.0f : 90.0f;
  return position.z > 0 ? 180.0f : 0.0f;
}

}  // namespace

Renderer::Renderer(TextureLibrary& textures)
    : textures_(textures),
      solidShader_(std::make_unique<ShaderProgram>(kVertexShader, kFragmentShader)),
      blendShader_(std::make_unique<ShaderProgram>(
          kVertexShader, std::string("#define BLENDED\n") + kFragmentShader)),
      pitchShader_(std::make_unique<ShaderProgram>(std::string("#define PITCH\n") + kVertexShader,
                                                   kPitchFragmentShader)),
      player_(BuildFigureModel(6, false)),
      keeper_(BuildFigureModel(6, true)),
      fan_(BuildFigureModel(4, false)),
      dynamic_(std::make_unique<GpuMesh>(true)) {
  auto upload = [](StaticMesh& target, const MeshData& data) {
    target.gpu = std::make_unique<GpuMesh>();
    target.gpu->Upload(data);
    target.parts = data.parts;
  };
  textures_.Prefetch(WorldTextures());
  upload(sky_, BuildSkyDome());
  upload(backdrop_, BuildStadiumBackdrop());
  upload(ground_, BuildGroundPlane());
}

Renderer::~Renderer() = default;

const std::vector<std::string>& Renderer::WorldTextures() {
  static const std::vector<std::string> names = {
      "sky/day",    "stadium/bowl",    "stadium/wall",    "stadium/roof", "stadium/lamp",
      "fx/shadow",  "fx/ball_marker",  "goal/net",        "goal/white",   "ground/grass",
      "crowd/fans", "boards/sponsors", "stands/concrete", "ball/classic", "ui/highlight"};
  return names;
}

Renderer::StaticMesh& Renderer::MeshFor(const MeshRenderer& r, float facing) {
  const std::string key = r.mesh + "|" + std::to_string(r.size.x) + "," + std::to_string(r.size.y) +
                          "," + std::to_string(r.size.z) + "|" + std::to_string(facing);
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  const MeshData data = BuildWorldMesh(r.mesh, r.size, facing);
  StaticMesh& m = meshes_[key];
  m.gpu = std::make_unique<GpuMesh>();
  m.gpu->Upload(data);
  m.parts = data.parts;
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const Vertex& v : data.vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
  m.low = lo;
  m.high = hi;
  return m;
}

bool Renderer::BoxVisible(const Mat4& model, Vec3 lo, Vec3 hi) const {
  // Outside when every corner is beyond the same side of the view.
  const Mat4 clip = projection_ * view_ * model;
  int outside[6] = {};
  for (int i = 0; i < 8; ++i) {
    const Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    const auto c = clip.Project(p);
    outside[0] += c[0] < -c[3];
    outside[1] += c[0] > c[3];
    outside[2] += c[1] < -c[3];
    outside[3] += c[1] > c[3];
    outside[4] += c[3] < 0;
    outside[5] += c[2] > c[3];
  }
  return std::none_of(std::begin(outside), std::end(outside), [](int n) { return n == 8; });
}

bool Renderer::SkyAboveStadium(const Quat& view) const {
  // From inside the bowl and below its roof, the skyline is nowhere lower than it looks from the
  // farthest its roof can be; the top edge of the view looks highest at its ends or its middle.
  // A degree to spare for the slant of a rolled camera.
  const float inside =
      (eye_.x / kBowlX) * (eye_.x / kBowlX) + (eye_.z / kBowlZ) * (eye_.z / kBowlZ);
  if (inside >= 1 || eye_.y >= kSkylineHeight) return true;
  const float farthest = kSkylineX + std::hypot(eye_.x, eye_.z);
  const float skyline = std::atan2(kSkylineHeight - eye_.y, farthest) - kDeg2Rad;
  for (float x : {-tanHalfX_, 0.0f, tanHalfX_}) {
    const Vec3 ray = (view * Vec3{x, tanHalfY_, 1}).Normalized();
    if (std::asin(std::clamp(ray.y, -1.0f, 1.0f)) >= skyline) return true;
  }
  return false;
}

bool Renderer::Visible(Vec3 centre, float radius) const {
  const Vec3 v = view_.Point(centre);
  if (v.z < -radius || v.z - radius > far_) return false;
  const float depth = std::max(v.z, 0.0f);
  const float slackX = radius * std::sqrt(1 + tanHalfX_ * tanHalfX_);
  const float slackY = radius * std::sqrt(1 + tanHalfY_ * tanHalfY_);
  return std::fabs(v.x) <= depth * tanHalfX_ + slackX &&
         std::fabs(v.y) <= depth * tanHalfY_ + slackY;
}

void Renderer::AddFigure(const MeshRenderer& r, bool fan) {
  const GameObject& o = r.gameObject();
  const Transform& t = o.transform();
  const Vec3 position = t.position();
  const float scale = r.size.y * t.lossyScale().y;
  if (!Visible(position + Vec3{0, 0.9f * scale, 0}, 1.3f * scale)) return;
  std::string_view clip;
  float time = 0;
  if (const Animation* animation = o.GetComponent<Animation>()) {
    if (const AnimationState* state = animation->currentClip()) {
      clip = state->name();
      time = state->poseTime();
    }
  }
  ++stats_.drawn[r.mesh];
  const std::string texture = textures_.Canonical(r.texture);
  // The material's own name says keeper; the kit it resolves to names only the team.
  const FigureModel& model =
      fan ? fan_ : (r.texture.find("keeper") != std::string::npos ? keeper_ : player_);
  const auto bones = BoneMatrices(PoseFor(clip, time, Variety(o)));
  const Mat4 world = Mat4::TRS(position, t.rotation(), Vec3::One() * scale);
  std::array<Mat4, kBoneCount> full;
  for (int b = 0; b < kBoneCount; ++b) full[b] = world * bones[b];
  // The fans' clothes share one picture: crowd/fanN is its Nth column.
  std::optional<int> fanVariant;
  if (fan && texture.starts_with("crowd/fan")) {
    int n = 0;
    const std::string_view digits = std::string_view(texture).substr(9);
    if (!digits.empty() &&
        std::from_chars(digits.data(), digits.data() + digits.size(), n).ec == std::errc()) {
      fanVariant = n % kFanVariants;
    }
  }
  Batch& batch = figures_[fanVariant ? std::string("crowd/fans") : texture];
  const auto base = static_cast<uint32_t>(batch.vertices.size());
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    const Vertex& v = model.vertices[i];
    const Mat4& m = full[model.bones[i]];
    const Vec2 uv =
        fanVariant ? Vec2{(static_cast<float>(*fanVariant) + v.uv.x) / kFanVariants, v.uv.y} : v.uv;
    batch.vertices.push_back({m.Point(v.position), m.Direction(v.normal), uv});
  }
  for (uint32_t i : model.indices) batch.indices.push_back(base + i);
  if (!fan) AddShadow(position, 0.62f * scale);
}

void Renderer::AddGroundQuad(Batch& batch, Vec3 c, float r) {
  const auto base = static_cast<uint32_t>(batch.vertices.size());
  const Vec3 n = Vec3::Up();
  batch.vertices.push_back({{c.x - r, c.y, c.z - r}, n, {0, 1}});
  batch.vertices.push_back({{c.x + r, c.y, c.z - r}, n, {1, 1}});
  batch.vertices.push_back({{c.x + r, c.y, c.z + r}, n, {1, 0}});
  batch.vertices.push_back({{c.x - r, c.y, c.z + r}, n, {0, 0}});
  batch.indices.insert(batch.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Renderer::AddShadow(Vec3 at, float radius) {
  // Cast a little away from the sun, as its shadow would fall.
  AddGroundQuad(shadows_, {at.x - kSun.x / kSun.y * 0.25f, 0.012f, at.z - kSun.z / kSun.y * 0.25f},
                radius);
}

void Renderer::AddBallMarker(Vec3 ball) {
  // About twelve pixels across at the far end of the pitch at 720p: the ball itself is eight.
  constexpr float kRadius = 0.55f;
  AddGroundQuad(markers_, {ball.x, 0.015f, ball.z}, kRadius);
}

void Renderer::DrawPart(const GpuMesh& mesh, const MeshPart& part, const GpuTexture& texture,
                        const Mat4& model, bool lit) {
  shader_->Set("uModel", model);
  shader_->Set("uLit", lit && !part.unlit ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  mesh.Draw(part.firstIndex, part.indexCount);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(part.indexCount / 3);
}

void Renderer::DrawScene(Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  const Camera* camera = nullptr;
  for (const Camera* c : engine.FindObjectsOfType<Camera>()) {
    if (c->isActiveAndEnabled() && (!camera || c->depth > camera->depth)) camera = c;
  }
  // Through a camera the sky covers every pixel the world leaves: only depth needs clearing.
  glClearColor(kFog.x, kFog.y, kFog.z, 1);
  glClear(camera ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
  if (!camera) return;
  stats_.camera = true;
  const Transform& ct = camera->transform();
  eye_ = ct.position();
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
  far_ = camera->farClip;
  view_ = Mat4::View(eye_, ct.rotation());
  projection_ = Mat4::Perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
  tanHalfY_ = std::tan(camera->fieldOfView * 0.5f * kDeg2Rad);
  tanHalfX_ = tanHalfY_ * aspect;

  for (ShaderProgram* program : {pitchShader_.get(), blendShader_.get(), solidShader_.get()}) {
    shader_ = program;
    shader_->Use();
    shader_->Set("uView", view_);
    shader_->Set("uProjection", projection_);
    shader_->Set("uOnFarPlane", 0.0f);
    shader_->Set("uTexture", 0);
    shader_->Set("uTint", 1, 1, 1, 1);
    shader_->Set("uSunDirection", kSun);
    shader_->Set("uSunColour", kSunColour);
    shader_->Set("uSkyAmbient", kSkyAmbient);
    shader_->Set("uGroundAmbient", kGroundAmbient);
    shader_->Set("uFogColour", kFog);
    shader_->Set("uFogDensity", 0.0016f);
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);

  for (auto& [name, batch] : figures_) {
    batch.vertices.clear();
    batch.indices.clear();
  }
  shadows_.vertices.clear();
  shadows_.indices.clear();
  markers_.vertices.clear();
  markers_.indices.clear();
  blended_.clear();

  bool stadium = false;
  // The ground goes last of the solid world: whatever stands on it is drawn by then, so the
  // pixels of ground they hide are never shaded.
  std::vector<Blended> grounds;
  for (const MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    if (r->mesh == "figure" || r->mesh == "fan") {
      AddFigure(*r, r->mesh == "fan");
      continue;
    }
    const Transform& t = r->transform();
    const Vec3 position = t.position();
    const bool pitch = r->mesh == "pitch";
    const float facing = r->mesh == "stand" ? StandFacing(position, r->size) : 0;
    StaticMesh& mesh = MeshFor(*r, facing);
    const Vec3 scale = t.lossyScale();
    if (r->mesh == "ball") AddBallMarker(position);
    const Mat4 model = Mat4::TRS(position, t.rotation(), scale);
    if (!pitch && !BoxVisible(model, mesh.low, mesh.high)) continue;
    stadium = stadium || pitch;
    ++stats_.drawn[r->mesh];
    for (const MeshPart& part : mesh.parts) {
      if (pitch) {
        grounds.push_back({&mesh, &part, model, nullptr, 0});
        continue;
      }
      const GpuTexture& texture =
          textures_.World(!part.texture.empty() ? part.texture : r->texture);
      if (part.blended) {
        blended_.push_back({&mesh, &part, model, &texture, Distance(position, eye_)});
      } else {
        DrawPart(*mesh.gpu, part, texture, model, true);
      }
    }
  }

  // The figures of the frame share one buffer, drawn a picture at a time.
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<std::pair<const GpuTexture*, std::pair<uint32_t, uint32_t>>> ranges;
  for (auto& [name, batch] : figures_) {
    if (batch.indices.empty()) continue;
    const auto base = static_cast<uint32_t>(vertices.size());
    const auto first = static_cast<uint32_t>(indices.size());
    vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
    for (uint32_t i : batch.indices) indices.push_back(base + i);
    ranges.push_back(
        {&textures_.World(name), {first, static_cast<uint32_t>(batch.indices.size())}});
  }
  auto append = [&](const Batch& batch) {
    const auto first = static_cast<uint32_t>(indices.size());
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
    for (uint32_t i : batch.indices) indices.push_back(base + i);
    return first;
  };
  const uint32_t shadowFirst = append(shadows_);
  const uint32_t markerFirst = append(markers_);
  dynamic_->Upload(vertices.data(), vertices.size(), indices.data(), indices.size());
  // The players stand upright, so the sun reaches only one side of a shirt and the sky's light
  // falls on it edge-on: lit like the ground, a red shirt would read as maroon. A brighter fill
  // keeps each kit the colour of its flag.
  shader_->Set("uSkyAmbient", kKitSkyAmbient);
  shader_->Set("uGroundAmbient", kKitGroundAmbient);
  shader_->Set("uSunColour", kKitSunColour);
  for (const auto& [texture, range] : ranges) {
    DrawPart(*dynamic_, MeshPart{range.first, range.second, {}, false, false}, *texture,
             Mat4::Identity(), true);
  }
  shader_->Set("uSkyAmbient", kSkyAmbient);
  shader_->Set("uGroundAmbient", kGroundAmbient);
  shader_->Set("uSunColour", kSunColour);

  if (!grounds.empty()) {
    shader_ = pitchShader_.get();
    shader_->Use();
    for (const Blended& g : grounds) {
      shader_->Set("uModel", g.model);
      shader_->Set("uLit", 1.0f);
      g.mesh->gpu->Draw(g.part->firstIndex, g.part->indexCount);
      ++stats_.drawCalls;
      stats_.triangles += static_cast<int>(g.part->indexCount / 3);
    }
    shader_ = solidShader_.get();
    shader_->Use();
  }

  // Round a pitch stands the stadium; figures without one stand on open grass.
  const StaticMesh& surround = stadium ? backdrop_ : ground_;
  for (const MeshPart& part : surround.parts) {
    DrawPart(*surround.gpu, part, textures_.World(part.texture), Mat4::Identity(), true);
  }
  // The sky goes behind everything; where the stadium hides all of it, it is not drawn at all,
  // which spares a depth test at every pixel it would have covered.
  if (!stadium || SkyAboveStadium(ct.rotation())) {
    shader_->Set("uOnFarPlane", 1.0f);
    for (const MeshPart& part : sky_.parts) {
      DrawPart(*sky_.gpu, part, textures_.World(part.texture),
               Mat4::Translation(eye_) * Mat4::Scaling(Vec3::One() * (far_ * 0.5f)), false);
    }
    shader_->Set("uOnFarPlane", 0.0f);
  }

  shader_ = blendShader_.get();
  shader_->Use();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  DrawPart(*dynamic_,
           MeshPart{shadowFirst, static_cast<uint32_t>(shadows_.indices.size()), {}, false, false},
           textures_.World("fx/shadow"), Mat4::Identity(), false);
  if (!markers_.indices.empty()) {
    DrawPart(
        *dynamic_,
        MeshPart{markerFirst, static_cast<uint32_t>(markers_.indices.size()), {}, false, false},
        textures_.World("fx/ball_marker"), Mat4::Identity(), false);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  std::sort(blended_.begin(), blended_.end(),
            [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  for (const Blended& b : blended_) DrawPart(*b.mesh->gpu, *b.part, *b.texture, b.model, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace sevens::platform
