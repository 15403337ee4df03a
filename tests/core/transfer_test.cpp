// WriteData's chunking, its stop at the first failed chunk, SendPieces, and
// what the loopback capture holds afterwards.
#include "core/transfer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/c_boundary.h"
#include "ports/virtual_port.h"
#include "quintara.h"
#include "support/bytes.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

// Bytes whose position shows in their value, so a chunk that starts at the
// wrong offset does not compare equal. One spare byte keeps data() non-null
// for a length of 0 (NULL data is refused).
Bytes Pattern(int length) {
  Bytes out(static_cast<std::size_t>(length) + 1);
  for (int i = 0; i < length; ++i)
    out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 7 + i / 256);
  return out;
}
Bytes Slice(const Bytes& all, int from, int count) {
  return Bytes(all.begin() + from, all.begin() + from + count);
}

struct ChunkCase {
  int length;
  std::vector<std::pair<int, int>> chunks;  // (offset, size) of each Write
};

// 600 bytes leave 600 - 2 * 256 = 88 for the third write. An exact multiple such as 512 must not
// add an empty write at the end; only a length of 0 produces one.
const ChunkCase kChunkCases[] = {
    {600, {{0, 256}, {256, 256}, {512, 88}}},
    {512, {{0, 256}, {256, 256}}},
    {257, {{0, 256}, {256, 1}}},
    {256, {{0, 256}}},
    {255, {{0, 255}}},
    {1, {{0, 1}}},
    {0, {{0, 0}}},  // still one write, of nothing
};

void PrintTo(const ChunkCase& c, std::ostream* os) {
  *os << c.length << " bytes";
}

class ChunkTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkTest, SplitsIntoWritesOfAtMost256Bytes) {
  const ChunkCase& c = GetParam();
  const Bytes data = Pattern(c.length);
  std::vector<Bytes> expected;
  for (auto [offset, size] : c.chunks) expected.push_back(Slice(data, offset, size));

  TestPrinter<RecordingPort> printer;
  EXPECT_EQ(WriteData(printer.handle(), data.data(), c.length), 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, expected));
  // Only the last chunk of the call says nothing follows, so a port that
  // gathers chunks always hands everything over before WriteData returns.
  std::vector<bool> more(c.chunks.size(), true);
  // For 600 bytes the flags are true, true, false; a call with one chunk records just false.
  more.back() = false;
  EXPECT_EQ(printer.port().moreFollowsFlags, more);
  EXPECT_FALSE(printer.port().moreFollows);
}

TEST_P(ChunkTest, ReturnsTheLastChunksResult) {
  const ChunkCase& c = GetParam();
  const Bytes data = Pattern(c.length);
  TestPrinter<RecordingPort> printer;
  // Writes are counted from 1, so the number of chunks names the last one: 3 for 600 bytes. All
  // chunks are still recorded, the failing one among them.
  printer.port().failFromWrite = static_cast<int>(c.chunks.size());  // only the last fails
  printer.port().failCode = -9;
  EXPECT_EQ(WriteData(printer.handle(), data.data(), c.length), -9);
  EXPECT_EQ(printer.port().writes.size(), c.chunks.size());
}

INSTANTIATE_TEST_SUITE_P(Lengths, ChunkTest, ::testing::ValuesIn(kChunkCases));

// writesMade includes the write that failed, because RecordingPort records it too.
struct FailureCase {
  int failFromWrite;
  int failCode;
  std::size_t writesMade;
};

// 600 bytes are three chunks; a failure stops the rest.
const FailureCase kFailureCases[] = {
    {1, -9, 1},
    {2, -9, 2},
    {2, 5, 2},  // a positive system error code from a USB write passes through
    {2, -8, 2},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << "write " << c.failFromWrite << " fails with " << c.failCode;
}

class StopAtFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StopAtFailureTest, StopsAtTheFirstFailedChunkAndReturnsIt) {
  const FailureCase& c = GetParam();
  const Bytes data = Pattern(600);
  TestPrinter<RecordingPort> printer;
  printer.port().failFromWrite = c.failFromWrite;
  printer.port().failCode = c.failCode;
  EXPECT_EQ(WriteData(printer.handle(), data.data(), 600), c.failCode);
  std::vector<Bytes> expected;
  // Every piece is taken as a full 256 bytes. That holds for the first two chunks of 600 but not
  // for the third, so a case with writesMade of 3 would need a different size here.
  for (std::size_t i = 0; i < c.writesMade; ++i)
    expected.push_back(Slice(data, static_cast<int>(i) * 256, 256));
  EXPECT_TRUE(SamePieces(printer.port().writes, expected));
  EXPECT_FALSE(printer.port().moreFollows) << "a failed call must not leave chunks announced";
}

INSTANTIATE_TEST_SUITE_P(Failures, StopAtFailureTest, ::testing::ValuesIn(kFailureCases));

TEST(SendPieces, OneWritePerPieceStoppingAtTheFirstFailure) {
  const Bytes head = B({ESC, 'a', 1}), text = S("Total"), tail = B({LF});
  {
    TestPrinter<RecordingPort> printer;
    EXPECT_EQ(SendPieces(printer.handle(), {head, Piece(), text, tail}), 0);
    // The empty piece is not skipped: it reaches the port as a write of no bytes, in its place in
    // the order.
    EXPECT_TRUE(SamePieces(printer.port().writes, {head, Bytes(), text, tail}));
  }
  {
    TestPrinter<RecordingPort> printer;
    printer.port().failFromWrite = 2;
    // failCode is not set here, so -9 is the recording port's default. The tail is never written.
    EXPECT_EQ(SendPieces(printer.handle(), {head, text, tail}), -9);
    EXPECT_TRUE(SamePieces(printer.port().writes, {head, text}));
  }
  EXPECT_EQ(SendPieces(UnknownHandle(), {head}), -2);
}

// Every piece is looked at before any is written: a command with a piece
// that no write can carry (longer than INT_MAX), or one its builder did not
// give, is refused whole. The long piece is an untouched mapping.
TEST(Send, APieceThatCannotGoOutRefusesTheWholeCommand) {
  const std::size_t mapped = (std::size_t{1} << 31) + 4096;
  void* memory =
      mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(memory, MAP_FAILED) << "cannot map 2 GiB of address space";
  const Piece tooLong(static_cast<const std::uint8_t*>(memory),
                      static_cast<std::size_t>(std::numeric_limits<int>::max()) + 1);
  const Bytes head = S("BITMAP 0,0,1,1,0,");
  {
    TestPrinter<RecordingPort> printer;
    EXPECT_EQ(SendPieces(printer.handle(), {head, tooLong}), -1);
    EXPECT_TRUE(printer.port().writes.empty()) << "the head went out before the refusal";
  }
  {
    TestPrinter<RecordingPort> printer;
    const std::optional<std::string> notBuilt;
    const int result = WithPort(printer.handle(), {},
                                [&](Lease& port) { return Send(port, head, notBuilt, "\r\n"); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(printer.port().writes.empty());
  }
  munmap(memory, mapped);
}

// A write of INT_MAX bytes: the chunk offset passes the last chunk without
// overflowing, and every byte is handed over exactly once, in order. The
// 2 GiB are an untouched read-only mapping, so no memory is used for them.
class ContiguityPort : public RecordingPort {
 public:
  // Looks only at the pointer and the length, never at the bytes, and does not call the base
  // class, so nothing of the 2 GiB is copied into the record.
  int Write(const std::uint8_t* data, int length) override {
    // Mistakes are counted instead of asserted, as this runs about 8.4 million times. The expected
    // position then moves on from the data actually received, so one gap counts as one fault.
    if (data != next || length <= 0 || length > kWriteChunk) ++faults;
    next = data + length;
    total += static_cast<std::uint64_t>(length);
    ++calls;
    return QUINTARA_OK;
  }
  // Has to be set to the start of the data before the first write, or that write is counted as a
  // fault.
  const std::uint8_t* next = nullptr;
  std::uint64_t total = 0, calls = 0, faults = 0;
};

TEST(WriteData, LengthOfIntMaxIsHandedOverOnceInOrder) {
  const std::size_t mapped = std::size_t{1} << 31;
  void* memory =
      mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(memory, MAP_FAILED) << "cannot map 2 GiB of address space";
  {
    TestPrinter<ContiguityPort> printer;
    printer.port().next = static_cast<const std::uint8_t*>(memory);
    const int length = std::numeric_limits<int>::max();
    EXPECT_EQ(WriteData(printer.handle(), memory, length), QUINTARA_OK);
    EXPECT_EQ(printer.port().total, static_cast<std::uint64_t>(length));
    EXPECT_EQ(printer.port().calls,
              (static_cast<std::uint64_t>(length) + kWriteChunk - 1) / kWriteChunk);
    EXPECT_EQ(printer.port().faults, 0u);
  }
  munmap(memory, mapped);
}

// ---- reads -----------------------------------------------------------------

// Read and ReadLoop answer differently, so a swapped call shows.
class TwoReadsPort : public RecordingPort {
 public:
  int Read(std::uint8_t* buffer, int capacity) override {
    readCapacity = capacity;
    return Answer(buffer, capacity, readResult);
  }
  int ReadLoop(std::uint8_t* buffer, int capacity) override {
    loopCapacity = capacity;
    return Answer(buffer, capacity, loopResult);
  }
  int readResult = 0, loopResult = 0;
  // -1 means not called, since the test passes only positive capacities.
  int readCapacity = -1, loopCapacity = -1;

 private:
  // Fills at most capacity bytes with 'a', 'b', 'c' and so on, and returns the result as it is.
  // Zero or a negative result leaves the buffer untouched.
  static int Answer(std::uint8_t* buffer, int capacity, int result) {
    for (int i = 0; i < result && i < capacity; ++i) buffer[i] = static_cast<std::uint8_t>('a' + i);
    return result;
  }
};

TEST(Reads, EachExportCallsItsOwnOperationAndPassesItsResultThrough) {
  for (int result : {3, 0, -1, -8}) {
    SCOPED_TRACE(result);
    TestPrinter<TwoReadsPort> printer;
    printer.port().readResult = result;
    // Keeps the two answers apart in every round: 3 pairs with 2, 0 with -100, -1 with -101 and -8
    // with -108.
    printer.port().loopResult = result == 3 ? 2 : result - 100;
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(ReadData(printer.handle(), buffer, 16), result);
    EXPECT_EQ(printer.port().readCapacity, 16);
    // Still -1, so ReadData did not go through ReadLoop. The second call uses a capacity of 7 so
    // that it cannot be mistaken for the first.
    EXPECT_EQ(printer.port().loopCapacity, -1);
    EXPECT_EQ(ReadDataLoop(printer.handle(), buffer, 7), printer.port().loopResult);
    EXPECT_EQ(printer.port().loopCapacity, 7);
    if (result == 3) {
      // ReadDataLoop rewrote only 'a' and 'b'; the 'c' is left over from the ReadData call before
      // it.
      EXPECT_TRUE(SameBytes(Bytes(buffer, buffer + 3), S("abc")));
    }
  }
}

// ---- the loopback capture -------------------------------------------------

struct CaptureCase {
  int length;
  int keptTail;  // the capture holds the last chunk: this many final bytes
};

// The tail is what remains after the full chunks: 300 - 256 = 44 and 1029 - 4 * 256 = 5. For 512
// the last chunk is itself full, so 256 bytes stay.
const CaptureCase kCaptureCases[] = {
    {300, 44}, {600, 88}, {512, 256}, {256, 256}, {5, 5}, {1029, 5},
};

void PrintTo(const CaptureCase& c, std::ostream* os) {
  *os << c.length << " bytes";
}

class CaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureTest, HoldsOnlyTheLastChunkWritten) {
  const CaptureCase& c = GetParam();
  const Bytes data = Pattern(c.length);
  PrinterHandle h = InitPrinter(u"capture");
  ASSERT_EQ(OpenPort(h, u"VP"), 0);
  ASSERT_EQ(WriteData(h, data.data(), c.length), 0);
  const Bytes tail = Slice(data, c.length - c.keptTail, c.keptTail);
  EXPECT_TRUE(SameBytes(CaptureSnapshot(), tail));
  EXPECT_EQ(Verifycmd(h, tail.data(), c.keptTail), 1);
  // When the data is a single chunk the tail is the whole of it, and the comparison above has
  // already covered that.
  if (c.keptTail != c.length) {
    EXPECT_EQ(Verifycmd(h, data.data(), c.length), 0);
  }
  // The result is not checked: a loopback port refuses to close and reports -3, yet the handle is
  // released all the same.
  ReleasePrinter(h);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CaptureTest, ::testing::ValuesIn(kCaptureCases));

TEST(Capture, IsSharedByEveryLoopbackHandleAndOutlivesThem) {
  PrinterHandle a = InitPrinter(u"a");
  PrinterHandle b = InitPrinter(u"b");
  ASSERT_EQ(OpenPort(a, u"VP"), 0);
  ASSERT_EQ(OpenPort(b, u"vp"), 0);
  const Bytes first = S("first"), second = S("second");
  WriteData(a, first.data(), 5);
  WriteData(b, second.data(), 6);
  // The write through b replaced what a had written, even when the question is asked with a.
  EXPECT_EQ(Verifycmd(a, first.data(), 5), 0);
  EXPECT_EQ(Verifycmd(a, second.data(), 6), 1);
  ReleasePrinter(a);
  ReleasePrinter(b);
  EXPECT_EQ(Verifycmd(nullptr, second.data(), 6), 1);
}

TEST(Capture, EmptyWriteMatchesOnlyAnEmptyComparison) {
  VirtualPort port;
  const Bytes some = S("x");
  // An empty write still counts: it replaces the earlier capture with nothing. The pointer comes
  // from a nonempty array because null data never matches, not even with a length of 0.
  ASSERT_EQ(port.Write(some.data(), 0), 0);
  EXPECT_EQ(Verifycmd(nullptr, some.data(), 0), 1);
  EXPECT_EQ(Verifycmd(nullptr, some.data(), 1), 0);
  EXPECT_EQ(Verifycmd(nullptr, some.data(), -1), 0);
  EXPECT_EQ(Verifycmd(nullptr, nullptr, 0), 0);
}

// Writing to the port directly bypasses WriteData's chunking, which hands over at most 256 bytes
// at a time and so never reaches this limit. Here the beginning is kept and the rest dropped, and
// a comparison with all 2000 bytes fails on length.
TEST(Capture, DirectWriteLongerThanTheCaptureKeepsItsFirst1024Bytes) {
  const Bytes data = Pattern(2000);
  VirtualPort port;
  ASSERT_EQ(port.Write(data.data(), 2000), 0);
  const Bytes head = Slice(data, 0, VirtualPort::kCaptureSize);
  EXPECT_TRUE(SameBytes(CaptureSnapshot(), head));
  EXPECT_EQ(Verifycmd(nullptr, head.data(), VirtualPort::kCaptureSize), 1);
  EXPECT_EQ(Verifycmd(nullptr, data.data(), 2000), 0);
}

}  // namespace
}  // namespace quintara::testing
