#include "platform/gl/world_meshes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "platform/gl/textures.h"

namespace sevens::platform {
namespace {

constexpr UvBox kWhole{0, 0, 1, 1};

// A round bar from a to b.
void Tube(MeshData& m, Vec3 a, Vec3 b, float radius, int sides) {
  const Vec3 axis = (b - a).Normalized();
  const Vec3 helper = std::fabs(axis.y) > 0.9f ? Vec3::Right() : Vec3::Up();
  const Vec3 u = Cross(axis, helper).Normalized(), v = Cross(axis, u);
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vec3 n0 = u * std::cos(a0) + v * std::sin(a0), n1 = u * std::cos(a1) + v * std::sin(a1);
    const uint32_t i0 = m.AddVertex(a + n0 * radius, n0, {0, 1});
    const uint32_t i1 = m.AddVertex(a + n1 * radius, n1, {1, 1});
    const uint32_t i2 = m.AddVertex(b + n1 * radius, n1, {1, 0});
    const uint32_t i3 = m.AddVertex(b + n0 * radius, n0, {0, 0});
    m.AddTriangle(i0, i1, i2);
    m.AddTriangle(i0, i2, i3);
  }
}

// The ground's top. Its look is worked out from where each pixel lies on it, so the picture
// coordinates only run across the whole of it.
void Pitch(MeshData& m, Vec3 size) {
  const float x = size.x / 2, z = size.z / 2, y = size.y / 2;
  // Tiles rather than one quad: light and fog are worked out at the corners.
  constexpr int kTiles = 8;
  for (int i = 0; i < kTiles; ++i) {
    for (int j = 0; j < kTiles; ++j) {
      const float x0 = -x + 2 * x * i / kTiles, x1 = -x + 2 * x * (i + 1) / kTiles;
      const float z0 = -z + 2 * z * j / kTiles, z1 = -z + 2 * z * (j + 1) / kTiles;
      const float u0 = static_cast<float>(i) / kTiles, u1 = static_cast<float>(i + 1) / kTiles;
      const float v0 = static_cast<float>(kTiles - j - 1) / kTiles,
                  v1 = static_cast<float>(kTiles - j) / kTiles;
      m.AddQuad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, {u0, v0, u1, v1});
    }
  }
}

// An advertising board: the adverts run along both long faces, 16 units to a round of four.
void Board(MeshData& m, Vec3 size) {
  const Vec3 h = size * 0.5f;
  const bool alongX = size.x >= size.z;
  const float length = alongX ? size.x : size.z;
  const UvBox ads{0, 0, length / 16, 1};
  const UvBox edge{0, 0.02f, 0.01f, 0.06f};
  if (alongX) {
    m.AddQuad({-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, ads);
    m.AddQuad({h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, ads);
  } else {
    m.AddQuad({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, ads);
    m.AddQuad({h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, ads);
  }
  m.AddQuad({-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, edge);
}

// Seats stepping up from a low wall at the front to a back wall under a roof. Built with the
// front towards -z, then turned to `facing`.
void Stand(MeshData& m, Vec3 size, float facing) {
  const bool turned = std::fabs(std::fmod(std::fabs(facing), 180.0f) - 90) < 45;
  const float length = turned ? size.z : size.x, depth = turned ? size.x : size.z;
  const float bottom = -size.y / 2, top = size.y / 2;
  const float x = length / 2, front = -depth / 2;
  const Quat turn = Quat::Euler(0, facing + 180, 0);
  MeshData local;
  local.BeginPart();
  constexpr float kTread = 0.875f, kRise = 0.55f;
  float previous = bottom + 1.1f;
  int k = -1;
  for (;; ++k) {
    const float t0 = 2 + (k - 0.5f) * kTread, t1 = t0 + kTread;
    const float y = bottom + 1.5f + k * kRise;
    if (t1 > depth - 1 || y > top - 0.6f) break;
    const float v = (k & 1) ? 0.5f : 0.0f;
    const float z0 = front + t0, z1 = front + t1;
    local.AddQuad({-x, previous, z0}, {x, previous, z0}, {x, y, z0}, {-x, y, z0},
                  {0, v, length / 8, v + 0.25f});
    local.AddQuad({-x, y, z0}, {x, y, z0}, {x, y, z1}, {-x, y, z1},
                  {0, v + 0.25f, length / 8, v + 0.5f});
    previous = y;
  }
  const float back = front + 2 + (k - 0.5f) * kTread;
  const float wallTop = top + 4;
  local.BeginPart("stadium/wall");
  const UvBox wall{0, 0, length / 6, 1};
  local.AddQuad({-x, bottom, front}, {x, bottom, front}, {x, bottom + 1.1f, front},
                {-x, bottom + 1.1f, front}, wall);
  local.AddQuad({-x, bottom + 1.1f, front}, {x, bottom + 1.1f, front},
                {x, bottom + 1.1f, front + 1.125f}, {-x, bottom + 1.1f, front + 1.125f}, wall);
  local.AddQuad({-x, previous, back}, {x, previous, back}, {x, wallTop, back}, {-x, wallTop, back},
                wall);
  local.AddQuad({x, wallTop, depth / 2}, {-x, wallTop, depth / 2}, {-x, bottom, depth / 2},
                {x, bottom, depth / 2}, wall);
  for (float s : {-1.0f, 1.0f}) {
    local.AddQuad({s * x, bottom, front}, {s * x, bottom, depth / 2}, {s * x, wallTop, depth / 2},
                  {s * x, bottom + 1.6f, front}, {0, 0, depth / 6, 1});
  }
  local.BeginPart("stadium/roof");
  const float roofFront = front + 2.5f;
  local.AddQuad({-x, wallTop + 1.6f, roofFront}, {x, wallTop + 1.6f, roofFront},
                {x, wallTop, depth / 2}, {-x, wallTop, depth / 2}, {0, 0, length / 10, 2});
  local.AddQuad({-x, wallTop + 1.1f, roofFront}, {x, wallTop + 1.1f, roofFront},
                {x, wallTop + 1.6f, roofFront}, {-x, wallTop + 1.6f, roofFront},
                {0, 0, length / 10, 0.2f});
  // Columns behind the back row hold the roof up, out of the crowd's way.
  for (float px = -x + 6; px < x - 3; px += 18) {
    Tube(local, {px, previous, back + 0.3f}, {px, wallTop + 0.2f, back + 0.3f}, 0.2f, 6);
  }
  // Turn the seats to face the pitch.
  for (const MeshPart& p : local.parts) {
    m.BeginPart(p.texture);
    for (uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; i += 3) {
      uint32_t ids[3];
      for (int c = 0; c < 3; ++c) {
        const Vertex& v = local.vertices[local.indices[i + c]];
        ids[c] = m.AddVertex(turn * v.position, turn * v.normal, v.uv);
      }
      m.AddTriangle(ids[0], ids[1], ids[2]);
    }
  }
}

// A goal whose line is at x = 0 and whose net reaches back to x = depth, `size` = (depth,
// height, width between the posts).
void Goal(MeshData& m, Vec3 size) {
  const float d = size.x, h = size.y, w = size.z / 2;
  constexpr float post = 0.06f;
  m.BeginPart();
  for (float s : {-1.0f, 1.0f})
    Tube(m, {post, 0, s * (w + post)}, {post, h + post, s * (w + post)}, post, 10);
  Tube(m, {post, h + post, -(w + 2 * post)}, {post, h + post, w + 2 * post}, post, 10);
  for (float s : {-1.0f, 1.0f}) {
    Tube(m, {post, h, s * w}, {d, h * 0.85f, s * w}, 0.025f, 6);
    Tube(m, {d, h * 0.85f, s * w}, {d, 0.02f, s * w}, 0.025f, 6);
    Tube(m, {d, 0.02f, s * w}, {post, 0.02f, s * w}, 0.025f, 6);
  }
  Tube(m, {d, h * 0.85f, -w}, {d, h * 0.85f, w}, 0.025f, 6);
  m.BeginPart("goal/net", /*blended=*/true);
  constexpr float cell = 0.5f;
  // Back, roof and both sides; the roof slopes down to the back frame.
  m.AddQuad({d, 0, -w}, {d, 0, w}, {d, h * 0.85f, w}, {d, h * 0.85f, -w},
            {0, 0, 2 * w / cell, h / cell});
  m.AddQuad({post, h, -w}, {post, h, w}, {d, h * 0.85f, w}, {d, h * 0.85f, -w},
            {0, 0, 2 * w / cell, d / cell});
  for (float s : {-1.0f, 1.0f}) {
    m.AddQuad({post, 0, s * w}, {d, 0, s * w}, {d, h * 0.85f, s * w}, {post, h, s * w},
              {0, 0, d / cell, h / cell});
  }
}

}  // namespace

MeshData BuildWorldMesh(std::string_view name, Vec3 size, float facing) {
  MeshData m;
  if (name == "pitch") {
    Pitch(m, size);
  } else if (name == "board") {
    Board(m, size);
  } else if (name == "stand") {
    Stand(m, size, facing);
  } else if (name == "goal") {
    Goal(m, size);
  } else if (name == "ball") {
    m.AddSphere({}, 0.16f * size.y, 12, 18, kWhole);
  } else if (name == "highlight") {
    m.BeginPart({}, /*blended=*/true);
    const float r = 0.9f * size.x;
    m.AddQuad({-r, 0.02f, -r}, {r, 0.02f, -r}, {r, 0.02f, r}, {-r, 0.02f, r}, kWhole);
  } else {
    m.AddBox(size * -0.5f, size * 0.5f, kWhole, kWhole);
  }
  return m;
}

MeshData BuildGroundPlane() {
  MeshData m;
  m.BeginPart("ground/grass");
  constexpr float r = 200;
  m.AddQuad({-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}, {0, 0, 2 * r / 10, 2 * r / 10});
  return m;
}

MeshData BuildSkyDome() {
  MeshData m;
  m.BeginPart("sky/day", false, /*unlit=*/true);
  // Down to a little below the horizon: lower down, the ground and the stadium always stand in
  // front, and a dome that went on under them would cost a test at every pixel of the pitch.
  constexpr int kRings = 7, kSegments = 24;
  constexpr float kLowest = 100 * kDeg2Rad;
  for (int r = 0; r <= kRings; ++r) {
    const float polar = kLowest * static_cast<float>(r) / kRings;
    for (int s = 0; s <= kSegments; ++s) {
      const float u = static_cast<float>(s) / kSegments, a = u * 2 * kPi;
      const Vec3 n{-std::sin(a) * std::sin(polar), std::cos(polar), -std::cos(a) * std::sin(polar)};
      m.AddVertex(n, n, {3 * u, polar / kPi});
    }
  }
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<uint32_t>(r * (kSegments + 1) + s);
      const auto c = a + kSegments + 1;
      m.AddTriangle(a, c, c + 1);
      m.AddTriangle(a, c + 1, a + 1);
    }
  }
  return m;
}

MeshData BuildStadiumBackdrop() {
  MeshData m;
  constexpr int kSegments = 64;
  constexpr float rx = kBowlX, rz = kBowlZ, rise = 22, reach = 20;
  static_assert(rx + 6 == kSkylineX && rz + 6 == kSkylineZ && 10 + rise + 5 == kSkylineHeight);
  auto at = [](float a, float grow, float y) {
    return Vec3{std::sin(a) * (rx + grow), y, std::cos(a) * (rz + grow)};
  };
  m.BeginPart("stadium/bowl");
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
    const float u0 = 16.0f * i / kSegments, u1 = 16.0f * (i + 1) / kSegments;
    // The tier faces the pitch: its lower edge nearer, its upper edge further and higher.
    m.AddQuad(at(a1, 0, 10), at(a0, 0, 10), at(a0, reach, 10 + rise), at(a1, reach, 10 + rise),
              {u1, 0.16f, u0, 1});
    m.AddQuad(at(a1, 0, 0), at(a0, 0, 0), at(a0, 0, 10), at(a1, 0, 10), {u1, 0.93f, u0, 1});
  }
  m.BeginPart("stadium/roof");
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
    m.AddQuad(at(a1, reach, 10 + rise), at(a0, reach, 10 + rise), at(a0, 6, 10 + rise + 5),
              at(a1, 6, 10 + rise + 5), {0, 0, 2, 2});
    m.AddQuad(at(a1, reach, 10 + rise), at(a0, reach, 10 + rise), at(a0, reach, 0),
              at(a1, reach, 0), {0, 0, 2, 2});
  }
  for (float sx : {-1.0f, 1.0f}) {
    for (float sz : {-1.0f, 1.0f}) {
      const Vec3 base{sx * 86, 0, sz * 70};
      const Vec3 top{sx * 80, 52, sz * 64};
      m.BeginPart("stadium/roof");
      Tube(m, base, top, 0.9f, 8);
      // The lamp bank looks at the centre spot.
      const Vec3 toCentre = Vec3{-top.x, 0, -top.z}.Normalized();
      const Vec3 side = Cross(Vec3::Up(), toCentre).Normalized();
      const Vec3 c = top + toCentre * 0.8f + Vec3{0, 2, 0};
      m.BeginPart("stadium/lamp", false, /*unlit=*/true);
      m.AddQuad(c - side * 5 - Vec3{0, 2.5f, 0}, c + side * 5 - Vec3{0, 2.5f, 0},
                c + side * 5 + Vec3{0, 2.5f, 0}, c - side * 5 + Vec3{0, 2.5f, 0}, {0, 0, 5, 2.5f});
    }
  }
  return m;
}

}  // namespace sevens::platform
