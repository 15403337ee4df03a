#include "base/result_codes.h"

#include <array>
#include <cstring>

#include "base/guard.h"

namespace quintara {
namespace {

constexpr ResultInfo kResults[] = {
#define QUINTARA_RESULT(name, value, text) {#name, value, text},
#include "base/result_codes.def"
#undef QUINTARA_RESULT
};

// The header's enum and this table must say the same thing.
#define QUINTARA_RESULT(name, value, text) static_assert(name == (value), #name);
#include "base/result_codes.def"
#undef QUINTARA_RESULT

}  // namespace

std::span<const ResultInfo> AllResults() {
  return kResults;
}

}  // namespace quintara

extern "C" QUINTARA_API const char* GetResultText(int code) {
  for (const auto& r : quintara::kResults)
    if (r.code == code) return r.text;
  if (code > 0) {
    // A positive code is a system error passed through from a device write.
    // The C library's own constant description: like every text this
    // function returns, it stays valid for the library's life and is the
    // same from every thread.
    const char* text = strerrordesc_np(code);
    return text != nullptr ? text : "Unknown system error.";
  }
  return "Unknown result code.";
}
