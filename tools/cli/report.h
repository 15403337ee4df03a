// Where a command's results and the library's own lines go. In text mode the
// results are lines on standard output, and the library's lines go to
// standard error as they come with --verbose and nowhere without it. With
// --json, standard output carries exactly one JSON document and the library's
// lines are collected into its "diagnostics" list, so they can never break
// the document.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace cli {

// Keys keep the order a command adds them in.
using Json = nlohmann::ordered_json;

class Report {
 public:
  // Installs the library's diagnostic handler; the destructor restores the default.
  Report();
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Called once the options are known: --json collects the library's lines.
  void SetJson(bool json);
  bool json() const { return json_; }
  // --verbose: the library's lines are shown on standard error in text mode.
  void SetVerbose(bool verbose);
  bool verbose() const { return verbose_; }

  // Writes the command's JSON document with the collected "diagnostics".
  void EmitJson(Json document);
  // Reports a failure: the message on standard error and, in JSON mode, a
  // document {"error": {...}, "diagnostics": [...]} on standard output.
  void EmitError(const std::string& message, int resultCode);

  // {"message": ..., "code": ..., "text": GetResultText(code)}; no code when 0.
  static Json ErrorJson(const std::string& message, int resultCode);

  const std::vector<std::string>& diagnostics() const { return lines_; }

 private:
  static void Handle(int stream, const char* line, void* context);

  bool json_ = false;
  bool verbose_ = false;
  bool emitted_ = false;
  std::vector<std::string> lines_;
};

// Control bytes and bytes that are not printable ASCII as \xNN, the line end
// dropped: a printer's reply may hold anything, a terminal or JSON must not
// receive it raw.
std::string PrintableLine(const std::string& line);

}  // namespace cli
