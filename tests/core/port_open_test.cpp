// Opening port strings on a handle: which class is attached, which kind is
// recorded, what the open returns, and what happens to the port already there.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/printer_context.h"
#include "ports/device_ports.h"
#include "ports/port_string.h"
#include "ports/unsupported_port.h"
#include "ports/virtual_port.h"
#include "support/bytes.h"
#include "support/fake_devices.h"
#include "support/ports.h"
#include "quintara.h"

namespace quintara::testing {
namespace {

// Counts Close calls and destruction in a log that outlives the port.
struct PortLog {
  int closes = 0;
  int destroyed = 0;
};
class TrackedPort : public RecordingPort {
 public:
  ~TrackedPort() override {
    if (log) ++log->destroyed;
  }
  int Close() override {
    if (log) ++log->closes;
    return RecordingPort::Close();
  }
  PortLog* log = nullptr;
};

std::u16string Wide(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

enum class Attached { Unchanged, Usb, Com, Lpt, Bluetooth, Virtual };

bool IsClass(const PrinterPort* port, Attached expected) {
  if (port == nullptr) return false;
  switch (expected) {
    case Attached::Usb: return typeid(*port) == typeid(UsbPort);
    case Attached::Com: return typeid(*port) == typeid(ComPort);
    case Attached::Lpt: return typeid(*port) == typeid(LptPort);
    case Attached::Bluetooth: return typeid(*port) == typeid(BluetoothPort);
    case Attached::Virtual: return typeid(*port) == typeid(VirtualPort);
    case Attached::Unchanged: return false;
  }
  return false;
}

struct PortStringCase {
  const char* text;
  int asyncResult;  // OpenPort and PortOpen
  int syncResult;   // OpenPortSync
  Attached port;
  int kind;
};

// Opened over an empty device tree: no USB printer is listed (-17), no
// serial port is listed and no /dev/lp node exists (-8); a COM string
// without its baud field fails before any device is looked for (-1).
const PortStringCase kPortStrings[] = {
    {"VP", 0, -3, Attached::Virtual, kPortKindUsb},
    {"vp", 0, -3, Attached::Virtual, kPortKindUsb},
    {"Vp,ignored", 0, -3, Attached::Virtual, kPortKindUsb},
    {"usb,USB001", -17, -17, Attached::Usb, kPortKindUsb},
    {"USB,", -17, -17, Attached::Usb, kPortKindUsb},
    {"BT,00:11:22:33:44:55", -3, -3, Attached::Bluetooth, kPortKindBluetooth},
    {"bt,", -3, -3, Attached::Bluetooth, kPortKindBluetooth},
    {"COM1,9600", -8, -8, Attached::Com, kPortKindCom},
    {"com3,115200", -8, -8, Attached::Com, kPortKindCom},
    {"COMPUTER", -1, -1, Attached::Com, kPortKindCom},
    {"COM1", -1, -1, Attached::Com, kPortKindCom},
    {"LPT1", -8, -8, Attached::Lpt, kPortKindLpt},
    {"lpt2,x", -8, -8, Attached::Lpt, kPortKindLpt},
    // Not recognised: the handle keeps its port, kind and opened flag.
    {"XYZ", -1, -1, Attached::Unchanged, 0},
    {"USB001", -1, -1, Attached::Unchanged, 0},
    {"BT", -1, -1, Attached::Unchanged, 0},
    {"V", -1, -1, Attached::Unchanged, 0},
    {"", -1, -1, Attached::Unchanged, 0},
    {" VP", -1, -1, Attached::Unchanged, 0},
};

enum class Opener { OpenPort, OpenPortSync, PortOpen };

void PrintTo(const PortStringCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class PortStringTest : public ::testing::TestWithParam<PortStringCase> {
 protected:
  FakeDeviceTree devices_;  // empty: the results cannot depend on this machine's devices
};

TEST_P(PortStringTest, AttachesTheMatchingClassOrLeavesTheHandleAlone) {
  const PortStringCase& c = GetParam();
  constexpr int kSentinelKind = 77;
  for (Opener opener : {Opener::OpenPort, Opener::OpenPortSync, Opener::PortOpen}) {
    SCOPED_TRACE(::testing::Message()
                 << "\"" << c.text << "\" opener " << static_cast<int>(opener));
    PortLog log;
    TestPrinter<TrackedPort> printer;
    printer.port().log = &log;
    PrinterHandle h = printer.handle();
    h->portKind = kSentinelKind;
    const PrinterPort* before = h->port.get();

    int result = 0;
    switch (opener) {
      case Opener::OpenPort: result = OpenPort(h, Wide(c.text).c_str()); break;
      case Opener::OpenPortSync: result = OpenPortSync(h, Wide(c.text).c_str()); break;
      case Opener::PortOpen: result = PortOpen(h, c.text); break;
    }
    EXPECT_EQ(result, opener == Opener::OpenPortSync ? c.syncResult : c.asyncResult);

    if (c.port == Attached::Unchanged) {
      EXPECT_EQ(h->port.get(), before);
      EXPECT_EQ(h->portKind, kSentinelKind);
      EXPECT_EQ(h->opened, 1);
      EXPECT_EQ(log.closes, 0);
      EXPECT_EQ(log.destroyed, 0);
    } else {
      EXPECT_TRUE(IsClass(h->port.get(), c.port));
      EXPECT_EQ(h->portKind, c.kind);
      EXPECT_EQ(h->opened, result == 0 ? 1 : 0);
      // The port that was attached and opened is closed, then destroyed.
      EXPECT_EQ(log.closes, 1);
      EXPECT_EQ(log.destroyed, 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, PortStringTest, ::testing::ValuesIn(kPortStrings));

TEST(PortOpen, ReplacesAPortThatNeverOpenedWithoutClosingIt) {
  PortLog log;
  TestPrinter<TrackedPort> printer;
  printer.port().log = &log;
  printer.handle()->opened = 0;  // as after a failed open
  EXPECT_EQ(OpenPort(printer.handle(), u"VP"), 0);
  EXPECT_EQ(log.closes, 0);
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(printer.handle()->opened, 1);
}

TEST(PortOpen, Utf8PortStringIsConvertedBeforeMatching) {
  // A non-ASCII tail is carried through; an invalid byte cannot make a
  // prefix match that is not there.
  TestPrinter<RecordingPort> printer;
  PrinterHandle h = printer.handle();
  EXPECT_EQ(PortOpen(h, "vp,caf\xC3\xA9"), 0);
  EXPECT_TRUE(IsClass(h->port.get(), Attached::Virtual));
  EXPECT_EQ(PortOpen(h, "V\xFFP"), -1);
  EXPECT_TRUE(IsClass(h->port.get(), Attached::Virtual));
}

TEST(SplitPortString, FieldsBetweenCommasWithNothingTrimmed) {
  struct Case {
    std::u16string_view text;
    std::vector<std::u16string_view> fields;
  };
  const Case cases[] = {
      {u"NET,10.0.0.5,9100", {u"NET", u"10.0.0.5", u"9100"}},
      {u"COM1,9600", {u"COM1", u"9600"}},
      {u"COMPUTER", {u"COMPUTER"}},
      {u"NET,1.2.3.4,", {u"NET", u"1.2.3.4"}},  // a final comma adds no field
      {u"a,,b", {u"a", u"", u"b"}},
      {u" COM1 , 9600", {u" COM1 ", u" 9600"}},
      {u",,", {u"", u""}},
      {u"", {u""}},
  };
  for (const Case& c : cases) {
    const auto fields = SplitPortString(c.text);
    EXPECT_EQ(fields, c.fields) << std::string(c.text.begin(), c.text.end());
  }
}

// ---- the loopback and Bluetooth ports through the exports ----------------

TEST(LoopbackPort, AsynchronousOpenCapturesWritesAndNeverCloses) {
  PrinterHandle h = InitPrinter(u"loopback");
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(OpenPort(h, u"VP"), 0);
  EXPECT_EQ(h->opened, 1);

  const Bytes command = B({ESC, 'a', 1, GS, 'V'});
  ASSERT_EQ(WriteData(h, command.data(), 5), 0);
  EXPECT_EQ(Verifycmd(h, command.data(), 5), 1);
  EXPECT_EQ(Verifycmd(nullptr, command.data(), 5), 1);  // the handle is not used
  EXPECT_EQ(Verifycmd(h, command.data(), 4), 0);
  Bytes changed = command;
  changed[2] = 2;
  EXPECT_EQ(Verifycmd(h, changed.data(), 5), 0);

  std::uint8_t buffer[8];
  EXPECT_EQ(ReadData(h, buffer, sizeof buffer), -3);
  EXPECT_EQ(ReadDataLoop(h, buffer, sizeof buffer), -3);

  // Close is unsupported, so the port stays attached and opened.
  EXPECT_EQ(ClosePort(h), -3);
  EXPECT_EQ(ClosePort(h), -3);
  EXPECT_EQ(h->opened, 1);
  EXPECT_EQ(WriteData(h, changed.data(), 5), 0);
  EXPECT_EQ(Verifycmd(h, changed.data(), 5), 1);

  EXPECT_EQ(ReleasePrinter(h), -3);
  EXPECT_EQ(WriteData(h, command.data(), 5), -2);
}

TEST(LoopbackPort, SynchronousOpenFailsButTheAttachedPortStillCaptures) {
  PrinterHandle h = InitPrinter(u"loopback");
  ASSERT_EQ(OpenPortSync(h, u"VP"), -3);
  EXPECT_EQ(h->opened, 0);
  const Bytes command = S("SIZE 40 mm,30 mm\r\n");
  ASSERT_EQ(WriteData(h, command.data(), static_cast<int>(command.size())), 0);
  EXPECT_EQ(Verifycmd(h, command.data(), static_cast<int>(command.size())), 1);
  // Never opened: closing succeeds at once and leaves the port attached.
  EXPECT_EQ(ClosePort(h), 0);
  EXPECT_EQ(ClosePort(h), 0);
  EXPECT_EQ(WriteData(h, command.data(), 3), 0);
  EXPECT_EQ(Verifycmd(h, command.data(), 3), 1);
  EXPECT_EQ(ReleasePrinter(h), 0);
}

TEST(BluetoothPort, EveryOperationIsUnsupported) {
  PrinterHandle h = InitPrinter(u"bt");
  ASSERT_EQ(OpenPort(h, u"BT,00:11:22:33:44:55"), -3);
  EXPECT_EQ(h->opened, 0);
  EXPECT_EQ(h->portKind, kPortKindBluetooth);
  const Bytes data = B({ESC, '@'});
  std::uint8_t buffer[4];
  EXPECT_EQ(WriteData(h, data.data(), 2), -3);
  EXPECT_EQ(WriteData(h, Bytes(600).data(), 600), -3);  // stops at the first chunk
  EXPECT_EQ(ReadData(h, buffer, 4), -3);
  EXPECT_EQ(ReadDataLoop(h, buffer, 4), -3);
  EXPECT_EQ(ClosePort(h), 0);
  EXPECT_EQ(ClosePort(h), 0);
  EXPECT_EQ(ReleasePrinter(h), 0);
}

// Closing and releasing, from each state a port can be in.
struct CloseCase {
  const char* name;
  const char16_t* portString;  // opened with OpenPort; nullptr for none
  bool sync;
  int recordingCloseResult;  // >= -100: attach an opened recording port with this Close result
  std::vector<int> closes;   // results of successive ClosePort calls
  int release;
};

constexpr int kNoRecording = -1000;

const CloseCase kCloseCases[] = {
    {"never opened", nullptr, false, kNoRecording, {-2, -2}, -2},
    {"loopback", u"VP", false, kNoRecording, {-3, -3}, -3},
    {"loopback opened synchronously", u"VP", true, kNoRecording, {0, 0}, 0},
    {"bluetooth", u"BT,1", false, kNoRecording, {0, 0}, 0},
    {"failed serial open", u"COMPUTER", false, kNoRecording, {0, 0}, 0},
    {"opened port closes", nullptr, false, 0, {0, -2}, -2},
    {"opened port fails to close", nullptr, false, -8, {-8, -8}, -8},
};

class CloseReleaseTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseReleaseTest, ResultsOfClosingAndReleasing) {
  const CloseCase& c = GetParam();
  PrinterHandle h = InitPrinter(u"close");
  ASSERT_NE(h, nullptr);
  if (c.portString != nullptr) (c.sync ? OpenPortSync : OpenPort)(h, c.portString);
  RecordingPort* recording = nullptr;
  if (c.recordingCloseResult != kNoRecording) {
    auto port = std::make_unique<RecordingPort>();
    port->closeResult = c.recordingCloseResult;
    recording = port.get();
    h->port = std::move(port);
    h->opened = 1;
  }
  for (std::size_t i = 0; i < c.closes.size(); ++i)
    EXPECT_EQ(ClosePort(h), c.closes[i]) << "ClosePort call " << i + 1;
  if (recording != nullptr && c.recordingCloseResult != 0) {
    // A failed close keeps the port attached and opened: it is retried.
    EXPECT_EQ(recording->closeCalls, static_cast<int>(c.closes.size()));
    EXPECT_EQ(h->opened, 1);
  }
  EXPECT_EQ(ReleasePrinter(h), c.release);
  // Released in every case: the handle is refused from now on.
  const std::uint8_t byte = 0;
  EXPECT_EQ(WriteData(h, &byte, 1), -2);
  EXPECT_EQ(ClosePort(h), -2);
  EXPECT_EQ(ReleasePrinter(h), -2);
}

INSTANTIATE_TEST_SUITE_P(States, CloseReleaseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

TEST(CloseRelease, KindSurvivesASuccessfulClose) {
  TestPrinter<RecordingPort> printer;
  printer.handle()->portKind = kPortKindLpt;
  EXPECT_EQ(ClosePort(printer.handle()), 0);
  EXPECT_EQ(printer.handle()->port, nullptr);
  EXPECT_EQ(printer.handle()->opened, 0);
  EXPECT_EQ(printer.handle()->portKind, kPortKindLpt);
}

}  // namespace
}  // namespace quintara::testing
