#include "recogniser.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace emulator {

AnswerTable::AnswerTable(std::vector<Answer> answers) : answers_(std::move(answers)) {
  for (const auto& answer : answers_) {
    const auto& request = answer.request;
    if (request.empty() || request.size() > 64) {
      throw std::invalid_argument("a request must have 1 to 64 bytes");
    }
    Masks m;
    m.length = request.size();
    for (std::size_t k = 0; k < request.size(); ++k) {
      const std::uint64_t bit = std::uint64_t{1} << k;
      if (request[k] == kAnyByte) {
        for (auto& mask : m.byByte) mask |= bit;
        if (k == 0) startsRequest_.fill(true);
      } else if (request[k] >= 0 && request[k] <= 255) {
        m.byByte[static_cast<std::size_t>(request[k])] |= bit;
        if (k == 0) startsRequest_[static_cast<std::size_t>(request[k])] = true;
      } else {
        throw std::invalid_argument("a request byte must be 0-255 or kAnyByte");
      }
    }
    m.accept = std::uint64_t{1} << (request.size() - 1);
    std::size_t fixed = request.size();
    while (fixed > 0 && request[fixed - 1] == kAnyByte) --fixed;
    // For a request of 5 whose last two positions match anything, fixed is 3 and commit is bit 2.
    // A request of nothing but any-bytes brings fixed to 0 and gets no commit bit; it completes
    // through accept alone.
    if (fixed > 0 && fixed < request.size()) m.commit = std::uint64_t{1} << (fixed - 1);
    masks_.push_back(m);
  }
}

Recogniser::Recogniser(std::shared_ptr<const AnswerTable> table, Clock::duration quiet)
    : table_(std::move(table)), quiet_(quiet), states_(table_->size(), 0) {}

void Recogniser::Reset() {
  std::fill(states_.begin(), states_.end(), 0);
  partial_ = 0;
  committed_.reset();
}

void Recogniser::Complete(std::size_t e, std::vector<Reply>& replies) {
  const std::size_t length = table_->masks_[e].length;
  Bytes request(length);
  for (std::size_t k = 0; k < length; ++k) {
    // historyEnd_ is the next slot to write, so the request starts length slots before it; adding
    // the ring size first keeps the unsigned subtraction from wrapping. With historyEnd_ 2 and
    // length 3, the slots are 63, 0 and 1.
    request[k] = history_[(historyEnd_ + history_.size() - length + k) % history_.size()];
  }
  const Answer& answer = table_->answer(e);
  if (answer.reply) replies.push_back(answer.reply(request));
  if (answer.afterQuiet) {
    collecting_ = &answer;
    collected_ = 0;
    tail_.fill(0);
  }
  if (answer.countedHeader) {
    heading_ = &answer;
    header_.clear();
  }
  // A request is consumed whole: none of its bytes start another one.
  Reset();
}

std::size_t Recogniser::FeedCounted(std::span<const std::uint8_t> data,
                                    std::vector<Reply>& replies) {
  std::size_t taken = 1;
  if (heading_ != nullptr) {
    header_.push_back(data[0]);
    HeaderVerdict verdict = heading_->countedHeader(header_);
    if (verdict.kind == HeaderVerdict::kNeedMore && header_.size() < kHeaderLimit) return taken;
    if (verdict.kind != HeaderVerdict::kComplete) {
      heading_ = nullptr;
      replies.push_back({{}, "unreadable download header, ignored"});
      return taken;
    }
    sink_ = heading_->openSink(header_, verdict.dataSize);
    if (std::string started = sink_->Started(); !started.empty()) replies.push_back({{}, started});
    dataLeft_ = verdict.dataSize;
    heading_ = nullptr;
    if (dataLeft_ > 0) return taken;
  } else {
    taken = std::min(data.size(), dataLeft_);
    sink_->Append(data.first(taken));
    dataLeft_ -= taken;
    if (dataLeft_ > 0) return taken;
  }
  replies.push_back(sink_->Finish());
  sink_.reset();
  return taken;
}

std::vector<Reply> Recogniser::Feed(std::span<const std::uint8_t> data, Clock::time_point now) {
  std::vector<Reply> replies;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (heading_ != nullptr || sink_ != nullptr) {
      i += FeedCounted(data.subspan(i), replies) - 1;  // the loop steps past the last one
      continue;
    }
    if (collecting_ != nullptr) {
      // Everything left in this read belongs to the collection.
      auto rest = data.subspan(i);
      collected_ += rest.size();
      if (rest.size() >= kTailSize) {
        std::copy(rest.end() - kTailSize, rest.end(), tail_.begin());
      } else {
        // A short read keeps the newest of the old bytes: with 3 new ones, the last 13 move to the
        // front and the 3 fill the end.
        std::shift_left(tail_.begin(), tail_.end(), static_cast<std::ptrdiff_t>(rest.size()));
        std::copy(rest.begin(), rest.end(), tail_.end() - static_cast<std::ptrdiff_t>(rest.size()));
      }
      break;
    }
    const std::uint8_t byte = data[i];
    history_[historyEnd_] = byte;
    historyEnd_ = (historyEnd_ + 1) % history_.size();
    if (committed_) {
      if (--committedLeft_ == 0) Complete(*committed_, replies);
      continue;
    }
    // Every state is 0 and stays 0 for this byte (large jobs are mostly such bytes).
    if (partial_ == 0 && !table_->startsRequest_[byte]) continue;
    std::optional<std::size_t> matched, committing;
    partial_ = 0;
    for (std::size_t e = 0; e < states_.size(); ++e) {
      const auto& m = table_->masks_[e];
      // Bit k is set when the last k + 1 bytes fit the request's first k + 1 positions; the 1 put
      // in lets a match start at this byte.
      states_[e] = ((states_[e] << 1) | 1) & m.byByte[byte];
      if (states_[e] != 0) ++partial_;
      // When several answers fit, the first in the table wins, and a full match goes before a
      // commit.
      if (!matched && (states_[e] & m.accept) != 0) matched = e;
      if (!committing && (states_[e] & m.commit) != 0) committing = e;
    }
    if (matched) {
      Complete(*matched, replies);
    } else if (committing) {
      const auto& m = table_->masks_[*committing];
      committed_ = committing;
      // Length 5 with commit bit 2 leaves 5 - 2 - 1 = 2 bytes to wait for.
      committedLeft_ = m.length - static_cast<std::size_t>(std::countr_zero(m.commit)) - 1;
    }
  }
  // Counted from this read, so each further one puts the end off.
  if (collecting_ != nullptr) deadline_ = now + quiet_;
  return replies;
}

std::optional<Clock::time_point> Recogniser::Deadline() const {
  if (collecting_ == nullptr) return std::nullopt;
  return deadline_;
}

std::vector<Reply> Recogniser::Expire(Clock::time_point now) {
  std::vector<Reply> replies;
  if (collecting_ == nullptr || now < deadline_) return replies;
  const std::size_t kept = std::min(collected_, kTailSize);
  Collected collected{std::span<const std::uint8_t>(tail_).last(kept), collected_};
  replies.push_back(collecting_->afterQuiet(collected));
  collecting_ = nullptr;
  Reset();
  return replies;
}

}  // namespace emulator
