/*
 * Reads the current framebuffer back from OpenGL and has stb write it as an RGB PNG.
 */
#include "platform/desktop/screenshot.h"

#include <stb_image_write.h>

#include <ctime>
#include <system_error>
#include <vector>

#include "platform/gl/gl.h"

namespace sevens::platform {

bool SaveScreenshot(const std::filesystem::path& path, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  // Rows must be packed without gaps: at the default alignment of 4, a width of 5 would pad each
  // row from 15 to 16 bytes and overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  // OpenGL returns the bottom row first, while a PNG starts with the top one.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.string().c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}

std::string ScreenshotName() {
  const std::time_t now = std::time(nullptr);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", std::localtime(&now));
  return "screenshot-" + std::string(buffer) + ".png";
}

}  // namespace sevens::platform
