// Looks at a screenshot of the desktop game and says whether it shows what it should.
//   check_screenshot match FILE    a match: pitch in the lower middle, figures, HUD, a varied
//   picture check_screenshot varied FILE   any screen: not blank, not a single colour
//   check_screenshot adlog FILE    the ad log window at the top left: green and red lines
//   check_screenshot plugintest FILE   the ad test screen: seven grey full-width buttons
//   check_screenshot housead FILE   the house ad: the served blue picture over the middle, its
//                                   close button at the top right, the banner under its shade
//   check_screenshot social FILE   the main menu with the follow panel on the right (its
//                                  Facebook button and reward) and a toast at the bottom
// Prints what it measured; exits 1 when a check fails.
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <type_traits>

namespace {

struct Image {
  int width = 0, height = 0;
  unsigned char* data = nullptr;
  const unsigned char* At(int x, int y) const {
    return data + (static_cast<size_t>(y) * width + x) * 3;
  }
};

bool Grass(const unsigned char* c) { return c[1] > c[0] + 12 && c[1] > c[2] + 12; }
float Luma(const unsigned char* c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

// The share of pixels in a box of fractions of the image for which `test` holds, given the pixel
// or its place.
template <class Test>
double Share(const Image& im, double x0, double y0, double x1, double y1, Test test) {
  size_t hit = 0, all = 0;
  for (int y = static_cast<int>(y0 * im.height); y < static_cast<int>(y1 * im.height); ++y) {
    for (int x = static_cast<int>(x0 * im.width); x < static_cast<int>(x1 * im.width); ++x) {
      ++all;
      bool holds;
      if constexpr (std::is_invocable_v<Test, int, int>) {
        holds = test(x, y);
      } else {
        holds = test(im.At(x, y));
      }
      if (holds) ++hit;
    }
  }
  return all ? static_cast<double>(hit) / all : 0;
}

int failures = 0;
void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: check_screenshot match|paused|adlog|plugintest|varied FILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  Image im;
  int channels = 0;
  im.data = stbi_load(argv[2], &im.width, &im.height, &channels, 3);
  if (!im.data) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 2;
  }
  // Spread: distinct colours at 4 bits a channel, and the spread of brightness.
  std::set<int> colours;
  double sum = 0, squares = 0;
  const size_t n = static_cast<size_t>(im.width) * im.height;
  for (int y = 0; y < im.height; ++y) {
    for (int x = 0; x < im.width; ++x) {
      const unsigned char* c = im.At(x, y);
      colours.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
      const float l = Luma(c);
      sum += l;
      squares += l * l;
    }
  }
  const double mean = sum / n, spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
  Check(colours.size() >= 40, "distinct colours: " + std::to_string(colours.size()));
  Check(spread >= 12, "brightness spread: " + std::to_string(spread));
  if (mode == "match") {
    const double grass = Share(im, 0.3, 0.55, 0.7, 0.85, Grass);
    Check(grass >= 0.5, "grass in the lower middle: " + std::to_string(grass));
    // Figures and the ball round the middle, where the camera keeps the ball: pixels that are
    // neither grass nor the white lines, clear of the controls at the sides.
    const double other = Share(im, 0.3, 0.2, 0.7, 0.65, [](const unsigned char* c) {
      return !Grass(c) && !(c[0] > 200 && c[1] > 200 && c[2] > 200);
    });
    Check(other >= 0.002, "figures round the ball: " + std::to_string(other));
    // The HUD: the score panel at the top centre holds dark panel and bright text.
    const double dark =
        Share(im, 0.35, 0.0, 0.65, 0.12, [](const unsigned char* c) { return Luma(c) < 60; });
    const double bright =
        Share(im, 0.35, 0.0, 0.65, 0.12, [](const unsigned char* c) { return Luma(c) > 200; });
    Check(dark >= 0.1 && bright >= 0.01,
          "score panel: dark " + std::to_string(dark) + ", bright " + std::to_string(bright));
    // The action buttons in the bottom-right corner: strongly coloured. Two of the four show
    // while the user's side is without the ball (sprint and tackle), which is where the
    // autoplay may be at the moment of the picture.
    const double buttons = Share(im, 0.7, 0.6, 1.0, 1.0, [](const unsigned char* c) {
      const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
      return hi - lo > 90 && !Grass(c);
    });
    Check(buttons >= 0.03, "action buttons: " + std::to_string(buttons));
    // One set of controls: down the left edge, above the stick, nothing stands over the pitch
    // (the older pause, play and menu pictures once did).
    // The older menu picture is a block of blue in its own band. Blue specks of the crowd and
    // the lettered boards come down the left edge too when play is near the user's goal, so only
    // blue that fills a square round the pixel counts.
    const auto blueAt = [&](int x, int y) {
      const unsigned char* c = im.At(x, y);
      return c[2] > c[1] + 20 && c[2] > c[0] + 30;
    };
    const double blue = Share(im, 0.015, 0.36, 0.1, 0.52, [&](int x, int y) {
      constexpr int r = 4;
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          if (!blueAt(x + dx, y + dy)) return false;
        }
      }
      return true;
    });
    Check(blue < 0.02, "no older buttons down the left edge: " + std::to_string(blue));
  }
  if (mode == "paused") {
    // The score line is out of view: none of its light grey digits at the top centre, even
    // dimmed by the pause panel's backdrop, where only the darkened stands remain.
    const double digits = Share(im, 0.35, 0.0, 0.65, 0.12, [](const unsigned char* c) {
      const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
      return Luma(c) > 90 && hi - lo < 30;
    });
    Check(digits < 0.004, "no score line at the top centre: digits " + std::to_string(digits));
  }
  if (mode == "adlog") {
    // The window covers the left third of the screen down to about four fifths of its height.
    const double green = Share(im, 0, 0.1, 0.33, 0.75, [](const unsigned char* c) {
      return c[1] > 180 && c[0] < 100 && c[2] < 100;
    });
    const double red = Share(im, 0, 0.1, 0.33, 0.75, [](const unsigned char* c) {
      return c[0] > 180 && c[1] < 80 && c[2] < 80;
    });
    Check(green >= 0.003, "green lines in the ad log window: " + std::to_string(green));
    Check(red >= 0.01, "red lines in the ad log window: " + std::to_string(red));
    const double elsewhere = Share(im, 0.4, 0.1, 1.0, 0.75, [](const unsigned char* c) {
      return c[0] > 180 && c[1] < 80 && c[2] < 80;
    });
    Check(elsewhere < 0.002, "no red lines right of the window: " + std::to_string(elsewhere));
  }
  if (mode == "plugintest") {
    // Button i's middle row: a hundredth of the height above each, 60 pixels of margin, a tenth
    // of the height tall.
    auto grey = [](const unsigned char* c) {
      return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < 40;
    };
    for (int i = 0; i < 7; ++i) {
      const double top = 0.01 * (i + 1) + 60.0 / im.height + 0.1 * i;
      const double row = Share(im, 0.02, top + 0.045, 0.98, top + 0.055, grey);
      Check(row >= 0.9,
            "button " + std::to_string(i) + " across the screen: " + std::to_string(row));
    }
  }
  if (mode == "housead") {
    // The served picture runs from dark to light blue; the page's shade darkens the edges.
    const double picture = Share(im, 0.2, 0.2, 0.8, 0.8, [](const unsigned char* c) {
      return c[2] > 170 && c[2] > c[0] + 20 && c[1] > 80;
    });
    Check(picture >= 0.8, "the house-ad picture over the middle: " + std::to_string(picture));
    const double edges =
        Share(im, 0.0, 0.2, 0.03, 0.8, [](const unsigned char* c) { return Luma(c) < 60; });
    Check(edges >= 0.8, "the shade at the edges: " + std::to_string(edges));
    // Above the picture, where the ad banner stands, the shade covers it too: nothing bright.
    const double banner =
        Share(im, 0.3, 0.0, 0.7, 0.05, [](const unsigned char* c) { return Luma(c) > 120; });
    Check(banner < 0.01, "the page over the banner: bright " + std::to_string(banner));
  }
  if (mode == "social") {
    // The panel: dark blue down the right-hand side, beside the menu's buttons.
    const double panel = Share(im, 0.8, 0.42, 0.97, 0.64, [](const unsigned char* c) {
      return c[2] > c[0] + 30 && Luma(c) < 90;
    });
    Check(panel >= 0.3, "follow panel at the right: " + std::to_string(panel));
    const double facebook = Share(im, 0.81, 0.48, 0.96, 0.555, [](const unsigned char* c) {
      return c[2] > c[0] + 50 && c[2] > 120 && c[1] < 150;
    });
    Check(facebook >= 0.3, "Facebook's blue button in it: " + std::to_string(facebook));
    const double coin = Share(im, 0.8, 0.57, 0.97, 0.62, [](const unsigned char* c) {
      return c[0] > 200 && c[1] > 150 && c[2] < 110;
    });
    Check(coin >= 0.01, "the gold reward under it: " + std::to_string(coin));
    // The toast: a dark rounded label with light text in the bottom middle.
    const double dark =
        Share(im, 0.4, 0.83, 0.6, 0.89, [](const unsigned char* c) { return Luma(c) < 45; });
    const double text =
        Share(im, 0.4, 0.83, 0.6, 0.89, [](const unsigned char* c) { return Luma(c) > 200; });
    Check(dark >= 0.4 && text >= 0.02,
          "toast at the bottom: dark " + std::to_string(dark) + ", text " + std::to_string(text));
  }
  stbi_image_free(im.data);
  return failures ? 1 : 0;
}
