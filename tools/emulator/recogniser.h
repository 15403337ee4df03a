// Per-connection request recogniser: finds the requests of an answer table in
// a byte stream, whatever the split of the stream into reads, and says what
// to send back.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace emulator {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// A request byte, or kAnyByte where any value matches.
inline constexpr int kAnyByte = -1;

struct Reply {
  Bytes bytes;
  std::string what;  // for the log: which request was answered
};

// Data collected after a request that starts a collection.
struct Collected {
  std::span<const std::uint8_t> tail;  // the last bytes, at most kTailSize
  std::size_t count = 0;               // all bytes collected
};

// Receives a counted block of data (a file download) as it arrives.
class DataSink {
 public:
  virtual ~DataSink() = default;
  // For the log when the header is complete, before any data; "" for none.
  virtual std::string Started() const { return {}; }
  virtual void Append(std::span<const std::uint8_t> data) = 0;
  // Called once every announced byte has arrived.
  virtual Reply Finish() = 0;
};

// What a counted request's header says so far.
struct HeaderVerdict {
  enum Kind { kNeedMore, kBad, kComplete } kind = kNeedMore;
  std::size_t dataSize = 0;  // for kComplete: the data bytes that follow
};

struct Answer {
  std::vector<int> request;  // bytes 0-255 or kAnyByte; at most 64
  // Called with the matched request bytes; an empty reply sends nothing.
  std::function<Reply(std::span<const std::uint8_t> request)> reply;
  // Set for a request that is followed by a block of data: every byte after
  // the request is collected, and no request recognised, until the client
  // sends nothing for the quiet time; then this is called.
  std::function<Reply(const Collected&)> afterQuiet;
  // Set for a request whose header goes on after its fixed bytes and
  // announces a counted block of data: called with the header bytes after
  // the request as they grow (at most kHeaderLimit). Once complete, the
  // announced bytes go to the sink from openSink, and no request is
  // recognised among them; a bad header is logged and dropped. openSink
  // never returns nullptr.
  std::function<HeaderVerdict(std::span<const std::uint8_t> header)> countedHeader = {};
  std::function<std::unique_ptr<DataSink>(std::span<const std::uint8_t> header,
                                          std::size_t dataSize)>
      openSink = {};
};

// An answer table prepared for matching; shared by all connections.
class AnswerTable {
 public:
  explicit AnswerTable(std::vector<Answer> answers);
  std::size_t size() const { return answers_.size(); }
  const Answer& answer(std::size_t i) const { return answers_[i]; }

 private:
  friend class Recogniser;
  struct Masks {
    std::array<std::uint64_t, 256> byByte{};  // bit k: byte value fits request position k
    std::uint64_t accept = 0;                 // bit of the last position
    std::size_t length = 0;
    // Bit of the last fixed byte when the request ends in any-bytes, else 0:
    // from there on the request is certain to complete and owns the bytes.
    std::uint64_t commit = 0;
  };
  std::vector<Answer> answers_;
  std::vector<Masks> masks_;
  // Byte values that can start some request: while no request is part-way
  // matched, any other byte is passed over without looking at each request.
  std::array<bool, 256> startsRequest_{};
};

class Recogniser {
 public:
  static constexpr std::size_t kTailSize = 16;
  static constexpr std::size_t kHeaderLimit = 256;

  Recogniser(std::shared_ptr<const AnswerTable> table, Clock::duration quiet);

  // Feeds bytes that arrived at `now`; returns the replies due, in order.
  std::vector<Reply> Feed(std::span<const std::uint8_t> data, Clock::time_point now);
  // When a collection ends unless more bytes come; nullopt when not collecting.
  std::optional<Clock::time_point> Deadline() const;
  // Ends a collection whose deadline has passed; returns its reply if any.
  std::vector<Reply> Expire(Clock::time_point now);

 private:
  void Reset();
  // Answers answer `e`, whose request is the last bytes seen.
  void Complete(std::size_t e, std::vector<Reply>& replies);
  // Takes the header and data bytes of a counted request from the start of
  // `data`; returns how many it took.
  std::size_t FeedCounted(std::span<const std::uint8_t> data, std::vector<Reply>& replies);

  std::shared_ptr<const AnswerTable> table_;
  Clock::duration quiet_;
  std::vector<std::uint64_t> states_;       // shift-and state per answer
  std::size_t partial_ = 0;                 // answers whose state is not 0
  std::array<std::uint8_t, 64> history_{};  // ring of the last bytes seen
  std::size_t historyEnd_ = 0;
  // A request whose fixed bytes have matched and that waits for its
  // remaining any-bytes; no other request is looked for meanwhile.
  std::optional<std::size_t> committed_;
  std::size_t committedLeft_ = 0;
  // The collection in progress, if any.
  const Answer* collecting_ = nullptr;
  Clock::time_point deadline_{};
  std::array<std::uint8_t, kTailSize> tail_{};
  std::size_t collected_ = 0;
  // The counted request in progress, if any: its header while heading_ is
  // set, then its data while sink_ is.
  const Answer* heading_ = nullptr;
  Bytes header_;
  std::unique_ptr<DataSink> sink_;
  std::size_t dataLeft_ = 0;
};

}  // namespace emulator
