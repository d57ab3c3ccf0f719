// HTTP over libcurl, for the desktop and the headless runner. All transfers share one curl multi
// handle driven by one thread of the transport's own, started with the first transfer, so a slow
// download does not hold up the others and runs that never download start no thread. The
// transport follows redirects itself, one hop at a time, so that the client can judge each.
#pragma once

#include <memory>

#include "engine/net/http_transport.h"

namespace sevens {

class CurlHttpTransport final : public HttpTransport {
 public:
  CurlHttpTransport();
  // Returns once the thread has ended.
  ~CurlHttpTransport() override;
  CurlHttpTransport(const CurlHttpTransport&) = delete;
  CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

  void Start(HttpTransfer transfer, HttpTransferEvents& events) override;

 private:
  class Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace sevens
