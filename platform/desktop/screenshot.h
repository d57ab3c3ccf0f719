// Pictures of the window as the last frame drew it, read back before the frame is shown.
#pragma once

#include <filesystem>
#include <string>

namespace sevens::platform {

// The `width` × `height` pixels of the current framebuffer as a PNG at `path`, its folder made
// if missing; false if it cannot be written.
bool SaveScreenshot(const std::filesystem::path& path, int width, int height);

// "screenshot-YYYYMMDD-HHMMSS.png" in local time: the name the screenshot key saves under.
std::string ScreenshotName();

}  // namespace sevens::platform
