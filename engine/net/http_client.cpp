#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace sevens {
namespace detail {

// What a finished transfer produced.
struct HttpResult {
  long status = 0;
  std::string error;
  std::string text;
  Image picture;
};

// The worker reads nothing but `url`, `image` and `settings`, which never change after
// submission; everything else is the main thread's (Pump() or the client's destructor). The worker
// also never drops the last reference, so the callback and whatever it captured are destroyed on
// the main thread.
struct HttpRequestState {
  std::string url;
  bool image = false;
  HttpSettings settings;
  HttpCallback onDone;

  bool done = false;
  HttpResult result;
  // A paced request's result from the moment the worker hands it over until it is due.
  std::optional<HttpResult> arrived;
};

}  // namespace detail

namespace {

using State = std::shared_ptr<detail::HttpRequestState>;
using detail::HttpResult;
using SteadyClock = std::chrono::steady_clock;

constexpr long kMaxRedirects = 5;
constexpr char kAllowedProtocols[] = "http,https";
// How much longer than a request's own timeout a paced delivery waits for its transfer to end.
constexpr auto kPacedGrace = std::chrono::seconds(2);

struct Outcome {
  State state;
  HttpResult result;
};

Outcome Failure(State state, std::string error, long status = 0) {
  Outcome outcome;
  outcome.state = std::move(state);
  outcome.result.status = status;
  outcome.result.error = std::move(error);
  return outcome;
}

// Redirects are followed here rather than by libcurl, so that each hop can be judged: libcurl
// would let an https address hand the request on to plain http.
struct Transfer {
  State state;
  CURL* easy = nullptr;
  std::string url;
  int redirects = 0;
  SteadyClock::time_point deadline;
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

// Configures the transfer's handle for its current address and what is left of its time.
bool Configure(Transfer& transfer) {
  const HttpSettings& settings = transfer.state->settings;
  CURL* easy = transfer.easy;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline - SteadyClock::now());
  const long leftMs = std::max<long>(1, static_cast<long>(left.count()));
  const bool ok =
      curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK &&
      // libcurl times name lookups out with SIGALRM unless told not to; not safe with threads.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       std::min(leftMs, static_cast<long>(settings.connectTimeout.count()))) ==
          CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, leftMs) == CURLE_OK &&
      // Refuses an announced Content-Length past the cap before any of the body arrives.
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.cap)) ==
          CURLE_OK &&
      // Compressed bodies are welcome; the cap applies to what they expand to.
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  if (!ok || settings.trustAnchorFile.empty()) return ok;
  // Only the anchor: the system's directory of certificates would otherwise still be consulted.
  return curl_easy_setopt(easy, CURLOPT_CAINFO, settings.trustAnchorFile.c_str()) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr) == CURLE_OK;
}

std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  std::string scheme(url.substr(0, colon == std::string_view::npos ? 0 : colon));
  for (char& c : scheme) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

// Why the transfer must not follow a redirect to `next`; empty when it may.
std::string RedirectRefusal(const Transfer& transfer, const std::string& next) {
  if (transfer.redirects >= kMaxRedirects) {
    return "more than " + std::to_string(kMaxRedirects) + " redirects";
  }
  const std::string scheme = SchemeOf(next);
  if (scheme != "http" && scheme != "https") {
    return "redirect to a \"" + scheme + "\" address refused";
  }
  if (scheme == "http" && SchemeOf(transfer.url) == "https" &&
      !transfer.state->settings.allowHttpsToHttpRedirects) {
    return "redirect from https to http refused";
  }
  return {};
}

Outcome Conclude(Transfer& transfer, CURLcode result) {
  Outcome outcome;
  outcome.state = std::move(transfer.state);
  HttpResult& r = outcome.result;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &r.status);
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    r.error = "response larger than " + std::to_string(transfer.cap) + " bytes";
  } else if (result != CURLE_OK) {
    r.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(result);
  } else if (r.status >= 400) {
    r.error = "HTTP " + std::to_string(r.status);
  } else if (outcome.state->image) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(transfer.body.data());
    if (auto image = DecodeImage({bytes, transfer.body.size()}, &r.error)) {
      r.picture = std::move(*image);
    }
  } else {
    r.text = std::move(transfer.body);
  }
  return outcome;
}

void Cancel(detail::HttpRequestState& state) {
  state.result = {};
  state.result.error = "cancelled";
  state.arrived.reset();
  state.done = true;
}

}  // namespace

// All transfers share one curl multi handle driven by a single thread, so a slow download does
// not hold up the others and shutting down needs nothing more than waking that thread.
class HttpClient::Worker {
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
      Finished(Failure(std::move(state), "HTTP is unavailable"));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(state));
    }
    curl_multi_wakeup(multi_);
  }

  // The requests finished since the last call, in the order they finished.
  std::vector<Outcome> Take() {
    std::vector<Outcome> finished;
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
    return finished;
  }

  // Waits until some request has finished that Take() has not returned yet, or until `deadline`;
  // whether one has.
  bool WaitForFinished(SteadyClock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return finishedChanged_.wait_until(lock, deadline, [this] { return !finished_.empty(); });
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
    transfer->cap = state->image ? state->settings.maxImageBytes : state->settings.maxTextBytes;
    transfer->url = state->url;
    transfer->deadline = SteadyClock::now() + state->settings.totalTimeout;
    transfer->state = std::move(state);
    transfer->easy = curl_easy_init();
    if (!transfer->easy || !Configure(*transfer) ||
        curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
      Finished(Failure(std::move(transfer->state), "cannot start the transfer"));
      return;
    }
    active_.push_back(std::move(transfer));
  }

  void Finish(CURL* easy, CURLcode result) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [easy](const auto& transfer) { return transfer->easy == easy; });
    if (it == active_.end()) return;
    Transfer& transfer = **it;
    curl_multi_remove_handle(multi_, easy);

    long status = 0;
    char* location = nullptr;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    if (result == CURLE_OK && !transfer.tooLarge && status >= 300 && status < 400 && location) {
      const std::string next = location;
      std::string refusal = RedirectRefusal(transfer, next);
      if (refusal.empty()) {
        transfer.url = next;
        ++transfer.redirects;
        transfer.body.clear();
        transfer.errorBuffer[0] = '\0';
        if (Configure(transfer) && curl_multi_add_handle(multi_, easy) == CURLM_OK) return;
        refusal = "cannot follow the redirect";
      }
      Finished(Failure(std::move(transfer.state), std::move(refusal), status));
    } else {
      Finished(Conclude(transfer, result));
    }
    active_.erase(it);
  }

  void Finished(Outcome outcome) {
    {
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(outcome));
    }
    finishedChanged_.notify_all();
  }

  CURLM* multi_ = nullptr;

  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool stopping_ = false;
  std::vector<State> pending_;
  std::vector<Outcome> finished_;

  // The worker thread's own, until the destructor takes them back after joining it.
  std::vector<std::unique_ptr<Transfer>> active_;

  std::thread thread_;
};

struct HttpClient::Paced {
  State state;
  double due;
  std::uint64_t order;
};

HttpRequest::HttpRequest(std::shared_ptr<detail::HttpRequestState> state)
    : state_(std::move(state)) {}

bool HttpRequest::IsDone() const { return state_->done; }
bool HttpRequest::Ok() const { return state_->done && state_->result.error.empty(); }
const std::string& HttpRequest::Error() const { return state_->result.error; }
long HttpRequest::StatusCode() const { return state_->result.status; }
const std::string& HttpRequest::Text() const { return state_->result.text; }
const sevens::Image& HttpRequest::Image() const { return state_->result.picture; }
const std::string& HttpRequest::Url() const { return state_->url; }

HttpClient::HttpClient(HttpSettings settings)
    : settings_(std::move(settings)), worker_(std::make_unique<Worker>()) {}

HttpClient::~HttpClient() {
  worker_.reset();
  for (const auto& paced : paced_) {
    if (!paced->state->done) Cancel(*paced->state);
  }
}

HttpRequest HttpClient::GetText(std::string url, HttpCallback onDone) {
  return Submit(std::move(url), false, std::move(onDone));
}

HttpRequest HttpClient::GetImage(std::string url, HttpCallback onDone) {
  return Submit(std::move(url), true, std::move(onDone));
}

void HttpClient::SetPacing(HttpLatency latency) { latency_ = std::move(latency); }

void HttpClient::Deliver(const State& state) {
  state->result = std::move(*state->arrived);
  state->arrived.reset();
  state->done = true;
  // Moved out so that what the callback captured is released once it has run.
  HttpCallback onDone = std::move(state->onDone);
  if (onDone) onDone(HttpRequest(state));
}

void HttpClient::Pump() {
  if (latency_) return DeliverPaced();
  for (Outcome& outcome : worker_->Take()) {
    outcome.state->arrived = std::move(outcome.result);
    Deliver(outcome.state);
  }
}

void HttpClient::Pump(double now) {
  now_ = now;
  Pump();
}

void HttpClient::DeliverPaced() {
  const auto stage = [this] {
    for (Outcome& outcome : worker_->Take()) {
      // A request given up on below may still end later; it was delivered already.
      if (!outcome.state->done) outcome.state->arrived = std::move(outcome.result);
    }
  };
  stage();

  std::vector<Paced*> due;
  for (const auto& paced : paced_) {
    if (paced->due <= now_) due.push_back(paced.get());
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Paced* a, const Paced* b) { return a->due < b->due; });
  // Copies: a callback may make new requests, which wait for a later Pump.
  std::vector<State> delivering;
  for (Paced* paced : due) delivering.push_back(paced->state);
  std::erase_if(paced_, [this](const auto& paced) { return paced->due <= now_; });

  for (const State& state : delivering) {
    const auto deadline = SteadyClock::now() + state->settings.totalTimeout + kPacedGrace;
    while (!state->arrived && worker_->WaitForFinished(deadline)) stage();
    if (!state->arrived) {
      state->arrived.emplace();
      state->arrived->error = "no answer within " +
                              std::to_string(state->settings.totalTimeout.count()) +
                              " milliseconds";
    }
    Deliver(state);
  }
}

HttpRequest HttpClient::Submit(std::string url, bool image, HttpCallback onDone) {
  auto state = std::make_shared<detail::HttpRequestState>();
  state->url = std::move(url);
  state->image = image;
  state->settings = settings_;
  state->onDone = std::move(onDone);
  HttpRequest request(state);
  if (latency_) {
    paced_.push_back(
        std::make_unique<Paced>(Paced{state, now_ + latency_(state->url), submitted_++}));
  }
  worker_->Submit(std::move(state));
  return request;
}

}  // namespace sevens
