#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace sevens {
namespace detail {

// The result fields are written on the main thread only (by Pump() or the client's destructor);
// the worker reads nothing but `url` and `image`, which never change after submission. The
// worker also never drops the last reference, so the callback and whatever it captured are
// destroyed on the main thread.
struct HttpRequestState {
  std::string url;
  bool image = false;
  HttpCallback onDone;

  bool done = false;
  long status = 0;
  std::string error;
  std::string text;
  Image picture;
};

}  // namespace detail

namespace {

using State = std::shared_ptr<detail::HttpRequestState>;

constexpr long kMaxRedirects = 5;
constexpr char kAllowedProtocols[] = "http,https";

struct Outcome {
  State state;
  long status = 0;
  std::string error;
  std::string text;
  Image picture;
};

Outcome Failure(State state, std::string error) {
  Outcome outcome;
  outcome.state = std::move(state);
  outcome.error = std::move(error);
  return outcome;
}

struct Transfer {
  State state;
  CURL* easy = nullptr;
  std::size_t cap = 0;
  bool tooLarge = false;
  std::string body;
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

// Bodies that announce no length, or lie about it, are cut off as soon as they pass the cap.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.cap) {
    transfer.tooLarge = true;
    return 0;  // anything short of `bytes` makes libcurl abort the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

bool Configure(Transfer& transfer, const HttpSettings& settings) {
  CURL* easy = transfer.easy;
  return curl_easy_setopt(easy, CURLOPT_URL, transfer.state->url.c_str()) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK &&
         // libcurl times name lookups out with SIGALRM unless told not to; not safe with threads.
         curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                          static_cast<long>(settings.connectTimeout.count())) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                          static_cast<long>(settings.totalTimeout.count())) == CURLE_OK &&
         // Refuses an announced Content-Length past the cap before any of the body arrives.
         curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap)) ==
             CURLE_OK &&
         // Compressed bodies are welcome; the cap applies to what they expand to.
         curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
}

Outcome Conclude(Transfer& transfer, CURLcode result) {
  Outcome outcome;
  outcome.state = std::move(transfer.state);
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &outcome.status);
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    outcome.error = "response larger than " + std::to_string(transfer.cap) + " bytes";
  } else if (result != CURLE_OK) {
    outcome.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
  } else if (outcome.status >= 400) {
    outcome.error = "HTTP " + std::to_string(outcome.status);
  } else if (outcome.state->image) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(transfer.body.data());
    if (auto image = DecodeImage({bytes, transfer.body.size()}, &outcome.error)) {
      outcome.picture = std::move(*image);
    }
  } else {
    outcome.text = std::move(transfer.body);
  }
  return outcome;
}

void Cancel(detail::HttpRequestState& state) {
  state.error = "cancelled";
  state.done = true;
}

}  // namespace

// All transfers share one curl multi handle driven by a single thread, so a slow download does
// not hold up the others and shutting down needs nothing more than waking that thread.
class HttpClient::Worker {
 public:
  explicit Worker(const HttpSettings& settings) : settings_(settings) {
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
    for (auto& transfer : active_) {
      curl_multi_remove_handle(multi_, transfer->easy);
      Cancel(*transfer->state);
    }
    active_.clear();
    for (auto& state : pending_) Cancel(*state);
    for (auto& outcome : finished_) Cancel(*outcome.state);
    if (multi_) curl_multi_cleanup(multi_);
  }

  void Submit(State state) {
    if (!multi_) {
      Deliver(Failure(std::move(state), "HTTP is unavailable"));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(state));
    }
    curl_multi_wakeup(multi_);
  }

  void Pump() {
    std::vector<Outcome> finished;
    {
      std::lock_guard lock(mutex_);
      finished.swap(finished_);
    }
    for (Outcome& outcome : finished) {
      detail::HttpRequestState& state = *outcome.state;
      state.status = outcome.status;
      state.error = std::move(outcome.error);
      state.text = std::move(outcome.text);
      state.picture = std::move(outcome.picture);
      state.done = true;
      // Moved out so that what the callback captured is released once it has run.
      HttpCallback onDone = std::move(state.onDone);
      if (onDone) onDone(HttpRequest(outcome.state));
    }
  }

 private:
  void Run() {
    for (;;) {
      std::vector<State> incoming;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        incoming.swap(pending_);
      }
      for (State& state : incoming) Start(std::move(state));

      int running = 0;
      curl_multi_perform(multi_, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result);
      }
      // Woken early by curl_multi_wakeup() when a request arrives or the client shuts down.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void Start(State state) {
    auto transfer = std::make_unique<Transfer>();
    transfer->cap = state->image ? settings_.maxImageBytes : settings_.maxTextBytes;
    transfer->state = std::move(state);
    transfer->easy = curl_easy_init();
    if (!transfer->easy || !Configure(*transfer, settings_) ||
        curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
      Deliver(Failure(std::move(transfer->state), "cannot start the transfer"));
      return;
    }
    active_.push_back(std::move(transfer));
  }

  void Finish(CURL* easy, CURLcode result) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [easy](const auto& transfer) { return transfer->easy == easy; });
    if (it == active_.end()) return;
    Outcome outcome = Conclude(**it, result);
    curl_multi_remove_handle(multi_, easy);
    active_.erase(it);
    Deliver(std::move(outcome));
  }

  void Deliver(Outcome outcome) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(outcome));
  }

  const HttpSettings settings_;
  CURLM* multi_ = nullptr;

  std::mutex mutex_;
  bool stopping_ = false;
  std::vector<State> pending_;
  std::vector<Outcome> finished_;

  // The worker thread's own, until the destructor takes them back after joining it.
  std::vector<std::unique_ptr<Transfer>> active_;

  std::thread thread_;
};

HttpRequest::HttpRequest(std::shared_ptr<detail::HttpRequestState> state)
    : state_(std::move(state)) {}

bool HttpRequest::IsDone() const { return state_->done; }
bool HttpRequest::Ok() const { return state_->done && state_->error.empty(); }
const std::string& HttpRequest::Error() const { return state_->error; }
long HttpRequest::StatusCode() const { return state_->status; }
const std::string& HttpRequest::Text() const { return state_->text; }
const sevens::Image& HttpRequest::Image() const { return state_->picture; }
const std::string& HttpRequest::Url() const { return state_->url; }

HttpClient::HttpClient(HttpSettings settings) : worker_(std::make_unique<Worker>(settings)) {}

HttpClient::~HttpClient() = default;

HttpRequest HttpClient::GetText(std::string url, HttpCallback onDone) {
  return Submit(std::move(url), false, std::move(onDone));
}

HttpRequest HttpClient::GetImage(std::string url, HttpCallback onDone) {
  return Submit(std::move(url), true, std::move(onDone));
}

void HttpClient::Pump() { worker_->Pump(); }

HttpRequest HttpClient::Submit(std::string url, bool image, HttpCallback onDone) {
  auto state = std::make_shared<detail::HttpRequestState>();
  state->url = std::move(url);
  state->image = image;
  state->onDone = std::move(onDone);
  HttpRequest request(state);
  worker_->Submit(std::move(state));
  return request;
}

}  // namespace sevens
