// What the start does with the ad profile files it is given or finds in the data directory.
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/services/simulated_ad_networks.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

TEST(AdProfileTest, AFileThatIsNoProfileLeavesTheDefaultsAndTheStartGoesOn) {
  TestDir dir;
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned.
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name, std::ios::binary) << text;
    return dir.path() / name;
  };
  // 1e400 is well-formed JSON but beyond a double's range. The large file is valid JSON too, two
  // bytes over kAdProfileLimit, so only its size can refuse it. /dev/zero has no end, so the load
  // must stop at the cap and not look for the end of the file.
  const struct {
    const char* what;
    std::filesystem::path file;
    const char* reason;
  } cases[] = {
      {"a number too large", write("overflow.json", R"({"AdMob": {"banner": {"fill": 1e400}}})"),
       "number overflow"},
      {"a file past the cap", write("large.json", "{}" + std::string(kAdProfileLimit, ' ')),
       "larger than 1048576 bytes"},
      {"a device that never ends", "/dev/zero", "larger than 1048576 bytes"},
      {"a folder", dir.path(), "Is a directory"},
      {"nothing there", dir.path() / "missing.json", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case lets the check below ask for exactly one record per refused
    // file.
    ScopedLogCapture log;
    RuntimeOptions options;
    options.adProfile = c.file;
    const AdProfile profile = LoadAdProfile(options);
    EXPECT_EQ(profile.Find("AdMob")->banner.fill, AdProfile().network("AdMob").banner.fill);
    EXPECT_EQ(log.sink().Records().size(), 1u);
    EXPECT_TRUE(log.Contains(c.reason));
  }
  // The data directory's own profile, read at every start.
  write("ad_profile.json", R"({"AdMob": {"interstitial": {"fill": 1e400}}})");
  ScopedLogCapture log;
  Engine engine;
  RuntimeOptions options;
  // Only the directory is given and adProfile stays unset, so the file has to be found by its
  // name, ad_profile.json.
  options.dataDir = dir.path();
  InstallEngineModules(engine, std::move(options));
  EXPECT_EQ(SimulatedAdNetworks::Of(engine)->profile().network("AdMob").interstitial.fill,
            AdProfile().network("AdMob").interstitial.fill);
  EXPECT_TRUE(log.Contains("number overflow"));
}

}  // namespace
}  // namespace sevens
