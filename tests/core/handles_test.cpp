// Creating and releasing handles, the registry behind them, and the answer
// of every handle and port export to an invalid handle or a NULL argument.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/text_convert.h"
#include "core/registry.h"
#include "ports/virtual_port.h"
#include "quintara.h"
#include "support/bytes.h"
#include "support/ports.h"

namespace quintara::testing {
namespace {

// Builds the string from the record's text up to its terminating zero, so unused units after it do
// not count. The handle is dereferenced without a lookup, so h must be non-null and not yet
// released.
std::u16string ModelOf(PrinterHandle h) {
  return std::u16string(h->model);
}

// One input and its expected result: the model as UTF-8 bytes, and the UTF-16 text the record must
// hold after conversion and the length check.
struct ModelCase {
  const char* utf8;
  std::u16string stored;  // what the record keeps
};

const ModelCase kModels[] = {
    {"TM-80", u"TM-80"},
    {"Caixa \xC3\x9Anica 80mm", u"Caixa \u00DAnica 80mm"},
    {"\xE6\xA0\x87\xE7\xAD\xBE\xE6\x9C\xBA", u"\u6807\u7B7E\u673A"},
    {"bad \xFF byte", u"bad \uFFFD byte"},
    {"", u""},
    // 49 code units fit the 50-unit record; 50 do not and leave it empty.
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw",
     u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx", u""},
    // 48 letters and one character outside the BMP: 50 code units.
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv\xF0\x9F\x98\x80", u""},
};

// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter in failure output, in place of a dump of the struct's bytes.
void PrintTo(const ModelCase& c, std::ostream* os) {
  *os << '"' << c.utf8 << '"';
}

class PrinterCreatorTest : public ::testing::TestWithParam<ModelCase> {};

// A model that cannot be stored is no error: even the rows expecting an empty text must give
// result 0 and a handle that opens, writes, verifies and releases like the others.
TEST_P(PrinterCreatorTest, StoresAHandleEveryFunctionAccepts) {
  const ModelCase& c = GetParam();
  PrinterHandle h = nullptr;
  ASSERT_EQ(PrinterCreator(&h, c.utf8), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ModelOf(h), c.stored);
  EXPECT_EQ(OpenPort(h, u"VP"), 0);
  const Bytes data = S("ok");
  EXPECT_EQ(WriteData(h, data.data(), 2), 0);
  // Verifycmd answers 1 for a match and 0 otherwise, so 1 shows that the two bytes just written
  // reached the loopback capture.
  EXPECT_EQ(Verifycmd(h, data.data(), 2), 1);
  // The loopback port does not support Close, and ReleasePrinter passes on that -3. The handle is
  // released all the same, so -3 here is not a failed release.
  EXPECT_EQ(ReleasePrinter(h), -3);
}

INSTANTIATE_TEST_SUITE_P(Models, PrinterCreatorTest, ::testing::ValuesIn(kModels));

TEST(InitPrinter, NewRecordHoldsOnlyTheModel) {
  PrinterHandle h = InitPrinter(u"XP-58");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ModelOf(h), u"XP-58");
  EXPECT_EQ(h->port, nullptr);
  EXPECT_EQ(h->portKind, 0);
  EXPECT_EQ(h->opened, 0);
  // With no port attached the close step reports -2, which becomes the result of the release
  // although the record does go away.
  EXPECT_EQ(ReleasePrinter(h), -2);
}

TEST(Registry, ReleasingTheMiddleHandleLeavesTheOthersWorking) {
  // Sizes are compared with this starting value, not with zero, so handles registered outside this
  // test do not matter.
  const std::size_t before = RegistrySize();
  TestPrinter<RecordingPort> first;
  PrinterHandle middle = InitPrinter(u"middle");
  TestPrinter<RecordingPort> last;
  ASSERT_EQ(RegistrySize(), before + 3);

  EXPECT_EQ(ReleasePrinter(middle), -2);  // it never had a port
  EXPECT_EQ(RegistrySize(), before + 2);
  // From here middle is only a stale address. It may be looked up or passed to an export, which
  // must refuse it, but never dereferenced.
  EXPECT_EQ(RegistryFind(middle), nullptr);
  EXPECT_EQ(RegistryFind(first.handle()), first.handle());
  EXPECT_EQ(RegistryFind(last.handle()), last.handle());

  // Each survivor still reaches its own port.
  const Bytes a = S("first"), b = S("last");
  EXPECT_EQ(WriteData(first.handle(), a.data(), 5), 0);
  EXPECT_EQ(WriteData(last.handle(), b.data(), 4), 0);
  EXPECT_TRUE(SamePieces(first.port().writes, {a}));
  EXPECT_TRUE(SamePieces(last.port().writes, {b}));
  // Comes after both ports were checked: the released handle gets -2 although its neighbours in
  // the registry are still usable.
  EXPECT_EQ(WriteData(middle, a.data(), 5), -2);
}

// ---- invalid handles and NULL arguments -------------------------------------

struct ArgumentCase {
  // The call as text, printed on a mismatch to tell which row failed.
  std::string call;
  // Deferred, so building the table calls nothing. The lambdas capture the test's locals by
  // reference, and those must stay alive until the loop has run them all.
  std::function<int()> run;
  int expected;
};

TEST(InvalidArguments, EachExportAnswersWithItsCodeAndTouchesNothing) {
  TestPrinter<ScriptedPort> live;                  // a port attached and opened
  PrinterHandle noPort = InitPrinter(u"no port");  // registered, nothing attached
  // Released last, so no later allocation in this test can reuse its address.
  PrinterHandle released = InitPrinter(u"released");
  ReleasePrinter(released);
  const PrinterHandle unknown = UnknownHandle();
  // An address no allocation would return. An export that read through the handle before looking
  // it up would most likely crash here instead of answering -2.
  const auto garbage = reinterpret_cast<PrinterHandle>(static_cast<std::uintptr_t>(0x10));
  const std::uint8_t data[4] = {1, 2, 3, 4};
  std::uint8_t buffer[4] = {};
  PrinterHandle out = garbage;  // PrinterCreator must leave it alone on -1
  const PrinterHandle l = live.handle();

  // The rows also fix the order of the checks: the handle and its port come before the other
  // arguments. OpenPort(unknown, null) and WriteData(no port, null data) give -2, while the same
  // null on the live handle gives -1. Verifycmd ignores its handle and answers 0 for null data.
  const std::vector<ArgumentCase> cases = {
      {"ClosePort(null)", [&] { return ClosePort(nullptr); }, -2},
      {"ClosePort(unknown)", [&] { return ClosePort(unknown); }, -2},
      {"ClosePort(garbage)", [&] { return ClosePort(garbage); }, -2},
      {"ClosePort(released)", [&] { return ClosePort(released); }, -2},
      {"ClosePort(no port)", [&] { return ClosePort(noPort); }, -2},
      {"ReleasePrinter(null)", [&] { return ReleasePrinter(nullptr); }, -2},
      {"ReleasePrinter(unknown)", [&] { return ReleasePrinter(unknown); }, -2},
      {"ReleasePrinter(garbage)", [&] { return ReleasePrinter(garbage); }, -2},
      {"ReleasePrinter(released)", [&] { return ReleasePrinter(released); }, -2},
      {"OpenPort(null, VP)", [&] { return OpenPort(nullptr, u"VP"); }, -2},
      {"OpenPort(unknown, VP)", [&] { return OpenPort(unknown, u"VP"); }, -2},
      {"OpenPort(released, VP)", [&] { return OpenPort(released, u"VP"); }, -2},
      {"OpenPort(unknown, null)", [&] { return OpenPort(unknown, nullptr); }, -2},
      {"OpenPort(live, null)", [&] { return OpenPort(l, nullptr); }, -1},
      {"OpenPortSync(null, VP)", [&] { return OpenPortSync(nullptr, u"VP"); }, -2},
      {"OpenPortSync(garbage, VP)", [&] { return OpenPortSync(garbage, u"VP"); }, -2},
      {"OpenPortSync(live, null)", [&] { return OpenPortSync(l, nullptr); }, -1},
      {"PortOpen(null, VP)", [&] { return PortOpen(nullptr, "VP"); }, -2},
      {"PortOpen(unknown, VP)", [&] { return PortOpen(unknown, "VP"); }, -2},
      {"PortOpen(live, null)", [&] { return PortOpen(l, nullptr); }, -1},
      {"WriteData(null)", [&] { return WriteData(nullptr, data, 4); }, -2},
      {"WriteData(unknown)", [&] { return WriteData(unknown, data, 4); }, -2},
      {"WriteData(garbage)", [&] { return WriteData(garbage, data, 4); }, -2},
      {"WriteData(released)", [&] { return WriteData(released, data, 4); }, -2},
      {"WriteData(no port)", [&] { return WriteData(noPort, data, 4); }, -2},
      {"WriteData(no port, null data)", [&] { return WriteData(noPort, nullptr, 4); }, -2},
      {"WriteData(live, null data)", [&] { return WriteData(l, nullptr, 4); }, -1},
      {"WriteData(live, null data, 0)", [&] { return WriteData(l, nullptr, 0); }, -1},
      {"WriteData(live, length -1)", [&] { return WriteData(l, data, -1); }, -1},
      {"WriteData(live, length INT_MIN)", [&] { return WriteData(l, data, INT32_MIN); }, -1},
      {"ReadData(null)", [&] { return ReadData(nullptr, buffer, 4); }, -2},
      {"ReadData(garbage)", [&] { return ReadData(garbage, buffer, 4); }, -2},
      {"ReadData(no port)", [&] { return ReadData(noPort, buffer, 4); }, -2},
      {"ReadData(live, null buffer)", [&] { return ReadData(l, nullptr, 4); }, -1},
      {"ReadData(live, capacity -1)", [&] { return ReadData(l, buffer, -1); }, -1},
      {"ReadDataLoop(null)", [&] { return ReadDataLoop(nullptr, buffer, 4); }, -2},
      {"ReadDataLoop(released)", [&] { return ReadDataLoop(released, buffer, 4); }, -2},
      {"ReadDataLoop(no port)", [&] { return ReadDataLoop(noPort, buffer, 4); }, -2},
      {"ReadDataLoop(live, null buffer)", [&] { return ReadDataLoop(l, nullptr, 4); }, -1},
      {"ReadDataLoop(live, capacity -1)", [&] { return ReadDataLoop(l, buffer, -1); }, -1},
      {"PrinterCreator(null out)", [&] { return PrinterCreator(nullptr, "model"); }, -1},
      {"PrinterCreator(null model)", [&] { return PrinterCreator(&out, nullptr); }, -1},
      {"Verifycmd(null data, 0)", [&] { return Verifycmd(l, nullptr, 0); }, 0},
      {"Verifycmd(garbage, null data, 4)", [&] { return Verifycmd(garbage, nullptr, 4); }, 0},
      {"SetAnsiCodePage(unknown)", [&] { return SetAnsiCodePage("NO-SUCH-CODE-PAGE"); }, -1},
  };
  // Counted after the setup and before the first call, so a call that added or dropped a record
  // would show in the comparison below.
  const std::size_t registered = RegistrySize();
  for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.call;

  // Kept out of the table because it returns a handle, not an int code.
  EXPECT_EQ(InitPrinter(nullptr), nullptr);
  EXPECT_EQ(RegistrySize(), registered);
  EXPECT_EQ(out, garbage);
  // The refused calls on the live handle must stop before its port: no write, read or close
  // arrives there, and the handle stays opened.
  EXPECT_TRUE(live.port().writes.empty());
  EXPECT_EQ(live.port().readCalls, 0);
  EXPECT_EQ(live.port().closeCalls, 0);
  EXPECT_EQ(l->opened, 1);
  EXPECT_EQ(noPort->port, nullptr);
  EXPECT_EQ(ReleasePrinter(noPort), -2);
}

// ---- several threads at once ----------------------------------------------

// Each thread creates, opens, writes and releases handles of its own while
// the others do the same, and keeps writing to one long-lived handle whose
// port must see exactly its own writes, in order. Run under the sanitizers,
// a registry or capture without its lock shows up here.
TEST(Threads, DifferentHandlesFromDifferentThreads) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 300;
  const std::size_t before = RegistrySize();
  std::vector<std::unique_ptr<TestPrinter<RecordingPort>>> own;
  for (int t = 0; t < kThreads; ++t) own.push_back(std::make_unique<TestPrinter<RecordingPort>>());

  // One more than the workers, because the main thread arrives too. Nobody passes until all nine
  // have arrived, which makes the threads overlap from the first round.
  std::latch start(kThreads + 1);
  // Each worker changes only its own element, so the vector needs no lock. It must not be resized
  // while they run.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value since the loop goes on changing it; the rest is shared by reference
    // and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      PrinterHandle mine = own[static_cast<std::size_t>(t)]->handle();
      for (int round = 0; round < kRounds; ++round) {
        // Names the thread and the low eight bits of the round: round 299 is stored as 43. The
        // check after the join masks the round the same way.
        const std::uint8_t tag[2] = {static_cast<std::uint8_t>(t),
                                     static_cast<std::uint8_t>(round)};
        PrinterHandle h = InitPrinter(u"worker");
        int bad = 0;
        // Each comparison adds 0 or 1, so a round goes on after a failure and the total is judged
        // on the main thread.
        bad += h == nullptr;
        bad += OpenPort(h, u"VP") != 0;
        bad += WriteData(h, tag, 2) != 0;
        bad += WriteData(mine, tag, 2) != 0;
        bad += WideToAnsi(std::u16string_view(u"TEXT")) != "TEXT";
        // Only thread 0 switches the code page, while all threads convert. The text is plain
        // ASCII, so the expected bytes are the same under CP1252.
        if (t == 0) bad += SetAnsiCodePage(round % 2 ? "CP1252" : nullptr) != 0;
        bad += ReleasePrinter(h) != -3;
        failures[static_cast<std::size_t>(t)] += bad;
      }
    });
  }
  start.arrive_and_wait();
  // After the joins no worker runs, so failures and the recorded writes can be read without a
  // lock.
  for (auto& th : threads) th.join();
  // The code page is shared by the whole process, so the setting must not leak into later tests.
  SetAnsiCodePage(nullptr);

  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0) << "thread " << t;
    const auto& writes = own[static_cast<std::size_t>(t)]->port().writes;
    // Stops the test on a wrong count, because the loop below indexes the writes up to kRounds -
    // 1.
    ASSERT_EQ(writes.size(), static_cast<std::size_t>(kRounds)) << "thread " << t;
    for (int round = 0; round < kRounds; ++round)
      EXPECT_TRUE(SameBytes(writes[static_cast<std::size_t>(round)], B({t, round & 0xFF})));
  }
  // Destroys the long-lived printers and with them their handles; only then can the registry be
  // back at its starting size.
  own.clear();
  EXPECT_EQ(RegistrySize(), before);
  // Whatever order the threads ran in, the capture holds one whole two-byte write.
  EXPECT_EQ(CaptureSnapshot().size(), 2u);
}

}  // namespace
}  // namespace quintara::testing
