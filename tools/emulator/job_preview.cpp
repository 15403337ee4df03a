/*
 * Collects a job's bytes in memory and, at the end, renders them to PNG pages and log lines.
 * Append must see the whole job before Finish is called once.
 */
#include "job_preview.h"

#include <quintara/render.h>

namespace emulator {
namespace {

constexpr std::size_t kLoggedNotes = 20;

}  // namespace

JobPreview::JobPreview(std::string directory, std::string jobName)
    : directory_(std::move(directory)), jobName_(std::move(jobName)) {}

void JobPreview::Append(std::span<const std::uint8_t> data) {
  if (directory_.empty()) return;
  // Counting goes on past the limit, so Finish can tell that bytes_ holds only the start of the
  // job and report the full size.
  seen_ += data.size();
  if (seen_ <= kPreviewLimit) bytes_.insert(bytes_.end(), data.begin(), data.end());
}

std::vector<std::string> JobPreview::Finish() {
  using namespace quintara::render;
  std::vector<std::string> lines;
  if (directory_.empty() || seen_ == 0) return lines;
  if (seen_ > kPreviewLimit) {
    lines.push_back(jobName_ + ": no preview: " + std::to_string(seen_) + " bytes is more than " +
                    std::to_string(kPreviewLimit) + " bytes");
    return lines;
  }
  const Result result = Render(bytes_);
  std::string files;
  for (std::size_t i = 0; i < result.pages.size(); ++i) {
    const std::string path = directory_ + "/" + jobName_ + "-" + std::to_string(i + 1) + ".png";
    // The first page that cannot be written ends the loop; pages already written stay in the
    // summary.
    if (std::string error = WritePng(result.pages[i], path, 203); !error.empty()) {
      files += (files.empty() ? "" : ", ") + std::string("cannot write ") + path + ": " + error;
      break;
    }
    files += (files.empty() ? "" : ", ") + path;
  }
  std::string line = jobName_ + ": preview " + (files.empty() ? "none" : files) + " (" + Summary(result) + ")";
  lines.push_back(line);
  for (std::size_t i = 0; i < result.notes.size() && i < kLoggedNotes; ++i) {
    const Note& note = result.notes[i];
    lines.push_back(jobName_ + ":   skipped at byte " + std::to_string(note.offset) + ": " + note.command +
                    ": " + note.reason);
  }
  // Uses the renderer's total, not the lines logged: 25 notes give 20 lines and "and 5 more".
  if (result.noteCount > kLoggedNotes)
    lines.push_back(jobName_ + ":   and " + std::to_string(result.noteCount - kLoggedNotes) + " more");
  return lines;
}

}  // namespace emulator
