// A transport that only notes what it is asked to carry: a test plays each transfer's events by
// hand, as a real transport would, and sees that nothing reached it when nothing should have.
#pragma once

#include <vector>

#include "engine/net/http_transport.h"

namespace sevens::nettest {

class RecordingHttpTransport final : public HttpTransport {
 public:
  struct Started {
    HttpTransfer transfer;
    HttpTransferEvents* events;
  };

  void Start(HttpTransfer transfer, HttpTransferEvents& events) override {
    started.push_back({std::move(transfer), &events});
  }

  std::vector<Started> started;
};

}  // namespace sevens::nettest
