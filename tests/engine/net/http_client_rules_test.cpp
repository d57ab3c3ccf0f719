// The client's own rules, whatever transport carries its requests: which addresses it lets
// through, which hops and final addresses it refuses, where it cuts a body, and that a request
// ends by its timeout even when the transport never ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/http_client.h"
#include "tests/engine/net/recording_http_transport.h"

namespace sevens {
namespace {

using namespace std::chrono_literals;
using nettest::RecordingHttpTransport;

// A client on a recording transport.
struct Recorded {
  explicit Recorded(HttpSettings settings = {})
      : Recorded(std::make_unique<RecordingHttpTransport>(), std::move(settings)) {}
  Recorded(std::unique_ptr<RecordingHttpTransport> owned, HttpSettings settings)
      : transport(owned.get()), client(std::move(owned), std::move(settings)) {}
  RecordingHttpTransport* transport;  // the client's
  HttpClient client;
};

TEST(HttpClientRulesTest, OnlyWebAddressesOfNamesThatCanResolveReachTheTransport) {
  struct Case {
    std::string url;
    std::string error;  // a part of the expected error; empty when the transport is asked
  };
  const std::string reserved = "refused: a reserved name never resolves";
  const std::vector<Case> cases = {
      {"https://sevens-ads.invalid/ads2018/allcomman.xml", "\"sevens-ads.invalid\" " + reserved},
      {"http://INVALID/", "\"invalid\" " + reserved},
      {"https://cdn.Example.INVALID./x", "\"cdn.example.invalid\" " + reserved},
      {"https://user:secret@x.invalid:8443/x?y#z", "\"x.invalid\" " + reserved},
      {"https://x%2Einvalid/", "\"x.invalid\" " + reserved},
      {"https:x.invalid/", "\"x.invalid\" " + reserved},
      {"file:///etc/hostname", "a \"file\" address refused"},
      {"javascript:alert(1)", "a \"javascript\" address refused"},
      {"http://invalid.example.com/", ""},
      {"https://example.com/x.invalid", ""},
      {"https://example.com:443/?to=x.invalid", ""},
      {"http://[::1]:8080/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    HttpSettings settings;
    settings.connectTimeout = 3s;
    settings.totalTimeout = 7s;
    settings.trustAnchorFile = "anchor.pem";
    Recorded recorded(settings);
    HttpRequest request = recorded.client.GetText(c.url);
    recorded.client.Pump();
    if (c.error.empty()) {
      ASSERT_EQ(recorded.transport->started.size(), 1u);
      const HttpTransfer& asked = recorded.transport->started[0].transfer;
      EXPECT_EQ(asked.url, c.url);
      EXPECT_EQ(asked.connectTimeout, 3s);
      EXPECT_EQ(asked.totalTimeout, 7s);
      EXPECT_EQ(asked.trustAnchorFile, "anchor.pem");
      EXPECT_FALSE(request.IsDone());
    } else {
      EXPECT_TRUE(recorded.transport->started.empty());
      ASSERT_TRUE(request.IsDone()) << "refused at once, in the next Pump";
      EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
    }
  }
}

TEST(HttpClientRulesTest, EveryHopAndTheFinalAddressAreJudged) {
  struct Case {
    const char* what;
    std::string url;
    std::vector<std::string> hops;  // reported one by one, as libcurl's transport does
    std::string finalUrl;           // where the final response came from
    std::string error;              // a part of the expected error; empty when it arrives
    long status;
  };
  const std::vector<Case> cases = {
      {"hops across hosts", "https://a/", {"https://b/", "https://c/"}, "https://c/", "", 200},
      {"up from http", "http://a/", {"https://a/"}, "https://a/", "", 200},
      {"down to http", "https://a/", {"http://a/"}, "", "from https to http", 302},
      {"down to http unseen", "https://a/", {}, "http://a/", "from https to http", 200},
      {"to a reserved name", "https://a/", {"https://x.invalid/"}, "", "reserved name", 302},
      {"to a reserved name unseen", "https://a/", {}, "https://x.invalid/", "reserved name", 200},
      {"to ftp unseen", "http://a/", {}, "ftp://a/", "redirect to a \"ftp\" address refused", 200},
      {"five hops", "http://a/0", {"/1", "/2", "/3", "/4", "/5"}, "/5", "", 200},
      {"six hops", "http://a/0", {"/1", "/2", "/3", "/4", "/5", "/6"}, "", "than 5 redirects", 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto absolute = [](const std::string& url) {
      return url.starts_with("/") ? "http://a" + url : url;
    };
    Recorded recorded;
    HttpRequest request = recorded.client.GetText(c.url);
    ASSERT_EQ(recorded.transport->started.size(), 1u);
    HttpTransferEvents& events = *recorded.transport->started[0].events;
    bool going = true;
    for (const std::string& hop : c.hops) {
      going = events.Redirect(302, absolute(hop));
      if (!going) break;
    }
    if (going) going = events.Response(200, absolute(c.finalUrl), 2) && events.Body("ok");
    EXPECT_EQ(going, c.error.empty());
    events.Finished(going ? "" : "abandoned");
    recorded.client.Pump();
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.StatusCode(), c.status);
    if (c.error.empty()) {
      EXPECT_TRUE(request.Ok()) << request.Error();
      EXPECT_EQ(request.Text(), "ok");
    } else {
      EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
      EXPECT_TRUE(request.Text().empty());
    }
  }
}

TEST(HttpClientRulesTest, ABodyIsRefusedAsSoonAsItPassesTheCap) {
  struct Case {
    const char* what;
    std::optional<std::uint64_t> announced;
    std::vector<std::string> pieces;
    std::size_t piecesTaken;  // the pieces the client took before it refused one
    bool ok;
  };
  const std::vector<Case> cases = {
      {"at the cap", 10, {"12345", "67890"}, 2, true},
      {"announced past the cap", 11, {"12345", "678901"}, 0, false},
      {"unannounced, at the cap", std::nullopt, {"1234567", "890"}, 2, true},
      {"unannounced, past the cap", std::nullopt, {"1234567", "8901", "2"}, 1, false},
      {"announced short, sent long", 3, {"123", "45678901"}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpSettings settings;
    settings.maxTextBytes = 10;
    Recorded recorded(settings);
    HttpRequest request = recorded.client.GetText("http://a.example/");
    HttpTransferEvents& events = *recorded.transport->started[0].events;
    std::size_t taken = 0;
    bool going = events.Response(200, "http://a.example/", c.announced);
    for (const std::string& piece : c.pieces) {
      if (!going) break;
      going = events.Body(piece);
      if (going) ++taken;
    }
    EXPECT_EQ(taken, c.piecesTaken);
    events.Finished(going ? "" : "abandoned");
    recorded.client.Pump();
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Ok(), c.ok) << request.Error();
    EXPECT_EQ(request.Text(), c.ok ? "1234567890" : "");
    if (!c.ok) {
      EXPECT_EQ(request.Error(), "response larger than 10 bytes");
    }
  }
}

TEST(HttpClientRulesTest, ARequestItsTransportNeverEndsFailsSoonAfterItsTimeout) {
  HttpSettings settings;
  settings.totalTimeout = 50ms;
  Recorded recorded(settings);
  int calls = 0;
  HttpRequest request =
      recorded.client.GetText("http://a.example/", [&calls](const HttpRequest&) { ++calls; });
  std::this_thread::sleep_for(100ms);
  recorded.client.Pump();
  EXPECT_FALSE(request.IsDone()) << "the transport has a moment of grace to end it itself";
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(20ms);
    recorded.client.Pump();
  }
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Error(), "no answer within 50 milliseconds");
  // The transport ends it after all: what it brings is too late for anyone.
  HttpTransferEvents& events = *recorded.transport->started[0].events;
  events.Response(200, "http://a.example/", std::nullopt);
  events.Body("late");
  events.Finished("");
  recorded.client.Pump();
  EXPECT_EQ(request.Error(), "no answer within 50 milliseconds");
  EXPECT_EQ(calls, 1);
}

TEST(HttpClientRulesTest, WithoutATransportEveryRequestFails) {
  HttpClient client(nullptr);
  HttpRequest request = client.GetText("https://example.com/");
  EXPECT_FALSE(request.IsDone());
  client.Pump();
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Error(), "HTTP is unavailable");
}

}  // namespace
}  // namespace sevens
