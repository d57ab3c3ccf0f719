#include "engine/net/http_client.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace sevens {
namespace detail {

// What a finished transfer produced.
struct HttpResult {
  long status = 0;
  std::string error;
  std::string text;
  Image picture;
};

// The transport's thread reads nothing here; everything is the main thread's (Submit, Pump or the
// client's destructor). The last reference is also dropped there, so the callback and whatever it
// captured are destroyed on the main thread.
struct HttpRequestState {
  std::string url;
  bool image = false;
  HttpSettings settings;
  HttpCallback onDone;

  bool done = false;
  HttpResult result;
  // A result from the moment the transport finished until it is delivered: at the next Pump, or
  // for a paced request when it is due.
  std::optional<HttpResult> arrived;
};

}  // namespace detail

namespace {

using State = std::shared_ptr<detail::HttpRequestState>;
using detail::HttpResult;
using SteadyClock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 5;
// How much longer than a request's own timeout the client waits for its transport to end it.
constexpr auto kGrace = std::chrono::seconds(2);

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  return Lowered(url.substr(0, colon == std::string_view::npos ? 0 : colon));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The host name of a web address as a resolver would be asked for it: lower case, percent
// escapes decoded, without user, port or a final dot. Empty for an address literal in brackets.
std::string HostOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view rest = url.substr(colon + 1);
  // Lenient parsers take any run of slashes, either way round, before the authority.
  rest.remove_prefix(std::min(rest.find_first_not_of("/\\"), rest.size()));
  std::string_view authority = rest.substr(0, rest.find_first_of("/\\?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.starts_with('[')) return {};
  authority = authority.substr(0, authority.find(':'));
  std::string host;
  for (std::size_t i = 0; i < authority.size(); ++i) {
    const int high = i + 2 < authority.size() ? HexDigit(authority[i + 1]) : -1;
    const int low = i + 2 < authority.size() ? HexDigit(authority[i + 2]) : -1;
    if (authority[i] == '%' && high >= 0 && low >= 0) {
      host += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      host += authority[i];
    }
  }
  host = Lowered(host);
  while (host.ends_with('.')) host.pop_back();
  return host;
}

// Why `url` is not fetched at all, wherever it comes from; empty when it may be. `way` names how
// the client came to it ("redirect to ", or nothing for the address asked for).
std::string AddressRefusal(const std::string& url, std::string_view way) {
  const std::string scheme = SchemeOf(url);
  if (scheme != "http" && scheme != "https") {
    return std::string(way) + "a \"" + scheme + "\" address refused";
  }
  const std::string host = HostOf(url);
  // Never resolves, by its definition: asking a resolver would only tell the network about us.
  if (host == "invalid" || host.ends_with(".invalid")) {
    return std::string(way) + "\"" + host + "\" refused: a reserved name never resolves";
  }
  return {};
}

// Why the client must not go on from `from` to `next`; empty when it may.
std::string HopRefusal(const std::string& from, const std::string& next,
                       const HttpSettings& settings) {
  if (std::string refusal = AddressRefusal(next, "redirect to "); !refusal.empty()) return refusal;
  if (SchemeOf(next) == "http" && SchemeOf(from) == "https" &&
      !settings.allowHttpsToHttpRedirects) {
    return "redirect from https to http refused";
  }
  return {};
}

void Cancel(detail::HttpRequestState& state) {
  state.result = {};
  state.result.error = "cancelled";
  state.arrived.reset();
  state.done = true;
}

HttpResult Failure(std::string error, long status = 0) {
  HttpResult result;
  result.status = status;
  result.error = std::move(error);
  return result;
}

HttpResult NoAnswer(const HttpSettings& settings) {
  return Failure("no answer within " + std::to_string(settings.totalTimeout.count()) +
                 " milliseconds");
}

}  // namespace

// Where transfers land when the transport has finished them, from whichever thread it runs on.
class HttpClient::Inbox {
 public:
  struct Outcome {
    State state;
    // The transfer to let go of; none for a request refused before it reached the transport.
    const Transfer* transfer = nullptr;
    HttpResult result;
  };

  void Put(Outcome outcome) {
    {
      std::lock_guard lock(mutex_);
      outcomes_.push_back(std::move(outcome));
    }
    changed_.notify_all();
  }

  // The outcomes put since the last call, in the order they were put.
  std::vector<Outcome> Take() {
    std::vector<Outcome> outcomes;
    std::lock_guard lock(mutex_);
    outcomes.swap(outcomes_);
    return outcomes;
  }

  // Waits until something is there to take, or until `deadline`; whether something is.
  bool WaitUntil(SteadyClock::time_point deadline) {
    std::unique_lock lock(mutex_);
    return changed_.wait_until(lock, deadline, [this] { return !outcomes_.empty(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Outcome> outcomes_;
};

// The client's side of one transfer: judges each hop and the final address, holds the body to its
// cap and hands the outcome to the inbox once the transport has finished. Called on the
// transport's thread, one event at a time; the main thread only reads `state` and `deadline`.
class HttpClient::Transfer final : public HttpTransferEvents {
 public:
  Transfer(State state, Inbox& inbox)
      : state(std::move(state)),
        deadline(SteadyClock::now() + this->state->settings.totalTimeout + kGrace),
        inbox_(inbox),
        settings_(this->state->settings),
        url_(this->state->url),
        image_(this->state->image),
        cap_(image_ ? settings_.maxImageBytes : settings_.maxTextBytes) {}

  const State state;
  // When the client stops waiting for the transport to end the transfer.
  const SteadyClock::time_point deadline;

  bool Redirect(long status, const std::string& location) override {
    status_ = status;
    if (redirects_ >= kMaxRedirects) {
      refusal_ = "more than " + std::to_string(kMaxRedirects) + " redirects";
    } else {
      refusal_ = HopRefusal(url_, location, settings_);
    }
    if (!refusal_.empty()) return false;
    url_ = location;
    ++redirects_;
    return true;
  }

  bool Response(long status, const std::string& finalUrl,
                std::optional<std::uint64_t> announcedLength) override {
    status_ = status;
    // A transport that follows redirects unseen leaves the whole way to be judged here at once.
    if (finalUrl != url_) refusal_ = HopRefusal(url_, finalUrl, settings_);
    if (!refusal_.empty()) return false;
    // Refused before any of the body arrives.
    tooLarge_ = announcedLength && *announcedLength > cap_;
    return !tooLarge_;
  }

  // Bodies that announce no length, or lie about it, are cut off as soon as they pass the cap.
  bool Body(std::string_view bytes) override {
    if (body_.size() + bytes.size() > cap_) {
      tooLarge_ = true;
      return false;
    }
    body_.append(bytes);
    return true;
  }

  void Finished(std::string error) override {
    inbox_.Put({state, this, Conclude(std::move(error))});
  }

 private:
  HttpResult Conclude(std::string error) {
    if (!refusal_.empty()) return Failure(std::move(refusal_), status_);
    if (tooLarge_)
      return Failure("response larger than " + std::to_string(cap_) + " bytes", status_);
    if (!error.empty()) return Failure(std::move(error), status_);
    if (status_ >= 400) return Failure("HTTP " + std::to_string(status_), status_);
    HttpResult result;
    result.status = status_;
    if (image_) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(body_.data());
      if (auto image = DecodeImage({bytes, body_.size()}, &result.error)) {
        result.picture = std::move(*image);
      }
    } else {
      result.text = std::move(body_);
    }
    return result;
  }

  Inbox& inbox_;
  // Copies of what the transfer needs, so that the transport's thread never reads `state`.
  const HttpSettings settings_;
  std::string url_;
  const bool image_;
  const std::size_t cap_;

  long status_ = 0;
  int redirects_ = 0;
  std::string refusal_;
  bool tooLarge_ = false;
  std::string body_;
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

HttpClient::HttpClient(std::unique_ptr<HttpTransport> transport, HttpSettings settings)
    : settings_(std::move(settings)),
      inbox_(std::make_unique<Inbox>()),
      transport_(std::move(transport)) {}

HttpClient::~HttpClient() {
  transport_.reset();
  for (auto& outcome : inbox_->Take()) {
    if (!outcome.state->done) Cancel(*outcome.state);
  }
  for (const auto& transfer : transfers_) {
    if (!transfer->state->done) Cancel(*transfer->state);
  }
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

std::vector<State> HttpClient::Stage() {
  std::vector<State> staged;
  for (Inbox::Outcome& outcome : inbox_->Take()) {
    if (outcome.transfer) {
      std::erase_if(transfers_, [&](const auto& t) { return t.get() == outcome.transfer; });
    }
    // A request given up on may still end later; it was delivered already.
    if (outcome.state->done) continue;
    outcome.state->arrived = std::move(outcome.result);
    staged.push_back(std::move(outcome.state));
  }
  return staged;
}

void HttpClient::Pump() {
  if (latency_) return DeliverPaced();
  // Taken first: a callback may make new requests, which wait for a later Pump.
  const std::vector<State> arrived = Stage();
  std::vector<State> overdue;
  const auto now = SteadyClock::now();
  for (const auto& transfer : transfers_) {
    if (!transfer->state->arrived && now > transfer->deadline) overdue.push_back(transfer->state);
  }
  for (const State& state : arrived) Deliver(state);
  for (const State& state : overdue) {
    if (state->done) continue;
    state->arrived = NoAnswer(state->settings);
    Deliver(state);
  }
}

void HttpClient::Pump(double now) {
  now_ = now;
  Pump();
}

void HttpClient::DeliverPaced() {
  Stage();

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
    const auto deadline = SteadyClock::now() + state->settings.totalTimeout + kGrace;
    while (!state->arrived && inbox_->WaitUntil(deadline)) Stage();
    if (!state->arrived) state->arrived = NoAnswer(state->settings);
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
  if (std::string refusal = AddressRefusal(state->url, ""); !refusal.empty()) {
    inbox_->Put({state, nullptr, Failure(std::move(refusal))});
    return request;
  }
  if (!transport_) {
    inbox_->Put({state, nullptr, Failure("HTTP is unavailable")});
    return request;
  }
  auto transfer = std::make_unique<Transfer>(state, *inbox_);
  Transfer& events = *transfer;
  transfers_.push_back(std::move(transfer));
  HttpTransfer what;
  what.url = state->url;
  what.connectTimeout = state->settings.connectTimeout;
  what.totalTimeout = state->settings.totalTimeout;
  what.trustAnchorFile = state->settings.trustAnchorFile;
  transport_->Start(std::move(what), events);
  return request;
}

}  // namespace sevens
