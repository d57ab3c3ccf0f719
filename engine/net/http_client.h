// HTTP for the game: text (configuration, news, JSON and XML feeds) and images (banners, icons).
//
// Transfers run on the client's own worker thread; results reach the game only on the main
// thread, when it calls Pump() once a frame. A routine waits for a request by checking IsDone()
// each frame:
//
//   HttpRequest news = http.GetText("https://example.com/news.json");
//   co_await WaitUntil([news] { return news.IsDone(); });
//   if (news.Ok()) Show(news.Text()); else Log::Warning(news.Error());
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/image.h"

namespace sevens {

struct HttpSettings {
  std::chrono::milliseconds connectTimeout = std::chrono::seconds(10);
  // The whole transfer, connection and redirects included.
  std::chrono::milliseconds totalTimeout = std::chrono::seconds(30);
  // Bodies past these sizes are abandoned: nothing the game fetches is legitimately bigger.
  std::size_t maxTextBytes = std::size_t{1} << 20;
  std::size_t maxImageBytes = std::size_t{8} << 20;
};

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
  explicit HttpClient(HttpSettings settings = {});
  // Abandons every request that has not been delivered yet: each becomes done with the error
  // "cancelled" and its callback is not called. Returns once the worker thread has ended.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Only http:// and https:// addresses are fetched, redirects included.
  HttpRequest GetText(std::string url, HttpCallback onDone = {});
  HttpRequest GetImage(std::string url, HttpCallback onDone = {});

  // Delivers the requests that finished since the last call: marks them done and calls their
  // callbacks, on the calling thread. Call it once a frame from the main thread.
  void Pump();

 private:
  class Worker;
  HttpRequest Submit(std::string url, bool image, HttpCallback onDone);
  std::unique_ptr<Worker> worker_;
};

}  // namespace sevens
