// A small HTTP/1.1 server on 127.0.0.1 for the network tests: it serves one connection at a
// time on its own thread, closes every connection after one response, and stops by itself at
// destruction or after a minute at the latest, whichever comes first.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace sevens::nettest {

class HttpConnection {
 public:
  HttpConnection(int socket, const std::atomic<bool>& stopping)
      : socket_(socket), stopping_(stopping) {}
  // False once the client has gone.
  bool Send(std::string_view bytes);
  // True when the client closes the connection within `limit`; false when it does not or the
  // server is stopping.
  bool WaitForHangUp(std::chrono::milliseconds limit);

 private:
  int socket_;
  const std::atomic<bool>& stopping_;
};

class LocalHttpServer {
 public:
  // Called on the server thread with the request's path; it writes the whole response.
  using Handler = std::function<void(HttpConnection&, const std::string& path)>;

  explicit LocalHttpServer(Handler handler);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(std::string_view path) const;
  // Requests answered so far.
  int served() const { return served_.load(); }

 private:
  void Serve();
  void Answer(int socket);

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

// A complete response; without `withLength` the body simply runs until the connection closes.
std::string HttpResponse(int status, std::string_view body, std::string_view headers = "",
                         bool withLength = true);

// A loopback port that nothing listens on.
int UnusedPort();

}  // namespace sevens::nettest
