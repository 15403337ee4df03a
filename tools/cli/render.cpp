// quintara render JOB -o OUT.png and quintara explain JOB: a job file (as
// the emulator records it, or as an application writes it) drawn as the
// printer would print it, and its commands listed one per line.
#include <quintara/render.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli_error.h"
#include "commands.h"

namespace cli {
namespace {

// Each command keeps its own instance, and only render fills `out`. A width of 0 means the user
// gave none, because --width itself accepts nothing below 1.
struct JobArgs {
  std::string job, out;
  quintara::render::Language lang = quintara::render::Language::kAuto;
  int dpi = 203, width = 0;
};

// Loads the whole job into memory, in binary mode so that no byte is translated and the offsets
// shown later match the file. An empty file gives an empty vector, not a failure.
std::vector<std::uint8_t> ReadJob(const std::string& path) {
  RequireFile(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) Fail("cannot read " + path);
  return bytes;
}

// The options both commands share.
void AddJobOptions(CLI::App& cmd, JobArgs& args) {
  cmd.add_option("JOB", args.job, "the job's bytes, e.g. a job file the emulator recorded")
      ->required();
  LanguageChoices choices = PrinterLanguages();
  // Auto is added here, at the front of the list, because it is a choice only for reading a job;
  // the status command builds a list of its own without it.
  choices.insert(choices.begin(), {LanguageName(Language::kAuto), Language::kAuto});
  AddLanguageOption(cmd, args.lang, choices, "the job's language: auto detects it");
  cmd.add_option("--dpi", args.dpi, "the printer's resolution")
      ->check(CLI::IsMember({203, 300, 600}));
  cmd.add_option("--width", args.width,
                 "paper width in dots: receipts (576 by default, 384 for 58 mm paper), and labels "
                 "whose job gives no width (4 inches by default)")
      ->check(CLI::Range(1, quintara::render::kMaxPageWidth));
}

// The language may still be undetected at this point, so the one --width goes into both the
// receipt and the label field. With --width 384 both become 384; without it both stay 0.
quintara::render::Media MediaOf(const JobArgs& args) {
  quintara::render::Media media;
  media.dpi = args.dpi;
  media.receiptWidth = args.width;
  media.labelWidth = args.width;
  return media;
}

}  // namespace

// Registers the options now, while the callbacks do the work later, during parsing. The argument
// structs are static because the options keep references to them and the callbacks capture
// nothing, so they must outlive this function.
void AddRenderCommands(CLI::App& app, Report&) {
  using namespace quintara::render;
  static JobArgs renderArgs;
  CLI::App* render = app.add_subcommand(
      "render", "draw a job (ESC/POS receipt, TSPL, ZPL or CPCL label) as PNG pages");
  AddJobOptions(*render, renderArgs);
  render
      ->add_option("-o,--output", renderArgs.out,
                   "the PNG file of page 1; later pages are OUT-2.png, OUT-3.png, ...")
      ->required();
  render->footer(R"(Examples:
  quintara render job-000001.bin -o receipt.png
  quintara render label.zpl -o label.png --dpi 300
  quintara render receipt.bin -o narrow.png --width 384

Receipts are one page per cut; labels one page per printed label. Commands
that cannot be drawn are skipped and listed on standard error.)");
  render->callback([] {
    const std::vector<std::uint8_t> job = ReadJob(renderArgs.job);
    std::vector<std::string> written;
    const Result result =
        RenderToPng(job, renderArgs.lang, MediaOf(renderArgs), renderArgs.out, written);
    // The skipped commands are listed before the error checks, so the user sees them even when the
    // job then fails. They go to standard error and so stay out of the list of file names.
    for (const Note& note : result.notes)
      std::fprintf(stderr, "skipped at byte %zu: %s: %s\n", note.offset, note.command.c_str(),
                   note.reason.c_str());
    if (!result.error.empty()) Fail(result.error);
    if (written.empty()) {
      // A --lang that does not match the bytes draws nothing; say what they look like.
      const auto detected = DetectLanguage(job);
      // The hint needs bytes to judge, so an empty job gets none. It is also left out when
      // detection agrees with the language the renderer used, as naming that language again would
      // not help.
      const std::string hint =
          !job.empty() && detected != result.language
              ? std::string("; its bytes look like ") + LanguageName(detected) +
                    ": leave out --lang, or give --lang " + LanguageName(detected)
              : std::string();
      Fail(renderArgs.job + " prints nothing (" + Summary(result) + ")" + hint);
    }
    // Standard output carries one written file per line, then the summary as the last line. A
    // script that wants only the file names has to drop that last line.
    for (const std::string& file : written) std::printf("%s\n", file.c_str());
    std::printf("%s\n", Summary(result).c_str());
  });

  static JobArgs explainArgs;
  CLI::App* explain = app.add_subcommand(
      "explain", "list the commands of a job, one per line, with their arguments");
  AddJobOptions(*explain, explainArgs);
  explain->footer(R"(Examples:
  quintara explain job-000001.bin
  quintara explain label.bin --lang tspl

Each line: byte offset, language, command, its decoded arguments, and for text
and data a short excerpt. The last line sums up the pages it prints.)");
  explain->callback([] {
    const std::vector<std::uint8_t> job = ReadJob(explainArgs.job);
    for (const std::string& line : Explain(job, explainArgs.lang, MediaOf(explainArgs)))
      std::printf("%s\n", line.c_str());
  });
}

}  // namespace cli
