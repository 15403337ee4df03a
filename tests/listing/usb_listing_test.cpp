// ListPrinters over a fake sysfs tree: the records, and the size protocol.
#include <gtest/gtest.h>

#include <string>

#include "listing_records.h"
#include "quintara.h"
#include "support/fake_devices.h"

namespace quintara::testing {
namespace {

// Each test sets up a FakeDeviceTree, adds printers to it, calls ListPrinters and reads the buffer
// back with RecordAt. Buffers are mostly prefilled with this byte, so any write that should not
// have happened is visible. The calls return 0 on success, -19 when the buffer is too small and -1
// for a null pointer that is not allowed.
constexpr std::uint8_t kUntouched = 0xAA;

TEST(ListPrinters, OnePrinterSizeFirstThenTheRecord) {
  FakeDeviceTree devices;
  FakeUsbPrinter printer;
  printer.product = "Receipt 80";
  devices.AddUsbPrinter(printer);

  int needed = -1;
  // The 10 spare bytes would reveal a write past the one record that the call is told it may fill.
  Bytes buffer(kRecord + 10, kUntouched);
  EXPECT_EQ(ListPrinters(buffer.data(), 0, &needed), -19);
  EXPECT_EQ(needed, kRecord);
  EXPECT_EQ(ListPrinters(buffer.data(), kRecord - 1, &needed), -19);
  EXPECT_EQ(buffer, Bytes(kRecord + 10, kUntouched)) << "a refused listing writes nothing";

  // Reset so that the next check proves a successful call stores the size too, not just a refused
  // one.
  needed = -1;
  EXPECT_EQ(ListPrinters(buffer.data(), kRecord, &needed), 0);
  EXPECT_EQ(needed, kRecord);
  EXPECT_EQ(RecordAt(buffer, 0).first, u"Receipt 80");
  EXPECT_EQ(RecordAt(buffer, 0).second, u"USB001");
  EXPECT_TRUE(ZeroPadded(buffer, 0));
  EXPECT_EQ(buffer[kRecord], kUntouched);
}

TEST(ListPrinters, NoPrinterWritesNothingNotEvenTheSize) {
  FakeDeviceTree devices;
  // With no printer the call returns 0 and leaves this value alone, so a caller must set it
  // beforehand to tell an empty listing from a full one.
  int needed = 12345;
  Bytes buffer(kRecord, kUntouched);
  EXPECT_EQ(ListPrinters(buffer.data(), kRecord, &needed), 0);
  devices.AddOtherUsbMisc("hiddev0");  // usbmisc entries of other drivers are no printers
  EXPECT_EQ(ListPrinters(buffer.data(), kRecord, &needed), 0);
  EXPECT_EQ(ListPrinters(nullptr, 0, &needed), 0);
  EXPECT_EQ(needed, 12345);
  EXPECT_EQ(buffer, Bytes(kRecord, kUntouched));
}

TEST(ListPrinters, DescriptionsAndNamesOfEachPrinterInMinorOrder) {
  FakeDeviceTree devices;
  const std::string longName(40, 'L');
  struct Row {
    FakeUsbPrinter device;
    std::u16string description;
    std::u16string portName;
  };
  Row rows[4];
  rows[0].device.minor = 11;
  // The text field has 32 units and one is the terminator, which leaves 31 of the 40 letters.
  rows[0].device.product = longName;  // cut to 31 units
  rows[0].description = U(longName.substr(0, 31));
  // The port number is the minor plus one, padded to three digits: minor 11 gives USB012, and
  // minor 999 grows to four digits as USB1000.
  rows[0].portName = u"USB012";
  rows[1].device.minor = 0;
  // The blank before MDL must not stop the key from being found.
  rows[1].device.ieee1284Id = "MFG:Acme;CMD:TSPL; MDL:Label 4;CLS:PRINTER;";
  rows[1].description = u"Label 4";  // no product: the 1284 model
  rows[1].portName = u"USB001";
  rows[2].device.minor = 1;
  rows[2].device.product = "Caf\xC3\xA9 \xF0\x9F\x96\xA8";  // UTF-8 in sysfs
  rows[2].description = u"Caf\u00E9 \U0001F5A8";
  rows[2].portName = u"USB002";
  rows[3].device.minor = 999;  // nothing known but its number
  rows[3].portName = u"USB1000";
  // Minor 11 goes in first, so a listing in the order of adding would fail.
  for (const Row& r : rows) devices.AddUsbPrinter(r.device);

  int needed = 0;
  Bytes buffer(4 * kRecord, kUntouched);
  ASSERT_EQ(ListPrinters(buffer.data(), static_cast<unsigned>(buffer.size()), &needed), 0);
  ASSERT_EQ(needed, 4 * kRecord);
  const int order[] = {1, 2, 0, 3};  // by minor: 0, 1, 11, 999
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(RecordAt(buffer, i).first, rows[order[i]].description);
    EXPECT_EQ(RecordAt(buffer, i).second, rows[order[i]].portName);
    EXPECT_TRUE(ZeroPadded(buffer, i));
  }
}

// The 30 letters and the surrogate pair make 32 units, but only 31 fit beside the terminator. The
// first half of the pair would still fit, so the whole character has to be dropped, leaving 30
// units.
TEST(ListPrinters, ASurrogatePairIsNeverCutInHalf) {
  FakeDeviceTree devices;
  FakeUsbPrinter printer;
  // 30 ASCII letters, then a character outside the BMP at units 31 and 32.
  printer.product = std::string(30, 'a') + "\xF0\x9F\x96\xA8";
  devices.AddUsbPrinter(printer);
  int needed = 0;
  Bytes buffer(kRecord);
  ASSERT_EQ(ListPrinters(buffer.data(), kRecord, &needed), 0);
  EXPECT_EQ(RecordAt(buffer, 0).first, U(std::string(30, 'a')));
}

TEST(ListPrinters, NullPointers) {
  FakeDeviceTree devices;
  devices.AddUsbPrinter(FakeUsbPrinter{});
  int needed = 0;
  // The size given is ample for one record, so the null buffer alone causes the -1.
  EXPECT_EQ(ListPrinters(nullptr, 4096, &needed), -1);
  Bytes buffer(kRecord);
  EXPECT_EQ(ListPrinters(buffer.data(), kRecord, nullptr), -1);
  // With size 0 a null buffer is allowed: this is how a caller asks for the size needed.
  EXPECT_EQ(ListPrinters(nullptr, 0, &needed), -19);
  EXPECT_EQ(needed, kRecord);
}

}  // namespace
}  // namespace quintara::testing
