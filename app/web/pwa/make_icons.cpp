// Writes the web game's icons, icon-192.png and icon-512.png, into the folder it is given. The
// web build runs it under node at build time, so the icons are always the ones this code paints.
//   node make_icons.js FOLDER
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>

#include "app/web/pwa/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons FOLDER\n");
    return 2;
  }
  for (const int size : {192, 512}) {
    const sevens::content::RgbaImage icon = sevens::web::PaintAppIcon(size);
    const std::string file = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    if (stbi_write_png(file.c_str(), icon.width, icon.height, 4, icon.rgba.data(),
                       icon.width * 4) == 0) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
