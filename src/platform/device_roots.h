// Where the local-device scanners and ports look for sysfs and for device
// nodes. The roots are "/sys" and "/dev"; tests point them at a fake tree.
#pragma once

#include <string>

namespace quintara::platform {

struct DeviceRoots {
  std::string sysfs = "/sys";
  std::string dev = "/dev";
};

// The roots in use (a copy, so a concurrent change cannot tear it).
DeviceRoots CurrentDeviceRoots();
// Makes `roots` the ones in use and returns those that were.
DeviceRoots ReplaceDeviceRoots(DeviceRoots roots);

}  // namespace quintara::platform
