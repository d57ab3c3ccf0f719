// A fresh directory under the system temp directory for one test, removed with it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

namespace sevens {

class TestDir {
 public:
  TestDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("sevens-store-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TestDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sevens
