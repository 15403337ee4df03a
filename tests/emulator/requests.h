// The requests the library sends, as the emulator tests expect to see them.
#pragma once

#include "support/bytes.h"

namespace emulator_test {

using quintara::testing::B;
using quintara::testing::Bytes;
using quintara::testing::Cat;
using quintara::testing::S;

inline const Bytes kLabelStatusRequest =
    B({0x1B, 0x21, 0x65, 0x78, 0x69, 0x74, 0x0D, 0x0A, 0x7E, 0x21, 0x45, 0x1B, 0x21, 0x3F});
inline const Bytes kSerialRequest = Cat({S("DIGNOSTIC DIGREPORT REPSERIAL\r\n"), B({0})});
inline const Bytes kRibbonRequest = S("OUT GETSETTING$(\"CONFIG\",\"TSPL\",\"RIBBON\")\r\n");
inline const Bytes kStatusRequest = B({0x10, 0x04, 0x01});

}  // namespace emulator_test
