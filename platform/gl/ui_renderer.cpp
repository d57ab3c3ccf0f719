/*
 * Draws the flat layer of a frame with ImGui used as a batcher of triangles and glyphs; no ImGui
 * window is opened. Draw records back to front into ImGui's background list: a backdrop if there
 * is no scene, the retained UI, loose screen controls, immediate commands and overlay canvases,
 * then the application's own overlay into the foreground list. The drawing methods end in
 * DrawSprite, DrawText or plain shapes, in pixels from the top left. FontFor notes missing sizes
 * in wanted_, and the next Draw bakes them before its frame opens. Construction, drawing and
 * destruction need the GL context to be current.
 */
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
#include "platform/gl/drawn_sprites.h"
#include "platform/gl/gl_objects.h"
#include "platform/gl/ui_shapes.h"

namespace sevens::platform {
namespace {

// Sizes are baked on a grid 10 % apart: any size is drawn from one at most 5 % off.
int GridStep(float pixels) {
  // The number of 10 % steps from 10 pixels, rounded: 20 pixels is 7.27 steps, so step 7, which
  // GridSize turns back into 19. The floor of 6 keeps zero and negative sizes away from the
  // logarithm.
  return static_cast<int>(std::lround(std::log(std::max(pixels, 6.0f) / 10.0f) / std::log(1.1f)));
}
float GridSize(int step) { return std::round(10.0f * std::pow(1.1f, static_cast<float>(step))); }

// The climb starts at the object itself, so a mark on any ancestor covers everything below it.
bool UnderDiagnostic(const GameObject& o) {
  for (const Transform* t = &o.transform(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<UiDiagnostic>()) return true;
  }
  return false;
}

// ImGui's own top-left pixels for a bottom-left rect.
ImVec2 TopLeft(const Rect& r, int height) {
  // The rect's top edge is y plus height when y points up: y 10 and height 30 on a 720-pixel
  // screen become 680 at the top and 710 at the bottom.
  return {r.x, static_cast<float>(height) - r.y - r.height};
}
ImVec2 BottomRight(const Rect& r, int height) {
  return {r.x + r.width, static_cast<float>(height) - r.y};
}

}  // namespace

UiRenderer::UiRenderer(TextureLibrary& textures, const Fonts& fonts)
    : textures_(textures), faces_(fonts) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Coarser curves: every triangle counts on a software rasteriser.
  ImGui::GetStyle().CircleTessellationMaxError = 1.2f;
  // With null names ImGui writes neither its settings file nor its log into the working directory.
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
  // The backend keeps its data in the ImGui context, so it has to shut down before the context
  // goes.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext();
}

void UiRenderer::RebuildFonts() {
  ImGuiIO& io = ImGui::GetIO();
  // Sizes already baked are asked for again, since clearing the atlas destroys every font; without
  // this a new size would push out the old ones. Font pointers from before a rebuild are dead,
  // which is why fonts_ is emptied too. This must run outside an ImGui frame, while the atlas is
  // unlocked.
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
      // A face without data falls back to ImGui's own font at the same size, so the key still gets
      // an entry and is not asked for again each frame.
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
  // One texture name is kept for life and refilled on each rebuild, leaving a single object for
  // the destructor to delete.
  if (fontTexture_ == 0) glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  // The texture has no mipmaps, and GL's default filter expects them: left at that, the texture
  // would be incomplete and text would not show properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Unpack settings are global to the GL context and other uploads may have changed them; the
  // atlas rows are tightly packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
  // The atlas lives on in the texture and the glyphs' places in the fonts; its pixels would only
  // take memory.
  io.Fonts->ClearTexData();
  // Drops the list of what was baked. The fonts keep their glyph places, and the next rebuild adds
  // each font anew.
  io.Fonts->ClearInputData();
}

ImFont* UiRenderer::FontFor(float pixels, Style style) {
  // Step 32 is 211 pixels; larger text is scaled up from it, so one huge label cannot swell the
  // atlas.
  const int step = std::min(GridStep(pixels), 32);
  auto exact = fonts_.find({style, step});
  if (exact != fonts_.end()) return exact->second;
  // Noted for the rebuild at the start of the next Draw. It cannot happen here, in the middle of a
  // frame, because the glyphs already recorded point into the current atlas.
  wanted_.insert({style, step});
  // Until the atlas has it, the nearest baked size of the style stands in.
  ImFont* best = fonts_.begin()->second;
  int bestDistance = 1 << 20;
  for (const auto& [key, font] : fonts_) {
    if (key.first != style) continue;
    // Distance is counted in steps, so it compares ratios: for step 12 with 9 and 13 baked, 13
    // stands in. Text is drawn at the requested size either way, just less sharply.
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
      // Words are measured at the requested size. Two spaces in a row give an empty word of width
      // 0, which changes nothing.
      widest = std::max(
          widest, probe->CalcTextSizeA(pixels, 1e9f, 0, text.data() + begin, text.data() + end).x);
      begin = end + 1;
    }
    // A 200-pixel word in a 150-pixel rect shrinks the whole text to 0.75 * 0.97 of its size; the
    // 3 % in hand keeps rounding from breaking the word after all.
    if (widest > width) pixels *= width / widest * 0.97f;
  }
  // Looked up again because the shrunk size may fall on another step of the grid.
  ImFont* font = FontFor(pixels, style);
  const float scale = pixels / font->FontSize;
  // Break into lines: at newlines, and where a line would run past the rect.
  std::vector<std::pair<const char*, const char*>> lines;
  // Lines are kept as pairs of pointers into `text`, so nothing is copied.
  const char* p = text.data();
  const char* end = text.data() + text.size();
  while (p < end) {
    const char* lineEnd = std::find(p, end, '\n');
    const char* q = p;
    while (q < lineEnd) {
      const char* cut =
          wrap && width > pixels ? font->CalcWordWrapPositionA(scale, q, lineEnd, width) : lineEnd;
      // If the wrap finds no room for even one character, the rest of the line is taken whole;
      // otherwise q would stand still and the loop would not end.
      if (cut == q) cut = lineEnd;
      lines.push_back({q, cut});
      // Spaces at the break are skipped, so the next line does not start indented.
      q = cut;
      while (q < lineEnd && *q == ' ') ++q;
    }
    // Keeps blank lines: "a", two newlines and "b" make three lines. A newline at the very end
    // adds none.
    if (lineEnd == p) lines.push_back({p, p});
    p = lineEnd < end ? lineEnd + 1 : end;
  }
  const float lineHeight = pixels * 1.12f;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Relies on the anchor's values running left to right, then top to bottom: 4 gives column 1 and
  // row 1, the centre.
  const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // Nothing is clipped: a block taller than the rect runs over both edges when centred, or over
  // the far edge otherwise.
  float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - blockHeight) / 2 : max.y - blockHeight;
  const bool shadow = pixels >= 15 && colour.a > 0.5f;
  for (const auto& [b, e] : lines) {
    const float w = font->CalcTextSizeA(pixels, 1e9f, 0, b, e).x;
    const float x = column == 0 ? min.x : column == 1 ? (min.x + max.x - w) / 2 : max.x - w;
    // Whole pixels keep the glyphs' edges crisp; a fractional position would blur them.
    const ImVec2 at{std::round(x), std::round(y + (lineHeight - pixels) / 2)};
    if (shadow) {
      // The shadow's offset grows with the text, 3 pixels at size 50, but stays at least 1 so it
      // shows on small text.
      const float d = std::max(1.0f, std::round(pixels * 0.06f));
      list.AddText(font, pixels, {at.x + d, at.y + d}, Rgba({0, 0, 0, 0.55f * colour.a}), b, e);
    }
    list.AddText(font, pixels, at, Rgba(colour), b, e);
    y += lineHeight;
  }
}

SpritePen UiRenderer::Pen(ImDrawList& list) {
  // BuiltInTexture paints this name, which the dereference below relies on.
  const GpuTexture* disc = textures_.Find("fx/disc");
  // The callback holds references to this renderer and to the list, so the pen must not outlive
  // either; callers use it at once.
  return {list, reinterpret_cast<ImTextureID>(static_cast<intptr_t>(disc->id)),
          [this, &list](std::string_view text, ImVec2 min, ImVec2 max, float pixels, Color colour) {
            DrawText(list, text, min, max, pixels, colour, TextAnchor::MiddleCenter, Style::Bold,
                     false);
          }};
}

void UiRenderer::DrawSprite(ImDrawList& list, std::string_view sprite, ImVec2 min, ImVec2 max,
                            Color tint, bool pressed, bool enabled) {
  if (tint.a <= 0 || max.x <= min.x || max.y <= min.y) return;
  // A pressed look can come from the button's state or from the sprite's name alone.
  pressed = pressed || sprite.ends_with("_pressed") || sprite.ends_with("_held");
  const float dim = enabled ? 1.0f : 0.55f;
  if (const GpuTexture* t = textures_.Find(sprite)) {
    // For a picture, pressed takes precedence over disabled: it is shaded to 0.75 even when `dim`
    // is 0.55.
    const Color c = Shade(tint, pressed ? 0.75f : dim);
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->id)), min, max, {0, 0},
                  {1, 1}, Rgba(c));
    return;
  }
  // Nobody paints this name, so it is built from shapes. Here both states are passed on, rather
  // than one replacing the other.
  DrawDrawnSprite(Pen(list), sprite, min, max, tint, pressed, dim);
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
    // Draw calls this twice, with `overlays` false and then true, and a rect passes this test in
    // just one of the two. Roots without a canvas count as ordinary screens.
    if ((canvas && canvas->sortOrder >= kOverlaySortOrder) != overlays) continue;
    const Rect r = ui->ScreenRect(rect);
    const ImVec2 min = TopLeft(r, height), max = BottomRight(r, height);
    const UiButton* button = o.GetComponent<UiButton>();
    // Rects without a button count as usable, so plain images are not dimmed.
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
      // The picture is placed by its own rectangle, not by that of the rect it lives on; the rect
      // decides just when it is drawn.
      const Rect shown = picture->ScreenRect(static_cast<float>(width), static_cast<float>(height));
      DrawSprite(list, picture->texture, TopLeft(shown, height), BottomRight(shown, height),
                 picture->color, false, true);
    }
    for (const UiText* text : o.GetComponents<UiText>()) {
      if (!text->isActiveAndEnabled()) continue;
      // Font sizes are in the canvas's units: size 20 at a scale of 1.5 is 30 pixels.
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
    // One of these two pointers is set and the other null; the drawing loop tells the kinds apart
    // by that.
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
  // Lower z is drawn first and so lies underneath, with the object's order settling ties. Being
  // stable, the sort keeps an object's pictures before its texts, as they were collected, so its
  // text stays on top.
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
      // A fraction of the screen plus an offset in pixels, y upwards: x 0.5 with an offset of 10
      // on a 1280-pixel screen is 650.
      const Vec2 p{t.pixelOffset.x + at.x * w, t.pixelOffset.y + at.y * h};
      const float size = static_cast<float>(t.fontSize);
      // The anchor point sits at the offset: build a box round it that puts the text there.
      const int column = static_cast<int>(t.anchor) % 3, row = static_cast<int>(t.anchor) / 3;
      // The text is not wrapped, so the width serves just to give DrawText something to align in:
      // a centred anchor puts the box's middle on the point, a right one its right edge.
      const float boxW = 4000, boxH = size * 1.2f;
      const float x0 = p.x - boxW * (column == 0 ? 0 : column == 1 ? 0.5f : 1);
      // The subtraction from h turns y over. A top anchor hangs the box below the point, a bottom
      // one stands it above.
      const float top = h - p.y - boxH * (row == 0 ? 0 : row == 1 ? 0.5f : 1);
      DrawText(list, t.text, {x0, top}, {x0 + boxW, top + boxH}, size, t.color, t.anchor,
               Style::Bold, false);
    }
  }
}

void UiRenderer::DrawImmediate(Engine& engine, ImDrawList& list, int height) {
  UiSystem* ui = engine.Module<UiSystem>();
  if (!ui) return;
  // 16 pixels at a height of 720 and 24 at 1080; the floor of 13 takes over below a height of 585.
  const float base = std::max(13.0f, 16.0f * static_cast<float>(height) / 720);
  for (const GuiDrawCommand& c : ui->gui().drawList()) {
    // Immediate rects already count from the top left, so unlike the retained ones they are not
    // flipped.
    const ImVec2 min{c.rect.x, c.rect.y}, max{c.rect.x + c.rect.width, c.rect.y + c.rect.height};
    const float size = c.fontSize > 0 ? static_cast<float>(c.fontSize) : base;
    // The clip is pushed and popped within one command, so it cannot leak into the next; the two
    // tests of c.clip must stay paired.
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
        // A size the caller set is kept. Otherwise the label takes at most 60 % of the button's
        // height, so a button 20 pixels high gets text of 12.
        DrawText(list, c.text, min, max,
                 c.fontSize > 0 ? size : std::min(base, c.rect.height * 0.6f), {1, 1, 1, 1},
                 TextAnchor::MiddleCenter, Style::Bold, true);
        break;
      }
      case GuiDrawCommand::Kind::Window: {
        const float title = std::min(base * 1.5f, c.rect.height);
        FillRoundedRect(list, min, max, Rgba(Times({0.08f, 0.1f, 0.16f, 0.9f}, c.color)), 6);
        // Only the top corners are rounded, so the title bar follows the window's outline above
        // and meets its body in a straight line below.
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
  // Overlay measures are written for a screen 720 high: one unit is 1 pixel there and 1.5 at 1080.
  const float unit = h / 720;
  if (overlay.focus) {
    // A ring a little outside the button, so its own look stays as it is.
    const float gap = 5 * unit;
    const ImVec2 min = TopLeft(*overlay.focus, height), max = BottomRight(*overlay.focus, height);
    const ImVec2 a{min.x - gap, min.y - gap}, b{max.x + gap, max.y + gap};
    const float w = b.x - a.x, h = b.y - a.y;
    // A nearly square outline is taken for a round button and gets a circle. At 100 by 108 the
    // sides differ by 8, under the limit of 12.96; at 100 by 120 the corners are just slightly
    // rounded.
    const bool round = std::fabs(w - h) < 0.12f * std::max(w, h);
    const float rounding = round ? std::min(w, h) / 2 : std::min(w, h) * 0.12f + gap;
    // The dark stroke is twice as wide and drawn first, so it shows on both sides of the yellow
    // one and sets the ring off from bright backgrounds.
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
    // Box and text fade with the same alpha, so the notice goes as one piece.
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
    // The height follows the number of rows, with 2.2 more for the title and margins: 15 rows take
    // 584.8 units. Up to 18 rows fit into the 720 available.
    const float panelH = rowH * (std::size(kRows) + 2.2f);
    const ImVec2 min{(w - panelW) / 2, (h - panelH) / 2}, max{min.x + panelW, min.y + panelH};
    // Darkens the whole screen below the panel, including the notice and the other overlay parts
    // recorded before it.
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
  // ImGui needs a positive time step; nothing drawn here is animated by it, so a fixed value will
  // do.
  io.DeltaTime = 1.0f / 60;
  // The backend's frame is opened before ImGui's own, the order the backend asks for.
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  if (!sceneDrawn) {
    DrawBackdrop(Pen(list), {0, 0}, {static_cast<float>(width), static_cast<float>(height)}, false,
                 {1, 1, 1, 1});
  }
  // The frame rate switch also decides whether diagnostic rects show, here and in the second pass.
  DrawRetained(engine, list, width, height, overlay.frameRate, false);
  DrawScreenControls(engine, list, width, height);
  DrawImmediate(engine, list, height);
  // Overlay canvases come after the immediate commands, so they cover them, while the
  // application's overlay in the foreground list lies above both.
  DrawRetained(engine, list, width, height, overlay.frameRate, true);
  DrawOverlay(*ImGui::GetForegroundDrawList(), width, height, overlay);
  // Closes the lists; the draw data below is valid after this and until the next NewFrame.
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace sevens::platform
