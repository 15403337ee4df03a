// Line settings of serial ports (termios) and the probe that tells a real
// UART from one the driver merely reserves a name for.
#pragma once

#include <string>

namespace quintara::platform {

// Raw mode, 8 data bits, no parity, one stop bit, receiver on, modem control
// lines ignored, at `baud` (a B* rate where one exists, otherwise an exact
// rate the driver is asked for). Hardware flow control and the input side of
// software flow control stay as the driver reports them; raw mode turns off
// XON/XOFF on output, which would swallow 0x11 and 0x13 status bytes. False
// when the settings cannot be read or applied (not a terminal, a rate the
// driver refuses).
bool ConfigureSerialLine(int fd, int baud);

// Sets an exact rate with TCSETS2 / BOTHER (kept apart from <termios.h>,
// whose definitions clash with the kernel's termios2). False when refused.
bool SetExactBaudRate(int fd, int baud);

// True when `devicePath` is a UART whose type the driver reports as unknown
// (a name without hardware behind it), or that cannot be opened and probed.
bool IsAbsentUart(const std::string& devicePath);

}  // namespace quintara::platform
