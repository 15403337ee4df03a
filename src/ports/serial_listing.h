// The real serial ports under sysfs, numbered as COM ports.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quintara {

struct SerialPortEntry {
  std::string devicePath;  // <dev root>/ttyUSB0
  std::u16string comName;  // COM1, COM2, ...
};

// Every real port of <sysfs>/class/tty: ttys that are virtual (consoles,
// pseudo-terminals) or have no driver are left out, and so are 8250-family
// UARTs whose type the driver reports as unknown. COM numbers start at 1 in
// the order ttyS*, ttyUSB*, ttyACM* (each by its number), then any other
// real port by name. nullopt when the class directory cannot be read.
std::optional<std::vector<SerialPortEntry>> ScanSerialPorts(const std::string& sysfsRoot,
                                                            const std::string& devRoot);

}  // namespace quintara
