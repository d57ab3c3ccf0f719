/*
 * Serves HTTP on the loopback address for tests, from one background thread that takes a single
 * connection at a time. For each one it reads the request head, cuts out the path and lets the
 * test's handler write whatever bytes it likes, which makes broken or stalled answers possible.
 * The connection is closed after the handler returns, and the waits are kept short so that the
 * destructor can stop the thread soon.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace sevens::nettest {
namespace {

// The thread stops taking connections after this long even if nobody asks it to stop.
constexpr auto kLifetime = std::chrono::seconds(60);

// The port is left at 0, so the system picks a free one, and getsockname reads back which. The
// caller owns the returned socket.
int BindLoopback(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("bind failed");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// So that a client that stops reading can never hold the server thread for long.
void LimitBlocking(int socket) {
  // Two seconds for each single receive or send, not for the connection as a whole.
  const timeval limit{2, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

}  // namespace

bool HttpConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns writing to a
    // closed connection into an error instead of a signal that would end the test process.
    const ssize_t sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

bool HttpConnection::WaitForHangUp(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!stopping_.load() && std::chrono::steady_clock::now() < deadline) {
    pollfd entry{socket_, POLLIN, 0};
    if (poll(&entry, 1, 10) > 0) {
      char byte;
      // Readable means either data or the end of the connection. Data is read and dropped a byte
      // at a time; 0 or an error means the client has gone.
      if (recv(socket_, &byte, 1, MSG_DONTWAIT) <= 0) return true;
    }
  }
  return false;
}

LocalHttpServer::LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = BindLoopback(&port_);
  if (listen(listener_, 16) != 0) {
    // The destructor does not run when the constructor throws, so the socket is closed here.
    close(listener_);
    throw std::runtime_error("listen failed");
  }
  // Started last: the thread uses the listening socket, and clients can connect as soon as the
  // constructor returns.
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  stopping_.store(true);
  // Joined before the listener is closed, because the thread still polls it. A handler waiting for
  // a hang-up sees the flag and returns early.
  thread_.join();
  close(listener_);
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::Serve() {
  const auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!stopping_.load() && std::chrono::steady_clock::now() < end) {
    pollfd entry{listener_, POLLIN, 0};
    // Wakes every 20 ms to look at the stop flag and the lifetime.
    if (poll(&entry, 1, 20) <= 0) continue;
    const int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    LimitBlocking(socket);
    Answer(socket);
    close(socket);
  }
}

void LocalHttpServer::Answer(int socket) {
  std::string head;
  char buffer[1024];
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
    const ssize_t received = recv(socket, buffer, sizeof(buffer), 0);
    // A client that leaves or stalls before finishing its head gets no answer and is not counted
    // as served.
    if (received <= 0) return;
    head.append(buffer, static_cast<std::size_t>(received));
  }
  // "GET /path HTTP/1.1"
  const std::size_t start = head.find(' ');
  const std::size_t end = head.find(' ', start + 1);
  if (start == std::string::npos || end == std::string::npos) return;
  HttpConnection connection(socket, stopping_);
  // For "GET /text HTTP/1.1" the spaces are at 3 and 9, so this takes 5 characters from position
  // 4, "/text".
  handler_(connection, head.substr(start + 1, end - start - 1));
  served_.fetch_add(1);
}

// Each extra header must bring its own line ending, since only the blank line after them is added
// here.
std::string HttpResponse(int status, std::string_view body, std::string_view headers,
                         bool withLength) {
  std::string response = "HTTP/1.1 " + std::to_string(status) + " Test\r\nConnection: close\r\n";
  if (withLength) response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  response += headers;
  response += "\r\n";
  response += body;
  return response;
}

int UnusedPort() {
  int port = 0;
  // Closed straight away, so that connecting to the port is refused.
  close(BindLoopback(&port));
  return port;
}

}  // namespace sevens::nettest
