// UTF-8 to UTF-16 (PortOpen, PrinterCreator) on arbitrary bytes, checked
// against the system's converter: well-formed input converts exactly as
// iconv converts it, every output is well-formed UTF-16, and converting the
// output back to UTF-8 and again to UTF-16 changes nothing.
#include <iconv.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/text_convert.h"
#include "exact_input.h"

using namespace quintara;

namespace {

// The whole text converted by iconv, or nothing when iconv refuses any of it.
std::optional<std::string> IconvWhole(const char* to, const char* from, const char* data,
                                      std::size_t size) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  std::string out(size * 4 + 8, '\0');
  char* in = const_cast<char*>(data);
  std::size_t inLeft = size;
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const bool ok =
      iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

bool WellFormed(const std::u16string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzing::ExactBytes input({data, size});
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());

  const std::u16string wide = Utf8ToWide(bytes);
  if (!WellFormed(wide)) std::abort();
  if (wide.size() > bytes.size()) std::abort();  // never more units than bytes

  if (const auto reference = IconvWhole("UTF-16LE", "UTF-8", bytes.data(), bytes.size())) {
    const std::u16string expected(reinterpret_cast<const char16_t*>(reference->data()),
                                  reference->size() / 2);
    if (wide != expected) std::abort();
  }

  const std::string back = WideToUtf8(wide);
  if (!IconvWhole("UTF-16LE", "UTF-8", back.data(), back.size())) std::abort();
  if (Utf8ToWide(back) != wide) std::abort();
  return 0;
}
