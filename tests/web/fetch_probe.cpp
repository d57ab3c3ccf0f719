// What fetch_transport_test.mjs drives in the browser: requests through the HTTP client on the
// fetch transport, and bare transfers on a transport of their own whose events are written down
// as they come. The test asks from the page's script and pumps the client between its own waits.
#include <emscripten/emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http_client.h"
#include "platform/web/fetch_http_transport.h"

namespace {

using sevens::HttpTransferEvents;

// 32-bit FNV-1a: the test compares it with the bytes its server sent.
std::uint32_t Fingerprint(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
  return hash;
}

// Writes the events of one bare transfer down, and says no at the event it is told to.
class Recorder final : public HttpTransferEvents {
 public:
  explicit Recorder(std::string refuseAt) : refuseAt_(std::move(refuseAt)) {}

  bool Redirect(long status, const std::string& location) override {
    log.push_back("redirect " + std::to_string(status) + " " + location);
    return refuseAt_ != "redirect";
  }
  bool Response(long status, const std::string& finalUrl,
                std::optional<std::uint64_t> announcedLength) override {
    log.push_back("response " + std::to_string(status) + " " + finalUrl + " " +
                  (announcedLength ? std::to_string(*announcedLength) : "none"));
    return refuseAt_ != "response";
  }
  bool Body(std::string_view bytes) override {
    log.push_back("body " + std::to_string(bytes.size()));
    return refuseAt_ != "body";
  }
  void Finished(std::string error) override { log.push_back("finished " + error); }

  std::vector<std::string> log;

 private:
  const std::string refuseAt_;
};

struct Probe {
  std::unique_ptr<sevens::HttpClient> client;
  std::vector<sevens::HttpRequest> requests;
  std::unique_ptr<sevens::FetchHttpTransport> bare;
  // Declared after the transport, so that they outlive it.
  std::vector<std::unique_ptr<Recorder>> recorders;
  std::string answer;
};

Probe& TheProbe() {
  static Probe probe;
  return probe;
}

const char* Answer(const nlohmann::json& json) {
  TheProbe().answer = json.dump();
  return TheProbe().answer.c_str();
}

}  // namespace

extern "C" {

// Asks the client for `url` as text, under the timeout and size cap given; returns its number.
EMSCRIPTEN_KEEPALIVE int probe_get(const char* url, int timeoutMs, int maxBytes,
                                   const char* trustAnchorFile) {
  Probe& probe = TheProbe();
  if (!probe.client) {
    probe.client =
        std::make_unique<sevens::HttpClient>(std::make_unique<sevens::FetchHttpTransport>());
  }
  sevens::HttpSettings settings;
  settings.totalTimeout = std::chrono::milliseconds(timeoutMs);
  settings.maxTextBytes = static_cast<std::size_t>(maxBytes);
  settings.trustAnchorFile = trustAnchorFile;
  probe.client->SetSettings(settings);
  probe.requests.push_back(probe.client->GetText(url));
  return static_cast<int>(probe.requests.size()) - 1;
}

EMSCRIPTEN_KEEPALIVE void probe_pump() {
  if (TheProbe().client) TheProbe().client->Pump();
}

// What became of a request, as JSON.
EMSCRIPTEN_KEEPALIVE const char* probe_result(int number) {
  const sevens::HttpRequest& request = TheProbe().requests.at(static_cast<std::size_t>(number));
  char fingerprint[9];
  std::snprintf(fingerprint, sizeof fingerprint, "%08x", Fingerprint(request.Text()));
  return Answer({{"done", request.IsDone()},
                 {"ok", request.Ok()},
                 {"status", request.StatusCode()},
                 {"error", request.Error()},
                 {"size", request.Text().size()},
                 {"fingerprint", fingerprint}});
}

// Destroys the client, which cancels what it has not delivered.
EMSCRIPTEN_KEEPALIVE void probe_drop_client() { TheProbe().client.reset(); }

// Starts a bare transfer of `url` whose events say no at `refuseAt` ("response", "body" or
// nothing); returns its number.
EMSCRIPTEN_KEEPALIVE int probe_transfer(const char* url, int timeoutMs, const char* refuseAt) {
  Probe& probe = TheProbe();
  if (!probe.bare) probe.bare = std::make_unique<sevens::FetchHttpTransport>();
  probe.recorders.push_back(std::make_unique<Recorder>(refuseAt));
  sevens::HttpTransfer transfer;
  transfer.url = url;
  transfer.totalTimeout = std::chrono::milliseconds(timeoutMs);
  probe.bare->Start(std::move(transfer), *probe.recorders.back());
  return static_cast<int>(probe.recorders.size()) - 1;
}

// The events of a bare transfer so far, as a JSON list.
EMSCRIPTEN_KEEPALIVE const char* probe_transfer_log(int number) {
  return Answer(TheProbe().recorders.at(static_cast<std::size_t>(number))->log);
}

// Destroys the bare transport, which abandons its transfers.
EMSCRIPTEN_KEEPALIVE void probe_drop_transport() { TheProbe().bare.reset(); }
}
