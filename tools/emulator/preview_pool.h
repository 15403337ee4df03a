// The threads that draw previews, so the serving loop never waits for the
// renderer: finished jobs queue here and are drawn in turn, each one's log
// lines written together once it is drawn.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "job_preview.h"

namespace emulator {

class PreviewPool {
 public:
  // Starts `threads` drawing threads (none: Submit says the preview is not
  // drawn).
  explicit PreviewPool(unsigned threads);
  // Drops what is still queued (logged) and waits for the drawings in
  // progress.
  ~PreviewPool();
  PreviewPool(const PreviewPool&) = delete;
  PreviewPool& operator=(const PreviewPool&) = delete;

  // Queues a preview to be drawn. Never throws.
  void Submit(std::unique_ptr<JobPreview> preview);
  // True when nothing is queued or being drawn.
  bool Idle();
  // An eventfd that becomes readable each time a drawing ends; -1 without
  // drawing threads.
  int finishedFd() const { return finishedFd_; }
  // Drops every preview still queued, logging each as not drawn; returns
  // the names of the jobs still being drawn.
  std::vector<std::string> Abandon();
  unsigned threads() const { return static_cast<unsigned>(threads_.size()); }

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<JobPreview>> queue_;
  std::vector<std::string> drawing_;  // jobs being drawn
  bool stopping_ = false;
  int finishedFd_ = -1;
  std::vector<std::thread> threads_;
};

}  // namespace emulator
