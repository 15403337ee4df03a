#include "preview_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "log_text.h"

namespace emulator {

PreviewPool::PreviewPool(unsigned threads) {
  if (threads == 0) return;
  finishedFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (finishedFd_ < 0) {
    LogLine(std::string("previews are not drawn: eventfd: ") + std::strerror(errno));
    return;
  }
  drawing_.reserve(threads);  // so that taking a job never allocates
  for (unsigned i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::exception& e) {
      LogLine(std::string("previews are drawn on fewer threads: ") + e.what());
      break;
    }
  }
}

PreviewPool::~PreviewPool() {
  Abandon();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
  if (finishedFd_ >= 0) ::close(finishedFd_);
}

void PreviewPool::Submit(std::unique_ptr<JobPreview> preview) {
  if (threads_.empty()) {
    LogLine(preview->jobName() + ": preview not drawn: no thread to draw it");
    return;
  }
  try {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(preview));
    }
    wake_.notify_one();
  } catch (const std::bad_alloc&) {
    // push_back left `preview` as it was.
    if (preview) LogLine(preview->jobName() + ": preview not drawn: out of memory");
  }
}

bool PreviewPool::Idle() {
  std::lock_guard lock(mutex_);
  return queue_.empty() && drawing_.empty();
}

std::vector<std::string> PreviewPool::Abandon() {
  std::deque<std::unique_ptr<JobPreview>> dropped;
  std::vector<std::string> drawing;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
    drawing = drawing_;
  }
  for (const auto& preview : dropped)
    LogLine(preview->jobName() + ": preview not drawn: the emulator stopped before its turn came");
  return drawing;
}

void PreviewPool::Work() {
  for (;;) {
    std::unique_ptr<JobPreview> preview;
    std::string name;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      preview = std::move(queue_.front());
      queue_.pop_front();
      name = preview->jobName();
      drawing_.push_back(name);
    }
    try {
      std::vector<std::string> lines = preview->Finish();
      preview.reset();  // gives its share of the budget back
      LogLines(lines);
    } catch (const std::exception& e) {
      preview.reset();
      LogLine(name + ": preview not drawn: " + e.what());
    }
    {
      std::lock_guard lock(mutex_);
      drawing_.erase(std::find(drawing_.begin(), drawing_.end(), name));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(finishedFd_, &one, sizeof one);
  }
}

}  // namespace emulator
