#include "platform/gl/ui_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace sevens::platform {

ImU32 Rgba(Color c, float alphaScale) {
  return IM_COL32(static_cast<int>(Clamp01(c.r) * 255), static_cast<int>(Clamp01(c.g) * 255),
                  static_cast<int>(Clamp01(c.b) * 255),
                  static_cast<int>(Clamp01(c.a * alphaScale) * 255));
}
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Outlines of a whole number of pixels are drawn by ImGui as one textured quad a segment, with
// the soft edge in the picture; other widths take six thin triangles, and a software rasteriser
// shades every 4x4 block each of them touches.
float Whole(float thickness) { return std::max(1.0f, std::round(thickness)); }

// A convex outline filled with ImGui's one-pixel soft edge, the inside cut as a strip that
// zig-zags from the first point to the far end. ImGui fans it from the first point: across a wide
// panel those are slivers the whole width long, each shading a row of blocks.
void FillConvex(ImDrawList& list, const ImVec2* p, int n, ImU32 colour) {
  if (n < 3) return;
  const ImU32 clear = colour & ~IM_COL32_A_MASK;
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const ImVec2 a = p[i], b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const float outward = area > 0 ? 1.0f : -1.0f;
  std::vector<ImVec2> normals(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const ImVec2 a = p[i], b = p[(i + 1) % n];
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    normals[static_cast<size_t>(i)] =
        length > 0 ? ImVec2{outward * dy / length, -outward * dx / length} : ImVec2{0, 0};
  }
  list.PrimReserve((n - 2) * 3 + n * 6, n * 2);
  const auto base = static_cast<unsigned>(list._VtxCurrentIdx);
  for (int i = 0; i < n; ++i) {
    const ImVec2 n0 = normals[static_cast<size_t>((i + n - 1) % n)],
                 n1 = normals[static_cast<size_t>(i)];
    ImVec2 m{(n0.x + n1.x) / 2, (n0.y + n1.y) / 2};
    const float d2 = m.x * m.x + m.y * m.y;
    const float k = 0.5f * (d2 > 1e-6f ? std::min(1 / d2, 100.0f) : 1.0f);
    m = {m.x * k, m.y * k};
    list.PrimWriteVtx({p[i].x - m.x, p[i].y - m.y}, uv, colour);
    list.PrimWriteVtx({p[i].x + m.x, p[i].y + m.y}, uv, clear);
  }
  auto triangle = [&](unsigned a, unsigned b, unsigned c) {
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + a));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + b));
    list.PrimWriteIdx(static_cast<ImDrawIdx>(base + c));
  };
  auto inner = [](int i) { return static_cast<unsigned>(2 * i); };
  int left = 0, right = n - 1;
  for (bool fromLeft = true; right - left >= 2; fromLeft = !fromLeft) {
    if (fromLeft) {
      triangle(inner(left), inner(left + 1), inner(right));
      ++left;
    } else {
      triangle(inner(left), inner(right - 1), inner(right));
      --right;
    }
  }
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    triangle(inner(i), inner(j), inner(j) + 1);
    triangle(inner(j) + 1, inner(i) + 1, inner(i));
  }
}

void FillRoundedRect(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 colour, float rounding,
                     ImDrawFlags flags) {
  if (rounding <= 0.5f) {
    list.AddRectFilled(min, max, colour);
    return;
  }
  list.PathRect(min, max, rounding, flags);
  FillConvex(list, list._Path.Data, list._Path.Size, colour);
  list.PathClear();
}

void GradientRect(ImDrawList& list, ImVec2 min, ImVec2 max, Color top, Color bottom,
                  float rounding) {
  if (rounding <= 0.5f) {
    list.AddRectFilledMultiColor(min, max, Rgba(top), Rgba(top), Rgba(bottom), Rgba(bottom));
    return;
  }
  // A rounded gradient: the body in the lower colour, a lighter rounded cap over its top half.
  FillRoundedRect(list, min, max, Rgba(bottom), rounding);
  const ImVec2 mid{max.x, min.y + (max.y - min.y) * 0.55f};
  FillRoundedRect(list, min, mid, Rgba(top), rounding, ImDrawFlags_RoundCornersTop);
}

// A rounded rect shading smoothly from top to bottom (the corners keep the end colours).
void SmoothGradientRect(ImDrawList& list, ImVec2 min, ImVec2 max, Color top, Color bottom,
                        float rounding) {
  const float r = std::min(rounding, (max.y - min.y) / 2);
  FillRoundedRect(list, min, {max.x, min.y + 2 * r}, Rgba(top), r, ImDrawFlags_RoundCornersTop);
  FillRoundedRect(list, {min.x, max.y - 2 * r}, max, Rgba(bottom), r,
                  ImDrawFlags_RoundCornersBottom);
  list.AddRectFilledMultiColor({min.x, min.y + r}, {max.x, max.y - r}, Rgba(top), Rgba(top),
                               Rgba(bottom), Rgba(bottom));
}

void Disc(ImDrawList& list, ImTextureID disc, ImVec2 c, float r, ImU32 colour) {
  // A picture of a small circle is two triangles where a drawn one is dozens.
  list.AddImage(disc, {c.x - r, c.y - r}, {c.x + r, c.y + r}, {0, 0}, {1, 1}, colour);
}

void RoundButton(ImDrawList& list, ImVec2 c, float r, Color body, Color rim) {
  // Drawn shapes, not pictures: blending a picture's whole square, corners and all, is what
  // costs on a software rasteriser. The rim hides the body's unsmoothed edge.
  list.AddCircle({c.x, c.y + r * 0.05f}, r * 0.97f, Rgba({0, 0, 0, 0.3f * body.a}), 40,
                 Whole(r * 0.08f));
  const Color top = Shade(body, 1.12f), bottom = Shade(body, 0.72f);
  constexpr int kSegments = 40;
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  list.PrimReserve(kSegments * 3, kSegments + 1);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(c, uv, Rgba(Shade(body, 0.95f)));
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kSegments;
    const float k = (std::sin(a) + 1) / 2;
    const Color shade{top.r + (bottom.r - top.r) * k, top.g + (bottom.g - top.g) * k,
                      top.b + (bottom.b - top.b) * k, body.a};
    list.PrimWriteVtx({c.x + std::cos(a) * r * 0.95f, c.y + std::sin(a) * r * 0.95f}, uv,
                      Rgba(shade));
  }
  // Eight broad wedges from the centre and the thin slivers between them and the rim: a fan of
  // forty narrow wedges had the blocks round the centre shaded forty times.
  constexpr int kWedge = 5;
  auto edge = [&](int i) { return static_cast<ImDrawIdx>(base + 1 + i % kSegments); };
  for (int a = 0; a < kSegments; a += kWedge) {
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(edge(a));
    list.PrimWriteIdx(edge(a + kWedge));
    for (int i = 1; i < kWedge; ++i) {
      list.PrimWriteIdx(edge(a));
      list.PrimWriteIdx(edge(a + i));
      list.PrimWriteIdx(edge(a + i + 1));
    }
  }
  list.AddCircle({c.x, c.y}, r * 0.92f, Rgba(rim), 40, Whole(std::max(1.5f, r * 0.065f)));
}

}  // namespace sevens::platform
