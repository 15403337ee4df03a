/*
 * Carries out a label's lines by table lookup. RunLine finds the row of the line's keyword with
 * FindCommand, asks the session for the drawing budget when the row is kDraws, and calls the
 * handler, which changes the Label or has it draw. Settings are kept in the Label and shape the
 * fields that come after them, so lines have to run in the order of the job. A row without a
 * handler is only listed in the trace.
 */
#include "cpcl/cpcl_commands.h"

#include <algorithm>
#include <array>

#include "core/text_args.h"
#include "languages/cpcl.h"

namespace quintara::render::cpcl {
namespace {

// The line as listed: its keyword and what follows it.
void Traced(Label& label, const Line& l) {
  // Counts on l.text starting with the keyword, whose length is cut off; the min keeps substr from
  // throwing when the text is shorter.
  label.session.Trace(l.start, l.keyword, [&] {
    const std::string_view args = Trim(l.text.substr(std::min(l.text.size(), l.keyword.size())));
    return args.empty() ? std::string() : Excerpt(args, 60);
  });
}

int Arg(const Line& l, std::size_t i, int fallback) {
  return i < l.t.size() ? Number(l.t[i], fallback) : fallback;
}

void Print(Label& label, const Line& l) {
  label.Print(l.start);
  label.inLabel = false;
  Traced(label, l);
}

void Close(Label& label, const Line& l) {  // ABORT, END
  label.inLabel = false;
  Traced(label, l);
}

void Text(Label& label, const Line& l) {
  label.Text(TextTurns(l.keyword), l.t, l.text, l.start);
}

void MultiLine(Label& label, const Line& l) {
  label.MultiLine(label.Units(Arg(l, 1, 0)), l.start);
}

void Barcode(Label& label, const Line& l) {
  // Only the keyword's first letter tells the vertical form from the upright one. QR and PDF-417
  // are passed on before the budget is asked for, since their data stands on lines of its own and
  // has to be read even when nothing is drawn; left unread, those lines would be run as commands.
  const bool vertical = l.keyword[0] == 'V';
  const std::string type = l.t.size() > 1 ? Upper(l.t[1]) : "";
  if (type == languages::cpcl::kQrType) return label.Qr(vertical, l.t, l.start);
  if (type == languages::cpcl::kPdf417Type) return label.Pdf417(vertical, l.t, l.start);
  if (!label.session.MayDraw(l.start, l.keyword)) return;
  label.Barcode(vertical, l.t, l.start);
}

void BarcodeText(Label& label, const Line& l) {
  // Font, size and offset must all be given; a shorter line turns the text off just as OFF does,
  // and the three fields then keep their old values. BT 7 0 5 stores 7, 0 and 5.
  label.barcodeText = l.t.size() >= 4 && Upper(l.t[1]) != "OFF";
  if (label.barcodeText) {
    label.barcodeTextFont = Arg(l, 1, 7);
    label.barcodeTextSize = Arg(l, 2, 0);
    label.barcodeTextOffset = Arg(l, 3, 5);
  }
  Traced(label, l);
}

void Box(Label& label, const Line& l) {
  label.Shape(l.t, true, Ink::kBlack);
  Traced(label, l);
}
void DrawLine(Label& label, const Line& l) {
  label.Shape(l.t, false, Ink::kBlack);
  Traced(label, l);
}
void InverseLine(Label& label, const Line& l) {
  label.Shape(l.t, false, Ink::kInvert);
  Traced(label, l);
}

void SetMag(Label& label, const Line& l) {
  // Neither factor may end up as 0: SETMAG 0 0 gives 1 and 1, SETMAG 20 2 gives 16 and 2.
  label.magW = std::max(1, std::clamp(Arg(l, 1, 1), 0, 16));
  label.magH = std::max(1, std::clamp(Arg(l, 2, 1), 0, 16));
  Traced(label, l);
}

void SetBold(Label& label, const Line& l) {
  label.bold = std::clamp(Arg(l, 1, 0), 0, 5);
  Traced(label, l);
}

void SetSpacing(Label& label, const Line& l) {
  label.spacing = std::clamp(Arg(l, 1, 0), 0, 255);
  Traced(label, l);
}

void Underline(Label& label, const Line& l) {
  label.underline = l.t.size() > 1 && Upper(l.t[1]) == "ON";
  Traced(label, l);
}

void Justify(Label& label, const Line& l) {  // LEFT, CENTER, RIGHT: by their index
  const auto& keywords = languages::cpcl::kAlignmentKeywords;
  // The keyword's place in kAlignmentKeywords is the value stored, so the order of that table is
  // part of how fields are justified and cannot be changed alone.
  label.justify =
      static_cast<int>(std::find(keywords.begin(), keywords.end(), l.keyword) - keywords.begin());
  label.justifyEnd = label.Units(Arg(l, 1, 0));
  Traced(label, l);
}

void LeftMargin(Label& label, const Line& l) {
  label.leftMargin = label.Units(Arg(l, 1, 0));
  Traced(label, l);
}

void PageWidth(Label& label, const Line& l) {
  // A missing, zero or negative width becomes one dot. It is stored in the label even when drawing
  // has begun, which is the case the note reports.
  label.width = std::max(1, label.Units(Arg(l, 1, 0)));
  label.page.SetSize(label.width, label.page.height());
  if (label.page.hasCanvas())
    label.session.Note(l.start, l.keyword,
                       "width set after drawing: takes effect on the next label");
  Traced(label, l);
}

void Encoding(Label& label, const Line& l) {
  const std::string e = l.t.size() > 1 ? Upper(l.t[1]) : "";
  // ASCII is read as CP437; another name is stored in upper case as given, and no name stores an
  // empty string.
  label.page.codePage = e == "UTF-8" ? "UTF-8" : e == "ASCII" ? "CP437" : e;
  Traced(label, l);
}

constexpr auto kDraws = Kind::kDraws;
constexpr auto kDrawsAfterData = Kind::kDrawsAfterData;
constexpr auto kSetting = Kind::kSetting;

// The text and barcode commands' keywords are the language table's
// (FindCommand); the graphics commands are framed by the lexer.
constexpr Command kText{"T", kDraws, Text};
// One row stands for all the barcode keywords. FindCommand does not compare its name, and the
// handler reads the line's own keyword to tell the forms apart.
constexpr Command kBarcode{"B", kDrawsAfterData, Barcode};
// clang-format off
constexpr std::array<Command, 51> kCommands = {{
    {"PRINT", kSetting, Print},
    {"ABORT", kSetting, Close},
    {"END", kSetting, Close},
    {"ML", kDrawsAfterData, MultiLine},
    {"MULTILINE", kDrawsAfterData, MultiLine},
    {"BOX", kDraws, Box},
    {"LINE", kDraws, DrawLine},
    {"L", kDraws, DrawLine},
    {"INVERSE-LINE", kDraws, InverseLine},
    {"IL", kDraws, InverseLine},
    // Settings that shape the fields after them.
    {"BARCODE-TEXT", kSetting, BarcodeText},
    {"BT", kSetting, BarcodeText},
    {"SETMAG", kSetting, SetMag},
    {"SETBOLD", kSetting, SetBold},
    {"SETSP", kSetting, SetSpacing},
    {"UNDERLINE", kSetting, Underline},
    {"CENTER", kSetting, Justify},
    {"LEFT", kSetting, Justify},
    {"RIGHT", kSetting, Justify},
    {"LMARGIN", kSetting, LeftMargin},
    {"LEFT-MARGIN", kSetting, LeftMargin},
    {"PAGE-WIDTH", kSetting, PageWidth},
    {"PW", kSetting, PageWidth},
    {"ENCODING", kSetting, Encoding},
    // Settings that draw nothing.
    {"CONTRAST", kSetting, nullptr},
    {"SPEED", kSetting, nullptr},
    {"PREFEED", kSetting, nullptr},
    {"POSTFEED", kSetting, nullptr},
    {"TONE", kSetting, nullptr},
    {"JOURNAL", kSetting, nullptr},
    {"SETFF", kSetting, nullptr},
    {"FORM", kSetting, nullptr},
    {"COUNTRY", kSetting, nullptr},
    {"NO-PACE", kSetting, nullptr},
    {"PACE", kSetting, nullptr},
    {"WAIT", kSetting, nullptr},
    {"BEEP", kSetting, nullptr},
    {"ON-FEED", kSetting, nullptr},
    {"ON-OUT-OF-PAPER", kSetting, nullptr},
    {"SET-TOF", kSetting, nullptr},
    {"GAP-SENSE", kSetting, nullptr},
    {"BAR-SENSE", kSetting, nullptr},
    {"PRESENT-AT", kSetting, nullptr},
    {"TIMEOUT", kSetting, nullptr},
    {"CUT", kSetting, nullptr},
    {"PARTIAL-CUT", kSetting, nullptr},
    {"CUT-AT", kSetting, nullptr},
    {"LABEL", kSetting, nullptr},
    {"MULTIPLE", kSetting, nullptr},
    {"SETLP-TIMEOUT", kSetting, nullptr},
    {"UTILITIES", kSetting, nullptr},
}};
// clang-format on

}  // namespace

const Command* FindCommand(std::string_view keyword) {
  if (languages::cpcl::FindTextCommand(keyword) != nullptr) return &kText;
  const auto& barcodes = languages::cpcl::kBarcodeCommands;
  if (std::find(barcodes.begin(), barcodes.end(), keyword) != barcodes.end()) return &kBarcode;
  for (const Command& command : kCommands)
    if (command.name == keyword) return &command;
  return nullptr;
}

void RunLine(Label& label, const Line& line) {
  const Command* command = FindCommand(line.keyword);
  if (command == nullptr) return label.session.Note(line.start, line.keyword, "unknown command");
  if (command->kind == Kind::kDraws && !label.session.MayDraw(line.start, line.keyword)) return;
  // A null handler has to be caught before the call below; the keyword is known, so the line is
  // listed and not noted as unknown.
  if (command->handler == nullptr) return Traced(label, line);
  command->handler(label, line);
}

}  // namespace quintara::render::cpcl
