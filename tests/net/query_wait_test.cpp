// Queries on a network port whose printer never answers: they give up after
// their read waits in both modes, where a synchronous port's plain reads
// would wait for good.
#include <gtest/gtest.h>

#include <string>

#include "net/loopback_server.h"
#include "net/net_helpers.h"

namespace quintara::testing {
namespace {

TEST(NetQuery, SilentPrinterEndsEveryQueryInBothModes) {
  LoopbackServer server;  // accepts and reads, never answers
  ASSERT_TRUE(server.ok()) << server.error();
  struct Case {
    const char* name;
    int (*query)(PrinterHandle);
  };
  const Case cases[] = {
      {"GetPrinterState",
       [](PrinterHandle h) {
         int state = 1;
         return GetPrinterState(h, &state);
       }},
      {"TSPL_GetSN",
       [](PrinterHandle h) {
         char sn[64];
         return TSPL_GetSN(h, sn);
       }},
  };
  for (bool synchronous : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (synchronous ? ", synchronous" : ", asynchronous"));
      Handle handle;
      const std::u16string port = Wide(NetString(server.port()));
      ASSERT_EQ(synchronous ? OpenPortSync(handle, port.c_str()) : OpenPort(handle, port.c_str()),
                QUINTARA_OK);
      Stopwatch watch;
      EXPECT_EQ(c.query(handle), QUINTARA_ERROR_NO_REPLY);
      // At most two reads of 3.5 s each, and the query's own sleep.
      EXPECT_LT(watch.Seconds(), 8.0);
    }
  }
}

}  // namespace
}  // namespace quintara::testing
