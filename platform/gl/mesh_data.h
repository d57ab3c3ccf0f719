// Models as the generators build them and the renderer uploads them: triangles with normals and
// texture coordinates, in parts that may each name their own texture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace sevens::platform {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  // v runs down from the top row of the image, as the images are stored.
  Vec2 uv;
};

struct MeshPart {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // Empty: the texture of the object's MeshRenderer.
  std::string texture;
  // Drawn after the solid world, blended over it (nets, markers, shadows).
  bool blended = false;
  // Drawn without the sun's shading (sky, lamps).
  bool unlit = false;
};

// A rectangle of texture coordinates.
struct UvBox {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  Vec2 At(float s, float t) const { return {u0 + s * (u1 - u0), v0 + t * (v1 - v0)}; }
};

class MeshData {
 public:
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<MeshPart> parts;

  // Starts a new part; later triangles belong to it.
  void BeginPart(std::string texture = {}, bool blended = false, bool unlit = false);
  uint32_t AddVertex(Vec3 position, Vec3 normal, Vec2 uv);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Corners in order round the quad; uv from the box: a = (u0, v1), b = (u1, v1), c = (u1, v0),
  // d = (u0, v0), so a quad given bottom-left first shows the image upright.
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvBox& uv);
  // An axis-aligned box; each face maps the whole of `uv`, upright on the sides.
  void AddBox(Vec3 min, Vec3 max, const UvBox& sides, const UvBox& top);
  // A prism round the y axis from y0 (radius r0) to y1 (radius r1), `sides` faces, u once round
  // starting behind (-z) and v from y1 (0) to y0 (1) within `uv`; closed at both ends with `cap`
  // unless `cap` is null (a limb whose ends hide inside its neighbours).
  void AddPrism(float y0, float r0, float y1, float r1, int sides, const UvBox& uv,
                const UvBox* cap, Vec3 centre = {}, float depthScale = 1);
  // A sphere of latitude-longitude bands, u round from -z, v from the top pole.
  void AddSphere(Vec3 centre, float radius, int rings, int segments, const UvBox& uv);

 private:
  void ClosePart();
};

}  // namespace sevens::platform
