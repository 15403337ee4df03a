#include "support/fake_devices.h"

#include <filesystem>
#include <fstream>

namespace quintara::testing {
namespace {

namespace fs = std::filesystem;

void WriteAttribute(const fs::path& path, const std::string& text) {
  // Empty text makes no file at all, so a reader meets a missing attribute and not a blank one.
  if (text.empty()) return;
  std::ofstream(path) << text << "\n";
}

void LinkNode(const std::string& devPath, const std::string& node) {
  if (node.empty()) return;
  fs::create_directories(fs::path(devPath).parent_path());
  // The target need not exist, so the link may dangle. Adding the same name twice throws, because
  // create_symlink does not replace an entry.
  fs::create_symlink(node, devPath);
}

}  // namespace

FakeDeviceTree::FakeDeviceTree() : sysfs_(dir_.File("sys")), dev_(dir_.File("dev")) {
  fs::create_directories(sysfs_ + "/class/tty");
  fs::create_directories(sysfs_ + "/devices/virtual/tty");
  fs::create_directories(dev_);
  previous_ = platform::ReplaceDeviceRoots({sysfs_, dev_});
}

FakeDeviceTree::~FakeDeviceTree() {
  platform::ReplaceDeviceRoots(previous_);
}

void FakeDeviceTree::AddUsbPrinter(const FakeUsbPrinter& p) {
  const std::string lp = "lp" + std::to_string(p.minor);
  // As the kernel lays it out: devices/.../<device>/<interface>/usbmisc/lpN.
  const fs::path device = sysfs_ + "/devices/pci0000:00/usb1/1-" + std::to_string(p.minor + 1);
  // Minor 0 gives device 1-1 with interface 1-1:1.0.
  const fs::path interface = device / (device.filename().string() + ":1.0");
  const fs::path entry = interface / "usbmisc" / lp;
  fs::create_directories(entry);
  WriteAttribute(device / "product", p.product);
  WriteAttribute(device / "serial", p.serial);
  WriteAttribute(device / "idVendor", p.vendorId);
  WriteAttribute(device / "idProduct", p.productId);
  WriteAttribute(interface / "ieee1284_id", p.ieee1284Id);
  // Resolved from inside lpN: three steps up pass usbmisc and the interface to reach the device,
  // and the name leads back down to the interface.
  fs::create_symlink("../../../" + interface.filename().string(), entry / "device");
  fs::create_directories(sysfs_ + "/class/usbmisc");
  fs::create_symlink(fs::relative(entry, sysfs_ + "/class/usbmisc"),
                     sysfs_ + "/class/usbmisc/" + lp);
  LinkNode(dev_ + "/usb/" + lp, p.node);
}

void FakeDeviceTree::AddOtherUsbMisc(const std::string& name) {
  fs::create_directories(sysfs_ + "/class/usbmisc/" + name);
}

void FakeDeviceTree::AddTty(const std::string& name, TtyKind kind, const std::string& driver,
                            const std::string& node) {
  const fs::path entry = kind == TtyKind::kVirtual
                             ? fs::path(sysfs_ + "/devices/virtual/tty/" + name)
                             : fs::path(sysfs_ + "/devices/platform/port-" + name + "/tty/" + name);
  fs::create_directories(entry);
  if (kind == TtyKind::kDriver) {
    const std::string below =
        driver.find('/') == std::string::npos ? "platform/drivers/" + driver : driver;
    const fs::path driverDir = fs::path(sysfs_) / "bus" / below;
    fs::create_directories(driverDir);
    fs::create_symlink("../..", entry / "device");
    fs::create_symlink(fs::relative(driverDir, entry.parent_path().parent_path()),
                       entry.parent_path().parent_path() / "driver");
  }
  fs::create_symlink(fs::relative(entry, sysfs_ + "/class/tty"), sysfs_ + "/class/tty/" + name);
  LinkNode(dev_ + "/" + name, node);
}

void FakeDeviceTree::RemoveTtyClass() {
  fs::remove_all(sysfs_ + "/class/tty");
}

}  // namespace quintara::testing
