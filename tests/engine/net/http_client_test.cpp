#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "platform/native/curl_http_transport.h"

namespace sevens {
namespace {

using namespace std::chrono_literals;
using nettest::HttpConnection;
using nettest::HttpResponse;
using nettest::LocalHttpServer;

// The largest text body accepted: exactly this many bytes must succeed and one more must fail.
constexpr std::size_t kTextCap = std::size_t{1} << 20;

// 2 x 3 pixels, each channel distinct so that a swapped channel or row shows.
std::vector<std::uint8_t> Pixels() {
  // The 24 bytes run from 0 to 230 in steps of 10, so none wraps round and repeats an earlier
  // value.
  std::vector<std::uint8_t> pixels(2 * 3 * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 10);
  return pixels;
}

std::string EncodePng(const std::vector<std::uint8_t>& pixels) {
  std::string png;
  // The writer hands over its output through the callback, which appends each piece. The last
  // argument is the row stride, 2 pixels of 4 bytes.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
      },
      &png, 2, 3, 4, pixels.data(), 2 * 4);
  return png;
}

// Pumps the way the game loop does, one "frame" every few milliseconds, until `done` holds.
bool PumpUntil(HttpClient& client, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // The condition is tested before the first pump and after each one, so a request that is already
  // done returns at once.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
    client.Pump();
  }
  return true;
}

// Waits without pumping, for what the server side reports while the client is deliberately left
// alone.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Holds the server with its routes, and the values those routes share with the tests.
class HttpClientTest : public ::testing::Test {
 protected:
  // Runs on the server's thread while the test runs on its own, which is why the flags it sets are
  // atomic and the other members it reads are const.
  void Route(HttpConnection& connection, const std::string& path) {
    int number = 0;
    if (path == "/text") {
      connection.Send(HttpResponse(200, "hello, pitch", "Content-Type: text/plain\r\n"));
    } else if (std::sscanf(path.c_str(), "/hop/%d", &number) == 1) {
      connection.Send(
          number == 0
              ? HttpResponse(200, "arrived")
              : HttpResponse(302, "", "Location: /hop/" + std::to_string(number - 1) + "\r\n"));
    } else if (path == "/loop") {
      connection.Send(HttpResponse(302, "", "Location: /loop\r\n"));
    } else if (path == "/to-ftp") {
      connection.Send(HttpResponse(
          302, "", "Location: ftp://127.0.0.1:" + std::to_string(unusedPort_) + "/\r\n"));
    } else if (std::sscanf(path.c_str(), "/sized/%d", &number) == 1) {
      connection.Send(HttpResponse(200, std::string(number, 'x')));
    } else if (std::sscanf(path.c_str(), "/unsized/%d", &number) == 1) {
      // Without a Content-Length the body ends when the connection closes. The client cannot
      // refuse it by its announced size and has to count what arrives.
      connection.Send(HttpResponse(200, std::string(number, 'x'), "", false));
    } else if (path == "/slow") {
      // Half the body, then a stall; the rest only comes if the client is still there.
      slowStarted = true;
      // The length is written by hand as 10 for a body of 5, and the automatic header is switched
      // off so that it does not announce 5 as well.
      connection.Send(HttpResponse(200, "12345", "Content-Length: 10\r\n", false));
      // Five seconds is well beyond the one second timeout used against this route, so a client
      // that gives up is seen to hang up.
      clientHungUp = connection.WaitForHangUp(5s);
      if (!clientHungUp) connection.Send("67890");
    } else if (path == "/image.png") {
      connection.Send(HttpResponse(200, png_, "Content-Type: image/png\r\n"));
    } else if (path == "/garbage.png") {
      connection.Send(HttpResponse(200, "this is no picture"));
    } else {
      connection.Send(HttpResponse(404, "not here"));
    }
  }

  // Must stay above png_, which is encoded from it when the members are initialized in order.
  const std::vector<std::uint8_t> pixels_ = Pixels();
  const std::string png_ = EncodePng(pixels_);
  const int unusedPort_ = nettest::UnusedPort();
  std::atomic<bool> slowStarted{false};
  std::atomic<bool> clientHungUp{false};
  // Declared last so that it starts after everything Route uses exists, and is destroyed first,
  // joining its thread before those members go away.
  LocalHttpServer server_{[this](HttpConnection& c, const std::string& path) { Route(c, path); }};
};

TEST_F(HttpClientTest, TextRequestsSucceedOrFailWithAReason) {
  struct Case {
    std::string url;
    long status;
    std::string text;   // expected body when it succeeds
    std::string error;  // a part of the expected error; empty when it succeeds
  };
  const std::string atCap(kTextCap, 'x');
  const std::string pastCap = "larger than " + std::to_string(kTextCap) + " bytes";
  const std::vector<Case> cases = {
      {server_.Url("/text"), 200, "hello, pitch", ""},
      {server_.Url("/missing"), 404, "", "HTTP 404"},
      {server_.Url("/hop/5"), 200, "arrived", ""},
      {server_.Url("/hop/6"), 302, "", "redirects"},
      {server_.Url("/loop"), 302, "", "redirects"},
      {server_.Url("/to-ftp"), 302, "", "\"ftp\""},
      {"file:///etc/hostname", 0, "", "file"},
      {server_.Url("/sized/" + std::to_string(kTextCap)), 200, atCap, ""},
      {server_.Url("/sized/" + std::to_string(kTextCap + 1)), 200, "", pastCap},
      {server_.Url("/unsized/" + std::to_string(kTextCap)), 200, atCap, ""},
      {server_.Url("/unsized/" + std::to_string(kTextCap + 1)), 200, "", pastCap},
      {"http://127.0.0.1:" + std::to_string(unusedPort_) + "/", 0, "", "connect"},
  };

  // All at once: they share one worker, and each must still get its own outcome.
  HttpClient client(std::make_unique<CurlHttpTransport>());
  std::vector<HttpRequest> requests;
  for (const Case& c : cases) requests.push_back(client.GetText(c.url));
  ASSERT_TRUE(PumpUntil(client, [&] {
    for (const HttpRequest& r : requests) {
      if (!r.IsDone()) return false;
    }
    return true;
  }));

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const HttpRequest& request = requests[i];
    SCOPED_TRACE(c.url);
    EXPECT_EQ(request.StatusCode(), c.status);
    if (c.error.empty()) {
      EXPECT_TRUE(request.Ok()) << request.Error();
      EXPECT_EQ(request.Text(), c.text);
    } else {
      EXPECT_FALSE(request.Ok());
      EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
      EXPECT_TRUE(request.Text().empty());
    }
  }
}

TEST_F(HttpClientTest, StalledTransferFailsAtTheTotalTimeout) {
  HttpSettings settings;
  settings.totalTimeout = 1s;
  HttpClient client(std::make_unique<CurlHttpTransport>(), settings);
  HttpRequest request = client.GetText(server_.Url("/slow"));
  ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
  EXPECT_FALSE(request.Ok());
  EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
}

TEST_F(HttpClientTest, ImageRequestsDecodeOrFailWithAReason) {
  struct Case {
    std::string path;
    std::string error;  // a part of the expected error; empty when it decodes
  };
  const std::vector<Case> cases = {
      {"/image.png", ""},
      {"/garbage.png", "cannot decode image: "},
      {"/missing.png", "HTTP 404"},
  };
  HttpClient client(std::make_unique<CurlHttpTransport>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpRequest request = client.GetImage(server_.Url(c.path));
    ASSERT_TRUE(PumpUntil(client, [&] { return request.IsDone(); }));
    if (c.error.empty()) {
      ASSERT_TRUE(request.Ok()) << request.Error();
      EXPECT_EQ(request.Image().width, 2);
      EXPECT_EQ(request.Image().height, 3);
      EXPECT_EQ(request.Image().rgba, pixels_);
    } else {
      EXPECT_FALSE(request.Ok());
      EXPECT_EQ(request.Error().rfind(c.error, 0), 0u) << request.Error();
      EXPECT_TRUE(request.Image().rgba.empty());
    }
  }
}

TEST_F(HttpClientTest, ResultsArriveOnlyInsidePumpOnTheCallingThread) {
  HttpClient client(std::make_unique<CurlHttpTransport>());
  int calls = 0;
  bool doneInCallback = false;
  std::thread::id callbackThread;
  HttpRequest request = client.GetText(server_.Url("/text"), [&](const HttpRequest& r) {
    ++calls;
    doneInCallback = r.IsDone() && r.Ok();
    callbackThread = std::this_thread::get_id();
  });

  // Answered, and ample time for the worker to finish, yet without a Pump nothing changes.
  ASSERT_TRUE(WaitFor([&] { return server_.served() == 1; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(request.IsDone());

  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    EXPECT_EQ(calls, 0);
    std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(request.IsDone()) << "became done between two pumps";
    client.Pump();
  }
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Text(), "hello, pitch");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(doneInCallback);
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  client.Pump();
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, DestroyingTheClientAbortsTransfersInFlight) {
  bool called = false;
  std::optional<HttpClient> client(std::in_place, std::make_unique<CurlHttpTransport>());
  HttpRequest request =
      client->GetText(server_.Url("/slow"), [&](const HttpRequest&) { called = true; });
  ASSERT_TRUE(WaitFor([&] { return slowStarted.load(); }));

  client.reset();
  EXPECT_TRUE(request.IsDone());
  EXPECT_EQ(request.Error(), "cancelled");
  EXPECT_FALSE(called);
  // Had the destructor waited for the transfer instead, the server would have finished it.
  EXPECT_TRUE(WaitFor([&] { return server_.served() == 1; }));
  EXPECT_TRUE(clientHungUp.load());
}

}  // namespace
}  // namespace sevens
