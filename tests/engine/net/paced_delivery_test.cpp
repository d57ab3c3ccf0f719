// Headless runs hand each response to the game at a moment fixed by the runner's clock, not by
// how fast the loopback server happened to be.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/sim/loopback_server.h"
#include "engine/net/http_client.h"
#include "platform/native/curl_http_transport.h"

namespace sevens {
namespace {

using namespace std::chrono_literals;
using sim::LoopbackServer;
using sim::ServedPath;

// The two times differ: `latency` is the figure a pacing callback can look up through LatencyOf,
// while `delay` makes the server itself slow in real time.
ServedPath Text(std::string body, double latency, double delay = 0) {
  ServedPath served;
  served.body = std::move(body);
  served.latency = latency;
  served.delay = delay;
  return served;
}

TEST(PacedDeliveryTest, ResponsesArriveAtTheirLatencyInTheOrderTheyAreDue) {
  LoopbackServer server;
  server.Serve("/late", Text("late", 0.5));
  server.Serve("/early", Text("early", 0.2));
  server.Serve("/early-too", Text("early too", 0.2));
  HttpClient client(std::make_unique<CurlHttpTransport>());
  // The callback dereferences what LatencyOf returns, so each requested URL has to be one the
  // server knows, here even with the query `?x=1` on it. It holds the server by reference, which
  // works because the server is declared first and so outlives the client.
  client.SetPacing([&server](const std::string& url) { return *server.LatencyOf(url); });
  // Sets the clock that latencies count from: the requests below fall due at 10.5, 10.2 and 10.2.
  client.Pump(10.0);

  std::vector<std::string> arrivals;
  auto note = [&arrivals](const HttpRequest& r) { arrivals.push_back(r.Text()); };
  HttpRequest late = client.GetText(server.Url("/late"), note);
  HttpRequest early = client.GetText(server.Url("/early"), note);
  HttpRequest earlyToo = client.GetText(server.Url("/early-too?x=1"), note);

  // However long the real transfers have had, nothing arrives before its time.
  const auto answered = std::chrono::steady_clock::now() + 5s;
  // Waits in real time until all three requests have reached the server, with a cap so that a lost
  // one cannot hang the test. The further 100 ms lets the replies come back, so an empty list at
  // 10.1 shows pacing and not a transfer still under way.
  while (server.Requests() < 3 && std::chrono::steady_clock::now() < answered) {
    std::this_thread::sleep_for(5ms);
  }
  std::this_thread::sleep_for(100ms);
  client.Pump(10.1);
  EXPECT_TRUE(arrivals.empty());
  EXPECT_FALSE(early.IsDone());

  // Due together: in the order they were made.
  client.Pump(10.2);
  EXPECT_EQ(arrivals, (std::vector<std::string>{"early", "early too"}));
  client.Pump(10.49);
  EXPECT_FALSE(late.IsDone());
  client.Pump(10.5);
  EXPECT_EQ(arrivals, (std::vector<std::string>{"early", "early too", "late"}));
  EXPECT_TRUE(late.Ok()) << late.Error();
}

TEST(PacedDeliveryTest, APumpAtTheDueTimeWaitsForASlowTransferButNotPastItsTimeout) {
  LoopbackServer server;
  server.Serve("/slow", Text("slow", 0.1, 0.3));
  ServedPath hang;
  hang.behaviour = ServedPath::Behaviour::Hang;
  server.Serve("/hang", hang);
  HttpSettings settings;
  // This limit runs in real time and is what ends the hanging transfer, whatever time Pump is
  // given.
  settings.totalTimeout = 1s;
  HttpClient client(std::make_unique<CurlHttpTransport>(), settings);
  client.SetPacing([](const std::string&) { return 0.1; });
  client.Pump(0.0);

  HttpRequest slow = client.GetText(server.Url("/slow"));
  HttpRequest stalled = client.GetText(server.Url("/hang"));
  const auto start = std::chrono::steady_clock::now();
  // Both requests are due at 0.0 + 0.1, so this one call blocks for about 0.3 s on the slow reply
  // and about 1 s on the stalled one.
  client.Pump(0.1);
  const auto waited = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(slow.IsDone());
  EXPECT_EQ(slow.Text(), "slow");
  ASSERT_TRUE(stalled.IsDone()) << "the same Pump waits for the stall to time out";
  EXPECT_NE(stalled.Error().find("timed out"), std::string::npos) << stalled.Error();
  EXPECT_GE(waited, 900ms);
  EXPECT_LT(waited, 5s);
}

TEST(PacedDeliveryTest, RequestsNotYetDueAreCancelledWithTheClient) {
  LoopbackServer server;
  server.Serve("/doc", Text("doc", 60));
  bool called = false;
  // Kept outside the inner scope so that the handle can still be read once the client is gone.
  std::optional<HttpRequest> request;
  {
    HttpClient client(std::make_unique<CurlHttpTransport>());
    client.SetPacing([](const std::string&) { return 60.0; });
    request = client.GetText(server.Url("/doc"), [&called](const HttpRequest&) { called = true; });
    client.Pump(1.0);
  }
  // Destroying the client finishes the held request with an error, but does not run its callback.
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Error(), "cancelled");
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace sevens
