// quintara status PORT [--lang escpos|label|cpcl|zpl|tspl]: the printer's
// status byte(s), decoded where the language defines the bits, or the ZPL
// host status.
#include <quintara.h>

#include <cstdio>

#include "cli_error.h"
#include "commands.h"
#include "common/host_status.h"
#include "printer.h"
#include "status_words.h"

namespace cli {
namespace {

// The mask keeps the low eight bits, so a negative int still prints as two digits: -1 gives 0xFF,
// not eight F digits.
std::string Hex(int byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(byte) & 0xFFu);
  return text;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// Passing null for `words` leaves the key out altogether, which tells a reader of the JSON that
// the bits were not decoded. An empty list would look like a decoded byte with nothing to report.
Json StatusJson(int byte, const StatusWords* words) {
  Json j;
  j["byte"] = byte;
  j["hex"] = Hex(byte);
  if (words != nullptr) j["words"] = words->words;
  return j;
}

// A failed status query. When nothing came back, the result text would also
// name files (the code is shared with downloads): say what happened instead,
// with a hint at the language the printer may speak.
constexpr const char* kNoAnswer = "the printer did not answer the status query";

// Never returns, so callers can use their reply right after the check. Only the no-reply code uses
// `why` and `hint`; other codes go to FailPrinter, where a hint about the language would be beside
// the point. A null hint becomes an empty string.
[[noreturn]] void FailQuery(const Printer& printer, const std::string& what, int code,
                            const char* hint, const char* why = kNoAnswer) {
  const std::string message = what + " on " + printer.device();
  if (code == QUINTARA_ERROR_NO_REPLY) {
    FailBecause(message, why, code, hint != nullptr ? hint : "");
  }
  FailPrinter(message, code);
}

// Asks for the four status kinds one after another and holds back all output until the last has
// answered. If the third query fails, the command fails without having printed the first two.
void ReceiptStatus(const Printer& printer, Report& report) {
  Json kinds = Json::array();
  std::string text;
  for (int kind = 1; kind <= kReceiptStatusKinds; ++kind) {
    // The variable works in both directions: it carries the kind into GetPrinterState and holds
    // the status byte afterwards. It therefore has to be set again for each query.
    int state = kind;
    int code = GetPrinterState(printer.handle(), &state);
    if (code != QUINTARA_OK) {
      FailQuery(
          printer,
          std::string("no ") + ReceiptStatusName(kind) + " (DLE EOT " + std::to_string(kind) + ")",
          code, "a label printer? try --lang label or --lang tspl");
    }
    StatusWords words = DecodeReceiptStatus(kind, state);
    Json entry;
    entry["kind"] = kind;
    entry["name"] = ReceiptStatusName(kind);
    // Merges byte, hex and words into the entry beside kind and name. When "valid" is false, the
    // words hold an explanation of why the byte was rejected, not printer conditions.
    entry.update(StatusJson(state, &words));
    entry["valid"] = words.valid;
    kinds.push_back(entry);
    char line[160];
    std::snprintf(line, sizeof line, "%-15s %s  %s\n", ReceiptStatusName(kind), Hex(state).c_str(),
                  Joined(words.words).c_str());
    text += line;
  }
  if (report.json()) {
    Json doc;
    doc["port"] = printer.port();
    doc["lang"] = "escpos";
    doc["status"] = kinds;
    report.EmitJson(doc);
  } else {
    std::printf("%s (ESC/POS)\n%s", printer.device().c_str(), text.c_str());
  }
}

// Prints the byte undecoded, since its meaning depends on the model. The JSON names the language
// "label" even when the user typed cpcl, because both choices arrive here as the same value.
void LabelStatus(const Printer& printer, Report& report) {
  int status = 0;
  int code = CPCL_GetPrinterStatus(printer.handle(), &status);
  if (code != QUINTARA_OK) {
    FailQuery(printer, "no label status", code, "a receipt printer? try --lang escpos");
  }
  if (report.json()) {
    Json doc;
    doc["port"] = printer.port();
    doc["lang"] = "label";
    doc["status"] = StatusJson(status, nullptr);
    report.EmitJson(doc);
  } else {
    std::printf(
        "%s (label printer)\nstatus byte     %s  (its bits are defined by the printer model)\n",
        printer.device().c_str(), Hex(status).c_str());
  }
}

void ZplStatus(const Printer& printer, Report& report) {
  std::uint8_t reply[200] = {};  // the most ZPL_HostStatusReturn reads
  int count = ZPL_HostStatusReturn(printer.handle(), reply);
  // The buffer is there, so -1 is a read that waited in vain: no reply.
  if (count < 0 && count != QUINTARA_ERROR_ARGUMENT) {
    FailQuery(printer, "no host status (~HS)", count, nullptr);
  }
  const quintara::tools::HostStatus status =
      quintara::tools::ParseHostStatus(reply, count > 0 ? static_cast<std::size_t>(count) : 0);
  if (!status.valid) {
    // The count separates two cases that share one error code. If 30 bytes arrived but do not
    // parse, the user reads that the answer is not a whole host status; with a count of 0 or less,
    // that the printer did not answer.
    FailQuery(printer, "no host status (~HS)", QUINTARA_ERROR_NO_REPLY,
              "not a ZPL printer? try --lang label, --lang tspl or --lang escpos",
              count > 0 ? "the printer's answer is not a whole host status" : kNoAnswer);
  }
  if (report.json()) {
    Json doc;
    doc["port"] = printer.port();
    doc["lang"] = "zpl";
    doc["status"] = status.words;
    doc["label_length"] = status.labelLength;
    doc["formats"] = status.formats;
    doc["labels_remaining"] = status.labelsRemaining;
    report.EmitJson(doc);
  } else {
    std::printf(
        "%s (ZPL)\nhost status      %s\nlabel length     %ld dots\n"
        "formats waiting  %ld\nlabels to print  %ld\n",
        printer.device().c_str(), Joined(status.words).c_str(), status.labelLength, status.formats,
        status.labelsRemaining);
  }
}

// Trailing spaces and line ends are removed in any mixture before escaping: "A12 \r\n" becomes
// "A12". PrintableLine alone would stop at the space and keep it. Leading spaces stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return PrintableLine(text);
}

// Makes three queries in turn: status, serial number, ribbon. Printing waits for all of them, so a
// printer that answers the first but not the second gives an error and no status. Only the first
// failure suggests another language, since a printer that got past it has already answered a TSPL
// query.
void TsplStatus(const Printer& printer, Report& report) {
  int status = 0;
  int code = TSPL_GetPrinterStatus(printer.handle(), &status);
  if (code != QUINTARA_OK) {
    FailQuery(printer, "no TSPL status", code, "a receipt printer? try --lang escpos");
  }
  char serial[64] = {};
  code = TSPL_GetSN(printer.handle(), serial);
  if (code != QUINTARA_OK) FailQuery(printer, "no serial number", code, nullptr);
  int ribbon = 0;
  code = TSPL_GetRibbonState(printer.handle(), &ribbon);
  if (code != QUINTARA_OK) FailQuery(printer, "no ribbon state", code, nullptr);

  StatusWords words = DecodeTsplStatus(status);
  const std::string serialText = Trimmed(serial);
  if (report.json()) {
    Json doc;
    doc["port"] = printer.port();
    doc["lang"] = "tspl";
    doc["status"] = StatusJson(status, &words);
    doc["serial"] = serialText;
    doc["ribbon"] = ribbon != 0;
    report.EmitJson(doc);
  } else {
    std::printf("%s (TSPL)\nstatus          %s  %s\nserial number   %s\nribbon          %s\n",
                printer.device().c_str(), Hex(status).c_str(), Joined(words.words).c_str(),
                serialText.c_str(), ribbon ? "in use (thermal transfer)" : "none (direct thermal)");
  }
}

}  // namespace

// The arguments are static because the options refer to them after this function has returned. The
// callback holds `report` by reference, so the caller must keep it alive until parsing is over.
void AddStatusCommand(CLI::App& app, Report& report) {
  struct Args {
    std::string port;
    Language lang = Language::kEscPos;
  };
  static Args args;

  CLI::App* cmd = app.add_subcommand("status", "read the printer's status and say what it means");
  AddPortArgument(*cmd, args.port);
  // "label" is the status byte CPCL and ZPL label printers share: it is read
  // as for cpcl.
  AddLanguageOption(
      *cmd, args.lang,
      {{"escpos", Language::kEscPos},
       {"label", Language::kCpcl},
       {"cpcl", Language::kCpcl},
       {"zpl", Language::kZpl},
       {"tspl", Language::kTspl}},
      "escpos: the four DLE EOT status bytes of a receipt printer; label (or cpcl): the label "
      "printer status byte (CPCL, ZPL); zpl: the ZPL host status (~HS) in words, with label "
      "length and counts; tspl: the TSPL status byte, serial number and ribbon");
  AddJsonFlag(*cmd, report);
  cmd->footer(R"(Examples:
  quintara status 192.168.1.50
  quintara status NET,192.168.1.60,9100 --lang tspl --json
  quintara status NET,192.168.1.70 --lang zpl
  quintara status USB,USB001 --lang label)");
  cmd->callback([&report] {
    // The printer is opened once here and lent to the chosen function by const reference, so the
    // queries of one run share a single handle.
    Printer printer(args.port);
    switch (args.lang) {
      case Language::kEscPos: ReceiptStatus(printer, report); break;
      case Language::kCpcl: LabelStatus(printer, report); break;
      case Language::kZpl: ZplStatus(printer, report); break;
      case Language::kTspl: TsplStatus(printer, report); break;
      case Language::kAuto: break;  // not among the choices
    }
  });
}

}  // namespace cli
