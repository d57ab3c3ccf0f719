#include "platform/gl/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <span>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/screen_texture.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "platform/gl/gl_objects.h"

namespace sevens::platform {
namespace {

// Sizes are baked on a grid 10 % apart: any size is drawn from one at most 5 % off.
int GridStep(float pixels) {
  return static_cast<int>(std::lround(std::log(std::max(pixels, 6.0f) / 10.0f) / std::log(1.1f)));
}
float GridSize(int step) { return std::round(10.0f * std::pow(1.1f, static_cast<float>(step))); }

ImU32 Rgba(Color c, float alphaScale = 1) {
  return IM_COL32(static_cast<int>(Clamp01(c.r) * 255), static_cast<int>(Clamp01(c.g) * 255),
                  static_cast<int>(Clamp01(c.b) * 255),
                  static_cast<int>(Clamp01(c.a * alphaScale) * 255));
}
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != s.npos; }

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
  if (Contains(name, "menu") || Contains(name, "back") || Contains(name, "no")) {
    return {0.22f, 0.3f, 0.48f};
  }
  return {0.1f, 0.62f, 0.3f};
}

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
                     ImDrawFlags flags = 0) {
  if (rounding <= 0.5f) {
    list.AddRectFilled(min, max, colour);
    return;
  }
  list.PathRect(min, max, rounding, flags);
  FillConvex(list, list._Path.Data, list._Path.Size, colour);
  list.PathClear();
}

bool UnderDiagnostic(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<UiDiagnostic>()) return true;
  }
  return false;
}

// ImGui's own top-left pixels for a bottom-left rect.
ImVec2 TopLeft(const Rect& r, int height) {
  return {r.x, static_cast<float>(height) - r.y - r.height};
}
ImVec2 BottomRight(const Rect& r, int height) {
  return {r.x + r.width, static_cast<float>(height) - r.y};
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

}  // namespace

UiRenderer::UiRenderer(TextureLibrary& textures, const Fonts& fonts)
    : textures_(textures), faces_(fonts) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Coarser curves: every triangle counts on a software rasteriser.
  ImGui::GetStyle().CircleTessellationMaxError = 1.2f;
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui_ImplOpenGL3_Init(GlslVersionLine());
  // The backend makes its objects on its first frame, font texture included, unless they are
  // made now; ours takes the font texture's place for good.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  textures_.Prefetch({"fx/disc"});
  // A few common sizes to start with; each screen's own sizes are baked the frame after it
  // first asks for them, so the atlas holds only what is shown.
  for (int step : {5, 9, 13, 17}) wanted_.insert({Style::Bold, step});
  wanted_.insert({Style::Regular, 7});
  RebuildFonts();
}

UiRenderer::~UiRenderer() {
  glDeleteTextures(1, &fontTexture_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void UiRenderer::RebuildFonts() {
  ImGuiIO& io = ImGui::GetIO();
  for (const auto& [key, font] : fonts_) wanted_.insert(key);
  fonts_.clear();
  io.Fonts->Clear();
  ImFontConfig config;
  config.OversampleV = 1;
  // Every text of the game is plain ASCII; anything else shows as "?". The default range's
  // accented half would double the atlas.
  static const ImWchar kAscii[] = {0x20, 0x7E, 0};
  config.GlyphRanges = kAscii;
  // The atlas reads the faces' bytes where the fonts keep them.
  config.FontDataOwnedByAtlas = false;
  for (const auto& key : wanted_) {
    const float size = GridSize(key.second);
    // Sub-pixel placement matters for small text; large glyphs look the same without it and
    // take half the atlas (its area goes with the size squared).
    config.OversampleH = size < 28 ? 2 : 1;
    const std::span<const unsigned char> file = faces_.Get(key.first).bytes();
    ImFont* font =
        file.empty() ? nullptr
                     : io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()),
                                                      static_cast<int>(file.size()), size, &config);
    if (!font) {
      ImFontConfig fallback;
      fallback.SizePixels = size;
      font = io.Fonts->AddFontDefault(&fallback);
    }
    fonts_[key] = font;
  }
  wanted_.clear();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // White with the glyphs' coverage as alpha, four bytes a pixel: WebGL 2 has no swizzle that
  // would read a one-byte coverage texture as white, and the backend's shader wants colour.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  if (fontTexture_ == 0) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  // The atlas lives on in the texture and the glyphs' places in the fonts; its pixels would only
  // take memory.
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
}

ImFont* UiRenderer::FontFor(float pixels, Style style) {
  const int step = std::min(GridStep(pixels), 32);
  auto exact = fonts_.find({style, step});
  if (exact != fonts_.end()) return exact->second;
  wanted_.insert({style, step});
  // Until the atlas has it, the nearest baked size of the style stands in.
  ImFont* best = fonts_.begin()->second;
  int bestDistance = 1 << 20;
  for (const auto& [key, font] : fonts_) {
    if (key.first != style) continue;
    const int d = std::abs(key.second - step);
    if (d < bestDistance) {
      bestDistance = d;
      best = font;
    }
  }
  return best;
}

void UiRenderer::DrawText(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max,
                          float pixels, Color colour, TextAnchor anchor, Style style, bool wrap) {
  if (text.empty() || pixels < 1 || colour.a <= 0) return;
  const float width = max.x - min.x;
  if (wrap && width > 0) {
    // A word wider than the rect shrinks the text to fit rather than breaking the word.
    ImFont* probe = FontFor(pixels, style);
    float widest = 0;
    size_t begin = 0;
    while (begin < text.size()) {
      size_t end = text.find_first_of(" \n", begin);
      if (end == std::string_view::npos) end = text.size();
      widest = std::max(
          widest, probe->CalcTextSizeA(pixels, 1e9f, 0, text.data() + begin, text.data() + end).x);
      begin = end + 1;
    }
    if (widest > width) pixels *= width / widest * 0.97f;
  }
  ImFont* font = FontFor(pixels, style);
  const float scale = pixels / font->FontSize;
  // Break into lines: at newlines, and where a line would run past the rect.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (p < end) {
    const char* lineEnd = std::find(p, end, '\n');
    const char* q = p;
    while (q < lineEnd) {
      const char* cut =
          wrap && width > pixels ? font->CalcWordWrapPositionA(scale, q, lineEnd, width) : lineEnd;
      if (cut == q) cut = lineEnd;
      lines.push_back({q, cut});
      q = cut;
      while (q < lineEnd && *q == ' ') ++q;
    }
    if (lineEnd == p) lines.push_back({p, p});
    p = lineEnd < end ? lineEnd + 1 : end;
  }
  const float lineHeight = pixels * 1.12f;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - blockHeight) / 2 : max.y - blockHeight;
  const bool shadow = pixels >= 15 && colour.a > 0.5f;
  for (const auto& [b, e] : lines) {
    const float w = font->CalcTextSizeA(pixels, 1e9f, 0, b, e).x;
    const float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - w) / 2 : max.x - w;
    const ImVec2 at{std::round(x), std::round(y + (lineHeight - pixels) / 2)};
    if (shadow) {
      const float d = std::max(1.0f, std::round(pixels * 0.06f));
      list.AddText(font, pixels, {at.x + d, at.y + d}, Rgba({0, 0, 0, 0.55f * colour.a}), b, e);
    }
    list.AddText(font, pixels, at, Rgba(colour), b, e);
    y += lineHeight;
  }
}

void UiRenderer::Disc(ImDrawList& list, ImVec2 c, float r, ImU32 colour) {
  // A picture of a small circle is two triangles where a drawn one is dozens.
  const GpuTexture* t = textures_.Find("fx/disc");
  list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->id)), {c.x - r, c.y - r},
                {c.x + r, c.y + r}, {0, 0}, {1, 1}, colour);
}

void UiRenderer::Button(ImDrawList& list, ImVec2 c, float r, Color body, Color rim) {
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

void UiRenderer::DrawSprite(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max,
                            Color tint, bool pressed, bool enabled) {
  if (tint.a <= 0) return;
  const float w = max.x - min.x, h = max.y - min.y;
  if (w <= 0 || h <= 0) return;
  pressed = pressed || sprite.ends_with("_pressed") || sprite.ends_with("_held");
  const float dim = enabled ? 1.0f : 0.55f;
  if (const GpuTexture* t = textures_.Find(sprite)) {
    const Color c = Shade(tint, pressed ? 0.75f : dim);
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->id)), min, max, {0, 0},
                  {1, 1}, Rgba(c));
    return;
  }
  const ImVec2 centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
  const float radius = std::min(w, h) / 2;
  if (Contains(sprite, "background")) {
    Backdrop(list, min, max, Contains(sprite, "final"), tint);
    return;
  }
  if (sprite.empty() || Contains(sprite, "backdrop")) {
    list.AddRectFilled(min, max, Rgba(tint));
    return;
  }
  if (Contains(sprite, "joystick_ring")) {
    const Color ring = pressed ? Color{1, 0.85f, 0.3f, 0.9f} : Color{1, 1, 1, 0.7f};
    // An outline only: a filled disc this big costs a frame's worth of blending per second.
    list.AddCircle(centre, radius * 0.97f, Rgba({0, 0, 0, 0.25f * tint.a}), 48,
                   Whole(std::max(4.0f, radius * 0.09f)));
    list.AddCircle(centre, radius * 0.97f, Rgba(Times(ring, tint)), 48,
                   Whole(std::max(2.0f, radius * 0.035f)));
    return;
  }
  if (Contains(sprite, "joystick_knob")) {
    const Color face = pressed ? Color{1, 0.9f, 0.55f, 0.95f} : Color{0.9f, 0.93f, 1, 0.95f};
    Button(list, centre, radius, Times(face, tint), Times({0.2f, 0.3f, 0.5f, 0.85f}, tint));
    return;
  }
  if (Contains(sprite, "score_panel")) {
    const float r = h * 0.3f;
    FillRoundedRect(list, min, max, Rgba(Times({0.04f, 0.07f, 0.14f, 0.82f}, tint)), r);
    list.AddRect(min, max, Rgba(Times({1, 1, 1, 0.25f}, tint)), r, 0,
                 Whole(std::max(1.0f, h * 0.025f)));
    return;
  }
  if (Contains(sprite, "card")) {
    const Color base = Contains(sprite, "quick")    ? Color{0.93f, 0.45f, 0.1f}
                       : Contains(sprite, "single") ? Color{0.12f, 0.42f, 0.85f}
                                                    : Color{0.62f, 0.2f, 0.75f};
    Color c = Times(Shade(base, (pressed ? 0.75f : 1.0f) * dim), tint);
    const float r = std::min(w, h) * 0.08f;
    FillRoundedRect(list, {min.x, min.y + h * 0.03f}, {max.x, max.y + h * 0.03f},
                    Rgba({0, 0, 0, 0.35f}), r);
    SmoothGradientRect(list, min, max, Shade(c, 1.2f), Shade(c, 0.7f), r);
    // A ball in the corner: the card's badge.
    const ImVec2 ball{max.x - w * 0.13f, min.y + w * 0.13f};
    const float br = w * 0.07f;
    const ImU32 patch = Rgba({0.1f, 0.1f, 0.12f, 0.9f * tint.a});
    Disc(list, ball, br, Rgba({1, 1, 1, 0.95f * tint.a}));
    list.AddNgonFilled(ball, br * 0.36f, patch, 5);
    for (int k = 0; k < 5; ++k) {
      const float a = static_cast<float>(k) * 1.2566f - 1.5708f;
      list.AddNgonFilled({ball.x + std::cos(a) * br * 0.78f, ball.y + std::sin(a) * br * 0.78f},
                         br * 0.2f, patch, 5);
    }
    list.AddRect(min, max, Rgba({1, 1, 1, 0.75f * tint.a}), r, 0, std::max(2.0f, w * 0.012f));
    return;
  }
  if (Contains(sprite, "panel") || Contains(sprite, "dialog") || Contains(sprite, "box")) {
    const float r = std::min(w, h) * 0.06f;
    SmoothGradientRect(list, min, max, Times({0.13f, 0.22f, 0.4f, 0.96f}, tint),
                       Times({0.05f, 0.09f, 0.18f, 0.96f}, tint), r);
    list.AddRect(min, max, Rgba(Times({0.55f, 0.75f, 1, 0.55f}, tint)), r, 0,
                 std::max(1.5f, h * 0.008f));
    FillRoundedRect(list, {min.x + r, min.y + h * 0.012f}, {max.x - r, min.y + h * 0.03f},
                    Rgba(Times({0.96f, 0.78f, 0.1f, 0.9f}, tint)), h * 0.01f);
    return;
  }
  if (Contains(sprite, "toast")) {
    FillRoundedRect(list, min, max, Rgba(tint), h / 2);
    list.AddRect(min, max, Rgba({1, 1, 1, 0.18f * tint.a}), h / 2, 0, Whole(h * 0.03f));
    return;
  }
  if (Contains(sprite, "share_icon")) {
    // Three linked dots, the usual sign for sharing.
    const ImU32 ink = Rgba(Times({1, 1, 1, 1}, tint));
    const float u = radius * 0.9f;
    const ImVec2 a{centre.x + u * 0.32f, centre.y - u * 0.36f};
    const ImVec2 b{centre.x - u * 0.34f, centre.y};
    const ImVec2 c{centre.x + u * 0.32f, centre.y + u * 0.36f};
    list.AddLine(a, b, ink, Whole(u * 0.09f));
    list.AddLine(b, c, ink, Whole(u * 0.09f));
    for (const ImVec2& p : {a, b, c}) Disc(list, p, u * 0.15f, ink);
    return;
  }
  if (Contains(sprite, "coin")) {
    const Color gold = Times({0.98f, 0.78f, 0.2f}, tint);
    Disc(list, centre, radius, Rgba(Shade(gold, 0.72f)));
    Disc(list, centre, radius * 0.8f, Rgba(gold));
    list.AddCircle(centre, radius * 0.55f, Rgba(Shade(gold, 0.8f)), 24,
                   Whole(std::max(1.0f, radius * 0.12f)));
    return;
  }
  if (Contains(sprite, "flag_unknown")) {
    list.AddRectFilled(min, max, Rgba(Times({0.45f, 0.48f, 0.52f, 1}, tint)));
    DrawText(list, "?", min, max, h * 0.7f, {1, 1, 1, tint.a}, TextAnchor::MiddleCenter,
             Style::Bold, false);
    return;
  }
  if (Contains(sprite, "trophy")) {
    const Color gold = Times({0.98f, 0.78f, 0.18f}, tint), deep = Shade(gold, 0.7f);
    const float cx = centre.x;
    FillRoundedRect(list, {cx - w * 0.28f, max.y - h * 0.12f}, {cx + w * 0.28f, max.y}, Rgba(deep),
                    3);
    list.AddRectFilled({cx - w * 0.07f, min.y + h * 0.55f}, {cx + w * 0.07f, max.y - h * 0.1f},
                       Rgba(gold));
    list.AddCircle({cx - w * 0.3f, min.y + h * 0.3f}, w * 0.12f, Rgba(gold), 24, w * 0.05f);
    list.AddCircle({cx + w * 0.3f, min.y + h * 0.3f}, w * 0.12f, Rgba(gold), 24, w * 0.05f);
    list.PathArcTo({cx, min.y + h * 0.12f}, w * 0.32f, 0, 3.14159f, 24);
    list.PathFillConvex(Rgba(gold));
    list.AddRectFilled({cx - w * 0.32f, min.y + h * 0.05f}, {cx + w * 0.32f, min.y + h * 0.14f},
                       Rgba(gold));
    list.AddCircleFilled({cx - w * 0.1f, min.y + h * 0.25f}, w * 0.05f,
                         Rgba({1, 1, 1, 0.6f * tint.a}));
    return;
  }
  // Icons that stand on a switch or an image-based button without a caption.
  const bool off = sprite.ends_with("_off");
  if (Contains(sprite, "music") || Contains(sprite, "sfx")) {
    const Color ink = Times(off ? Color{0.8f, 0.8f, 0.85f, 0.8f} : Color{1, 1, 1, 1}, tint);
    const float u = radius * 0.9f;
    if (Contains(sprite, "music")) {
      Disc(list, {centre.x - u * 0.3f, centre.y + u * 0.35f}, u * 0.2f, Rgba(ink));
      Disc(list, {centre.x + u * 0.35f, centre.y + u * 0.25f}, u * 0.2f, Rgba(ink));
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
      list.AddRectFilled({centre.x - u * 0.3f, centre.y - u * 0.18f},
                         {centre.x + u * 0.1f, centre.y + u * 0.18f}, Rgba(ink));
      if (!off) {
        list.PathArcTo({centre.x + u * 0.1f, centre.y}, u * 0.35f, -0.9f, 0.9f, 12);
        list.PathStroke(Rgba(ink), 0, u * 0.08f);
        list.PathArcTo({centre.x + u * 0.1f, centre.y}, u * 0.55f, -0.9f, 0.9f, 12);
        list.PathStroke(Rgba(ink), 0, u * 0.08f);
      }
    }
    if (off) {
      list.AddLine({centre.x - u * 0.6f, centre.y + u * 0.6f},
                   {centre.x + u * 0.6f, centre.y - u * 0.6f},
                   Rgba(Times({0.9f, 0.15f, 0.15f, 1}, tint)), u * 0.14f);
    }
    return;
  }
  Color base = Contains(sprite, "button") || Contains(sprite, "old_") || Contains(sprite, "arrow")
                   ? Times(ButtonColour(sprite), tint)
                   : tint;
  if (pressed) base = Shade(base, 0.72f);
  base = Shade(base, dim);
  const Color light = Shade(base, 1.25f), dark = Shade(base, 0.8f);
  const float outline = std::max(1.5f, std::min(w, h) * 0.04f);
  const bool round = std::fabs(w - h) < 0.12f * std::max(w, h);
  if (round) {
    Button(list, centre, radius * (pressed ? 0.94f : 1.0f), Shade(base, 1.15f),
           {1, 1, 1, 0.85f * base.a});
  } else {
    const float r = std::min(h * 0.3f, w * 0.3f);
    const float dy = pressed ? h * 0.04f : 0;
    FillRoundedRect(list, {min.x, min.y + h * 0.06f}, {max.x, max.y + h * 0.06f},
                    Rgba({0, 0, 0, 0.35f * base.a}), r);
    GradientRect(list, {min.x, min.y + dy}, {max.x, max.y + dy}, light, dark, r);
    list.AddRect({min.x, min.y + dy}, {max.x, max.y + dy}, Rgba({1, 1, 1, 0.7f * base.a}), r, 0,
                 outline);
  }
  // Image-based buttons carry their meaning in the picture.
  const ImU32 ink = Rgba({1, 1, 1, base.a});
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
    for (float dy : {-0.55f, 0.0f, 0.55f}) {
      FillRoundedRect(list, {centre.x - u * 0.7f, centre.y + u * (dy - 0.14f)},
                      {centre.x + u * 0.7f, centre.y + u * (dy + 0.14f)}, ink, u * 0.1f);
    }
  } else if (Contains(sprite, "button_corner") || Contains(sprite, "button_throw")) {
    DrawText(list, Contains(sprite, "corner") ? "KICK" : "THROW", min, max, h * 0.26f,
             {1, 1, 1, base.a}, TextAnchor::MiddleCenter, Style::Bold, false);
  }
}

void UiRenderer::Backdrop(ImDrawList& list, ImVec2 min, ImVec2 max, bool celebration, Color tint) {
  const float w = max.x - min.x, h = max.y - min.y;
  const Color top = celebration ? Color{0.35f, 0.14f, 0.45f} : Color{0.03f, 0.1f, 0.22f};
  const Color mid = celebration ? Color{0.75f, 0.4f, 0.1f} : Color{0.06f, 0.3f, 0.22f};
  list.AddRectFilledMultiColor(min, {max.x, min.y + h * 0.62f}, Rgba(Times(top, tint)),
                               Rgba(Times(top, tint)), Rgba(Times(mid, tint)),
                               Rgba(Times(mid, tint)));
  // A pitch in perspective below the horizon, mown in stripes.
  const float horizon = min.y + h * 0.62f;
  list.AddRectFilled({min.x, horizon}, max, Rgba(Times({0.13f, 0.43f, 0.17f}, tint)));
  constexpr int kStripes = 10;
  for (int i = 0; i < kStripes; i += 2) {
    const float a = static_cast<float>(i) / kStripes, b = static_cast<float>(i + 1) / kStripes;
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
    const ImVec2 lamp{min.x + w * fx, min.y - h * 0.05f};
    Disc(list, lamp, h * 0.16f, Rgba({1, 0.95f, 0.8f, 0.1f * tint.a}));
    list.AddTriangleFilled(lamp, {min.x + w * (fx < 0.5f ? 0.3f : 0.55f), max.y},
                           {min.x + w * (fx < 0.5f ? 0.45f : 0.7f), max.y},
                           Rgba({1, 1, 0.9f, 0.05f * tint.a}));
  }
  if (celebration) {
    for (uint32_t i = 0; i < 140; ++i) {
      uint32_t k = (i + 1) * 2654435761U;
      k ^= k >> 15;
      k *= 2246822519U;
      k ^= k >> 13;
      const float x = min.x + w * static_cast<float>(k & 1023) / 1023;
      const float y = min.y + h * static_cast<float>((k >> 10) & 1023) / 1023;
      constexpr Color kConfetti[] = {
          {1, 0.85f, 0.2f}, {1, 1, 1}, {0.9f, 0.2f, 0.3f}, {0.3f, 0.7f, 1}};
      list.AddRectFilled({x, y}, {x + h * 0.012f, y + h * 0.02f},
                         Rgba(Times(kConfetti[i % 4], tint)));
    }
  }
}

void UiRenderer::DrawRetained(Engine& engine, ImDrawList& list, int width, int height,
                              bool diagnostics, bool overlays) {
  UiSystem* ui = engine.Module<UiSystem>();
  if (!ui) return;
  for (UiRect* rect : ui->DrawOrder()) {
    GameObject& o = rect->gameObject();
    if (!diagnostics && UnderDiagnostic(o)) continue;
    const Transform* root = &o.transform();
    while (root->parent()) root = root->parent();
    const Canvas* canvas = root->gameObject().GetComponent<Canvas>();
    if ((canvas && canvas->sortOrder >= kOverlaySortOrder) != overlays) continue;
    const Rect r = ui->ScreenRect(rect);
    const ImVec2 min = TopLeft(r, height), max = BottomRight(r, height);
    const UiButton* button = o.GetComponent<UiButton>();
    const bool usable = !button || (button->interactable && button->isActiveAndEnabled());
    const bool pressed = button && button->pressed();
    for (const UiImage* image : o.GetComponents<UiImage>()) {
      if (image->isActiveAndEnabled()) {
        DrawSprite(list, image->sprite, min, max, image->color, pressed, usable);
      }
    }
    // An older picture that lives on a rect is drawn in the rect's turn, under its labels.
    if (const ScreenTexture* picture = o.GetComponent<ScreenTexture>();
        picture && picture->isActiveAndEnabled()) {
      const Rect shown = picture->ScreenRect(static_cast<float>(width), static_cast<float>(height));
      DrawSprite(list, picture->texture, TopLeft(shown, height), BottomRight(shown, height),
                 picture->color, false, true);
    }
    for (const UiText* text : o.GetComponents<UiText>()) {
      if (!text->isActiveAndEnabled()) continue;
      const float pixels = static_cast<float>(text->fontSize) * ui->PixelScale(rect);
      DrawText(list, text->text, min, max, pixels, text->color, text->alignment, Style::Bold, true);
    }
  }
}

void UiRenderer::DrawScreenControls(Engine& engine, ImDrawList& list, int width, int height) {
  // Their object's x and y place them in fractions of the screen, z orders them.
  struct Item {
    float z;
    uint64_t order;
    const ScreenTexture* texture;
    const ScreenText* text;
  };
  std::vector<Item> items;
  for (const ScreenTexture* t : engine.FindObjectsOfType<ScreenTexture>()) {
    // Those on a rect were drawn with the retained screen.
    if (t->isActiveAndEnabled() && !t->gameObject().GetComponent<UiRect>())
      items.push_back({t->transform().position().z, t->gameObject().order(), t, nullptr});
  }
  for (const ScreenText* t : engine.FindObjectsOfType<ScreenText>()) {
    if (t->isActiveAndEnabled())
      items.push_back({t->transform().position().z, t->gameObject().order(), nullptr, t});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.z != b.z ? a.z < b.z : a.order < b.order;
  });
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  for (const Item& item : items) {
    if (item.texture) {
      const Rect r = item.texture->ScreenRect(w, h);
      DrawSprite(list, item.texture->texture, TopLeft(r, height), BottomRight(r, height),
                 item.texture->color, false, true);
    } else {
      const ScreenText& t = *item.text;
      const Vec3 at = t.transform().position();
      const Vec2 p{t.pixelOffset.x + at.x * w, t.pixelOffset.y + at.y * h};
      const float size = static_cast<float>(t.fontSize);
      // The anchor point sits at the offset: build a box round it that puts the text there.
      const int column = static_cast<int>(t.anchor) % 3, row = static_cast<int>(t.anchor) / 3;
      const float boxW = 4000, boxH = size * 1.2f;
      const float x0 = p.x - boxW * (column == 0 ? 0 : column == 1 ? 0.5f : 1);
      const float top = h - p.y - boxH * (row == 0 ? 0 : row == 1 ? 0.5f : 1);
      DrawText(list, t.text, {x0, top}, {x0 + boxW, top + boxH}, size, t.color, t.anchor,
               Style::Bold, false);
    }
  }
}

void UiRenderer::DrawImmediate(Engine& engine, ImDrawList& list, int height) {
  UiSystem* ui = engine.Module<UiSystem>();
  if (!ui) return;
  const float base = std::max(13.0f, 16.0f * static_cast<float>(height) / 720);
  for (const GuiDrawCommand& c : ui->gui().drawList()) {
    const ImVec2 min{c.rect.x, c.rect.y}, max{c.rect.x + c.rect.width, c.rect.y + c.rect.height};
    const float size = c.fontSize > 0 ? static_cast<float>(c.fontSize) : base;
    if (c.clip) {
      list.PushClipRect({c.clip->x, c.clip->y},
                        {c.clip->x + c.clip->width, c.clip->y + c.clip->height}, true);
    }
    switch (c.kind) {
      case GuiDrawCommand::Kind::Texture:
        DrawSprite(list, c.texture, min, max, c.color, false, true);
        break;
      case GuiDrawCommand::Kind::Label:
        DrawText(list, c.text, min, max, size, c.color, c.alignment, Style::Regular, true);
        break;
      case GuiDrawCommand::Kind::Button: {
        const float r = std::min(6.0f, c.rect.height * 0.2f);
        const Color fill =
            Times(c.pressed ? Color{0.22f, 0.25f, 0.3f, 0.95f} : Color{0.32f, 0.36f, 0.42f, 0.92f},
                  c.color);
        FillRoundedRect(list, min, max, Rgba(fill), r);
        list.AddRect(min, max, Rgba({1, 1, 1, 0.45f}), r, 0, 1.5f);
        DrawText(list, c.text, min, max,
                 c.fontSize > 0 ? size : std::min(base, c.rect.height * 0.6f), {1, 1, 1, 1},
                 TextAnchor::MiddleCenter, Style::Bold, true);
        break;
      }
      case GuiDrawCommand::Kind::Window: {
        const float title = std::min(base * 1.5f, c.rect.height);
        FillRoundedRect(list, min, max, Rgba(Times({0.08f, 0.1f, 0.16f, 0.9f}, c.color)), 6);
        FillRoundedRect(list, min, {max.x, min.y + title},
                        Rgba(Times({0.16f, 0.3f, 0.55f, 0.95f}, c.color)), 6,
                        ImDrawFlags_RoundCornersTop);
        list.AddRect(min, max, Rgba({1, 1, 1, 0.3f}), 6, 0, 1.5f);
        DrawText(list, c.text, min, {max.x, min.y + title}, base, {1, 1, 1, 1},
                 TextAnchor::MiddleCenter, Style::Bold, false);
        break;
      }
    }
    if (c.clip) list.PopClipRect();
  }
}

void UiRenderer::DrawOverlay(ImDrawList& list, int width, int height, const Overlay& overlay) {
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = h / 720;
  if (overlay.focus) {
    // A ring a little outside the button, so its own look stays as it is.
    const float gap = 5 * unit;
    const ImVec2 min = TopLeft(*overlay.focus, height), max = BottomRight(*overlay.focus, height);
    const ImVec2 a{min.x - gap, min.y - gap}, b{max.x + gap, max.y + gap};
    const float w = b.x - a.x, h = b.y - a.y;
    const bool round = std::fabs(w - h) < 0.12f * std::max(w, h);
    const float rounding = round ? std::min(w, h) / 2 : std::min(w, h) * 0.12f + gap;
    list.AddRect(a, b, Rgba({0, 0, 0, 0.45f}), rounding, 0, Whole(6 * unit));
    list.AddRect(a, b, Rgba({1, 0.84f, 0.15f, 1}), rounding, 0, Whole(3 * unit));
  }
  if (overlay.frameRate) {
    // At the bottom in the middle, between a match's stick and its buttons and below the menus'
    // buttons, just over the stick's read-outs that show with it.
    char line[64];
    std::snprintf(line, sizeof line, "%.0f fps  %.1f ms", overlay.framesPerSecond,
                  overlay.frameMilliseconds);
    const ImVec2 min{w / 2 - 91 * unit, h - 60 * unit}, max{w / 2 + 91 * unit, h - 30 * unit};
    FillRoundedRect(list, min, max, Rgba({0, 0, 0, 0.6f}), 5);
    DrawText(list, line, min, max, 17 * unit, {0.6f, 1, 0.6f}, TextAnchor::MiddleCenter,
             Style::Regular, false);
  }
  if (!overlay.notice.empty() && overlay.noticeAlpha > 0) {
    const float a = Clamp01(overlay.noticeAlpha);
    const ImVec2 min{w / 2 - 330 * unit, h - 110 * unit}, max{w / 2 + 330 * unit, h - 66 * unit};
    FillRoundedRect(list, min, max, Rgba({0.05f, 0.05f, 0.08f, 0.8f * a}), 22 * unit);
    DrawText(list, overlay.notice, min, max, 19 * unit, {1, 1, 1, a}, TextAnchor::MiddleCenter,
             Style::Regular, false);
  }
  if (overlay.help) {
    static constexpr const char* kRows[][2] = {
        {"Move", "W A S D  or  arrow keys  (drag the on-screen stick with the mouse)"},
        {"Pass", "X,  J  or  E"},
        {"Shoot", "K  or  Space"},
        {"Tackle", "L  or  C"},
        {"Sprint", "Shift  (hold)"},
        {"Pause / resume", "P,  or Escape in a match"},
        {"Back", "Escape  (outside a match)"},
        {"Menus", "arrows or Tab / Shift+Tab pick a button,  Return or Space press it"},
        {"Team screens", "Left / Right  (or the d-pad)  change the team"},
        {"Gamepad", "left stick, A shoot, X pass, B tackle, RB sprint, Start pause, Back"},
        {"Gamepad menus", "d-pad picks a button,  A presses it"},
        {"Full screen", "F11"},
        {"Frame rate", "F3  (with the stick's read-outs)"},
        {"Screenshot", "F12  (PNG into the data directory)"},
        {"This help", "F1  (pauses a match while it shows)"},
    };
    const float rowH = 34 * unit, panelW = 860 * unit;
    const float panelH = rowH * (std::size(kRows) + 2.2f);
    const ImVec2 min{(w - panelW) / 2, (h - panelH) / 2}, max{min.x + panelW, min.y + panelH};
    list.AddRectFilled({0, 0}, {w, h}, Rgba({0, 0, 0, 0.45f}));
    DrawSprite(list, "ui/panel", min, max, {1, 1, 1, 1}, false, true);
    DrawText(list, "CONTROLS", {min.x, min.y + 8 * unit}, {max.x, min.y + rowH * 1.4f}, 30 * unit,
             {1, 0.85f, 0.2f}, TextAnchor::MiddleCenter, Style::Bold, false);
    float y = min.y + rowH * 1.6f;
    for (const auto& row : kRows) {
      DrawText(list, row[0], {min.x + 30 * unit, y}, {min.x + 250 * unit, y + rowH}, 20 * unit,
               {0.75f, 0.88f, 1}, TextAnchor::MiddleLeft, Style::Bold, false);
      DrawText(list, row[1], {min.x + 260 * unit, y}, {max.x - 20 * unit, y + rowH}, 19 * unit,
               {1, 1, 1}, TextAnchor::MiddleLeft, Style::Regular, false);
      y += rowH;
    }
  }
}

void UiRenderer::Draw(Engine& engine, int width, int height, const Overlay& overlay,
                      bool sceneDrawn) {
  if (!wanted_.empty()) RebuildFonts();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
  io.DisplayFramebufferScale = {1, 1};
  io.DeltaTime = 1.0f / 60;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  if (!sceneDrawn) {
    Backdrop(list, {0, 0}, {static_cast<float>(width), static_cast<float>(height)}, false,
             {1, 1, 1, 1});
  }
  DrawRetained(engine, list, width, height, overlay.frameRate, false);
  DrawScreenControls(engine, list, width, height);
  DrawImmediate(engine, list, height);
  DrawRetained(engine, list, width, height, overlay.frameRate, true);
  DrawOverlay(*ImGui::GetForegroundDrawList(), width, height, overlay);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sevens::platform
