/*
 * Runs each transfer through a Fetch object that the page's script is given as a raw pointer and
 * hands back with its events. Start makes the Fetch and begins it, and the exported functions pass
 * the status, the body pieces and the end to the client's HttpTransferEvents. The end takes the
 * Fetch out of fetches_, the list that owns it.
 */
#include "platform/web/fetch_http_transport.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sevens {

struct FetchHttpTransport::Fetch {
  FetchHttpTransport* owner = nullptr;
  HttpTransferEvents* events = nullptr;
  // The script's name for it, for aborting it.
  int id = 0;

  // Lets go of the fetch, which ends it, then tells the client.
  void Finish(const char* error) {
    // Read out first: Forget destroys this Fetch, so no member may be touched after it.
    HttpTransferEvents& client = *events;
    owner->Forget(this);
    client.Finished(error);
  }
};

}  // namespace sevens

// The page's script (fetch_http_transport.js).
extern "C" {
int sevens_fetch_start(sevens::FetchHttpTransport::Fetch* fetch, const char* url, double timeoutMs);
void sevens_fetch_abort(int id);
}

// What the script calls as the fetch goes on; each returns whether to carry on.
extern "C" {

EMSCRIPTEN_KEEPALIVE int sevens_fetch_response(sevens::FetchHttpTransport::Fetch* fetch, int status,
                                               const char* finalUrl, int hasLength, double length) {
  std::optional<std::uint64_t> announced;
  // A separate flag keeps an unknown length apart from a length of 0.
  if (hasLength) announced = static_cast<std::uint64_t>(length);
  return fetch->events->Response(status, finalUrl, announced) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int sevens_fetch_body(sevens::FetchHttpTransport::Fetch* fetch,
                                           const char* bytes, int size) {
  return fetch->events->Body(std::string_view(bytes, static_cast<std::size_t>(size))) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void sevens_fetch_finished(sevens::FetchHttpTransport::Fetch* fetch,
                                                const char* error) {
  fetch->Finish(error);
}
}

namespace sevens {

FetchHttpTransport::FetchHttpTransport() = default;

FetchHttpTransport::~FetchHttpTransport() {
  // The ids can still be read here, since fetches_ frees its Fetch objects only after this body.
  for (const auto& fetch : fetches_) sevens_fetch_abort(fetch->id);
}

void FetchHttpTransport::Start(HttpTransfer transfer, HttpTransferEvents& events) {
  // The client hears of this refusal before Start returns.
  if (!transfer.trustAnchorFile.empty()) {
    events.Finished("a page trusts only its browser's certificate authorities");
    return;
  }
  auto fetch = std::make_unique<Fetch>();
  fetch->owner = this;
  fetch->events = &events;
  // A total of 0 or less goes out as 1.
  const auto timeout = std::max<std::int64_t>(1, transfer.totalTimeout.count());
  fetch->id = sevens_fetch_start(fetch.get(), transfer.url.c_str(), static_cast<double>(timeout));
  fetches_.push_back(std::move(fetch));
}

void FetchHttpTransport::Forget(const Fetch* fetch) {
  std::erase_if(fetches_, [fetch](const auto& held) { return held.get() == fetch; });
}

}  // namespace sevens
