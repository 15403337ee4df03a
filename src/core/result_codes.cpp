#include "core/result_codes.h"

#include <array>
#include <cstring>

#include "core/c_boundary.h"

namespace quintara {
namespace {

constexpr ResultInfo kResults[] = {
#define QUINTARA_RESULT(name, value, text) {#name, value, text},
#include "core/result_codes.def"
#undef QUINTARA_RESULT
};

// The header's enum and this table must say the same thing.
#define QUINTARA_RESULT(name, value, text) static_assert(name == (value), #name);
#include "core/result_codes.def"
#undef QUINTARA_RESULT

}  // namespace

std::span<const ResultInfo> AllResults() { return kResults; }

}  // namespace quintara

extern "C" QUINTARA_API const char* GetResultText(int code) {
  for (const auto& r : quintara::kResults)
    if (r.code == code) return r.text;
  if (code > 0) {
    // A positive code is a system error passed through from a device write.
    thread_local char buffer[256];
    const char* text = strerror_r(code, buffer, sizeof buffer);  // GNU form
    return text;
  }
  return "Unknown result code.";
}
