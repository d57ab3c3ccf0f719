// Every way a download can go wrong, over HTTP and over HTTPS, against the loopback server the
// headless runner uses too. The HTTPS server's certificate is made for each run of this test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/loopback_server.h"
#include "engine/net/http_client.h"
#include "local_http_server.h"
#include "platform/native/curl_http_transport.h"
#include "tests/engine/net/test_payloads.h"

namespace sevens {
namespace {

using namespace std::chrono_literals;
using sim::LoopbackServer;
using sim::ServedPath;

// 1048576 bytes, the number that the expected size errors below spell out. The bodies meant to be
// refused are sized from it.
constexpr std::size_t kTextCap = std::size_t{1} << 20;

// Pumps every client once per round and only then looks at the requests, because results are
// delivered inside Pump. The handles are passed as copies that share their state with the
// caller's, so the caller can read the outcome from its own handle afterwards. Returns false if
// anything is still open after 20 seconds.
bool PumpUntilDone(const std::vector<HttpClient*>& clients,
                   const std::vector<HttpRequest>& requests) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  for (;;) {
    for (HttpClient* client : clients) client->Pump();
    bool done = true;
    for (const HttpRequest& r : requests) done = done && r.IsDone();
    if (done) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
}

// Gives a server the whole set of paths. Both servers get the same ones and differ only in where
// /to-other leads, which is always the opposite server; that makes it an upgrade on one and a
// downgrade on the other.
void ServeTheMatrix(LoopbackServer& server, const std::string& otherServer) {
  auto serve = [&](const std::string& path, int status, std::string body,
                   std::vector<std::pair<std::string, std::string>> headers = {}) {
    ServedPath served;
    served.status = status;
    served.body = std::move(body);
    served.headers = std::move(headers);
    server.Serve(path, served);
  };
  serve("/allcomman.xml", 200, R"(<GameData><AdsActive OnOff="0"/></GameData>)",
        {{"Content-Type", "text/xml"}});
  serve("/gone.xml", 404, "not here");
  ServedPath hang;
  hang.behaviour = ServedPath::Behaviour::Hang;
  server.Serve("/stall.xml", hang);
  ServedPath close;
  close.behaviour = ServedPath::Behaviour::Close;
  close.body = "<GameData>";
  server.Serve("/cut.xml", close);
  // One byte past the cap, the smallest body that must be refused.
  serve("/huge.xml", 200, std::string(kTextCap + 1, 'x'));
  // 64 MiB of zeros once unpacked but far below the cap as sent, so this fails only if the limit
  // counts unpacked bytes.
  serve("/bomb.xml", 200, GzipOfZeros(64 * kTextCap), {{"Content-Encoding", "gzip"}});
  serve("/to-file", 302, "", {{"Location", "file:///etc/hostname"}});
  serve("/to-other", 302, "", {{"Location", otherServer + "/allcomman.xml"}});
  serve("/menuad.png", 200, TestPng(3, 2), {{"Content-Type", "image/png"}});
  serve("/broken.png", 200, "this is no picture", {{"Content-Type", "image/png"}});
  // The expected error names the dimensions, so the refusal has to come from the size in the
  // header, before any pixels are decoded.
  serve("/giant.png", 200, PngHeaderOnly(5000, 5000), {{"Content-Type", "image/png"}});
}

TEST(DownloadMatrixTest, EveryFailureOverHttpAndHttpsEndsWithItsOwnReason) {
  TestCertificate certificate;
  ASSERT_TRUE(certificate.made()) << "the openssl tool could not make a certificate";
  LoopbackServer http;
  LoopbackServer https(LoopbackServer::Certificate{certificate.Certificate(), certificate.Key()});
  ServeTheMatrix(http, https.BaseUrl());
  ServeTheMatrix(https, http.BaseUrl());
  const std::string refused = "127.0.0.1:" + std::to_string(nettest::UnusedPort());

  struct Case {
    std::string url;
    bool image;
    std::string error;  // a part of the expected error; empty when it succeeds
    std::string text;   // the body of a text that succeeds
  };
  const std::string config = R"(<GameData><AdsActive OnOff="0"/></GameData>)";
  std::vector<Case> cases;
  for (LoopbackServer* server : {&http, &https}) {
    const bool secure = server == &https;
    const std::vector<Case> row = {
        {server->Url("/allcomman.xml"), false, "", config},
        {server->Url("/gone.xml"), false, "HTTP 404", ""},
        {(secure ? "https://" : "http://") + refused + "/allcomman.xml", false, "onnect", ""},
        {server->Url("/stall.xml"), false, "timed out", ""},
        {server->Url("/cut.xml"), false, "transfer closed", ""},
        {server->Url("/huge.xml"), false, "larger than 1048576 bytes", ""},
        {server->Url("/bomb.xml"), false, "larger than 1048576 bytes", ""},
        {server->Url("/to-file"), false, "redirect to a \"file\" address refused", ""},
        // Up from http to https is fine; down from https to http is not.
        {server->Url("/to-other"), false, secure ? "redirect from https to http refused" : "",
         secure ? "" : config},
        {server->Url("/menuad.png"), true, "", ""},
        {server->Url("/broken.png"), true, "cannot decode image", ""},
        {server->Url("/giant.png"), true, "cannot decode image: 5000x5000 is too large", ""},
    };
    cases.insert(cases.end(), row.begin(), row.end());
  }

  HttpSettings settings;
  settings.trustAnchorFile = certificate.Certificate();
  HttpClient client(std::make_unique<CurlHttpTransport>(), settings);
  // The stalls on a client that gives up after a second; the rest with the usual time, so that a
  // busy machine cannot fail them.
  settings.totalTimeout = 1s;
  HttpClient impatient(std::make_unique<CurlHttpTransport>(), settings);
  // Without the anchor the test's certificate is only a stranger's self-signed one.
  HttpClient stranger(std::make_unique<CurlHttpTransport>());
  std::vector<HttpRequest> requests;
  for (const Case& c : cases) {
    HttpClient& by = c.error == "timed out" ? impatient : client;
    requests.push_back(c.image ? by.GetImage(c.url) : by.GetText(c.url));
  }
  HttpRequest unanchored = stranger.GetText(https.Url("/allcomman.xml"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntilDone({&client, &impatient}, requests));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "the stalls must end at 1 s";
  ASSERT_TRUE(PumpUntilDone({&stranger}, {unanchored}));

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const HttpRequest& request = requests[i];
    SCOPED_TRACE(c.url);
    if (c.error.empty()) {
      EXPECT_TRUE(request.Ok()) << request.Error();
      EXPECT_EQ(request.Text(), c.text);
      if (c.image) {
        EXPECT_EQ(request.Image().width, 3);
      }
    } else {
      EXPECT_FALSE(request.Ok());
      EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
      EXPECT_TRUE(request.Text().empty());
      EXPECT_TRUE(request.Image().rgba.empty());
    }
  }
  EXPECT_FALSE(unanchored.Ok());
  EXPECT_NE(unanchored.Error().find("self-signed certificate"), std::string::npos)
      << unanchored.Error();

  // The upgrade reached the https server a second time; the refused downgrade never left.
  EXPECT_EQ(http.Requests("/allcomman.xml"), 1);
  EXPECT_EQ(https.Requests("/allcomman.xml"), 2);
  EXPECT_EQ(http.Requests("/stall.xml"), 1);
  EXPECT_EQ(https.Requests("/never-asked"), 0);
}

TEST(DownloadMatrixTest, AClientMayBeMadeToFollowHttpsDownToHttp) {
  TestCertificate certificate;
  ASSERT_TRUE(certificate.made());
  LoopbackServer http;
  LoopbackServer https(LoopbackServer::Certificate{certificate.Certificate(), certificate.Key()});
  ServeTheMatrix(http, https.BaseUrl());
  ServeTheMatrix(https, http.BaseUrl());
  HttpSettings settings;
  settings.trustAnchorFile = certificate.Certificate();
  settings.allowHttpsToHttpRedirects = true;
  HttpClient client(std::make_unique<CurlHttpTransport>(), settings);
  HttpRequest request = client.GetText(https.Url("/to-other"));
  ASSERT_TRUE(PumpUntilDone({&client}, {request}));
  EXPECT_TRUE(request.Ok()) << request.Error();
  EXPECT_EQ(http.Requests("/allcomman.xml"), 1);
}

}  // namespace
}  // namespace sevens
