#include "platform/web/web_audio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

// The page's script (web_audio.js).
extern "C" {
int sevens_audio_open();
void sevens_audio_close(int id);
// Frames the browser has played since it started, or -1 while it does not play; the sample rate.
double sevens_audio_played(int id, int* sampleRate);
// Why it never will play, in memory of malloc; null while it may.
char* sevens_audio_failure(int id);
void sevens_audio_write(int id, const float* frames, int count);
}

namespace sevens::web {
namespace {

constexpr int kChannels = 2;

}  // namespace

WebAudioDevice::WebAudioDevice() : id_(sevens_audio_open()) {}

WebAudioDevice::~WebAudioDevice() { sevens_audio_close(id_); }

void WebAudioDevice::Frame(float unscaledDt) {
  if (!mixer_) return;
  int rate = 0;
  const double played = sevens_audio_played(id_, &rate);
  if (played < 0) {
    if (!toldWhy_) {
      if (char* why = sevens_audio_failure(id_)) {
        toldWhy_ = true;
        Log::Warning(std::string("no sound in this page (") + why + "): the game plays silent");
        std::free(why);
      }
    }
    if (!waitingAttached_) {
      waiting_.Attach(*mixer_);
      waitingAttached_ = true;
    }
    waiting_.Frame(unscaledDt);
    return;
  }
  if (!playing_) {
    playing_ = true;
    Log::Info("sound through Web Audio at " + std::to_string(rate) + " Hz");
  }
  const auto playedFrames = static_cast<long long>(played);
  // The browser ran dry (a long frame, a hidden tab): what it played meanwhile was silence.
  written_ = std::max(written_, playedFrames);
  const auto wanted = playedFrames + static_cast<long long>(std::ceil(kLeadSeconds * rate));
  const int frames = static_cast<int>(wanted - written_);
  if (frames <= 0) return;
  buffer_.resize(static_cast<size_t>(frames) * kChannels);
  mixer_->Mix(buffer_.data(), frames, kChannels, rate);
  sevens_audio_write(id_, buffer_.data(), frames);
  written_ += frames;
}

}  // namespace sevens::web
