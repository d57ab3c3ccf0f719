// HTTP in the browser, through fetch() with a streamed reader: the body reaches the client piece
// by piece as it arrives, so the client's size cap ends a download in the middle rather than
// after the browser has held all of it. The browser follows redirects itself, where nobody can
// see them: the client judges the whole way by the final address that Response reports.
// Everything happens on the page's one thread: fetch() runs in the browser's event loop and its
// events reach the client from there, between two frames. A request that names a trust anchor
// fails, since a page trusts the certificate authorities its browser trusts.
#pragma once

#include <memory>
#include <vector>

#include "engine/net/http_transport.h"

namespace sevens {

class FetchHttpTransport final : public HttpTransport {
 public:
  FetchHttpTransport();
  // Aborts the fetches under way; the browser reports nothing of them afterwards.
  ~FetchHttpTransport() override;
  FetchHttpTransport(const FetchHttpTransport&) = delete;
  FetchHttpTransport& operator=(const FetchHttpTransport&) = delete;

  void Start(HttpTransfer transfer, HttpTransferEvents& events) override;

  // One fetch under way, as the page's script knows it.
  struct Fetch;

 private:
  friend struct Fetch;
  void Forget(const Fetch* fetch);

  std::vector<std::unique_ptr<Fetch>> fetches_;
};

}  // namespace sevens
