// Fuzz inputs copied into heap buffers of exactly their size, so that a read
// one element past the end lands outside the allocation and AddressSanitizer
// reports it. Texts get their terminator as the last element and nothing
// after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace quintara::fuzzing {

template <class T>
class ExactBuffer {
 public:
  explicit ExactBuffer(std::size_t size) : data_(new T[size]), size_(size) {}
  // A copy of `source`.
  explicit ExactBuffer(std::span<const T> source) : ExactBuffer(source.size()) {
    if (size_ != 0) std::memcpy(data_.get(), source.data(), size_ * sizeof(T));
  }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::span<const T> span() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t size_;
};

using ExactBytes = ExactBuffer<std::uint8_t>;

// The elements followed by one zero element.
template <class T>
ExactBuffer<T> TerminatedCopy(std::span<const T> text) {
  ExactBuffer<T> copy(text.size() + 1);
  if (!text.empty()) std::memcpy(copy.data(), text.data(), text.size() * sizeof(T));
  copy.data()[text.size()] = T{};
  return copy;
}

}  // namespace quintara::fuzzing
