// Jobs composed with the library's own exports, captured from a recording
// port: what an application sends is what the renderer draws.
#pragma once

#include <quintara.h>

#include <functional>
#include <string>

#include "support/bytes.h"
#include "support/ports.h"

namespace quintara::testing::render {

// The bytes `compose` sends through a test printer; fails the test when a
// call of it returned an error.
Bytes Capture(const std::function<int(PrinterHandle)>& compose);

// A path as the UTF-16 string of the exports that take one.
std::u16string Wide(const std::string& path);

}  // namespace quintara::testing::render
