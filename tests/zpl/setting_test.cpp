// ZPL printer settings: each export's one command (the zero-filled numbers,
// the tilde and caret forms, the orientation rule), the serialized field,
// and the host status query.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "zpl_pieces.h"

namespace quintara::testing::zpl {
namespace {

TEST(ZplSettings, EachWritesItsCommandOnce) {
  // Most cases pass the argument straight through; the others show how a number picks a command.
  // Any non-zero diagnostics mode tried, even -7, gives ~JD and 0 gives ~JE. Only 1 selects ~PH,
  // while 0, 2 and -1 fall back to ^PH. Only 180 turns the label (^POI); 90 and 270 are treated
  // like 0. A NUL character ends the text early, so ^CC goes out without its CR LF.
  ExpectWrites({
      {"ZPL_SetChangeFontEncoding",
       [](auto h) { return ZPL_SetChangeFontEncoding(h, 28); },
       {S("^CI28\r\n")}},
      {"ZPL_SetChangeCaret", [](auto h) { return ZPL_SetChangeCaret(h, '#'); }, {S("^CC#\r\n")}},
      {"ZPL_SetChangeDelimiter",
       [](auto h) { return ZPL_SetChangeDelimiter(h, ';'); },
       {S("^CD;\r\n")}},
      {"ZPL_SetChangeDefaultFont keeps height before width",
       [](auto h) { return ZPL_SetChangeDefaultFont(h, 'A', 30, 20); },
       {S("^CFA,30,20\r\n")}},
      {"ZPL_SetChangeTilde", [](auto h) { return ZPL_SetChangeTilde(h, '+'); }, {S("^CT+\r\n")}},
      {"ZPL_SetMediaSensorCalibration",
       [](auto h) { return ZPL_SetMediaSensorCalibration(h); },
       {S("~JC\r\n")}},
      {"ZPL_SetDiagnosticsMode 1",
       [](auto h) { return ZPL_SetDiagnosticsMode(h, 1); },
       {S("~JD\r\n")}},
      {"ZPL_SetDiagnosticsMode -7",
       [](auto h) { return ZPL_SetDiagnosticsMode(h, -7); },
       {S("~JD\r\n")}},
      {"ZPL_SetDiagnosticsMode 0",
       [](auto h) { return ZPL_SetDiagnosticsMode(h, 0); },
       {S("~JE\r\n")}},
      {"ZPL_SetPowerOnReset", [](auto h) { return ZPL_SetPowerOnReset(h); }, {S("~JR\r\n")}},
      {"ZPL_SetLabelHome",
       [](auto h) { return ZPL_SetLabelHome(h, 10, -20); },
       {S("^LH10,-20\r\n")}},
      {"ZPL_SetLabelLength",
       [](auto h) { return ZPL_SetLabelLength(h, 1218); },
       {S("^LL1218\r\n")}},
      {"ZPL_SetLabelReversePrint",
       [](auto h) { return ZPL_SetLabelReversePrint(h, 'Y'); },
       {S("^LRY\r\n")}},
      {"ZPL_SetLabelShift", [](auto h) { return ZPL_SetLabelShift(h, -30); }, {S("^LS-30\r\n")}},
      {"ZPL_SetLabelTop", [](auto h) { return ZPL_SetLabelTop(h, 120); }, {S("^LT120\r\n")}},
      {"ZPL_SetPrintMode", [](auto h) { return ZPL_SetPrintMode(h, 'T', 'N'); }, {S("^MMT,N\r\n")}},
      {"ZPL_SetMediaTracking",
       [](auto h) { return ZPL_SetMediaTracking(h, 'M', 15); },
       {S("^MNM,15\r\n")}},
      {"ZPL_SetMediaType", [](auto h) { return ZPL_SetMediaType(h, 'D'); }, {S("^MTD\r\n")}},
      {"ZPL_SlewToHomePosition 1 is the tilde form",
       [](auto h) { return ZPL_SlewToHomePosition(h, 1); },
       {S("~PH\r\n")}},
      {"ZPL_SlewToHomePosition 0",
       [](auto h) { return ZPL_SlewToHomePosition(h, 0); },
       {S("^PH\r\n")}},
      {"ZPL_SlewToHomePosition 2",
       [](auto h) { return ZPL_SlewToHomePosition(h, 2); },
       {S("^PH\r\n")}},
      {"ZPL_SlewToHomePosition -1",
       [](auto h) { return ZPL_SlewToHomePosition(h, -1); },
       {S("^PH\r\n")}},
      {"ZPL_SetPrintingMirrorImage",
       [](auto h) { return ZPL_SetPrintingMirrorImage(h, 'N'); },
       {S("^PMN\r\n")}},
      {"ZPL_SetPrintOrientation 180",
       [](auto h) { return ZPL_SetPrintOrientation(h, 180); },
       {S("^POI\r\n")}},
      {"ZPL_SetPrintOrientation 90",
       [](auto h) { return ZPL_SetPrintOrientation(h, 90); },
       {S("^PON\r\n")}},
      {"ZPL_SetPrintOrientation 270",
       [](auto h) { return ZPL_SetPrintOrientation(h, 270); },
       {S("^PON\r\n")}},
      {"ZPL_SetPrintOrientation 0",
       [](auto h) { return ZPL_SetPrintOrientation(h, 0); },
       {S("^PON\r\n")}},
      {"ZPL_SetPrintQuantity",
       [](auto h) { return ZPL_SetPrintQuantity(h, 10, 0, 1, 'N'); },
       {S("^PQ10,0,1,N\r\n")}},
      {"ZPL_SetPrintRate",
       [](auto h) { return ZPL_SetPrintRate(h, 4, 6, 2); },
       {S("^PR4,6,2\r\n")}},
      {"ZPL_SetPrintWidth", [](auto h) { return ZPL_SetPrintWidth(h, 812); }, {S("^PW812\r\n")}},
      {"ZPL_SetSerialCommunications keeps parameter order",
       [](auto h) { return ZPL_SetSerialCommunications(h, 9600, 8, 'N', 1, 'X'); },
       {S("^SC9600,8,N,1,X\r\n")}},
      {"ZPL_SetChangeCaret NUL ends the piece",
       [](auto h) { return ZPL_SetChangeCaret(h, 0); },
       {S("^CC")}},
      {"ZPL_SetPrintWidth INT_MIN",
       [](auto h) { return ZPL_SetPrintWidth(h, INT_MIN); },
       {S("^PW-2147483648\r\n")}},
  });
}

TEST(ZplSettings, DarknessAndTearOffAreZeroFilled) {
  // Darkness is filled to two characters and tear-off to three. The minus sign counts towards that
  // width, so -5 becomes -5 for ~SD but -05 for ~TA. The width is a minimum: 100 keeps its three
  // digits in ~SD.
  ExpectWrites({
      {"~SD 5", [](auto h) { return ZPL_SetPrintDarkness(h, 5); }, {S("~SD05\r\n")}},
      {"~SD 0", [](auto h) { return ZPL_SetPrintDarkness(h, 0); }, {S("~SD00\r\n")}},
      {"~SD 30", [](auto h) { return ZPL_SetPrintDarkness(h, 30); }, {S("~SD30\r\n")}},
      {"~SD 100", [](auto h) { return ZPL_SetPrintDarkness(h, 100); }, {S("~SD100\r\n")}},
      {"~SD -5", [](auto h) { return ZPL_SetPrintDarkness(h, -5); }, {S("~SD-5\r\n")}},
      {"~TA 5", [](auto h) { return ZPL_SetTearOffAdjustPosition(h, 5); }, {S("~TA005\r\n")}},
      {"~TA -5", [](auto h) { return ZPL_SetTearOffAdjustPosition(h, -5); }, {S("~TA-05\r\n")}},
      {"~TA -120",
       [](auto h) { return ZPL_SetTearOffAdjustPosition(h, -120); },
       {S("~TA-120\r\n")}},
      {"~TA 120", [](auto h) { return ZPL_SetTearOffAdjustPosition(h, 120); }, {S("~TA120\r\n")}},
  });
}

TEST(ZplSettings, SingleWriteReturnsThatWritesResult) {
  // The second code, 5, is positive and not one of the named errors, which shows that the port's
  // result is handed back as it is and not mapped to a fixed error. The int{} gives both list
  // elements the same type.
  for (int code : {int{QUINTARA_ERROR_WRITE}, 5}) {
    SCOPED_TRACE(code);
    TestPrinter<> printer;
    // Writes fail from the first one on, so the second call on the same printer fails as well.
    printer.port().failFromWrite = 1;
    printer.port().failCode = code;
    EXPECT_EQ(ZPL_SetPrintDarkness(printer.handle(), 5), code);
    EXPECT_EQ(ZPL_StartFormat(printer.handle()), code);
  }
}

TEST(ZplSerializationField, DataGoesBeforeTheSerialCommand) {
  // The last argument is the starting text and goes into ^FD; the mask and the increment go into
  // ^SF. ^FD has no line end of its own, so ^SF follows the data directly. Empty texts do not drop
  // a command: ^FD and ^SF, are still sent, comma included.
  ExpectWrites({
      {"example",
       [](auto h) { return ZPL_SetSerializationField(h, 10, 20, u"ddd", u"1", u"001"); },
       {FieldOrigin(10, 20), FieldData("001"), S("^SFddd,1\r\n"), kSeparator}},
      {"empty texts",
       [](auto h) { return ZPL_SetSerializationField(h, 0, 0, u"", u"", u""); },
       {FieldOrigin(0, 0), S("^FD"), S("^SF,\r\n"), kSeparator}},
  });
  // Four writes make up this field, and a failure at one of them must keep the rest from going
  // out.
  ExpectStopsAtFirstFailure(
      [](auto h) { return ZPL_SetSerializationField(h, 10, 20, u"ddd", u"1", u"001"); },
      {FieldOrigin(10, 20), FieldData("001"), S("^SFddd,1\r\n"), kSeparator});
}

TEST(ZplSerializationField, LongMaskAndIncrementAreSentWhole) {
  // 93 bytes together still fit the printer's usual buffer; 94 and far more
  // are sent whole all the same.
  for (std::size_t maskLength : {92u, 93u, 3000u}) {
    // The one-character increment counts too: masks of 92 and 93 give the 93 and 94 bytes named
    // above.
    SCOPED_TRACE(maskLength);
    const std::u16string mask(maskLength, u'd');
    Sent sent = RunOnPrinter(
        [&](auto h) { return ZPL_SetSerializationField(h, 0, 0, mask.c_str(), u"1", u"0"); });
    EXPECT_EQ(sent.result, QUINTARA_OK);
    Bytes joined;
    // The writes are joined before comparing, so this test fixes the bytes and their order but not
    // how a long ^SF command is split between writes.
    for (const auto& w : sent.writes) joined.insert(joined.end(), w.begin(), w.end());
    EXPECT_TRUE(
        SameBytes(joined, Cat({FieldOrigin(0, 0), FieldData("0"),
                               S("^SF" + std::string(maskLength, 'd') + ",1\r\n"), kSeparator})));
  }
}

// The three lines a printer answers ~HS with.
const Bytes kHostStatus = Cat({B({0x02}), S("030,0,0,1218,000,0,0,0,000,0,0,0"),
                               B({0x03, CR, LF, 0x02}), S("001,0,0,0,1,2,6,0,00000000,1,000"),
                               B({0x03, CR, LF, 0x02}), S("1234,0"), B({0x03, CR, LF})});

TEST(ZplHostStatus, OneReadOfTwoHundredBytesReturnedAsItCame) {
  TestPrinter<> printer;
  printer.port().Queue(kHostStatus);
  // Larger than the 200 bytes asked for and filled with '#', so that a terminator or any other
  // byte stored just after the reply would show.
  char buffer[300];
  std::fill(std::begin(buffer), std::end(buffer), '#');
  const int count = ZPL_HostStatusReturn(printer.handle(), buffer);
  // Has to be an ASSERT: count is used below as a length and an index, and a negative error code
  // would reach outside the buffer. The reply is 82 bytes long, framing bytes included.
  ASSERT_EQ(count, static_cast<int>(kHostStatus.size()));
  EXPECT_TRUE(SameBytes(Bytes(buffer, buffer + count), kHostStatus));
  EXPECT_EQ(buffer[count], '#');  // nothing added after the reply
  EXPECT_TRUE(SamePieces(printer.port().writes, {S("~HS\r\n")}));
  // Exactly one entry, so the reply is fetched by a single read with room for 200 bytes.
  EXPECT_EQ(printer.port().readCapacities, std::vector<int>{200});
}

TEST(ZplHostStatus, ReturnsWhatTheReadGives) {
  // silentResult is what the port's read returns when no reply is queued. The export passes it on
  // unchanged, so 0 means that nothing came and a negative value is the read's own error.
  struct Case {
    const char* name;
    Bytes reply;  // none queued when empty
    int silentResult;
    int expected;
  };
  const Case cases[] = {
      {"nothing came", {}, 0, 0},
      {"the read failed", {}, QUINTARA_ERROR_DEVICE, QUINTARA_ERROR_DEVICE},
      {"a longer reply is cut at 200 bytes", Bytes(450, 'x'), 0, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPrinter<> printer;
    if (!c.reply.empty()) printer.port().Queue(c.reply);
    printer.port().silentResult = c.silentResult;
    // 200 bytes is the most the export may store, so the 450-byte reply fills this buffer exactly
    // and leaves no room for a terminator.
    char buffer[200] = {};
    EXPECT_EQ(ZPL_HostStatusReturn(printer.handle(), buffer), c.expected);
  }
}

TEST(ZplHostStatus, FailedRequestIsReturnedWithoutReading) {
  TestPrinter<> printer;
  printer.port().failFromWrite = 1;
  char buffer[200];
  // The reply is only worth waiting for once ~HS has gone out, so a failed write ends the call
  // with the write's result and no read is made.
  EXPECT_EQ(ZPL_HostStatusReturn(printer.handle(), buffer), QUINTARA_ERROR_WRITE);
  EXPECT_EQ(printer.port().readCalls, 0);
}

// A port taken off its handle once the request is written, as ClosePort on
// another thread during the wait leaves it; `taken` keeps it alive.
class DetachedAfterWritePort : public ScriptedPort {
 public:
  // The base class records the write first, then the port is moved out of the handle, which leaves
  // context->port empty. Without `taken` to receive it, dropping the last owner would destroy this
  // object while its own Write is still running. It serves a single write: a second one would
  // replace `taken` with the empty pointer.
  int Write(const std::uint8_t* data, int length) override {
    const int result = ScriptedPort::Write(data, length);
    // context must be set whenever taken is, since it is used here without a check of its own.
    if (taken != nullptr) *taken = std::move(context->port);
    return result;
  }
  PrinterContext* context = nullptr;  // the handle the port is attached to
  std::shared_ptr<PrinterPort>* taken = nullptr;
};

TEST(ZplHostStatus, HandleClosedDuringTheWaitIsMinusTwoWithoutReading) {
  // Declared before the printer so that it is destroyed after it: the port object must still exist
  // for the checks below, when the handle no longer holds it.
  std::shared_ptr<PrinterPort> taken;
  TestPrinter<DetachedAfterWritePort> printer;
  // The handle is really a pointer to the context, which lets the port reach the same `port`
  // member that the export looks at.
  printer.port().context = static_cast<PrinterContext*>(printer.handle());
  printer.port().taken = &taken;
  // A reply is waiting, so a read of the detached port would succeed and return 82 instead of the
  // handle error.
  printer.port().Queue(kHostStatus);
  char buffer[200];
  EXPECT_EQ(ZPL_HostStatusReturn(printer.handle(), buffer), QUINTARA_ERROR_HANDLE);
  // Proves that the port was really detached during the write; otherwise the result above could
  // have another cause.
  ASSERT_NE(taken, nullptr);
  // The port that went away is not read: the handle is looked up again.
  EXPECT_EQ(printer.port().readCalls, 0);
  EXPECT_TRUE(SamePieces(printer.port().writes, {S("~HS\r\n")}));
}

}  // namespace
}  // namespace quintara::testing::zpl
