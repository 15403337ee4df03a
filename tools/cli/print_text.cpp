// quintara print-text PORT TEXT: a line of UTF-8 text on a receipt printer,
// encoded into the printer's character code tables by the library.
#include <quintara.h>

#include <cstdio>
#include <map>

#include "cli_error.h"
#include "commands.h"
#include "printer.h"

namespace cli {

// Parsing fills args; the callback then opens the port, declares any tables and sends the text, in
// that order because the tables belong to the handle the text goes through.
void AddPrintTextCommand(CLI::App& app, Report&) {
  struct Args {
    std::string port, text, tables;
    int align = 0;
    bool noFeed = false;
  };
  // Static because the callback runs during parsing, after this function has returned, and CLI11
  // keeps references to these fields.
  static Args args;
  CLI::App* cmd = app.add_subcommand(
      "print-text", "print UTF-8 text on a receipt, in the printer's character code tables");
  AddPortArgument(*cmd, args.port);
  cmd->add_option("TEXT", args.text, "the text, UTF-8 (as a terminal types it)")->required();
  cmd->add_option("--tables", args.tables,
                  "the printer's code tables, \"n=charset,...\" (default: the common numbering)");
  const std::map<std::string, int> alignments = {{"left", 0}, {"center", 1}, {"right", 2}};
  // Turns the word into the number the library call takes, so center arrives as 1, and rejects
  // other words before the port is opened.
  cmd->add_option("--align", args.align, "left, center or right (default left)")
      ->transform(CLI::CheckedTransformer(alignments, CLI::ignore_case));
  cmd->add_flag("--no-feed", args.noFeed, "no line feed after the text");
  cmd->footer(R"(Examples:
  quintara print-text 192.168.1.50 "Café – Grüße – Łódź – Привет – €5"
  quintara print-text VP "Ελλάδα" --tables "0=CP437,15=ISO-8859-7"
  quintara print-text USB,USB001 "你好" --tables "0=CP437,kanji=GB18030"

Each character goes out in a table the printer has that holds it, with as
few table switches as the text allows; a character in none of them prints
as '?'. --tables names a model's tables by ESC t number and iconv charset
name, and "kanji=CHARSET" its double-byte mode.)");
  cmd->callback([] {
    Printer printer(args.port);
    if (!args.tables.empty()) {
      const int code = SetPrinterCodeTables(printer.handle(), args.tables.c_str());
      // An argument error here counts as bad usage; other codes go to Check as printer failures.
      if (code == QUINTARA_ERROR_ARGUMENT)
        FailUsage("--tables: not a list of n=charset (0-255, a charset iconv knows): " +
                  args.tables);
      printer.Check("declaring the code tables", code);
    }
    // Adds a line feed unless the text already ends in one, so empty text still feeds a line;
    // --no-feed sends the text untouched.
    const std::string text = args.noFeed || (!args.text.empty() && args.text.back() == '\n')
                                 ? args.text
                                 : args.text + '\n';
    const int code = PrintTextUtf8(printer.handle(), text.c_str(), args.align, 0);
    // The alignment was already held to 0-2, so an argument error is put down to the text.
    if (code == QUINTARA_ERROR_ARGUMENT) FailUsage("TEXT is not valid UTF-8");
    printer.Check("printing text", code);
    std::printf("text printed on %s\n", printer.device().c_str());
  });
}

}  // namespace cli
