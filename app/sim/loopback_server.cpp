#include "app/sim/loopback_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>

namespace sevens::sim {
namespace {

constexpr char kHost[] = "127.0.0.1";
// Longer than any request of a test or a run waits: a hanging path holds out until the server
// stops.
constexpr double kHangSeconds = 3600;
constexpr std::size_t kThreads = 32;

std::string_view PathOf(std::string_view url) {
  const std::size_t query = url.find_first_of("?#");
  return url.substr(0, query);
}

}  // namespace

LoopbackServer::LoopbackServer(std::optional<Certificate> tls) {
  if (tls) {
    auto secure = std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(),
                                                       tls->privateKeyFile.c_str());
    if (!secure->is_valid()) {
      throw std::runtime_error("cannot serve HTTPS with " + tls->certificateFile + " and " +
                               tls->privateKeyFile);
    }
    server_ = std::move(secure);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  // One response a connection, so that no thread of the pool sits waiting on an idle
  // keep-alive connection; and threads enough for the requests a test leaves hanging.
  server_->set_keep_alive_max_count(1);
  server_->new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
  server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    int status = 404;
    ServedPath served;
    Handle(request.path, status, served);
    response.status = status;
    for (const auto& [name, value] : served.headers) response.set_header(name, value);
    const std::string type = response.has_header("Content-Type")
                                 ? response.get_header_value("Content-Type")
                                 : "application/octet-stream";
    if (served.behaviour == ServedPath::Behaviour::Close) {
      // A body is announced and never sent: the connection ends in the middle of the response.
      response.set_content_provider(
          served.body.size() + 1, type,
          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    } else {
      response.set_content(served.body, type);
    }
  });
  // httplib listens with a queue of five: a burst of connections (a test's table of requests
  // all at once) would see some turned away and tried again a second later. The queue is made
  // longer on the same socket once it listens.
  int listening = -1;
  // A port of its own from the kernel: none of httplib's address-sharing options.
  server_->set_socket_options([&listening](int socket) { listening = socket; });
  const int port = server_->bind_to_any_port(kHost);
  if (port <= 0) throw std::runtime_error("cannot listen on a port of 127.0.0.1");
  if (listening >= 0) ::listen(listening, SOMAXCONN);
  baseUrl_ = std::string(tls ? "https://" : "http://") + kHost + ":" + std::to_string(port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() that comes before the loop runs is lost, and the loop would never end.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_->stop();
  thread_.join();
}

void LoopbackServer::Serve(const std::string& path, ServedPath response) {
  std::lock_guard lock(mutex_);
  paths_[path] = std::move(response);
}

int LoopbackServer::Requests(std::string_view path) const {
  std::lock_guard lock(mutex_);
  const auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

int LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return total_;
}

std::optional<double> LoopbackServer::LatencyOf(std::string_view url) const {
  if (!url.starts_with(baseUrl_)) return std::nullopt;
  const std::string_view rest = url.substr(baseUrl_.size());
  if (!rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#') return std::nullopt;
  const std::string_view path = PathOf(rest);
  std::lock_guard lock(mutex_);
  const auto it = paths_.find(path.empty() ? std::string_view("/") : path);
  return it == paths_.end() ? kDefaultSimulatedLatency : it->second.latency;
}

void LoopbackServer::Handle(const std::string& path, int& status, ServedPath& response) {
  {
    std::lock_guard lock(mutex_);
    ++requests_[path];
    ++total_;
    const auto it = paths_.find(path);
    if (it == paths_.end()) {
      status = 404;
      response.body = "not served";
      return;
    }
    response = it->second;
  }
  status = response.status;
  if (response.delay > 0 && Pause(response.delay)) return;
  if (response.behaviour == ServedPath::Behaviour::Hang) Pause(kHangSeconds);
}

bool LoopbackServer::Pause(double seconds) {
  std::unique_lock lock(mutex_);
  return stopping_.wait_for(lock, std::chrono::duration<double>(seconds),
                            [this] { return stopped_; });
}

}  // namespace sevens::sim
