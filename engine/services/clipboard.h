// The system clipboard, where the desktop puts what a phone would hand to its share sheet. The
// desktop's is SDL's; headless runs keep what was put there so tests and scripts can read it.
#pragma once

#include <string>
#include <string_view>

namespace sevens {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // False, with the reason logged, when the text could not be put there.
  virtual bool SetText(std::string_view text) = 0;
};

class RecordingClipboard : public Clipboard {
 public:
  bool SetText(std::string_view text) override {
    text_ = text;
    ++writes_;
    return true;
  }
  const std::string& text() const { return text_; }
  int writes() const { return writes_; }

 private:
  std::string text_;
  int writes_ = 0;
};

}  // namespace sevens
