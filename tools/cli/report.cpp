/*
 * Gathers what the library prints while a command runs and writes the command's outcome. The
 * constructor registers Handle with the object itself as context, so the object must stay in place
 * until the destructor unregisters it. Handle escapes each line, then stores it in JSON mode,
 * prints it in verbose text mode or drops it. EmitJson attaches the stored lines, and EmitError
 * goes through EmitJson unless a document is already out.
 */
#include "report.h"

#include <quintara.h>

#include <cstdio>
#include <iostream>

namespace cli {

std::string PrintableLine(const std::string& line) {
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      // Doubling the backslash keeps the text unambiguous: a received \x41 comes out as \\x41,
      // while the single byte 0x07 becomes \x07.
      out += "\\\\";
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

Report::Report() {
  SetDiagnosticHandler(&Report::Handle, this);
}

Report::~Report() {
  SetDiagnosticHandler(nullptr, nullptr);
}

void Report::SetJson(bool json) {
  json_ = json;
}

void Report::SetVerbose(bool verbose) {
  verbose_ = verbose;
}

void Report::Handle(int, const char* line, void* context) {
  auto* self = static_cast<Report*>(context);
  std::string text = PrintableLine(line != nullptr ? line : "");
  if (self->json_) {
    self->lines_.push_back(std::move(text));
  } else if (self->verbose_) {
    // Buffered results go out first, so both streams appear in order on a shared terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "printer: %s\n", text.c_str());
  }
}

void Report::EmitJson(Json document) {
  // "ok" first, the command's keys, then what the library printed.
  Json out;
  out["ok"] = document.contains("ok") ? document["ok"] : Json(true);
  for (auto& [key, value] : document.items()) {
    if (key != "ok") out[key] = std::move(value);
  }
  out["diagnostics"] = lines_;
  std::cout << out.dump(2) << '\n';
  std::cout.flush();
  emitted_ = true;
}

void Report::EmitError(const std::string& message, int resultCode) {
  std::cout.flush();
  std::fprintf(stderr, "quintara: %s\n", message.c_str());
  if (!json_ || emitted_) return;
  Json document;
  document["ok"] = false;
  document["error"] = ErrorJson(message, resultCode);
  EmitJson(std::move(document));
}

Json Report::ErrorJson(const std::string& message, int resultCode) {
  Json error;
  error["message"] = message;
  if (resultCode != 0) {
    error["code"] = resultCode;
    error["text"] = GetResultText(resultCode);
  }
  return error;
}

}  // namespace cli
