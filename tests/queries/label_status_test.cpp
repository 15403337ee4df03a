// The label status exchange: CPCL_GetPrinterStatus (also named
// ZPL_GetPrinterStatus) keeps the second reply byte, TSPL_GetPrinterStatus the
// last one; both send the request twice with a drain between.
#include <gtest/gtest.h>

#include "query_ports.h"

namespace quintara::testing {
namespace {

// ESC ! "exit" CR LF "~!E" ESC ! ?
Bytes LabelStatusRequest() {
  // Fourteen bytes in all, sent as a single write.
  return Cat({B({ESC, '!'}), S("exit"), B({CR, LF}), S("~!E"), B({ESC, '!', '?'})});
}

using StatusQuery = int (*)(PrinterHandle, int*);

TEST(LabelStatus, ZplNameIsTheSameFunction) {
  // Compares addresses, so a separate function that merely behaved the same would fail.
  EXPECT_EQ(reinterpret_cast<void*>(&ZPL_GetPrinterStatus),
            reinterpret_cast<void*>(&CPCL_GetPrinterStatus));
}

TEST(LabelStatus, ExchangeIsRequestDrainRequestRead) {
  for (StatusQuery query : {&CPCL_GetPrinterStatus, &TSPL_GetPrinterStatus}) {
    TestPrinter<> printer;
    // Each read takes one queued reply. Without the drain, 0x77 would come back as the status.
    printer.port().Queue(B({0x77, 0x77}));  // stale, drained
    printer.port().Queue(B({0x01, 0x02}));
    int status = -1;
    EXPECT_EQ(query(printer.handle(), &status), QUINTARA_OK);
    // In a two-byte reply the second byte is also the last, so both queries must agree.
    EXPECT_EQ(status, 0x02);
    EXPECT_TRUE(SamePieces(printer.port().writes, {LabelStatusRequest(), LabelStatusRequest()}));
    EXPECT_EQ(Events(printer.port()), "WRWR");
    EXPECT_EQ(printer.port().readCapacities, (std::vector<int>{10, 10}));
  }
}

TEST(LabelStatus, PicksSecondByteForCpclAndLastByteForTspl) {
  struct Case {
    Bytes reply;
    int cpcl;
    int tspl;
  };
  // A one-byte reply has no second byte, and CPCL then returns the only one. From three bytes on
  // the two differ: 01 02 03 gives 0x02 for CPCL and 0x03 for TSPL.
  const Case cases[] = {
      {B({0x00}), 0x00, 0x00},
      {B({0xC8}), 0xC8, 0xC8},
      {B({0x41, 0x42}), 0x42, 0x42},
      {B({0x01, 0x02, 0x03}), 0x02, 0x03},
      {B({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19}), 0x11, 0x19},
      // Only ten bytes are read: the last byte seen is the tenth.
      {B({0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B}), 0x11, 0x19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Hex(c.reply));
    for (bool tspl : {false, true}) {
      TestPrinter<> printer;
      // The empty reply is used up by the drain, which leaves the case's reply for the second
      // read.
      printer.port().Queue({});
      printer.port().Queue(c.reply);
      int status = -1;
      int result = tspl ? TSPL_GetPrinterStatus(printer.handle(), &status)
                        : ZPL_GetPrinterStatus(printer.handle(), &status);
      EXPECT_EQ(result, QUINTARA_OK);
      EXPECT_EQ(status, tspl ? c.tspl : c.cpcl) << (tspl ? "TSPL" : "CPCL");
    }
  }
}

TEST(LabelStatus, SilentPrinterGivesNoReplyAndKeepsStatus) {
  for (StatusQuery query : {&CPCL_GetPrinterStatus, &TSPL_GetPrinterStatus}) {
    // The silent read returns either 0 or an error code; both end as the same no-reply result, so
    // the read's own code is not passed on.
    for (int silent : {0, int{QUINTARA_ERROR_WRITE}}) {
      TestPrinter<> printer;
      printer.port().silentResult = silent;
      int status = 7;
      EXPECT_EQ(query(printer.handle(), &status), QUINTARA_ERROR_NO_REPLY);
      // The caller's variable is written only when a reply arrived.
      EXPECT_EQ(status, 7);
      // A first read that yields nothing does not cut the exchange short: the second request is
      // still sent and read.
      EXPECT_EQ(Events(printer.port()), "WRWR");
    }
  }
}

TEST(LabelStatus, FailedFirstRequestIsOnlyAPrimer) {
  for (StatusQuery query : {&CPCL_GetPrinterStatus, &TSPL_GetPrinterStatus}) {
    TestPrinter<FirstWriteFailsPort> printer;
    // The drain still takes place after the failed write and consumes this empty reply, so 0x05 is
    // left for the read that counts.
    printer.port().Queue({});
    printer.port().Queue(B({0x05}));
    int status = -1;
    EXPECT_EQ(query(printer.handle(), &status), QUINTARA_OK);
    EXPECT_EQ(status, 0x05);
  }
}

}  // namespace
}  // namespace quintara::testing
