// Progress of a long transfer on standard error: a bar redrawn in place on a
// terminal, or one "NAME: N%" line per tenth when standard error is a file or
// a pipe, so logs stay readable.
#pragma once

#include <cstdint>
#include <string>

namespace cli {

class Progress {
 public:
  // `total` bytes are to go (0 when unknown: only the percentages the
  // library reports are shown). A disabled progress shows nothing.
  Progress(std::string name, std::uint64_t total, bool enabled = true);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // `done` of `total` bytes have gone.
  void Bytes(std::uint64_t done);
  // A fraction 0 < f <= 1 has gone.
  void Fraction(double fraction);
  // Ends the display (a terminal bar gets its line end).
  void Finish();

  // A DownloadProgress callback that feeds the Progress made current by
  // Current; the library's final 0.0 or negative code ends the display.
  static void Callback(float value);
  // Makes `progress` the one Callback feeds (nullptr for none).
  static void SetCurrent(Progress* progress);

 private:
  void Draw(double fraction);

  std::string name_;
  std::uint64_t total_;
  bool enabled_;
  bool terminal_;
  bool finished_ = false;
  bool drawn_ = false;
  int shownPercent_ = -1;  // terminal: last percentage drawn
  int shownTenth_ = 0;     // otherwise: tenths already written
};

// "1.5 MiB", "512 bytes".
std::string SizeText(std::uint64_t bytes);

}  // namespace cli
