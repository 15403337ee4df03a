#include "job_preview.h"

#include <cstdio>
#include <new>

#include <quintara/render.h>

#include "log_text.h"

namespace emulator {
namespace {

constexpr std::size_t kLoggedNotes = 20;
// The least share a job takes; it doubles from there. Small, so that a
// backlog of short jobs waiting to be drawn holds little of the budget.
constexpr std::size_t kFirstShare = 4u << 10;

// "256 MiB", "12 KiB": whole mebibytes from one on, else kibibytes rounded up.
std::string Mebibytes(std::size_t bytes) {
  if (bytes >= (1u << 20)) return std::to_string((bytes + (1u << 19)) >> 20) + " MiB";
  return std::to_string((bytes + 1023) >> 10) + " KiB";
}

}  // namespace

JobPreview::JobPreview(std::string directory, std::string jobName, MemoryBudget& budget)
    : directory_(std::move(directory)), jobName_(std::move(jobName)), budget_(budget) {}

JobPreview::~JobPreview() {
  Free();
}

void JobPreview::Free() {
  std::vector<std::uint8_t>().swap(bytes_);
  budget_.Give(charged_);
  charged_ = 0;
}

void JobPreview::Drop(const std::string& reason) {
  Free();
  if (dropped_.empty()) dropped_ = reason;
}

void JobPreview::Append(std::span<const std::uint8_t> data) {
  if (directory_.empty() || data.empty()) return;
  seen_ += data.size();
  if (!dropped_.empty()) return;
  if (seen_ > kPreviewLimit) {
    Drop("more than " + std::to_string(kPreviewLimit) + " bytes");
    return;
  }
  const std::size_t need = bytes_.size() + data.size();
  try {
    if (need > charged_) {
      // The old and the new block are both held while the bytes move, and
      // both are counted. Twice the share, or a quarter more where that does
      // not fit: the bytes are moved a few times, never once per read.
      std::size_t share =
          std::max(need, std::min(kPreviewLimit, std::max(kFirstShare, 2 * charged_)));
      if (!budget_.Take(share)) {
        share = std::max(need, std::min(kPreviewLimit, charged_ + charged_ / 4));
        if (!budget_.Take(share)) {
          const std::size_t others = budget_.used() - std::min(budget_.used(), charged_);
          Drop("at " + std::to_string(seen_) +
               " bytes it did not fit the memory budget for previews (" +
               Mebibytes(budget_.limit()) + ", --memory-budget), of which other jobs held " +
               Mebibytes(others));
          return;
        }
      }
      std::vector<std::uint8_t> grown;
      try {
        grown.reserve(share);
      } catch (...) {
        budget_.Give(share);
        throw;
      }
      grown.insert(grown.end(), bytes_.begin(), bytes_.end());
      grown.swap(bytes_);
      std::vector<std::uint8_t>().swap(grown);
      budget_.Give(charged_);
      charged_ = share;
    }
    bytes_.insert(bytes_.end(), data.begin(), data.end());
  } catch (const std::bad_alloc&) {
    Drop("out of memory when the job reached " + std::to_string(seen_) + " bytes");
  }
}

bool JobPreview::NeedsDrawing() const {
  return !directory_.empty() && seen_ > 0 && dropped_.empty();
}

std::vector<std::string> JobPreview::Finish() {
  using namespace quintara::render;
  std::vector<std::string> lines;
  if (directory_.empty() || seen_ == 0) return lines;
  if (!dropped_.empty()) {
    lines.push_back(jobName_ + ": no preview of its " + std::to_string(seen_) +
                    " bytes: " + dropped_);
    return lines;
  }
  Result result = Render(bytes_);
  Free();  // the pages are drawn; the job's bytes are no longer needed
  std::string files;
  for (std::size_t i = 0; i < result.pages.size(); ++i) {
    // Written under a hidden name and renamed, so a page file that exists is whole.
    const std::string name = jobName_ + "-" + std::to_string(i + 1) + ".png";
    const std::string path = directory_ + "/" + name, part = directory_ + "/." + name + ".part";
    std::string error = WritePng(result.pages[i], part, 203);
    if (error.empty() && std::rename(part.c_str(), path.c_str()) != 0)
      error = "cannot rename " + part;
    if (!error.empty()) {
      std::remove(part.c_str());
      files += (files.empty() ? "" : ", ") + std::string("cannot write ") + path + ": " + error;
      break;
    }
    files += (files.empty() ? "" : ", ") + path;
  }
  // The summary and the notes name commands as the job spells them.
  lines.push_back(jobName_ + ": preview " + (files.empty() ? "none" : files) + " (" +
                  Escaped(Summary(result)) + ")");
  for (std::size_t i = 0; i < result.notes.size() && i < kLoggedNotes; ++i) {
    const Note& note = result.notes[i];
    lines.push_back(jobName_ + ":   skipped at byte " + std::to_string(note.offset) + ": " +
                    Quoted(note.command) + ": " + Escaped(note.reason));
  }
  if (result.noteCount > kLoggedNotes)
    lines.push_back(jobName_ + ":   and " + std::to_string(result.noteCount - kLoggedNotes) +
                    " more");
  return lines;
}

}  // namespace emulator
