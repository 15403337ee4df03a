// The few lines the library prints (status lines, diagnostic reports,
// discovery answers, "open fail"). Every one goes through here, so an
// application can route or silence them with SetDiagnosticHandler.
#pragma once

#include <string_view>

namespace quintara {

// Streams as the handler receives them.
inline constexpr int kDiagnosticOut = 1;    // standard output by default
inline constexpr int kDiagnosticError = 2;  // standard error by default

// Hands one line (as it would be printed, its line end included) to the
// application's handler, or writes and flushes it on stdout or stderr.
void EmitDiagnostic(int stream, std::string_view line);

// printf-style: formats the line, then EmitDiagnostic. A line that cannot be
// formatted is dropped.
void EmitDiagnosticFormat(int stream, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace quintara
