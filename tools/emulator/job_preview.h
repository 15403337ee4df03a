// Previews of recorded jobs (--render DIR): a job's bytes kept while it
// arrives, drawn by the renderer when the job ends, and written beside the
// job as job-NNNNNN-K.png.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace emulator {

// Jobs larger than this are not previewed (their bytes are not kept).
inline constexpr std::size_t kPreviewLimit = 64u << 20;

class JobPreview {
 public:
  // An empty directory previews nothing.
  JobPreview(std::string directory, std::string jobName);

  void Append(std::span<const std::uint8_t> data);
  // Renders the job, writes its pages and returns the log lines: one
  // summary, then one per skipped command (at most a screenful). Nothing
  // when previews are off.
  std::vector<std::string> Finish();

 private:
  std::string directory_, jobName_;
  std::vector<std::uint8_t> bytes_;
  std::size_t seen_ = 0;
};

}  // namespace emulator
