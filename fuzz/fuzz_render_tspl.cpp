// The TSPL interpreter on arbitrary bytes: every input renders (or is
// refused with an error) in bounded memory and time, and the command
// listing is made on the way, so its excerpts and arguments are read too.
// fuzz-options: -max_len=8192
#include <quintara/render.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quintara::render;
  // The input in a buffer of its exact size, so a read one past it is caught.
  const std::vector<std::uint8_t> job(data, data + size);
  // Small default media keep each run short; the job may still ask for more.
  static const Media media = [] {
    Media m;
    m.receiptWidth = 384;
    m.labelWidth = 400;
    m.labelHeight = 300;
    return m;
  }();
  const std::vector<std::string> lines = Explain(job, Language::kTspl, media);
  return lines.empty() ? -1 : 0;
}
