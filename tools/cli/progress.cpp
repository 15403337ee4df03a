/*
 * Draws transfer progress on standard error, fed either with byte counts or, through a static
 * callback, with fractions. Both routes meet in Draw, which limits the fraction to 0-1 and writes
 * only when the shown percentage changes or another tenth is reached. A file-wide pointer names
 * the object the callback feeds. Finish ends the display for good, and later updates are ignored.
 */
#include "progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace cli {
namespace {

Progress* current = nullptr;
constexpr int kBarWidth = 30;

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  } else if (bytes < 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024 * 1024));
  }
  return text;
}

Progress::Progress(std::string name, std::uint64_t total, bool enabled)
    : name_(std::move(name)),
      total_(total),
      enabled_(enabled),
      terminal_(isatty(STDERR_FILENO) == 1) {}

// Clears the callback's pointer first, so a later Callback cannot reach a destroyed object.
Progress::~Progress() {
  if (current == this) current = nullptr;
  Finish();
}

void Progress::Bytes(std::uint64_t done) {
  // An unknown total would mean dividing by zero.
  if (total_ == 0) return;
  Draw(static_cast<double>(done) / static_cast<double>(total_));
}

void Progress::Fraction(double fraction) {
  Draw(fraction);
}

void Progress::Draw(double fraction) {
  if (!enabled_ || finished_) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  const int percent = static_cast<int>(fraction * 100.0);
  if (terminal_) {
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '-');
    std::string amount;
    if (total_ > 0) {
      amount = "  " + SizeText(static_cast<std::uint64_t>(fraction * static_cast<double>(total_))) +
               " of " + SizeText(total_);
    }
    // The carriage return goes back to the line start, and the closing escape sequence erases what
    // a longer earlier amount left behind.
    std::fprintf(stderr, "\r%s [%s] %3d%%%s\x1B[K", name_.c_str(), bar.c_str(), percent,
                 amount.c_str());
    drawn_ = true;
  } else {
    // One line for each tenth reached (several when one step passes more).
    while (shownTenth_ < percent / 10) {
      // From 0, a first step to 35% writes 10%, 20% and 30%.
      ++shownTenth_;
      std::fprintf(stderr, "%s: %d%%\n", name_.c_str(), shownTenth_ * 10);
    }
  }
  std::fflush(stderr);
}

void Progress::Finish() {
  if (finished_) return;
  finished_ = true;
  // Without a drawn bar there is no open line to end.
  if (terminal_ && drawn_) {
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
}

void Progress::SetCurrent(Progress* progress) {
  current = progress;
}

void Progress::Callback(float value) {
  if (current == nullptr) return;
  if (value > 0.0f) {
    current->Fraction(value);
  } else {
    current->Finish();
  }
}

}  // namespace cli
