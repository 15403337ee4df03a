// A fake sysfs and /dev tree for the USB and serial scanners and ports,
// made in a temporary directory and put in use for the object's lifetime.
#pragma once

#include <string>

#include "platform/device_roots.h"
#include "support/files.h"

namespace quintara::testing {

struct FakeUsbPrinter {
  int minor = 0;        // lpN
  std::string product;  // "" leaves the attribute out
  std::string serial;   // "" leaves the attribute out
  std::string vendorId = "0483";
  std::string productId = "811e";
  std::string ieee1284Id;  // "" leaves the attribute out
  std::string node;        // what <dev>/usb/lpN links to ("" for none)
};

enum class TtyKind { kVirtual, kDriver, kNoDriver };

class FakeDeviceTree {
 public:
  // An empty tree (no usbmisc class, an empty tty class) in use at once.
  FakeDeviceTree();
  ~FakeDeviceTree();
  FakeDeviceTree(const FakeDeviceTree&) = delete;
  FakeDeviceTree& operator=(const FakeDeviceTree&) = delete;

  const std::string& Sysfs() const { return sysfs_; }
  const std::string& Dev() const { return dev_; }

  // A usblp printer: the USB device with its attributes, the interface
  // with ieee1284_id, the usbmisc class entry and its /dev/usb node.
  void AddUsbPrinter(const FakeUsbPrinter& printer);
  // A usbmisc entry of another driver (hiddev0, ...), which is no printer.
  void AddOtherUsbMisc(const std::string& name);
  // A tty class entry; with kDriver its device's driver is `driver` (a
  // name, or a path below the bus directory such as "serial-base/drivers/port").
  // `node` is what <dev>/<name> links to ("" for no node).
  void AddTty(const std::string& name, TtyKind kind, const std::string& driver = "",
              const std::string& node = "");
  // Removes <sysfs>/class/tty, so the serial list cannot be read.
  void RemoveTtyClass();

 private:
  TempDir dir_;
  std::string sysfs_;
  std::string dev_;
  platform::DeviceRoots previous_;
};

}  // namespace quintara::testing
