// The record behind a printer handle.
#pragma once

#include <memory>

#include "ports/printer_port.h"

// Port kinds as stored in the context (and named "USB", "NET", "COM", "LPT", "BT").
enum PortKind : int {
  kPortUsbOrVirtual = 0,
  kPortNetwork = 1,
  kPortCom = 2,
  kPortLpt = 3,
  kPortBluetooth = 4,
};

struct PrinterContext {
  static constexpr int kModelCapacity = 50;  // code units, terminator included

  char16_t model[kModelCapacity] = {};
  // None until a port string is opened. Shared so that a read running on
  // another thread (ReadDataLoop, ended by ClosePort) keeps the port alive
  // until it returns; set and reset only through the registry's lock
  // (RegistrySetPort), which a reader's copy takes too.
  std::shared_ptr<quintara::PrinterPort> port;
  int portKind = kPortUsbOrVirtual;  // set when a prefix is recognised, never reset
  int opened = 0;                     // 1 once the attached port's open returned 0
};
