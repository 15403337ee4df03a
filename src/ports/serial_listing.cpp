/*
 * Finds the serial ports in sysfs, sorts them and numbers them from COM1 without gaps.
 * ScanSerialPorts keeps the tty entries that IsRealPort accepts, orders them by Rank and names
 * each by its position, so adding or removing a device can renumber those after it. Its nullopt
 * means the directory gave no listing, which differs from an empty vector, a scan that found no
 * port. ListComPorts packs the result into records for the caller.
 */
#include "ports/serial_listing.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "base/guard.h"
#include "base/text_convert.h"
#include "platform/device_roots.h"
#include "platform/serial_line.h"
#include "platform/sysfs.h"
#include "ports/listing_record.h"
#include "ports/name_number.h"

namespace quintara {
namespace {

// Where a port falls in the COM numbering: its family, then its number.
struct Rank {
  int family;
  int number;
  std::string name;
  // The name decides last, which orders the entries of the catch-all family, whose number is
  // always 0.
  bool operator<(const Rank& other) const {
    return std::tie(family, number, name) < std::tie(other.family, other.number, other.name);
  }
};

// Numbers compare as numbers: ttyUSB2 gives {1, 2} and comes before ttyUSB10 with {1, 10}, which
// plain text order would reverse. A name with more than digits after the prefix, such as ttySAC0,
// falls into family 3.
Rank RankOf(const std::string& name) {
  static constexpr std::string_view kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};
  for (int i = 0; i < 3; ++i)
    if (auto number = NumberAfterPrefix(name, kFamilies[i])) return {i, *number, name};
  return {3, 0, name};
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsRealPort(const std::string& classDir, const std::string& name, const std::string& devRoot) {
  const std::string entry = classDir + "/" + name;
  // Kernel devices without hardware, such as the virtual consoles, live under this directory in
  // sysfs.
  if (platform::LinkTarget(entry).find("/virtual/") != std::string::npos) return false;
  const std::string driver = platform::LinkTarget(entry + "/device/driver");
  if (driver.empty()) return false;
  // The 8250 driver reserves a fixed number of names whether or not a UART
  // is behind them; only a probe tells. Since Linux 6.5 such ports sit on
  // the serial-base bus, whose driver is "port".
  const bool uart =
      BaseName(driver) == "serial8250" || driver.find("/serial-base/") != std::string::npos;
  // Only UART names are probed; a port with another driver, such as a USB adapter, is accepted as
  // it is.
  return !uart || !platform::IsAbsentUart(devRoot + "/" + name);
}

}  // namespace

std::optional<std::vector<SerialPortEntry>> ScanSerialPorts(const std::string& sysfsRoot,
                                                            const std::string& devRoot) {
  const std::string classDir = sysfsRoot + "/class/tty";
  auto names = platform::DirectoryEntries(classDir);
  if (!names) return std::nullopt;
  std::vector<Rank> ranks;
  for (const std::string& name : *names)
    if (IsRealPort(classDir, name, devRoot)) ranks.push_back(RankOf(name));
  std::sort(ranks.begin(), ranks.end());

  std::vector<SerialPortEntry> ports;
  ports.reserve(ranks.size());
  for (const Rank& rank : ranks) {
    // Built before the push, so the first port gets 1. The text is plain ASCII, so copying it char
    // by char yields valid UTF-16.
    std::string com = "COM" + std::to_string(ports.size() + 1);
    ports.push_back({devRoot + "/" + rank.name, std::u16string(com.begin(), com.end())});
  }
  return ports;
}

}  // namespace quintara

using namespace quintara;

extern "C" QUINTARA_API int ListComPorts(void* buffer, unsigned int size, int* needed) {
  // Checked here because DeliverListing stores through the pointer without testing it.
  if (needed == nullptr) return QUINTARA_ERROR_ARGUMENT;
  return Guarded([&]() -> int {
    const platform::DeviceRoots roots = platform::CurrentDeviceRoots();
    const auto ports = ScanSerialPorts(roots.sysfs, roots.dev);
    if (!ports) return QUINTARA_ERROR_PORT_LIST;
    std::vector<std::uint8_t> records;
    records.reserve(ports->size() * kListingRecordBytes);
    for (const SerialPortEntry& port : *ports)
      AppendListingRecord(records, Utf8ToWide(port.devicePath), port.comName);
    // With two ports and a size of 0, needed becomes 1168 and the buffer-small code comes back, so
    // a caller can ask for the size first.
    return DeliverListing(records, buffer, size, needed);
  });
}
