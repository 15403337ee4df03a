// What every query does with an unusable handle, a NULL output and a request
// that cannot be written: a result code, nothing read, the output untouched.
#include <gtest/gtest.h>

#include <string>

#include "query_ports.h"

namespace quintara::testing {
namespace {

struct Query {
  const char* name;
  // Runs the query; `out` may be NULL. Output ints start at 1234.
  int (*run)(PrinterHandle handle, int* out);
  // Port events when the second (or only) request fails.
  const char* eventsOnFailedRequest;
};

int RunSerial(PrinterHandle handle, int* out) {
  // The serial number goes into the int's bytes; 1234 survives only if untouched.
  return TSPL_GetSN(handle, out ? reinterpret_cast<char*>(out) : nullptr);
}

const Query kQueries[] = {
    {"GetPrinterState", &GetPrinterState, "WRW"},
    {"CPCL_GetPrinterStatus", &CPCL_GetPrinterStatus, "WRW"},
    {"ZPL_GetPrinterStatus", &ZPL_GetPrinterStatus, "WRW"},
    {"TSPL_GetPrinterStatus", &TSPL_GetPrinterStatus, "WRW"},
    {"TSPL_GetSN", &RunSerial, "W"},
    {"TSPL_GetRibbonState", &TSPL_GetRibbonState, "W"},
};

TEST(QueryArguments, UnusableHandleIsRefusedBeforeTheOutputIsUsed) {
  PrinterHandle portless = InitPrinter(u"no port");
  ASSERT_NE(portless, nullptr);
  for (const Query& q : kQueries) {
    SCOPED_TRACE(q.name);
    for (PrinterHandle handle : {PrinterHandle{nullptr}, UnknownHandle(), portless}) {
      int out = 1234;
      EXPECT_EQ(q.run(handle, &out), QUINTARA_ERROR_HANDLE);
      EXPECT_EQ(out, 1234);
      EXPECT_EQ(q.run(handle, nullptr), QUINTARA_ERROR_HANDLE);
    }
  }
  ReleasePrinter(portless);
}

TEST(QueryArguments, NullOutputSendsNothing) {
  for (const Query& q : kQueries) {
    SCOPED_TRACE(q.name);
    TestPrinter<> printer;
    printer.port().Queue(B({0x30, 0x3A, 0x31, 0x0D}));
    EXPECT_EQ(q.run(printer.handle(), nullptr), QUINTARA_ERROR_ARGUMENT);
    EXPECT_EQ(Events(printer.port()), "");
  }
}

TEST(QueryArguments, FailedRequestIsReturnedUnchangedAndNothingIsRead) {
  // 5 stands for an operating-system error code passed through by a USB write.
  for (int code : {int{QUINTARA_ERROR_WRITE}, 5}) {
    for (const Query& q : kQueries) {
      SCOPED_TRACE(std::string(q.name) + " code " + std::to_string(code));
      TestPrinter<> printer;
      printer.port().failFromWrite = 1;
      printer.port().failCode = code;
      printer.port().Queue({});
      printer.port().Queue(B({0x30, 0x3A, 0x31, 0x0D}));
      int out = 1234;
      EXPECT_EQ(q.run(printer.handle(), &out), code);
      EXPECT_EQ(out, 1234);
      EXPECT_EQ(Events(printer.port()), q.eventsOnFailedRequest);
    }
  }
}

}  // namespace
}  // namespace quintara::testing
