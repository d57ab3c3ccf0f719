// A web server on 127.0.0.1 for headless runs and tests. It serves what the game would fetch from
// the internet (the remote configuration, house-ad pictures) as a script or a test lays it out,
// can make a path stall or break off, and counts the requests for each path. Plain HTTP, or HTTPS
// with a certificate the test made and the client is told to trust.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace sevens::sim {

// How long a response takes to reach the game in a headless run unless its path says otherwise:
// the time a phone on a good connection would wait.
inline constexpr double kDefaultSimulatedLatency = 0.1;

struct ServedPath {
  enum class Behaviour {
    Answer,
    // Accepts the request and never answers, until the server stops.
    Hang,
    // Sends the status line and headers, announcing a body, then closes the connection.
    Close,
  };
  Behaviour behaviour = Behaviour::Answer;
  int status = 200;
  std::string body;
  // Extra response headers, e.g. {"Location", "/elsewhere"}, {"Content-Encoding", "gzip"}.
  std::vector<std::pair<std::string, std::string>> headers;
  // Real seconds the server waits before it answers: only for tests of real-time behaviour such
  // as timeouts. Game timing in a headless run comes from `latency`.
  double delay = 0;
  // Seconds of unscaled game time the headless runner lets the response take to reach the game.
  double latency = kDefaultSimulatedLatency;
};

class LoopbackServer {
 public:
  struct Certificate {
    std::string certificateFile;
    std::string privateKeyFile;
  };

  // Listens on a free port at once; with a certificate, speaks HTTPS. Failure is fatal to a
  // test or a run: it throws std::runtime_error saying why.
  explicit LoopbackServer(std::optional<Certificate> tls = std::nullopt);
  // Stops: requests that hang or wait are let go.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:PORT" (or https), without a trailing slash.
  const std::string& BaseUrl() const { return baseUrl_; }
  std::string Url(std::string_view path) const { return baseUrl_ + std::string(path); }

  // Serves `path` (the query is not part of it) from now on, replacing what it served before.
  // A path that was never served answers 404.
  void Serve(const std::string& path, ServedPath response);

  // Requests that arrived for `path`, answered or not.
  int Requests(std::string_view path) const;
  // Requests that arrived for any path.
  int Requests() const;

  // The simulated latency of `url` when it is an address of this server; nothing otherwise.
  std::optional<double> LatencyOf(std::string_view url) const;

 private:
  void Handle(const std::string& path, int& status, ServedPath& response);
  // Waits up to `seconds`, or until the server stops; whether it is stopping.
  bool Pause(double seconds);

  std::unique_ptr<httplib::Server> server_;
  std::string baseUrl_;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
  std::map<std::string, ServedPath, std::less<>> paths_;
  std::map<std::string, int, std::less<>> requests_;
  int total_ = 0;
};

}  // namespace sevens::sim
