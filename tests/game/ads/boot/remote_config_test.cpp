// The remote ad configuration against documents served on the loopback server: what is read from
// each, what a failure leaves as it was, and when the first scene loads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>

#include "app/sim/loopback_server.h"
#include "engine/core/log.h"
#include "engine/net/http_module.h"
#include "engine/runtime/runtime.h"
#include "engine/services/network_reachability.h"
#include "engine/store/preferences.h"
#include "game/ads/ad_manager.h"
#include "game/ads/boot/menu_ad_page.h"
#include "game/ads/boot/xml_reader.h"
#include "game/ads/social/store_pages.h"
#include "game/game.h"
#include "platform/native/curl_http_transport.h"
#include "platform/native/sqlite/data_directory_storage.h"
#include "tests/engine/net/recording_http_transport.h"
#include "tests/engine/net/test_payloads.h"
#include "tests/test_dir.h"

namespace sevens {
namespace {

using sim::LoopbackServer;
using sim::ServedPath;

constexpr const char* kPath = "/ads2018/allcomman.xml";

// Tests put their answers on the server, call Boot, then read the settled state from
// AdManager::instance and the engine. The table-driven ones call TearDown and SetUp by hand after
// each row, so every row gets a new engine, while the server and the log capture live on through
// the whole test.
class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Boot's loop ends on the static XMLReader::status and AdManager::instance, so values left
    // from an earlier run must not reach the next one.
    ResetClassWideStateForTesting();
    NetworkReachability::SetOverride(true);
  }
  void TearDown() override {
    // The engine goes first, while the state its objects may still refer to is in place. Running
    // this twice does no harm: resetting an empty pointer does nothing, which matters because
    // gtest calls TearDown once more after the loops have called it.
    engine.reset();
    NetworkReachability::SetOverride(std::nullopt);
    ResetClassWideStateForTesting();
  }

  // The loops call this again for the same path and count on the newest answer taking the place of
  // the earlier one.
  void Serve(const std::string& path, int status, std::string body) {
    ServedPath served;
    served.status = status;
    served.body = std::move(body);
    server.Serve(path, served);
  }

  // Boots with the configuration at `url` (none keeps the game's own) and plays until the fetch
  // has settled and the first scene has loaded (or 20 s of real time have passed).
  void Boot(const std::optional<std::string>& url,
            std::chrono::milliseconds timeout = std::chrono::seconds(5),
            std::optional<std::filesystem::path> dataDir = std::nullopt) {
    engine = std::make_unique<Engine>(1);
    RuntimeOptions options;
    if (dataDir) UseDataDirectory(options, *dataDir);
    // Moving the transport out leaves the member null, so it serves one Boot only and a later one
    // in the same test is back on libcurl.
    options.httpTransport =
        transport ? std::move(transport) : std::make_unique<CurlHttpTransport>();
    InstallEngineModules(*engine, std::move(options));
    InstallGame(*engine, {.adConfigUrl = url});
    // The short limits must be in place before the scene below is loaded, or the fetch could start
    // under the client's own settings and a stalled transfer would outlast the loop.
    HttpSettings quick;
    quick.totalTimeout = timeout;
    quick.connectTimeout = timeout;
    engine->Module<HttpModule>()->client().SetSettings(quick);
    ASSERT_TRUE(engine->LoadSceneImmediately("Boot"));
    // The deadline is real time because the downloads run over real sockets, while each pass moves
    // the engine by a fixed sixtieth of a second. The sleep leaves the server and the transfer
    // time to work between frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      engine->Frame(1.0f / 60);
      // Document and picture are two separate phases. Both count as fetching, so that the loop
      // does not stop between them with the picture still to come.
      const bool fetching = XMLReader::status == XMLReader::Status::Fetching ||
                            XMLReader::status == XMLReader::Status::FetchingImage;
      if (!fetching && AdManager::instance->IsMenuLoaded) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine->Frame(1.0f / 60);
  }

  LoopbackServer server;
  // What the next Boot fetches through; none is libcurl's.
  std::unique_ptr<HttpTransport> transport;
  // Loops that look for log lines clear this before each Boot; otherwise a line from an earlier
  // row would satisfy the check, or break one that expects it to be absent.
  ScopedLogCapture log;
  std::unique_ptr<Engine> engine;
};

TEST_F(RemoteConfigTest, ReadsOnlyTheRootsDirectChildrenAndKeepsDefaultsOnFailure) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* logLine;
    bool readingRan;  // the rotations were restarted
    int adsOnOff;
    std::string imageLink;
    std::string linkTo;
  };
  // The default of AdsOnOff is 1, so a row that offers 0 and expects 1 proves that its document
  // was not used. The 404 is refused on its status and never reaches the reader, whereas the
  // malformed documents start the reading and still leave 1. With two of each element the first
  // wins: 0 before 1 gives 0. A MenuAd without mimg loses its linkto as well.
  const Case cases[] = {
      {"a whole document", 200,
       R"(<GameData><MenuAd mimg="" linkto="https://sevens.example/"/>)"
       R"(<AdsActive OnOff="0"/></GameData>)",
       "XML READER AdsOnOff=0", true, 0, "", "https://sevens.example/"},
      {"not found", 404, "<GameData><AdsActive OnOff=\"0\"/></GameData>",
       "---------- error DoSomething", false, 1, "", ""},
      {"an HTML page", 200, "<html><body><p>Welcome<br></body></html>",
       "----------------Error loading :\n", true, 1, "", ""},
      {"cut short", 200, "<GameData><AdsActive OnOff=\"0\"",
       "----------------Error loading :", true, 1, "", ""},
      {"another root", 200, "<Cfg><GameData><AdsActive OnOff=\"0\"/></GameData></Cfg>",
       "the ad configuration is not used: its root element is <Cfg>, not <GameData>", true, 1, "",
       ""},
      {"settings nested deeper", 200,
       R"(<GameData><X><MenuAd mimg="" linkto="deep"/><AdsActive OnOff="0"/></X></GameData>)",
       "XML READER AdsOnOff=1", true, 1, "", ""},
      {"two of each", 200,
       R"(<GameData><MenuAd mimg="" linkto="first"/><MenuAd mimg="" linkto="second"/>)"
       R"(<AdsActive OnOff="0"/><AdsActive OnOff="1"/></GameData>)",
       "XML READER MenuAdImgLink=:::linkto=first", true, 0, "", "first"},
      {"a link without a picture", 200, R"(<GameData><MenuAd linkto="https://x/"/></GameData>)",
       "XML READER MenuAdImgLink=:::linkto=", true, 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.sink().Clear();
    Serve(kPath, c.status, c.body);
    Boot(server.Url(kPath));
    EXPECT_TRUE(log.Contains(c.logLine));
    // This checks both ways: the line must be there when the reading ran and must be missing when
    // the download was refused.
    EXPECT_EQ(log.Contains("---------- ReadingXmlData ------------"), c.readingRan);
    AdManager& ads = *AdManager::instance;
    EXPECT_EQ(ads.AdsOnOff, c.adsOnOff);
    EXPECT_EQ(ads.MenuAdImgLink, c.imageLink);
    EXPECT_EQ(ads.MenuAdLinkTo, c.linkTo);
    EXPECT_TRUE(ads.menuAdImg.empty());
    EXPECT_EQ(engine->activeScene().buildIndex, 1) << "the first scene loads as soon as nothing "
                                                      "more can come";
    // At a sixtieth of a second a frame this leaves fewer than 60 frames, so a failure may not
    // hold the first scene back for a fixed wait.
    EXPECT_LT(engine->time().time, 1.0);
    TearDown();
    SetUp();
  }
}

TEST_F(RemoteConfigTest, OnlyAnOnOffThatReadsAsZeroSwitchesInterstitialsOff) {
  struct Case {
    const char* value;
    int adsOnOff;
  };
  // One sign or a leading space is accepted, and anything that is not wholly an int keeps the
  // default of 1. Reading only the front of "0x0" would give 0, so the expected 1 shows that the
  // rest of the text counts. 2147483648 is one more than a 32-bit int holds.
  for (const Case& c : {Case{"0", 0}, Case{"-0", 0}, Case{" 0", 0}, Case{"+0", 0}, Case{"2", 2},
                        Case{"-1", -1}, Case{"abc", 1}, Case{"2147483648", 1}, Case{"", 1},
                        Case{"0x0", 1}, Case{"1 0", 1}, Case{"+-0", 1}, Case{"-+0", 1}}) {
    SCOPED_TRACE(c.value);
    Serve(kPath, 200, std::string("<GameData><AdsActive OnOff=\"") + c.value + "\"/></GameData>");
    Boot(server.Url(kPath));
    EXPECT_EQ(AdManager::instance->AdsOnOff, c.adsOnOff);
    TearDown();
    SetUp();
  }
}

TEST_F(RemoteConfigTest, ATransferThatFailsLeavesTheDefaults) {
  ServedPath hang;
  hang.behaviour = ServedPath::Behaviour::Hang;
  server.Serve("/stall.xml", hang);
  ServedPath close;
  close.behaviour = ServedPath::Behaviour::Close;
  // The body carries OnOff 0, so using whatever came through before the connection closed would
  // show up as 0 instead of the default 1.
  close.body = "<GameData><AdsActive OnOff=\"0\"/></GameData>";
  server.Serve("/cut.xml", close);
  // The document is well formed and its 2 << 20 = 2097152 spaces are all that sets it apart, so it
  // has to fail on its size.
  Serve("/huge.xml", 200,
        "<GameData><AdsActive OnOff=\"0\"/>" + std::string(2 << 20, ' ') + "</GameData>");
  ServedPath bomb;
  // 64 MiB of zeros shrink to a small fraction of that on the wire, so a limit on the received
  // bytes alone would let them pass; the limit has to hold for the unpacked body too.
  bomb.body = GzipOfZeros(std::size_t{64} << 20);
  bomb.headers = {{"Content-Encoding", "gzip"}};
  server.Serve("/bomb.xml", bomb);
  // A server whose certificate nobody vouches for.
  TestCertificate certificate;
  ASSERT_TRUE(certificate.made());
  LoopbackServer https(LoopbackServer::Certificate{certificate.Certificate(), certificate.Key()});
  ServedPath document;
  // The document is usable, so only the certificate separates this address from a fetch that
  // succeeds.
  document.body = "<GameData><AdsActive OnOff=\"0\"/></GameData>";
  https.Serve(kPath, document);
  for (const std::string& url :
       {server.Url("/stall.xml"), server.Url("/cut.xml"), server.Url("/huge.xml"),
        server.Url("/bomb.xml"), https.Url(kPath), std::string("http://127.0.0.1:1/x.xml")}) {
    SCOPED_TRACE(url);
    log.sink().Clear();
    // Half a second ends the stalled transfer long before Boot's own limit of 20 seconds.
    Boot(url, std::chrono::milliseconds(500));
    EXPECT_TRUE(log.Contains("---------- error DoSomething"));
    // A failed transfer stops before the reader, unlike a malformed document that arrived with
    // status 200.
    EXPECT_FALSE(log.Contains("ReadingXmlData"));
    EXPECT_EQ(AdManager::instance->AdsOnOff, 1);
    EXPECT_EQ(engine->activeScene().buildIndex, 1);
    TearDown();
    SetUp();
  }
}

TEST_F(RemoteConfigTest, AHouseAdPictureThatDoesNotArriveIsNoHouseAd) {
  Serve("/text.png", 200, "this is no picture");
  // The header announces 5000 x 5000 = 25 million pixels with no picture data behind it. Nothing
  // at all is served for /gone.png below, so the three rows fail in different ways.
  Serve("/giant.png", 200, PngHeaderOnly(5000, 5000));
  for (const std::string& picture :
       {server.Url("/gone.png"), server.Url("/text.png"), server.Url("/giant.png")}) {
    SCOPED_TRACE(picture);
    log.sink().Clear();
    // The configuration itself is good in every row, so the first fetch succeeds and only the one
    // for the picture goes wrong.
    Serve(kPath, 200,
          "<GameData><MenuAd mimg=\"" + picture + "\" linkto=\"https://x/\"/></GameData>");
    Boot(server.Url(kPath));
    EXPECT_TRUE(log.Contains("menuAd not loaded="));
    EXPECT_TRUE(AdManager::instance->menuAdImg.empty());
    EXPECT_FALSE(AdManager::instance->IsMenuAdOpened);
    EXPECT_EQ(engine->activeScene().buildIndex, 1);
    TearDown();
    SetUp();
  }
}

TEST_F(RemoteConfigTest, ATapOnTheHouseAdOpensOnlyWebAndStoreAddresses) {
  struct Case {
    const char* link;
    bool opened;
  };
  for (const Case& c :
       {Case{"https://sevens.example/cup", true},
        Case{"market://details?id=com.sevens.football", true}, Case{"javascript:alert(1)", false},
        Case{"file:///etc/passwd", false}, Case{"", false}}) {
    SCOPED_TRACE(c.link);
    // The check below expects exactly one address or none, so each row has to start with an empty
    // record.
    StoreSettings::ResetForTesting();
    Serve("/menuad.png", 200, TestPng(64, 36));
    Serve(kPath, 200,
          "<GameData><MenuAd mimg=\"" + server.Url("/menuad.png") + "\" linkto=\"" + c.link +
              "\"/></GameData>");
    Boot(server.Url(kPath));
    ASSERT_FALSE(AdManager::instance->menuAdImg.empty());
    // 70 frames are about 1.17 seconds of game time, enough for the page to have opened before the
    // tap.
    for (int i = 0; i < 70; ++i) engine->Frame(1.0f / 60);
    ASSERT_TRUE(MenuAdPage::instance && MenuAdPage::instance->gameObject().activeSelf());
    MenuAdPage::instance->MenuAdClick();
    // The cast is to a reference, so any other kind of opener throws std::bad_cast and fails the
    // test.
    auto& recording = dynamic_cast<RecordingUrlOpener&>(*StorePageOpener());
    EXPECT_EQ(recording.opened().size(), c.opened ? 1u : 0u);
    // The tap closes the page whether or not its link was opened.
    EXPECT_FALSE(MenuAdPage::instance->gameObject().activeSelf());
    TearDown();
    SetUp();
  }
  StoreSettings::ResetForTesting();
}

TEST_F(RemoteConfigTest, EveryBootCountsTheLaunchUpToTheLargestInteger) {
  TestDir dir;
  NetworkReachability::SetOverride(false);
  Boot("", std::chrono::seconds(1), dir.path());
  // The member holds the count before this launch and the store already has this one added: 0 and
  // 1 here, 1 and 2 after the next boot.
  EXPECT_EQ(AdManager::instance->SessionCount, 0);
  EXPECT_EQ(engine->Module<Preferences>()->store().GetInt("SessionCount"), 1);
  TearDown();
  SetUp();
  // SetUp has switched the network on again, so the override is repeated before each boot.
  NetworkReachability::SetOverride(false);
  Boot("", std::chrono::seconds(1), dir.path());
  EXPECT_EQ(AdManager::instance->SessionCount, 1);
  PreferenceStore& store = engine->Module<Preferences>()->store();
  EXPECT_EQ(store.GetInt("SessionCount"), 2);
  // Saved before the engine goes, this is what the third boot reads. Adding one would overflow an
  // int, so the count has to stay at the maximum.
  store.SetInt("SessionCount", std::numeric_limits<int>::max());
  store.Save();
  TearDown();
  SetUp();
  NetworkReachability::SetOverride(false);
  Boot("", std::chrono::seconds(1), dir.path());
  EXPECT_EQ(engine->Module<Preferences>()->store().GetInt("SessionCount"),
            std::numeric_limits<int>::max());
}

// The built-in address is a placeholder under ".invalid": a boot that was given no other asks no
// resolver about it, and goes on as after any failed download.
TEST_F(RemoteConfigTest, TheBuiltInPlaceholderAddressIsNeverLookedUp) {
  auto recording = std::make_unique<nettest::RecordingHttpTransport>();
  // The reference is taken before the pointer is moved; the object stays where it is, but belongs
  // to the engine after Boot and may be read only while that lives.
  const nettest::RecordingHttpTransport& asked = *recording;
  transport = std::move(recording);
  Boot(std::nullopt);
  EXPECT_TRUE(asked.started.empty());
  EXPECT_TRUE(
      log.Contains("the ad configuration did not download: \"sevens-ads.invalid\" "
                   "refused: a reserved name never resolves"));
  EXPECT_EQ(AdManager::instance->AdsOnOff, 1);
  EXPECT_EQ(engine->activeScene().buildIndex, 1);
}

TEST_F(RemoteConfigTest, OfflineNothingIsFetched) {
  NetworkReachability::SetOverride(false);
  Serve(kPath, 200, "<GameData><AdsActive OnOff=\"0\"/></GameData>");
  Boot(server.Url(kPath));
  EXPECT_TRUE(log.Contains("No Internet Connection to get XML data"));
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_EQ(AdManager::instance->AdsOnOff, 1);
  EXPECT_EQ(engine->activeScene().buildIndex, 1);
  // Online again, later in the run: still no second fetch.
  NetworkReachability::SetOverride(true);
  // 120 frames are two seconds of game time for a late fetch to show itself.
  for (int i = 0; i < 120; ++i) engine->Frame(1.0f / 60);
  EXPECT_EQ(server.Requests(), 0);
}

}  // namespace
}  // namespace sevens
