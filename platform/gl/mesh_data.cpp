/*
 * Builds indexed triangle models in memory, ready for upload. The shape builders append vertices
 * with their normals and texture coordinates, then join them by index, so several shapes can share
 * one mesh. A part is only a run of the index list: vertices belong to no part, and indices count
 * from the start of the whole vertex list. Each new part begins where the previous one ends, so a
 * shape must be added after the BeginPart whose texture it should use.
 */
#include "platform/gl/mesh_data.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace sevens::platform {

void MeshData::ClosePart() {
  if (parts.empty()) return;
  MeshPart& p = parts.back();
  p.indexCount = static_cast<uint32_t>(indices.size()) - p.firstIndex;
}

// With 36 indices stored, the old part ends at 36 and the new one starts there with a count of 0.
void MeshData::BeginPart(std::string texture, bool blended, bool unlit) {
  ClosePart();
  parts.push_back({static_cast<uint32_t>(indices.size()), 0, std::move(texture), blended, unlit});
}

uint32_t MeshData::AddVertex(Vec3 position, Vec3 normal, Vec2 uv) {
  // A shape added without BeginPart gets a default part, because AddTriangle needs one to exist.
  if (parts.empty()) BeginPart();
  vertices.push_back({position, normal, uv});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
  // Updating the count here keeps the last part drawable without a closing call.
  parts.back().indexCount = static_cast<uint32_t>(indices.size()) - parts.back().firstIndex;
}

void MeshData::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvBox& uv) {
  // Seen from the front, a to b runs right and a to d up; the normal faces the viewer.
  const Vec3 n = Cross(d - a, b - a).Normalized();
  const uint32_t ia = AddVertex(a, n, {uv.u0, uv.v1});
  const uint32_t ib = AddVertex(b, n, {uv.u1, uv.v1});
  const uint32_t ic = AddVertex(c, n, {uv.u1, uv.v0});
  const uint32_t id = AddVertex(d, n, {uv.u0, uv.v0});
  AddTriangle(ia, ib, ic);
  AddTriangle(ia, ic, id);
}

void MeshData::AddBox(Vec3 lo, Vec3 hi, const UvBox& sides, const UvBox& top) {
  // Each side seen from outside, its bottom-left corner first.
  AddQuad({hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, sides);
  AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, sides);
  AddQuad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, sides);
  AddQuad({lo.x, lo.y, hi.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, sides);
  AddQuad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, top);
  // The underside takes the `top` picture as well.
  AddQuad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, top);
}

void MeshData::AddPrism(float y0, float r0, float y1, float r1, int sides, const UvBox& uv,
                        const UvBox* cap, Vec3 c, float depthScale) {
  // Tilt of the side normals: radii 2 and 1 over a height of 1 give 1, a lean of 45 degrees. The
  // floor avoids dividing by zero when y0 equals y1.
  const float slope = (r0 - r1) / std::max(1e-4f, std::fabs(y1 - y0));
  auto ring = [&](int i, float r, float y) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return Vec3{c.x - std::sin(a) * r, c.y + y, c.z - std::cos(a) * r * depthScale};
  };
  for (int i = 0; i < sides; ++i) {
    const float s0 = static_cast<float>(i) / sides, s1 = static_cast<float>(i + 1) / sides;
    // The angle at the middle of the face gives all four corners one normal, so facets look flat
    // and neighbours cannot share vertices.
    const float am = 2 * kPi * (i + 0.5f) / static_cast<float>(sides);
    const Vec3 n =
        Vec3{-std::sin(am), slope * (y1 > y0 ? 1.0f : -1.0f), -std::cos(am)}.Normalized();
    const uint32_t a = AddVertex(ring(i, r0, y0), n, uv.At(s0, 1));
    const uint32_t b = AddVertex(ring(i + 1, r0, y0), n, uv.At(s1, 1));
    const uint32_t cc = AddVertex(ring(i + 1, r1, y1), n, uv.At(s1, 0));
    const uint32_t d = AddVertex(ring(i, r1, y1), n, uv.At(s0, 0));
    AddTriangle(a, b, cc);
    AddTriangle(a, cc, d);
  }
  if (!cap) return;
  for (float y : {y0, y1}) {
    const float r = y == y0 ? r0 : r1;
    const Vec3 n{0, (y == std::max(y0, y1)) ? 1.0f : -1.0f, 0};
    const uint32_t centre = AddVertex({c.x, c.y + y, c.z}, n, cap->At(0.5f, 0.5f));
    for (int i = 0; i < sides; ++i) {
      // Every wedge repeats the same small triangle of the cap picture, whatever the number of
      // sides.
      const uint32_t a = AddVertex(ring(i, r, y), n, cap->At(0.5f, 0.2f));
      const uint32_t b = AddVertex(ring(i + 1, r, y), n, cap->At(0.6f, 0.2f));
      AddTriangle(centre, a, b);
    }
  }
}

void MeshData::AddSphere(Vec3 centre, float radius, int rings, int segments, const UvBox& uv) {
  const auto base = static_cast<uint32_t>(vertices.size());
  if (parts.empty()) BeginPart();
  for (int r = 0; r <= rings; ++r) {
    const float t = static_cast<float>(r) / rings;
    const float polar = t * kPi;
    for (int s = 0; s <= segments; ++s) {
      const float u = static_cast<float>(s) / segments;
      const float a = u * 2 * kPi;
      const Vec3 n{-std::sin(a) * std::sin(polar), std::cos(polar), -std::cos(a) * std::sin(polar)};
      vertices.push_back({centre + n * radius, n, uv.At(u, t)});
    }
  }
  // The first and last columns coincide in space but differ in u, hence one vertex more than
  // segments. With 4 segments a row is 5, so r = 1, s = 2 gives a = 7, b = 8, c = 12, d = 13 past
  // base.
  const auto row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      AddTriangle(a, c, d);
      AddTriangle(a, d, b);
    }
  }
}

}  // namespace sevens::platform
