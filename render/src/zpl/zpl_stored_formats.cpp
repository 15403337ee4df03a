// Stored formats: ^DF keeps the rest of its format by name instead of
// printing it; ^XF in another format reads it again at that format's end,
// its ^FN fields taking the data the recalling format gave the same
// numbers. Formats are kept for the job only, bounded in number and in
// commands, and a recall costs the page's budget like any drawing.
#include <cctype>

#include "core/bitmap.h"
#include "core/text_args.h"
#include "zpl/zpl_commands.h"

namespace quintara::render::zpl {
namespace {

constexpr std::size_t kMaxStoredFormats = 256;
constexpr std::size_t kMaxStoredCommands = std::size_t{1} << 16;         // in all the formats
constexpr std::int64_t kWorkPerRecalledCommand = std::int64_t{1} << 14;  // as much as a glyph
constexpr int kMaxFieldNumber = 9999;

// A format's name on the printer: the drive (R: when none is given) and
// the extension (.ZPL when none is given) are part of it.
std::string FormatName(std::string_view given) {
  std::string name(Trim(given));
  if (name.size() < 2 || name[1] != ':') name.insert(0, "R:");
  if (name.find('.') == std::string::npos) name.append(".ZPL");
  return name;
}

}  // namespace

bool Store(Reader& reader, const Token& token) {
  StoredFormats& s = reader.stored;
  if (!s.storing || !token.caret || token.framing == Framing::kTruncated ||
      token.framing == Framing::kPrefixChange || token.name == "XA" || token.name == "XZ")
    return false;
  const auto kept = s.formats.find(s.name);
  const std::size_t replaced = kept == s.formats.end() ? 0 : kept->second.size();
  if (s.commands - replaced + s.pending.size() >= kMaxStoredCommands) {
    if (!s.cut)
      reader.session.Note(token.start, "^DF",
                          "stored formats hold more than " + std::to_string(kMaxStoredCommands) +
                              " commands: the rest of " + s.name + " is not stored");
    s.cut = true;
    return true;
  }
  s.pending.push_back(token);
  reader.session.Trace(token.start, "^" + token.name, [&] { return "stored in " + s.name; });
  return true;
}

void EndStoredFormat(Reader& reader) {
  StoredFormats& s = reader.stored;
  Format& format = reader.format;
  if (s.storing) {
    s.storing = s.cut = false;
    auto kept = s.formats.find(s.name);
    if (kept == s.formats.end() && s.formats.size() >= kMaxStoredFormats) {
      reader.session.Note(s.storingAt, "^DF",
                          "more than " + std::to_string(kMaxStoredFormats) +
                              " formats stored: " + s.name + " is not");
    } else {
      if (kept != s.formats.end()) s.commands -= kept->second.size();
      s.commands += s.pending.size();
      s.formats[s.name] = std::move(s.pending);
    }
    s.pending.clear();
    return;
  }
  if (s.recall.empty()) return;
  const std::string name = std::move(s.recall);
  s.recall.clear();
  const auto found = s.formats.find(name);
  if (found == s.formats.end())
    return reader.session.Note(s.recallAt, "^XF", "no format " + name + " is stored");
  // The recalling format's own fields are in; the stored one's follow.
  format.FinishOpenField();
  if (!format.page.MayDraw(s.recallAt, "^XF")) return;
  format.filling = true;
  reader.hexIndicator = 0;
  reader.hexUsed = false;
  // A stored format recalls none and stores none (DownloadFormat,
  // RecallFormat), so the commands stay as they are while they are read.
  for (const Token& token : found->second) {
    CountWork(kWorkPerRecalledCommand);
    if (!reader.session.KeepDrawing(token.start, "^XF")) break;
    Read(reader, token);
  }
  format.FinishOpenField();
  format.filling = false;
}

void DownloadFormat(Reader& reader, const Command& command) {
  if (reader.format.filling)
    return reader.session.Note(command.start(), command.label,
                               "a recalled format stores no format: ignored");
  StoredFormats& s = reader.stored;
  s.storing = true;
  s.cut = false;
  s.name = FormatName(command.params);
  s.storingAt = command.start();
  s.pending.clear();
  reader.session.Trace(command.start(), command.label, [&] { return "stores " + s.name; });
}

void RecallFormat(Reader& reader, const Command& command) {
  if (reader.format.filling)
    return reader.session.Note(command.start(), command.label,
                               "a recalled format recalls no other: ignored");
  StoredFormats& s = reader.stored;
  s.recall = FormatName(command.params);
  s.recallAt = command.start();
  reader.format.keepFilled = true;
  reader.session.Trace(command.start(), command.label, [&] { return "recalls " + s.recall; });
}

void FieldNumber(Reader& reader, const Command& command) {
  // ^FNn, perhaps with a prompt in quotes after the number.
  const std::string_view params = command.params;
  std::size_t digits = 0;
  while (digits < params.size() && digits < 6 &&
         std::isdigit(static_cast<unsigned char>(params[digits])))
    ++digits;
  const int number = digits == 0 ? -1 : Number(params.substr(0, digits), -1);
  if (number < 0 || number > kMaxFieldNumber)
    return reader.session.Note(command.start(), command.label, "no field number from 0 to 9999");
  reader.format.field.number = number;
  Traced(reader, command);
}

}  // namespace quintara::render::zpl
