// Reads a ZPL job command by command. A command is the caret (or tilde)
// and two letters (^A and its font letter), its parameters run to the next
// caret or tilde; field data (^FD, ^FV, ^SN) runs to the next caret, and ^GF
// binary data is taken by count. ^CC, ^CT and ^CD change the characters.
#include "zpl/zpl_interpreter.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/text_args.h"
#include "zpl/zpl_format.h"

namespace quintara::render {
namespace {

using zpl::FieldKind;

// Commands that set up the printer or the job and draw nothing.
constexpr std::array<std::string_view, 64> kSettings = {
    "MM", "MN", "MT", "MD", "PR", "SD", "TA", "JU", "JZ", "JM", "JB", "KD", "KL", "KN", "KP", "ML",
    "MF", "MP", "MW", "NC", "NI", "NS", "PF", "PP", "SE", "SL", "SO", "SP", "SQ", "SR", "SS", "ST",
    "SX", "SZ", "HS", "JC", "JD", "JE", "JR", "PH", "HI", "HM", "HH", "HF", "HG", "HR", "HV", "HW",
    "HY", "HZ", "JA", "PS", "WC", "JT", "JW", "LF", "NN", "NP", "NT", "NW", "PA", "TO", "FN", "SC"};

// A graphic is kept to at most a page's dots.
int MaxGraphicRows(int bytesPerRow) {
  return static_cast<int>(
      std::min<std::int64_t>(kMaxPageHeight, kMaxPageDots / 8 / std::max(1, bytesPerRow)));
}

class Reader {
 public:
  Reader(std::span<const std::uint8_t> job, Session& session)
      : text_(reinterpret_cast<const char*>(job.data()), job.size()),
        session_(session),
        format_(session) {}

  void Run() {
    while (at_ < text_.size()) Step();
    format_.Finish(text_.size(), cutShort_);
  }

 private:
  bool IsPrefix(char c) const { return c == caret_ || c == tilde_; }
  // The parameters from `from` to the next caret or tilde, line ends dropped.
  std::string_view ParamsFrom(std::size_t from, std::size_t& end) const {
    end = from;
    while (end < text_.size() && !IsPrefix(text_[end])) ++end;
    return text_.substr(from, end - from);
  }
  void Step();
  void Command(char prefix, const std::string& name, std::string_view params, std::size_t start);
  void FieldData(std::string_view data);
  void GraphicField(std::size_t start, std::size_t paramsStart);
  void DownloadGraphic(std::size_t start, std::size_t paramsStart);
  void Origin(std::string_view params, bool baseline, std::size_t start);

  std::string_view text_;
  Session& session_;
  zpl::Format format_;
  std::size_t at_ = 0;
  char caret_ = '^', tilde_ = '~', delimiter_ = ',';
  char hexIndicator_ = 0;  // set by ^FH for the next field data
  bool hexUsed_ = false;   // field data has been read with it since
  bool cutShort_ = false;  // the job ended inside a command
};

void Reader::Step() {
  const std::size_t start = text_.find_first_of(std::string{caret_, tilde_}, at_);
  if (start == std::string_view::npos) {
    at_ = text_.size();
    return;
  }
  const char prefix = text_[start];
  if (start + 2 >= text_.size() + (start + 2 == text_.size() ? 1 : 0) &&
      start + 1 >= text_.size()) {
    session_.Note(start, std::string(1, prefix), "truncated command");
    at_ = text_.size();
    return;
  }
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[start + 1])));
  if (first == 'A' && prefix == caret_) {
    // ^A is followed by its font's letter, which opens the parameters.
    std::size_t end;
    const std::string_view params = ParamsFrom(start + 2, end);
    at_ = end;
    Command(prefix, "A", params, start);
    return;
  }
  if (start + 2 >= text_.size()) {
    session_.Note(start, std::string(text_.substr(start)), "truncated command");
    at_ = text_.size();
    return;
  }
  std::string name{first,
                   static_cast<char>(std::toupper(static_cast<unsigned char>(text_[start + 2])))};
  const std::size_t paramsStart = start + 3;
  if (prefix == caret_ && name == "GF") return GraphicField(start, paramsStart);
  if (prefix == tilde_ && name == "DG") return DownloadGraphic(start, paramsStart);
  if (name == "CC" || name == "CT" || name == "CD") {
    // The new character is the one parameter, whatever it is.
    if (paramsStart >= text_.size()) {
      at_ = text_.size();
      return;
    }
    const char c = text_[paramsStart];
    if (name == "CC") caret_ = c;
    if (name == "CT") tilde_ = c;
    if (name == "CD") delimiter_ = c;
    session_.Trace(start, std::string(1, prefix) + name,
                   [&] { return "now " + Excerpt(std::string_view(&c, 1)); });
    at_ = paramsStart + 1;
    return;
  }
  if (prefix == caret_ && (name == "FD" || name == "FV" || name == "SN" || name == "FX")) {
    // Field data and comments run to the next caret only.
    std::size_t end = text_.find(caret_, paramsStart);
    if (end == std::string_view::npos) end = text_.size();
    const std::string_view data = text_.substr(paramsStart, end - paramsStart);
    at_ = end;
    if (name == "FX")
      return session_.Trace(start, "^FX", [&] { return "comment " + Excerpt(data); });
    FieldData(name == "SN" ? SplitArgs(data, delimiter_, false).front() : data);
    session_.Trace(start, "^" + name, [&] { return Excerpt(data); });
    return;
  }
  std::size_t end;
  std::string_view params = ParamsFrom(paramsStart, end);
  if (prefix == caret_ && name == "BX") {
    // ^BX names its escape character among its parameters, often the tilde
    // itself: its parameters run to the next caret.
    end = std::min(text_.find(caret_, paramsStart), text_.size());
    params = text_.substr(paramsStart, end - paramsStart);
  }
  at_ = end;
  Command(prefix, name, params, start);
}

void Reader::FieldData(std::string_view data) {
  std::string bytes;
  if (hexIndicator_ != 0) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      auto hex = [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c))
                   ? (std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                  : (std::toupper(c) - 'A' + 10))
                   : -1;
      };
      if (data[i] == hexIndicator_ && i + 2 < data.size() + 0 && hex(data[i + 1]) >= 0 &&
          hex(data[i + 2]) >= 0) {
        bytes += static_cast<char>(hex(data[i + 1]) * 16 + hex(data[i + 2]));
        i += 2;
      } else {
        bytes += data[i];
      }
    }
  } else {
    bytes.assign(data);
  }
  hexUsed_ = hexIndicator_ != 0;
  // Line ends between commands are not data.
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
  format_.field.data = std::move(bytes);
  format_.field.hasData = true;
  if (format_.field.kind == FieldKind::kNone) format_.field.kind = FieldKind::kText;
}

void Reader::Origin(std::string_view params, bool baseline, std::size_t start) {
  const auto a = SplitArgs(params, delimiter_, false);
  format_.field.offset = start;
  format_.field.x = a.size() > 0 ? Number(a[0], 0) : 0;
  format_.field.y = a.size() > 1 ? Number(a[1], 0) : 0;
  format_.field.baseline = baseline;
}

void Reader::Command(char prefix, const std::string& name, std::string_view rawParams,
                     std::size_t start) {
  const std::string_view params = Trim(rawParams);
  const std::string label = std::string(1, prefix == caret_ ? '^' : '~') + name;
  const auto a = SplitArgs(params, delimiter_, false);
  auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : std::string_view(); };
  auto traced = [&] {
    session_.Trace(start, label,
                   [&] { return params.empty() ? std::string() : Excerpt(params, 60); });
  };
  zpl::Format& f = format_;
  auto& field = f.field;
  if (name == "XA") {
    f.Start(start);
    return traced();
  }
  if (name == "XZ") {
    f.End(start);
    hexIndicator_ = 0;
    hexUsed_ = false;
    return traced();
  }
  if (name == "FS") {
    f.FinishField();
    hexIndicator_ = 0;
    hexUsed_ = false;
    return traced();
  }
  if (name == "FO" || name == "FT") {
    // A new origin after a field with no ^FS ends that field: it is drawn
    // here, where it was placed, as the printer does. Its ^FH has been used
    // up by its data, unless a new one came after the data.
    const bool ended = field.HasContent();
    if (ended) {
      f.FinishField();
      if (hexUsed_) hexIndicator_ = 0;
      hexUsed_ = false;
    }
    Origin(params, name == "FT", start);
    session_.Trace(start, label, [&] {
      const std::string where = params.empty() ? std::string() : Excerpt(params, 60);
      return ended ? where + (where.empty() ? "" : ", ") + "ends the field before it (no ^FS)"
                   : where;
    });
    return;
  }
  if (name == "A") {
    // ^Afo,h,w: font letter (or @ and a file name last), orientation, height, width.
    const char font =
        params.empty() ? '0'
                       : static_cast<char>(std::toupper(static_cast<unsigned char>(rawParams[0])));
    const std::string_view rest = params.empty() ? params : params.substr(1);
    const auto fa = SplitArgs(rest, delimiter_, false);
    if (!fa.empty() && !fa[0].empty())
      field.orientation = static_cast<char>(std::toupper(static_cast<unsigned char>(fa[0][0])));
    if (fa.size() > 1) field.height = Number(fa[1], 0);
    if (fa.size() > 2) field.width = Number(fa[2], 0);
    field.font = font == '@' ? "0" : std::string(1, font);
    if (field.kind == FieldKind::kNone) field.kind = FieldKind::kText;
    return traced();
  }
  if (name == "FB") {
    field.block = true;
    field.blockWidth = Number(arg(0), 0);
    field.blockLines = Number(arg(1), 1);
    field.blockSpacing = Number(arg(2), 0);
    field.blockJustify =
        arg(3).empty() ? 'L'
                       : static_cast<char>(std::toupper(static_cast<unsigned char>(arg(3)[0])));
    return traced();
  }
  if (name == "TB") {
    field.block = true;
    if (!arg(0).empty())
      field.orientation = static_cast<char>(std::toupper(static_cast<unsigned char>(arg(0)[0])));
    field.blockWidth = Number(arg(1), 0);
    field.blockHeight = Number(arg(2), 0);
    field.blockLines = 9999;
    return traced();
  }
  if (name == "FR") {
    field.reverse = true;
    return traced();
  }
  if (name == "FH") {
    hexIndicator_ = params.empty() ? '_' : params[0];
    hexUsed_ = false;
    return traced();
  }
  if (name == "LH") {
    f.homeX = Number(arg(0), 0);
    f.homeY = Number(arg(1), 0);
    return traced();
  }
  if (name == "LS") {
    f.shift = Number(arg(0), 0);
    return traced();
  }
  if (name == "LT") {
    f.top = Number(arg(0), 0);
    return traced();
  }
  if (name == "PW") {
    f.width = std::max(0, Number(arg(0), 0));
    return traced();
  }
  if (name == "LL") {
    f.length = std::max(0, Number(arg(0), 0));
    return traced();
  }
  if (name == "PO") {
    f.invert = Upper(arg(0)) == "I";
    return traced();
  }
  if (name == "PM") {
    f.mirror = Upper(arg(0)) == "Y";
    return traced();
  }
  if (name == "LR") {
    f.reversePrint = Upper(arg(0)) == "Y";
    return traced();
  }
  if (name == "FW") {
    if (!arg(0).empty())
      f.defaultOrientation = static_cast<char>(std::toupper(static_cast<unsigned char>(arg(0)[0])));
    return traced();
  }
  if (name == "CF") {
    if (!arg(0).empty())
      f.defaultFont =
          std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(arg(0)[0]))));
    f.defaultHeight = Number(arg(1), f.defaultHeight);
    f.defaultWidth = Number(arg(2), f.defaultHeight);
    return traced();
  }
  if (name == "CW") {
    if (!arg(0).empty())
      f.fontAliases[static_cast<char>(std::toupper(static_cast<unsigned char>(arg(0)[0])))] = "0";
    return traced();
  }
  if (name == "CI") {
    const int set = Number(arg(0), 0);
    f.codePage = set == 28   ? "UTF-8"
                 : set == 27 ? "CP1252"
                 : set == 31 ? "CP1250"
                 : set == 33 ? "CP1251"
                 : set == 34 ? "CP1253"
                 : set == 35 ? "CP1254"
                 : set == 36 ? "CP1255"
                 : set <= 13 ? "CP850"
                             : "";
    return traced();
  }
  if (name == "BY") {
    f.moduleWidth = std::clamp(Number(arg(0), f.moduleWidth), 1, 10);
    f.ratio = std::clamp(Real(arg(1), f.ratio), 2.0, 3.0);
    f.barHeight = std::max(1, Number(arg(2), f.barHeight));
    return traced();
  }
  if (prefix == caret_ && name.size() == 2 && name[0] == 'B') {
    field.kind = FieldKind::kBarcode;
    field.command = name;
    field.args.assign(a.begin(), a.end());
    return traced();
  }
  if (name == "GB" || name == "GC" || name == "GE" || name == "GD" || name == "GS") {
    field.kind = name == "GB"   ? FieldKind::kBox
                 : name == "GC" ? FieldKind::kCircle
                 : name == "GE" ? FieldKind::kEllipse
                 : name == "GD" ? FieldKind::kDiagonal
                                : FieldKind::kSymbol;
    field.command = name;
    field.args.assign(a.begin(), a.end());
    if (field.offset == 0) field.offset = start;
    return traced();
  }
  if (name == "XG" || name == "IM") {
    // A stored graphic, by name (the device letter and extension ignored).
    std::string key = Upper(arg(0));
    if (auto colon = key.find(':'); colon != std::string::npos) key = key.substr(colon + 1);
    if (auto dot = key.find('.'); dot != std::string::npos) key = key.substr(0, dot);
    auto found = f.graphics.find(key);
    if (found == f.graphics.end())
      return session_.Note(start, label, "graphic " + key + " not stored in this job");
    field.kind = FieldKind::kGraphic;
    field.graphic = found->second;
    field.magnifyX = std::clamp(Number(arg(1), 1), 1, 10);
    field.magnifyY = std::clamp(Number(arg(2), 1), 1, 10);
    return traced();
  }
  if (name == "SF" || name == "FP" || name == "FC" || name == "PQ" || name == "MU") {
    if (name == "MU" && !params.empty() &&
        std::toupper(static_cast<unsigned char>(params[0])) != 'D')
      return session_.Note(start, label, "units other than dots not drawn");
    return traced();
  }
  for (std::string_view s : kSettings)
    if (name == s) return traced();
  session_.Note(start, label, "unknown command");
}

void Reader::GraphicField(std::size_t start, std::size_t paramsStart) {
  // ^GFa,b,c,d,data: format, data bytes, total bytes, bytes per row.
  std::size_t p = paramsStart;
  int commas = 0;
  while (p < text_.size() && commas < 4 && p - paramsStart < 64 && !IsPrefix(text_[p])) {
    if (text_[p] == delimiter_) ++commas;
    ++p;
  }
  if (commas < 4) {
    session_.Note(start, "^GF", "truncated or malformed head");
    at_ = p;
    return;
  }
  const auto a = SplitArgs(text_.substr(paramsStart, p - 1 - paramsStart), delimiter_, false);
  const char kind =
      a[0].empty() ? 'A' : static_cast<char>(std::toupper(static_cast<unsigned char>(a[0][0])));
  const long dataBytes = std::max(0, Number(a[1], 0));
  const long total = std::max(0, Number(a[2], 0));
  const int bytesPerRow = Number(a[3], 0);
  std::string_view data;
  if (kind == 'B' || kind == 'C') {
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(dataBytes), text_.size() - p);
    data = text_.substr(p, n);
    at_ = p + n;
    if (n < static_cast<std::size_t>(dataBytes)) {
      session_.Note(start, "^GF", "truncated: the job ends inside its data");
      cutShort_ = true;
    }
  } else {
    std::size_t end;
    data = ParamsFrom(p, end);
    at_ = end;
  }
  std::string note;
  zpl::Field& field = format_.field;
  field.kind = FieldKind::kGraphic;
  if (field.offset == 0) field.offset = start;
  // Run-length data can ask for a page of dots in a few bytes: decoding is
  // drawing work, within the page's budget.
  if (!session_.MayDraw(start, "^GF")) {
    field.graphic.reset();
    return;
  }
  field.graphic = std::make_shared<const Bitmap>(
      zpl::DecodeGraphic(kind, data, bytesPerRow, total, MaxGraphicRows(bytesPerRow), note));
  if (!note.empty()) session_.Note(start, "^GF", note);
  session_.AddImage(start, field.x, field.y, *field.graphic);
  session_.Trace(start, "^GF", [&] {
    return std::string(1, kind) + ", " + std::to_string(field.graphic->width()) + " x " +
           std::to_string(field.graphic->height()) + " dots";
  });
}

void Reader::DownloadGraphic(std::size_t start, std::size_t paramsStart) {
  // ~DGname,total bytes,bytes per row,hex data
  std::size_t end;
  const std::string_view params = ParamsFrom(paramsStart, end);
  at_ = end;
  const auto a = SplitArgs(params, delimiter_, false);
  if (a.size() < 4) return session_.Note(start, "~DG", "malformed");
  std::string key = Upper(a[0]);
  if (auto colon = key.find(':'); colon != std::string::npos) key = key.substr(colon + 1);
  if (auto dot = key.find('.'); dot != std::string::npos) key = key.substr(0, dot);
  const std::size_t dataStart =
      params.find(delimiter_, params.find(delimiter_, params.find(delimiter_) + 1) + 1) + 1;
  if (!session_.MayDraw(start, "~DG")) return;
  std::string note;
  Bitmap graphic =
      zpl::DecodeGraphic('A', params.substr(std::min(dataStart, params.size())), Number(a[2], 0),
                         std::max(0, Number(a[1], 0)), MaxGraphicRows(Number(a[2], 0)), note);
  if (!note.empty()) session_.Note(start, "~DG", note);
  // The graphics stored hold at most a page's dots in all.
  std::int64_t stored = std::int64_t{graphic.width()} * graphic.height();
  for (const auto& [name, kept] : format_.graphics)
    if (name != key) stored += std::int64_t{kept->width()} * kept->height();
  if (stored > kMaxPageDots) {
    session_.Note(
        start, "~DG",
        "graphics stored past " + std::to_string(kMaxPageDots) + " dots in all: not stored");
    return;
  }
  format_.graphics[key] = std::make_shared<const Bitmap>(std::move(graphic));
  session_.Trace(start, "~DG", [&] { return "store graphic " + key; });
}

}  // namespace

void RenderZpl(std::span<const std::uint8_t> job, Session& session) {
  Reader reader(job, session);
  reader.Run();
}

}  // namespace quintara::render
