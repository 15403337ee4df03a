// The USB printers the kernel's usblp driver has bound, read from sysfs.
#pragma once

#include <string>
#include <vector>

namespace quintara {

struct UsbPrinter {
  int minor = 0;            // N of /dev/usb/lpN
  std::u16string portName;  // "USB%.3d" of minor + 1: lp0 is USB001
  // The device's product string, else the MDL field of the interface's
  // IEEE 1284 device id; at most 31 code units.
  std::u16string description;
  // Uppercase "VID_%04X&PID_%04X#SERIAL": what the '#' rule of a USB port
  // string searches, so a printer can be picked by ids or serial number.
  std::u16string key;
  std::string devicePath;  // <dev root>/usb/lpN
};

// Every <sysfs>/class/usbmisc/lpN entry, in minor order; an entry whose
// attributes are missing is listed with empty texts. Empty when the class
// directory is absent (usblp not loaded, no printer).
std::vector<UsbPrinter> ScanUsbPrinters(const std::string& sysfsRoot, const std::string& devRoot);

}  // namespace quintara
