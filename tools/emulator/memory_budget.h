// One memory total shared by everything the emulator keeps for previews:
// each holder takes its share before it allocates and gives it back when it
// frees, from any thread.
#pragma once

#include <atomic>
#include <cstddef>

namespace emulator {

class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit) : limit_(limit) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // Takes `bytes` if they fit beside what is taken; false (nothing taken)
  // when they do not.
  bool Take(std::size_t bytes);
  void Give(std::size_t bytes);

  std::size_t limit() const { return limit_; }
  std::size_t used() const { return used_.load(std::memory_order_relaxed); }

 private:
  const std::size_t limit_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace emulator
