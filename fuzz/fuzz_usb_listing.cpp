// What a USB printer says about itself: its product and serial strings,
// vendor and product ids and IEEE 1284 device id, as sysfs shows them, are
// whatever the device sent. A fake sysfs tree holds one printer whose
// attribute files get the input; ListPrinters reads them into its record,
// which goes into a caller buffer of exactly the size it asked for.
//
// Input: five fields (product, serial, idVendor, idProduct, ieee1284_id),
// each a length byte and that many bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "exact_input.h"
#include "ports/listing_record.h"
#include "quintara.h"
#include "support/fake_devices.h"

// fuzz-link: quintara_fuzz_support

using namespace quintara;
using namespace quintara::testing;

namespace {

struct Printer {
  FakeDeviceTree tree;
  std::string device;     // the USB device directory
  std::string interface;  // its interface directory
};
Printer* g_printer = nullptr;

void Put(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// The units of a zero-terminated field of `units` code units; -1 when no
// terminator is inside it.
int FieldLength(const std::uint8_t* field, std::size_t units) {
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit;
    std::memcpy(&unit, field + i * 2, 2);
    if (unit == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static Printer printer;
  FakeUsbPrinter placeholder;  // every attribute present, to be overwritten
  placeholder.product = "product";
  placeholder.serial = "serial";
  placeholder.ieee1284Id = "MDL:model;";
  printer.tree.AddUsbPrinter(placeholder);
  // As FakeDeviceTree lays out minor 0.
  printer.device = printer.tree.Sysfs() + "/devices/pci0000:00/usb1/1-1";
  printer.interface = printer.device + "/1-1:1.0";
  g_printer = &printer;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* files[] = {"/product", "/serial", "/idVendor", "/idProduct", "/ieee1284_id"};
  std::size_t at = 0;
  for (const char* file : files) {
    std::size_t length = at < size ? data[at++] : 0;
    if (length > size - at) length = size - at;
    const std::string dir =
        std::strcmp(file, "/ieee1284_id") == 0 ? g_printer->interface : g_printer->device;
    Put(dir + file, data + at, length);
    at += length;
  }

  int needed = -1;
  if (ListPrinters(nullptr, 0, &needed) != QUINTARA_ERROR_BUFFER_SMALL) std::abort();
  if (needed != static_cast<int>(kListingRecordBytes)) std::abort();
  fuzzing::ExactBytes record(static_cast<std::size_t>(needed));
  if (ListPrinters(record.data(), static_cast<unsigned>(needed), &needed) != QUINTARA_OK)
    std::abort();
  // Both texts end inside their fields; the port name is the first one's.
  if (FieldLength(record.data(), kListingFirstUnits) < 0) std::abort();
  const std::uint8_t* second = record.data() + kListingFirstUnits * 2;
  if (FieldLength(second, kListingSecondUnits) != 6 || std::memcmp(second, u"USB001", 12) != 0)
    std::abort();
  return 0;
}
