// quintara list: the USB printers and serial ports of this computer, each
// with the port string that opens it.
#include <quintara.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli_error.h"
#include "commands.h"
#include "utf16.h"

namespace cli {
namespace {

// A listing record: two zero-terminated UTF-16 texts of 32 and 260 units.
constexpr std::size_t kRecordSize = 584;
// Counted in 2-byte units: 2 x 32 + 2 x 260 = 584, the record size, so the second text starts at
// byte 64. Change the three constants together.
constexpr std::size_t kFirstUnits = 32;
constexpr std::size_t kSecondUnits = 260;

// What the texts mean depends on the list. For USB, first is the description and second the name,
// such as USB001; for serial ports, first is the device and second the port name.
struct Entry {
  std::string first, second;
};

std::string RecordText(const std::uint8_t* bytes, std::size_t units) {
  std::u16string text;
  for (std::size_t i = 0; i < units; ++i) {
    char16_t unit;
    // Copied with memcpy because bytes need not be aligned for a char16_t. The unit is taken in
    // the computer's own byte order.
    std::memcpy(&unit, bytes + 2 * i, sizeof unit);
    // Ends at the terminator or after the given number of units, so a text that fills its field
    // does not run into the next one.
    if (unit == 0) break;
    text += unit;
  }
  return Utf8(text);
}

// Calls a listing export twice (size, then records); the first result other
// than 0 and -19 is returned in `code`.
std::vector<Entry> Listing(int (*list)(void*, unsigned int, int*), int& code) {
  std::vector<Entry> entries;
  int needed = 0;
  code = list(nullptr, 0, &needed);
  if (code == QUINTARA_OK && needed == 0) return entries;  // nothing present
  if (code != QUINTARA_OK && code != QUINTARA_ERROR_BUFFER_SMALL) return entries;
  // A device may appear between the two calls: ask again with the new size.
  std::vector<std::uint8_t> buffer;
  for (int attempt = 0; attempt < 3; ++attempt) {
    buffer.assign(static_cast<std::size_t>(needed > 0 ? needed : 0), 0);
    int got = needed;
    code = list(buffer.data(), static_cast<unsigned int>(buffer.size()), &got);
    if (code == QUINTARA_ERROR_BUFFER_SMALL && got > needed) {
      needed = got;
      continue;
    }
    if (code != QUINTARA_OK) return entries;
    const std::size_t count = static_cast<std::size_t>(got) / kRecordSize;
    for (std::size_t i = 0; i < count && (i + 1) * kRecordSize <= buffer.size(); ++i) {
      const std::uint8_t* record = buffer.data() + i * kRecordSize;
      entries.push_back(
          {RecordText(record, kFirstUnits), RecordText(record + 2 * kFirstUnits, kSecondUnits)});
    }
    return entries;
  }
  return entries;
}

// /dev/usb/lp(N-1) for USB00N.
std::string UsbDevicePath(const std::string& name) {
  if (name.size() > 3 && name.compare(0, 3, "USB") == 0) {
    // "USB001" gives 1 and so /dev/usb/lp0; "USB012" gives 12 and lp11. Text that is not a number
    // gives 0, which leads to an empty path.
    int number = std::atoi(name.c_str() + 3);
    if (number >= 1) return "/dev/usb/lp" + std::to_string(number - 1);
  }
  return {};
}

}  // namespace

void AddListCommand(CLI::App& app, Report& report) {
  CLI::App* cmd = app.add_subcommand("list", "list the USB printers and serial ports here");
  AddJsonFlag(*cmd, report);
  cmd->footer(R"(Examples:
  quintara list
  quintara list --json

Each line starts with the port string to give other commands: USB,USB001 for
the first USB printer (/dev/usb/lp0), COM1,9600 for the first serial port at
9600 baud (use the printer's own speed).)");
  cmd->callback([&report] {
    int usbCode = 0, comCode = 0;
    // Both lists are read before anything is printed, each with its own code, so a failure of one
    // does not hide the other.
    std::vector<Entry> usb = Listing(&ListPrinters, usbCode);
    std::vector<Entry> com = Listing(&ListComPorts, comCode);

    Json usbJson = Json::array(), comJson = Json::array();
    std::string text = "USB printers:\n";
    if (usb.empty()) text += "  none (a USB printer appears here once the usblp driver has it)\n";
    for (const Entry& e : usb) {
      const std::string port = "USB," + e.second, device = UsbDevicePath(e.second);
      Json j;
      j["port"] = port;
      j["name"] = e.second;
      j["description"] = e.first;
      j["device"] = device;
      usbJson.push_back(j);
      char line[512];
      std::snprintf(line, sizeof line, "  %-14s %-32s %s\n", port.c_str(),
                    e.first.empty() ? "(no description)" : e.first.c_str(), device.c_str());
      text += line;
    }
    text += "Serial ports:\n";
    if (com.empty()) text += comCode == QUINTARA_OK ? "  none\n" : "  (cannot be listed)\n";
    for (const Entry& e : com) {
      // An entry carries no speed, so 9600 is filled in to make a whole port string: COM1 becomes
      // COM1,9600.
      const std::string port = e.second + ",9600";
      Json j;
      j["port"] = port;
      j["name"] = e.second;
      j["device"] = e.first;
      comJson.push_back(j);
      char line[512];
      std::snprintf(line, sizeof line, "  %-14s %s\n", port.c_str(), e.first.c_str());
      text += line;
    }
    // A list that cannot be read fails the command; the other is still shown.
    std::string failure;
    int failureCode = QUINTARA_OK;
    // FailPrinter is used here for its message, so the wording matches other commands. The
    // exception is held back until the lists are out. If both lists failed, only the USB failure
    // is reported, because the first throw skips the second check.
    try {
      if (usbCode != QUINTARA_OK) FailPrinter("cannot list the USB printers", usbCode);
      if (comCode != QUINTARA_OK) {
        FailPrinter("cannot list the serial ports (is /sys/class/tty readable?)", comCode);
      }
    } catch (const CliError& e) {
      failure = e.what();
      failureCode = e.resultCode();
    }
    if (report.json()) {
      Json doc;
      doc["usb"] = usbJson;
      doc["serial"] = comJson;
      if (!failure.empty()) {
        doc["ok"] = false;
        doc["error"] = Report::ErrorJson(failure, failureCode);
      }
      report.EmitJson(doc);
    } else {
      // fputs rather than printf, since a device description may contain a percent sign.
      std::fputs(text.c_str(), stdout);
    }
    // Thrown after the output, so the command still ends with exit status 1. The result code is
    // passed on for whoever catches it.
    if (!failure.empty()) throw CliError(kExitPrinter, failure, failureCode);
  });
}

}  // namespace cli
