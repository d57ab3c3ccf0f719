// HTTP for the game: text (configuration, news, JSON and XML feeds) and images (banners, icons).
//
// The client holds the rules: only http and https addresses, never a reserved ".invalid" name,
// at most five redirects and none from https down to http, bodies cut at a size cap, and every
// request done by its timeout. A transport (engine/net/http_transport.h) that the platform gives
// carries the bytes, on a thread of its own or the browser's; results reach the game only on the
// main thread, when it calls Pump() once a frame. A routine waits for a request by checking
// IsDone() each frame:
//
//   HttpRequest news = http.GetText("https://example.com/news.json");
//   while (!news.IsDone()) co_await NextFrame();
//   if (news.Ok()) Show(news.Text()); else Log::Warning(news.Error());
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_transport.h"
#include "engine/net/image.h"

namespace sevens {

// How a client fetches. A client applies its settings to each request as it is made, so changing
// them (HttpClient::SetSettings) leaves the requests already under way as they were.
struct HttpSettings {
  std::chrono::milliseconds connectTimeout = std::chrono::seconds(10);
  // The whole transfer, connection and redirects included.
  std::chrono::milliseconds totalTimeout = std::chrono::seconds(30);
  // Bodies past these sizes are abandoned: nothing the game fetches is legitimately bigger.
  std::size_t maxTextBytes = std::size_t{1} << 20;
  std::size_t maxImageBytes = std::size_t{8} << 20;
  // A PEM file of the certificate authorities to trust instead of the system's (a test trusts
  // the one its loopback server's certificate was made with); empty trusts the system's.
  std::string trustAnchorFile;
  // An https address that redirects to plain http fails unless this is set: what was asked for
  // over a private channel must not be fetched in the clear.
  bool allowHttpsToHttpRedirects = false;
};

// Headless runs: how many seconds of the caller's clock a request to `url` takes to arrive.
using HttpLatency = std::function<double(const std::string& url)>;

namespace detail {
struct HttpRequestState;
}

// A handle to one request; copies share the same request. Read it on the main thread only.
class HttpRequest {
 public:
  // Becomes true inside HttpClient::Pump(), never between two calls of it.
  bool IsDone() const;
  // Done, transferred completely, and the status below 400 (and, for images, decoded).
  bool Ok() const;
  // Why the request failed, e.g. "HTTP 404"; empty while not done or when it succeeded.
  const std::string& Error() const;
  // The final response's status after redirects; 0 when no response arrived.
  long StatusCode() const;
  // The body of a successful text request.
  const std::string& Text() const;
  // The decoded picture of a successful image request.
  const sevens::Image& Image() const;
  const std::string& Url() const;

 private:
  friend class HttpClient;
  explicit HttpRequest(std::shared_ptr<detail::HttpRequestState> state);
  std::shared_ptr<detail::HttpRequestState> state_;
};

// Called on the main thread from Pump() when the request is done, after which IsDone() is true.
using HttpCallback = std::function<void(const HttpRequest&)>;

class HttpClient {
 public:
  // Without a transport every request fails with "HTTP is unavailable".
  explicit HttpClient(std::unique_ptr<HttpTransport> transport, HttpSettings settings = {});
  // Abandons every request that has not been delivered yet: each becomes done with the error
  // "cancelled" and its callback is not called. Returns once the transport has let go of them.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Only http:// and https:// addresses are fetched, redirects included; an address of a name
  // under ".invalid", which by its definition never resolves, fails before any look-up.
  HttpRequest GetText(std::string url, HttpCallback onDone = {});
  HttpRequest GetImage(std::string url, HttpCallback onDone = {});

  // For the requests made from now on.
  void SetSettings(const HttpSettings& settings) { settings_ = settings; }
  const HttpSettings& settings() const { return settings_; }

  // Delivers the requests that finished since the last call: marks them done and calls their
  // callbacks, on the calling thread, and fails those the transport has not finished by their
  // timeout and a little grace. Call it once a frame from the main thread.
  void Pump();
  // The same, with the caller's clock (the headless runner's unscaled game time) at `now`.
  void Pump(double now);

  // Makes delivery repeatable for headless runs: a request made when the clock read t is
  // delivered by the first Pump(now) with now >= t + latency(url), neither earlier, even when its
  // transfer ended long before, nor later: that Pump waits in real time for the transfer to end
  // (it ends by the request's timeout at the latest). Requests due at one Pump are delivered in
  // the order they are due, then the order they were made.
  void SetPacing(HttpLatency latency);

 private:
  class Inbox;
  class Transfer;
  struct Paced;
  HttpRequest Submit(std::string url, bool image, HttpCallback onDone);
  // Lets go of what the transport has finished and puts each result not given up on in its
  // request's `arrived`, where a paced one waits until it is due; returns those requests.
  std::vector<std::shared_ptr<detail::HttpRequestState>> Stage();
  void DeliverPaced();
  // Marks the request done with the result it has arrived with and calls its callback.
  static void Deliver(const std::shared_ptr<detail::HttpRequestState>& state);

  HttpSettings settings_;
  // Declared before the transport, so it outlives the transport's threads.
  std::unique_ptr<Inbox> inbox_;
  std::unique_ptr<HttpTransport> transport_;
  // The requests the transport has not finished yet; only the calling thread changes the list.
  std::vector<std::unique_ptr<Transfer>> transfers_;
  HttpLatency latency_;
  double now_ = 0;
  std::uint64_t submitted_ = 0;
  std::vector<std::unique_ptr<Paced>> paced_;
};

}  // namespace sevens
