// What carries the HTTP client's requests: libcurl where the game runs natively, the browser's
// fetch() on the web. A transport only moves bytes and says what happened; every rule (which
// addresses are fetched, which redirects are followed, how large a body may grow, when a request
// has taken too long, when its result reaches the game) is the client's (engine/net/http_client.h),
// so each platform fetches under the same rules.
//
// A transfer's events come in this order: Redirect for each hop the transport follows, Response
// once for the final response's head, Body for each piece of its body as it streams in, then
// Finished exactly once. When an event returns false the transport ends the transfer at once and
// still calls Finished; it calls nothing more after Finished. Events of one transfer never
// overlap, but they may come on any thread (libcurl's worker thread, the browser's main loop).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sevens {

// One transfer as the client hands it over: a GET of `url` with no body.
struct HttpTransfer {
  std::string url;
  // Until the first connection is up; a transport with no such notion uses totalTimeout only.
  std::chrono::milliseconds connectTimeout{0};
  // The whole transfer, redirects included: past it the transport gives up and says so.
  std::chrono::milliseconds totalTimeout{0};
  // A PEM file of the certificate authorities to trust instead of the system's; empty trusts
  // the system's. A transport that cannot choose its anchors refuses a transfer that names one.
  std::string trustAnchorFile;
};

// The client's side of one transfer.
class HttpTransferEvents {
 public:
  virtual ~HttpTransferEvents() = default;

  // The response at the address so far sends the request on to `location` (an absolute
  // address) with `status`; false refuses to follow it. A transport that follows redirects where
  // nobody can see them (a browser) never calls this: Response's final address is then all the
  // client has to judge.
  virtual bool Redirect(long status, const std::string& location) = 0;
  // The head of the final response: its status, the address it came from after every redirect,
  // and the body length it announced as sent (compressed, if it is); false abandons the
  // transfer.
  virtual bool Response(long status, const std::string& finalUrl,
                        std::optional<std::uint64_t> announcedLength) = 0;
  // The next piece of the body, decoded; false abandons the rest.
  virtual bool Body(std::string_view bytes) = 0;
  // The end. `error` is empty when the whole response arrived, and otherwise says why it did not
  // ("Operation timed out after 1000 milliseconds"); after an event returned false, what it says
  // does not matter.
  virtual void Finished(std::string error) = 0;
};

class HttpTransport {
 public:
  // Abandons the transfers under way: none of their events is called once this has returned.
  virtual ~HttpTransport() = default;

  // Starts a transfer and returns at once; its events follow, perhaps even before this returns.
  // `events` stays valid until Finished has been called or the transport has been destroyed.
  virtual void Start(HttpTransfer transfer, HttpTransferEvents& events) = 0;
};

}  // namespace sevens
