// A listing whose records cannot be allocated says so (-4) instead of
// reporting an empty or successful listing.
#include <gtest/gtest.h>

#include "listing_records.h"
#include "quintara.h"
#include "support/allocation_limit.h"
#include "support/fake_devices.h"

QUINTARA_REPLACE_GLOBAL_ALLOCATION()

namespace quintara::testing {
namespace {

TEST(ListingWithoutMemory, RecordsThatCannotBeAllocatedGiveNoMemory) {
  FakeDeviceTree devices;
  for (int minor = 0; minor < 8; ++minor) {
    FakeUsbPrinter printer;
    printer.minor = minor;
    devices.AddUsbPrinter(printer);
    devices.AddTty("ttyUSB" + std::to_string(minor), TtyKind::kDriver, "ftdi_sio");
  }
  Bytes buffer(8 * kRecord, 0xAA);
  int needed = 99;
  {
    FailAllocationsFrom limit(8 * kRecord);  // 8 records; nothing else is that large
    EXPECT_EQ(ListPrinters(buffer.data(), 8 * kRecord, &needed), -4);
    EXPECT_EQ(ListComPorts(buffer.data(), 8 * kRecord, &needed), -4);
  }
  EXPECT_EQ(needed, 99);
  EXPECT_EQ(buffer, Bytes(8 * kRecord, 0xAA));
  EXPECT_EQ(ListPrinters(buffer.data(), 8 * kRecord, &needed), 0);
  EXPECT_EQ(needed, 8 * kRecord);
}

}  // namespace
}  // namespace quintara::testing
