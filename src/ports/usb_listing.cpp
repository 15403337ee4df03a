/*
 * Turns the usblp entries of sysfs into printer records and packs them for the C listing call.
 * ScanUsbPrinters filters the directory by name, has DescribePrinter fill one record per entry
 * from the attribute files, then sorts. ListPrinters runs that scan afresh on each call and keeps
 * nothing between calls, so two calls can differ when a printer is plugged in or removed.
 */
#include "ports/usb_listing.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/guard.h"
#include "base/text_convert.h"
#include "base/text_format.h"
#include "platform/device_roots.h"
#include "platform/sysfs.h"
#include "ports/listing_record.h"
#include "ports/name_number.h"

namespace quintara {
namespace {

constexpr std::size_t kDescriptionUnits = 31;

// Bytes outside a-z pass through unchanged whatever the locale, so multi-byte UTF-8 characters in
// a serial number survive the uppercasing.
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Uppercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), AsciiUpper);
  return text;
}

// The value of the MDL (or MODEL) field of an IEEE 1284 device id such as
// "MFG:Maker;CMD:ESC/POS;MDL:TM-80;CLS:PRINTER;"; empty when there is none.
std::string_view ModelOfDeviceId(std::string_view id) {
  // Each pass cuts one field off the front. With "MFG:Maker;MDL:TM-80" the first pass drops
  // "MFG:Maker" and the second, which has no closing semicolon, returns "TM-80".
  while (!id.empty()) {
    std::size_t end = id.find(';');
    std::string_view field = id.substr(0, end);
    // The id must shrink before the field is judged: the continue below would otherwise meet the
    // same colonless field forever.
    id = end == std::string_view::npos ? std::string_view() : id.substr(end + 1);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    std::size_t colon = field.find(':');
    if (colon == std::string_view::npos) continue;
    std::string key = Uppercase(std::string(field.substr(0, colon)));
    // The result is a view into the caller's text, so that text must outlive it.
    if (key == "MDL" || key == "MODEL") return field.substr(colon + 1);
  }
  return {};
}

// A four-digit hexadecimal id attribute ("04b8"); 0 when missing or malformed.
unsigned HexId(const std::optional<std::string>& text) {
  if (!text || text->empty()) return 0;
  char* end = nullptr;
  unsigned long value = std::strtoul(text->c_str(), &end, 16);
  // The whole text has to be hexadecimal: "04b8" gives 0x04B8, while "04b8x" stops at the x and
  // gives 0.
  return (*end == '\0' && value <= 0xFFFF) ? static_cast<unsigned>(value) : 0;
}

// Widens byte by byte without decoding, which is right only for ASCII such as the generated port
// names. Device strings go through Utf8ToWide instead.
std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

UsbPrinter DescribePrinter(const std::string& sysfsRoot, const std::string& devRoot,
                           const std::string& entry, int minor) {
  UsbPrinter printer;
  printer.minor = minor;
  // Three digits are a minimum, not a limit: minor 11 gives USB012 and minor 999 gives USB1000.
  printer.portName = Ascii(FormatString("USB%.3d", minor + 1));
  printer.devicePath = devRoot + "/usb/" + entry;

  // The entry's device is the USB interface usblp is bound to; its parent
  // is the USB device with the descriptor strings.
  const std::string interface =
      platform::ResolvedPath(sysfsRoot + "/class/usbmisc/" + entry + "/device");
  // The number, port name and device path are already set here, so such a printer can still be
  // picked by them.
  if (interface.empty()) return printer;
  const std::string device = interface + "/..";
  auto product = platform::ReadAttribute(device + "/product");
  if (!product || product->empty()) {
    auto id = platform::ReadAttribute(interface + "/ieee1284_id");
    // From here on product holds a value, perhaps an empty one, which the dereference below relies
    // on.
    product = id ? std::string(ModelOfDeviceId(*id)) : std::string();
  }
  printer.description = std::u16string(CutToUnits(Utf8ToWide(*product), kDescriptionUnits));

  const unsigned vendor = HexId(platform::ReadAttribute(device + "/idVendor"));
  const unsigned productId = HexId(platform::ReadAttribute(device + "/idProduct"));
  const std::string serial = platform::ReadAttribute(device + "/serial").value_or("");
  // Vendor 04b8, product 0202 and serial abc123 give "VID_04B8&PID_0202#ABC123". An unreadable id
  // shows as 0000, and the '#' stays even without a serial number.
  printer.key =
      Utf8ToWide(Uppercase(FormatString("VID_%04X&PID_%04X#", vendor, productId) + serial));
  return printer;
}

}  // namespace

std::vector<UsbPrinter> ScanUsbPrinters(const std::string& sysfsRoot, const std::string& devRoot) {
  std::vector<UsbPrinter> printers;
  // usbmisc also holds other USB class devices (hiddev, ...): lpN only.
  const auto entries = platform::DirectoryEntries(sysfsRoot + "/class/usbmisc");
  if (!entries) return printers;
  for (const std::string& entry : *entries) {
    std::optional<int> minor = NumberAfterPrefix(entry, "lp");
    if (minor) printers.push_back(DescribePrinter(sysfsRoot, devRoot, entry, *minor));
  }
  // Directory order is not numeric. ChooseUsbPrinter takes the front of this list for an empty
  // name, so the order also decides the default printer.
  std::sort(printers.begin(), printers.end(),
            [](const UsbPrinter& a, const UsbPrinter& b) { return a.minor < b.minor; });
  return printers;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int ListPrinters(void* buffer, unsigned int size, int* needed) {
  if (needed == nullptr) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&]() -> int {
    const platform::DeviceRoots roots = platform::CurrentDeviceRoots();
    const std::vector<UsbPrinter> printers = ScanUsbPrinters(roots.sysfs, roots.dev);
    // No printer: nothing is written, not even the size.
    if (printers.empty()) return QUINTARA_OK;
    std::vector<std::uint8_t> records;
    records.reserve(printers.size() * kListingRecordBytes);
    for (const UsbPrinter& p : printers) AppendListingRecord(records, p.description, p.portName);
    return DeliverListing(records, buffer, size, needed);
  });
}
