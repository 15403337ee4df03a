// Reading back an exact (BOTHER) baud rate, which <termios.h> cannot show.
#pragma once

namespace quintara::testing {

// The output rate the terminal holds, from TCGETS2; -1 on failure.
long ExactOutputBaud(int fd);

}  // namespace quintara::testing
