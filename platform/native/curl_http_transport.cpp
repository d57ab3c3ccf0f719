#include "platform/native/curl_http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace sevens {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr char kAllowedProtocols[] = "http,https";

struct Transfer {
  // Its address is the hop under way.
  HttpTransfer what;
  HttpTransferEvents* events = nullptr;
  CURL* easy = nullptr;
  SteadyClock::time_point deadline;
  // Whether the response under way is a hop to follow or the final one; unknown until its head
  // is in.
  enum class Head { Unknown, Hop, Final } head = Head::Unknown;
  // The head under way names a Location: libcurl tells the address only once the response ends.
  bool location = false;
  // An event said to stop.
  bool abandoned = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("cannot initialise libcurl");
  });
}

// Sorts the response whose head has just come in into a hop or the final response, and tells the
// client the final one's head; false when the client abandons the transfer. An interim head (100
// Continue) is passed over when `interim` allows it: another head follows.
bool ReadHead(Transfer& transfer, bool interim) {
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (interim && status < 200) return true;
  if (status >= 300 && status < 400 && transfer.location) {
    transfer.head = Transfer::Head::Hop;
    return true;
  }
  transfer.head = Transfer::Head::Final;
  curl_off_t length = -1;
  char* address = nullptr;
  curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &address);
  std::optional<std::uint64_t> announced;
  if (length >= 0) announced = static_cast<std::uint64_t>(length);
  transfer.abandoned =
      !transfer.events->Response(status, address ? address : transfer.what.url, announced);
  return !transfer.abandoned;
}

bool StartsWithName(std::string_view line, std::string_view name) {
  if (line.size() < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c =
        line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
    if (c != name[i]) return false;
  }
  return true;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) transfer.location = false;
  if (StartsWithName(line, "location:")) transfer.location = true;
  const bool headEnds = line == "\r\n" || line == "\n";
  if (headEnds && transfer.head == Transfer::Head::Unknown && !ReadHead(transfer, true)) return 0;
  return bytes;  // anything else makes libcurl abort the transfer
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.head == Transfer::Head::Unknown && !ReadHead(transfer, false)) return 0;
  // A redirect's own body is for nobody.
  if (transfer.head == Transfer::Head::Hop) return bytes;
  if (!transfer.events->Body({data, bytes})) {
    transfer.abandoned = true;
    return 0;
  }
  return bytes;
}

// Configures the transfer's handle for its current address and what is left of its time.
bool Configure(Transfer& transfer) {
  CURL* easy = transfer.easy;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - SteadyClock::now());
  const long leftMs = std::max<long>(1, static_cast<long>(left.count()));
  const long connectMs = static_cast<long>(transfer.what.connectTimeout.count());
  const bool ok =
      curl_easy_setopt(easy, CURLOPT_URL, transfer.what.url.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK &&
      // libcurl times name lookups out with SIGALRM unless told not to; not safe with threads.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
      // Each hop is the client's to judge.
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       connectMs > 0 ? std::min(leftMs, connectMs) : leftMs) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, leftMs) == CURLE_OK &&
      // Compressed bodies are welcome; the client's cap applies to what they expand to.
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
      // A proxy's answer to CONNECT is not the response's head.
      curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  if (!ok || transfer.what.trustAnchorFile.empty()) return ok;
  // Only the anchor: the system's directory of certificates would otherwise still be consulted.
  return curl_easy_setopt(easy, CURLOPT_CAINFO, transfer.what.trustAnchorFile.c_str()) ==
             CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
}

}  // namespace

class CurlHttpTransport::Worker {
 public:
  Worker() {
    InitCurlOnce();
    multi_ = curl_multi_init();
    if (multi_) {
      thread_ = std::thread([this] { Run(); });
    } else {
      Log::Error("cannot create an HTTP transfer set; every request will fail");
    }
  }

  ~Worker() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      curl_multi_wakeup(multi_);
      thread_.join();
    }
    for (auto& transfer : active_) curl_multi_remove_handle(multi_, transfer->easy);
    active_.clear();
    pending_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  void Submit(std::unique_ptr<Transfer> transfer) {
    if (!multi_) {
      transfer->events->Finished("HTTP is unavailable");
      return;
    }
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
  }

 private:
  void Run() {
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> incoming;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        incoming.swap(pending_);
      }
      for (auto& transfer : incoming) Begin(std::move(transfer));

      int running = 0;
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) Done(message->easy_handle, message->data.result);
      }
      // Woken early by curl_multi_wakeup() when a transfer arrives or the transport shuts down.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void Begin(std::unique_ptr<Transfer> transfer) {
    transfer->deadline = SteadyClock::now() + transfer->what.totalTimeout;
    transfer->easy = curl_easy_init();
    if (!transfer->easy || !Configure(*transfer) ||
        curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
      transfer->events->Finished("cannot start the transfer");
      return;
    }
    active_.push_back(std::move(transfer));
  }

  void Done(CURL* easy, CURLcode result) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [easy](const auto& transfer) { return transfer->easy == easy; });
    if (it == active_.end()) return;
    Transfer& transfer = **it;
    curl_multi_remove_handle(multi_, easy);
    // A response with no body at all has told nobody its head yet.
    if (result == CURLE_OK && transfer.head == Transfer::Head::Unknown) ReadHead(transfer, false);

    std::string error;
    if (transfer.abandoned) {
      error = "abandoned";
    } else if (result != CURLE_OK) {
      error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
    } else if (transfer.head == Transfer::Head::Hop) {
      long status = 0;
      char* location = nullptr;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
      if (!location) {
        error = "a redirect to an address that cannot be read";
      } else if (transfer.events->Redirect(status, location)) {
        transfer.what.url = location;
        transfer.head = Transfer::Head::Unknown;
        transfer.location = false;
        transfer.errorBuffer[0] = '\0';
        if (Configure(transfer) && curl_multi_add_handle(multi_, easy) == CURLM_OK) return;
        error = "cannot follow the redirect";
      } else {
        error = "redirect refused";
      }
    }
    // The client may let go of the events as soon as they have finished.
    transfer.events->Finished(std::move(error));
    active_.erase(it);
  }

  CURLM* multi_ = nullptr;

  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Transfer>> pending_;

  // The thread's own, until the destructor takes them back after joining it.
  std::vector<std::unique_ptr<Transfer>> active_;

  std::thread thread_;
};

CurlHttpTransport::CurlHttpTransport() = default;

CurlHttpTransport::~CurlHttpTransport() = default;

void CurlHttpTransport::Start(HttpTransfer transfer, HttpTransferEvents& events) {
  if (!worker_) worker_ = std::make_unique<Worker>();
  auto curl = std::make_unique<Transfer>();
  curl->what = std::move(transfer);
  curl->events = &events;
  worker_->Submit(std::move(curl));
}

}  // namespace sevens
