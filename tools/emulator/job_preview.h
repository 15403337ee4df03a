// Previews of recorded jobs (--render DIR): a job's bytes kept while it
// arrives, drawn by the renderer once the job ends, and written beside the
// job as job-NNNNNN-K.png. The bytes kept are taken from the emulator's
// memory budget; a job that does not fit is recorded but not previewed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "memory_budget.h"

namespace emulator {

// Jobs larger than this are not previewed (their bytes are not kept).
inline constexpr std::size_t kPreviewLimit = 64u << 20;

class JobPreview {
 public:
  // An empty directory previews nothing. `budget` outlives the preview.
  JobPreview(std::string directory, std::string jobName, MemoryBudget& budget);
  ~JobPreview();
  JobPreview(const JobPreview&) = delete;
  JobPreview& operator=(const JobPreview&) = delete;

  // Keeps the bytes while the job stays within kPreviewLimit and its share
  // fits the budget. Never throws: when the bytes do not fit, or memory runs
  // out, what was kept is freed and the job will not be previewed.
  void Append(std::span<const std::uint8_t> data);
  // Frees what was kept; Finish then says `reason`.
  void Drop(const std::string& reason);
  // True when Finish has a page to draw (the slow part, for a drawing
  // thread); false when it only says why there is none, or says nothing.
  bool NeedsDrawing() const;
  // Renders the job, writes its pages and returns the log lines: one
  // summary, then one per skipped command (at most a screenful). Nothing
  // when previews are off or the job was empty.
  std::vector<std::string> Finish();

  const std::string& jobName() const { return jobName_; }

 private:
  void Free();

  std::string directory_, jobName_;
  MemoryBudget& budget_;
  std::vector<std::uint8_t> bytes_;
  std::size_t charged_ = 0;  // taken from the budget for bytes_
  std::size_t seen_ = 0;
  std::string dropped_;  // why the bytes were let go; empty while they are kept
};

}  // namespace emulator
