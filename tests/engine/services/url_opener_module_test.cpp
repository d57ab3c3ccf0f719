/*
 * Checks which opener an engine's module hands out and which engine's module is current, by ending
 * an engine's scope and asking Current() again. With nested engines the inner one is current until
 * it ends, then the outer one is again.
 */
#include "engine/services/url_opener_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace sevens {
namespace {

// What a platform's opener was asked to open.
struct Opener : UrlOpener {
  explicit Opener(std::vector<std::string>& asked) : asked(asked) {}
  bool Open(std::string_view url) override {
    asked.emplace_back(url);
    // Differs from the recording opener, which answers true, so the result too shows who was
    // asked.
    return false;
  }
  // A reference, so the list must outlive the engine that owns the opener.
  std::vector<std::string>& asked;
};

TEST(UrlOpenerModuleTest, ThePlatformsOpenerServesTheRunningEngine) {
  std::vector<std::string> asked;
  {
    Engine engine;
    RuntimeOptions options;
    options.urlOpener = std::make_unique<Opener>(asked);
    InstallEngineModules(engine, std::move(options));
    ASSERT_EQ(UrlOpenerModule::Current(), engine.Module<UrlOpenerModule>());
    EXPECT_FALSE(UrlOpenerModule::Current()->opener().Open("https://sevens.example/"));
    EXPECT_EQ(asked, std::vector<std::string>{"https://sevens.example/"});
  }
  EXPECT_EQ(UrlOpenerModule::Current(), nullptr);
}

TEST(UrlOpenerModuleTest, WithoutOneTheAddressesAreRecordedAndTheLatestEngineIsCurrent) {
  Engine first;
  InstallEngineModules(first, RuntimeOptions{});
  UrlOpenerModule* outer = first.Module<UrlOpenerModule>();
  {
    Engine second;
    InstallEngineModules(second, RuntimeOptions{});
    ASSERT_EQ(UrlOpenerModule::Current(), second.Module<UrlOpenerModule>());
    EXPECT_TRUE(UrlOpenerModule::Current()->opener().Open("market://details?id=a"));
  }
  ASSERT_EQ(UrlOpenerModule::Current(), outer);
  // Gives null for an opener of another type, hence the ASSERT before its use.
  auto* recording = dynamic_cast<RecordingUrlOpener*>(&outer->opener());
  ASSERT_NE(recording, nullptr);
  EXPECT_TRUE(recording->opened().empty()) << "each engine records its own";
}

}  // namespace
}  // namespace sevens
