// The CPCL interpreter of the print preview on arbitrary bytes.
// fuzz-options: -max_len=8192
#include "render_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FuzzRender(data, size, quintara::render::Language::kCpcl);
}
