// Reads an ESC/POS job byte by byte: text runs go to the printer's line,
// each command is looked up by its first bytes, its length worked out from
// its parameters, and it is drawn, applied as a setting, or skipped with a
// note. A command cut short by the end of the job is noted and ends it.
#include "escpos/escpos_interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "escpos/escpos_printer.h"

namespace quintara::render {
namespace {

using escpos::Bytes;
using escpos::Printer;

constexpr std::uint8_t kNul = 0x00, kHt = 0x09, kLf = 0x0A, kFf = 0x0C, kCr = 0x0D, kDle = 0x10,
                       kCan = 0x18, kEsc = 0x1B, kFs = 0x1C, kGs = 0x1D, kUs = 0x1F;

std::string Name(std::uint8_t prefix, std::uint8_t code) {
  const char* p = prefix == kEsc   ? "ESC"
                  : prefix == kGs  ? "GS"
                  : prefix == kFs  ? "FS"
                  : prefix == kDle ? "DLE"
                                   : "US";
  char name[24];
  if (code > 0x20 && code < 0x7F)
    std::snprintf(name, sizeof name, "%s %c", p, code);
  else
    std::snprintf(name, sizeof name, "%s %02X", p, code);
  return name;
}

std::string Num(const char* what, int value) {
  return std::string(what) + " " + std::to_string(value);
}

// What a GS ( k function does, for the listing: cn, fn and the parameters.
std::string Symbol2DFunction(Bytes args) {
  const int cn = args[0], fn = args[1];
  const char* symbol = cn == 49 ? "QR code" : cn == 48 ? "PDF417" : nullptr;
  if (symbol == nullptr) return Num("symbol", cn) + ", " + Num("function", fn);
  const int value = args.size() > 2 ? args[2] : 0;
  const std::string s(symbol);
  switch (fn) {
    case 65: return s + (cn == 49 ? Num(" model", value - 48) : Num(" columns", value));
    case 66: return s + Num(" rows", value);
    case 67: return s + Num(" module size", value);
    case 68: return s + Num(" row height", value);
    case 69:
      return s + " error correction " + std::to_string(value) +
             (args.size() > 3 ? " " + std::to_string(args[3]) : "");
    case 70: return s + Num(" options", value);
    case 80: {
      const Bytes data = args.subspan(std::min<std::size_t>(3, args.size()));
      return "store " + s + " data " +
             Excerpt(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    case 81: return "print " + s;
    default: return s + Num(" function", fn);
  }
}

class Reader {
 public:
  Reader(Bytes job, Session& session)
      : job_(job), session_(session), printer_(session, session.media().receiptWidth) {}

  void Run() {
    while (at_ < job_.size()) Step();
    printer_.paper.EndPage(job_.size());
  }

 private:
  std::uint8_t B(std::size_t i) const { return job_[at_ + i]; }
  int Word(std::size_t i) const { return B(i) | (B(i + 1) << 8); }
  bool Have(std::size_t n) const { return at_ + n <= job_.size(); }
  Bytes From(std::size_t i, std::size_t n) const { return job_.subspan(at_ + i, n); }
  int Dots(int units, double unit) const {
    return static_cast<int>(std::lround(std::clamp(units * unit, -1e6, 1e6)));
  }

  // A command whose parameters run past the end of the job.
  void Truncated(const std::string& name) {
    session_.Note(at_, name, "truncated: the job ends inside it");
    at_ = job_.size();
  }
  void Done(std::size_t length, const std::string& name, const std::string& detail = {}) {
    session_.Trace(at_, name, [&] { return detail; });
    at_ += length;
  }
  void Unknown(std::size_t length, const std::string& name) {
    session_.Note(at_, name, "unknown command");
    at_ += length;
  }

  void Step();
  void TextRun();
  void Esc();
  void Gs();
  void Fs();
  void Dle();
  void Us();
  void Symbol2D(int cn, int fn, Bytes args);
  void ShortQr();
  void Graphics(Bytes args, const std::string& name);
  void Cut(std::size_t length, int feedUnits);

  Bytes job_;
  Session& session_;
  Printer printer_;
  std::size_t at_ = 0;
};

void Reader::Step() {
  const std::uint8_t c = B(0);
  if (c >= 0x20) return TextRun();
  auto& paper = printer_.paper;
  switch (c) {
    case kLf: paper.PrintLine(); return Done(1, "LF", "print the line and feed");
    case kCr: return Done(1, "CR");
    case kHt: printer_.Tab(at_); return Done(1, "HT");
    case kNul: return Done(1, "NUL");
    case kFf:
      if (paper.inPageMode()) {
        paper.PrintPage(at_);
        paper.LeavePageMode();
        return Done(1, "FF", "print the page and return to standard mode");
      }
      paper.EndPage(at_);
      return Done(1, "FF", "print and feed to the next label");
    case kCan: paper.ClearPage(); return Done(1, "CAN", "page data cancelled");
    case kDle: return Dle();
    case kEsc: return Esc();
    case kFs: return Fs();
    case kGs: return Gs();
    case kUs: return Us();
    default: {
      char name[16];
      std::snprintf(name, sizeof name, "%02X", c);
      return Unknown(1, std::string("control ") + name);
    }
  }
}

void Reader::TextRun() {
  std::size_t n = 0;
  while (at_ + n < job_.size() && job_[at_ + n] >= 0x20) ++n;
  const Bytes text = From(0, n);
  printer_.Text(text, at_);
  Done(n, "text", Excerpt(std::string_view(reinterpret_cast<const char*>(text.data()), n)));
}

void Reader::Dle() {
  if (!Have(2)) return Truncated("DLE");
  const std::uint8_t code = B(1);
  const std::string name = Name(kDle, code);
  if (code == 0x04 || code == 0x05) {
    if (!Have(3)) return Truncated(name);
    return Done(3, code == 0x04 ? "DLE EOT" : "DLE ENQ", Num("status request", B(2)));
  }
  if (code == 0x14) {
    if (!Have(5)) return Truncated("DLE DC4");
    return Done(5, "DLE DC4", Num("real-time function", B(2)));
  }
  Unknown(2, name);
}

void Reader::Esc() {
  if (!Have(2)) return Truncated("ESC");
  Printer& p = printer_;
  auto& paper = p.paper;
  const std::uint8_t code = B(1);
  const std::string name = Name(kEsc, code);
  // The one-parameter commands share their length check.
  static constexpr std::string_view kOneByte = " !%-3=?EGJKMRTUVacdetu{rl";
  if (kOneByte.find(static_cast<char>(code)) != std::string_view::npos && !Have(3))
    return Truncated(name);
  const int n = Have(3) ? B(2) : 0;
  switch (code) {
    case '@':
      if (paper.inPageMode()) paper.LeavePageMode();
      p.Initialize();
      return Done(2, name, "initialise printer");
    case '!':
      p.font = n & 1;
      p.bold = (n & 8) != 0;
      p.heightTimes = (n & 16) ? 2 : 1;
      p.widthTimes = (n & 32) ? 2 : 1;
      p.underline = (n & 128) ? 1 : 0;
      return Done(3, name, Num("print mode", n));
    case ' ': p.rightSpacing = n; return Done(3, name, Num("right spacing", n));
    case '$':
      if (!Have(4)) return Truncated(name);
      paper.SetLinePosition(Dots(Word(2), p.unitX));
      return Done(4, name, Num("absolute position", Word(2)));
    case '\\': {
      if (!Have(4)) return Truncated(name);
      const int offset = static_cast<std::int16_t>(Word(2));
      paper.SetLinePosition(paper.linePosition() + Dots(offset, p.unitX));
      return Done(4, name, Num("relative position", offset));
    }
    case '%':
      p.userCharacters = (n & 1) != 0;
      return Done(3, name, std::string("user-defined characters ") + (n & 1 ? "on" : "off"));
    case '&': {
      const std::size_t length = Printer::UserCharactersLength(From(2, job_.size() - at_ - 2));
      if (length == 0) return Truncated(name);
      p.DefineUserCharacters(From(2, length), at_);
      return Done(2 + length, name, "define user-defined characters");
    }
    case '*': {
      if (!Have(5)) return Truncated(name);
      const int columns = Word(3);
      const std::size_t length = 5 + std::size_t(columns) * (B(2) >= 32 ? 3 : 1);
      if (!Have(length)) return Truncated(name);
      p.ColumnImage(B(2), columns, From(5, length - 5), at_);
      return Done(length, name, Num("bit image mode", B(2)) + ", " + Num("columns", columns));
    }
    case '-': p.underline = (n % 48) > 2 ? 0 : n % 48; return Done(3, name, Num("underline", n));
    case '2': paper.lineSpacing = session_.Scaled(30); return Done(2, name, "default line spacing");
    case '3': paper.lineSpacing = Dots(n, p.unitY); return Done(3, name, Num("line spacing", n));
    case '=': return Done(3, name, Num("peripheral", n));
    case '?':
      p.userGlyphs.erase({p.font, n});
      return Done(3, name, Num("cancel user-defined character", n));
    case 'D': {
      std::size_t k = 2;
      while (Have(k + 1) && B(k) != 0 && k < 2 + 32) ++k;
      if (!Have(k + 1)) return Truncated(name);
      p.tabs.clear();
      for (std::size_t i = 2; i < k; ++i) p.tabs.push_back(B(i));
      return Done(k + (B(k) == 0 ? 1 : 0), name, Num("tab stops", static_cast<int>(k - 2)));
    }
    case 'E':
    case 'G':
      p.bold = (n & 1) != 0;
      return Done(3, name, std::string("emphasis ") + (n & 1 ? "on" : "off"));
    case 'J': paper.Feed(Dots(n, p.unitY)); return Done(3, name, Num("print and feed dots", n));
    case 'K':
    case 'e': return Done(3, name, Num("reverse feed (paper not drawn backwards)", n));
    case 'L': paper.EnterPageMode(); return Done(2, name, "page mode");
    case 'M':
      p.font = (n == 1 || n == 49) ? 1 : 0;
      return Done(3, name, std::string("font ") + (p.font == 1 ? "B" : "A"));
    case 'R': return Done(3, name, Num("international character set", n));
    case 'S':
      if (paper.inPageMode()) paper.LeavePageMode();
      return Done(2, name, "standard mode");
    case 'T': paper.SetPageDirection(n); return Done(3, name, Num("page direction", n & 3));
    case 'U': return Done(3, name, Num("unidirectional printing", n));
    case 'V':
      p.turned = (n % 48) == 1 || (n % 48) == 2;
      return Done(3, name, Num("90-degree rotation", n));
    case 'W':
      if (!Have(10)) return Truncated(name);
      paper.SetPageArea(Dots(Word(2), p.unitX), Dots(Word(4), p.unitY), Dots(Word(6), p.unitX),
                        Dots(Word(8), p.unitY), at_);
      return Done(10, name,
                  "page area " + std::to_string(Word(2)) + "," + std::to_string(Word(4)) + " " +
                      std::to_string(Word(6)) + " x " + std::to_string(Word(8)));
    case 'a':
      paper.justification = std::clamp(n % 48, 0, 2);
      return Done(3, name, Num("justification", n % 48));
    case 'c':
      if (!Have(4)) return Truncated(name);
      return Done(4, name, "panel and sensor settings");
    case 'd': {
      if (!paper.LineEmpty())
        paper.PrintLine();
      else if (n > 0)
        paper.Feed(paper.lineSpacing);
      for (int i = 1; i < n; ++i) paper.Feed(paper.lineSpacing);
      return Done(3, name, Num("print and feed lines", n));
    }
    case 'i':
    case 'm': paper.EndPage(at_); return Done(2, name, "cut");
    case 'p':
      if (!Have(5)) return Truncated(name);
      return Done(5, name, "cash drawer pulse");
    case 't': p.codeTable = n; return Done(3, name, Num("code table", n));
    case 'u': return Done(3, name, "peripheral status request");
    case 'v': return Done(2, name, "paper status request");
    case '{':
      p.upsideDown = (n & 1) != 0;
      return Done(3, name, std::string("upside-down ") + (n & 1 ? "on" : "off"));
    case 'r': return Done(3, name, Num("colour", n));
    case 'l': return Done(3, name, Num("left margin", n));
    case kFf: paper.PrintPage(at_); return Done(2, name, "print the page");
    default: return Unknown(2, name);
  }
}

void Reader::Cut(std::size_t length, int feedUnits) {
  Printer& p = printer_;
  if (feedUnits > 0) p.paper.Feed(Dots(feedUnits, p.unitY));
  p.paper.EndPage(at_);
  Done(length, "GS V", feedUnits > 0 ? Num("feed and cut, units", feedUnits) : "cut");
}

void Reader::Gs() {
  if (!Have(2)) return Truncated("GS");
  Printer& p = printer_;
  auto& paper = p.paper;
  const std::uint8_t code = B(1);
  const std::string name = Name(kGs, code);
  static constexpr std::string_view kOneByte = "!BHIVafhwrbETz";
  if (kOneByte.find(static_cast<char>(code)) != std::string_view::npos && !Have(3))
    return Truncated(name);
  const int n = Have(3) ? B(2) : 0;
  switch (code) {
    case '!':
      p.widthTimes = ((n >> 4) & 7) + 1;
      p.heightTimes = (n & 7) + 1;
      return Done(
          3, name,
          "character size " + std::to_string(p.widthTimes) + " x " + std::to_string(p.heightTimes));
    case '$':
      if (!Have(4)) return Truncated(name);
      paper.SetPageVertical(Dots(Word(2), p.unitY));
      return Done(4, name, Num("page vertical position", Word(2)));
    case '(': {
      if (!Have(5)) return Truncated("GS (");
      const std::string fname = std::string("GS ( ") + static_cast<char>(B(2));
      if (B(2) == 'k' && B(3) == 0x30 &&
          (B(4) == 0x67 || B(4) == 0x69 || B(4) == 0x80 || B(4) == 0x81))
        return ShortQr();
      const std::size_t length = 5 + static_cast<std::size_t>(Word(3));
      if (!Have(length)) return Truncated(fname);
      const Bytes args = From(5, length - 5);
      if (B(2) == 'k') {
        if (args.size() < 2) return Unknown(length, fname);
        Symbol2D(args[0], args[1], args.subspan(2));
        return Done(length, fname, Symbol2DFunction(args));
      }
      if (B(2) == 'L') {
        Graphics(args, fname);
        return Done(length, fname, args.size() >= 2 ? Num("graphics function", args[1]) : "");
      }
      return Done(length, fname, "setting");
    }
    case '8': {
      if (!Have(7)) return Truncated("GS 8");
      const std::size_t length = 7 + (static_cast<std::size_t>(B(3)) | (std::size_t{B(4)} << 8) |
                                      (std::size_t{B(5)} << 16) | (std::size_t{B(6)} << 24));
      if (B(2) != 'L') return Unknown(3, "GS 8");
      if (!Have(length)) return Truncated("GS 8 L");
      Graphics(From(7, length - 7), "GS 8 L");
      return Done(length, "GS 8 L", "graphics");
    }
    case '*': {
      if (!Have(4)) return Truncated(name);
      const std::size_t length = 4 + std::size_t{B(2)} * B(3) * 8;
      if (!Have(length)) return Truncated(name);
      p.downloaded = Printer::ColumnPicture(B(2), B(3), From(4, length - 4));
      return Done(length, name, "define downloaded bit image");
    }
    case '/':
      if (!Have(3)) return Truncated(name);
      if (p.downloaded.empty())
        session_.Note(at_, name, "no downloaded bit image defined in this job");
      else
        p.PrintPicture(p.downloaded, B(2), at_);
      return Done(3, name, "print downloaded bit image");
    case 'B':
      p.reverse = (n & 1) != 0;
      return Done(3, name, std::string("reverse ") + (n & 1 ? "on" : "off"));
    case 'H': p.hriPosition = n; return Done(3, name, Num("HRI position", n));
    case 'I': return Done(3, name, "printer ID request");
    case 'L':
      if (!Have(4)) return Truncated(name);
      paper.leftMargin = Dots(Word(2), p.unitX);
      return Done(4, name, Num("left margin", Word(2)));
    case 'P':
      if (!Have(4)) return Truncated(name);
      p.unitX = B(2) == 0 ? 1.0 : double(session_.media().dpi) / B(2);
      p.unitY = B(3) == 0 ? 1.0 : double(session_.media().dpi) / B(3);
      return Done(4, name, "motion units");
    case 'V':
      if (n == 65 || n == 66 || n == 97 || n == 98 || n == 103 || n == 104) {
        if (!Have(4)) return Truncated(name);
        return Cut(4, B(3));
      }
      return Cut(3, 0);
    case 'W':
      if (!Have(4)) return Truncated(name);
      paper.areaWidth = Dots(Word(2), p.unitX);
      return Done(4, name, Num("print area width", Word(2)));
    case '\\':
      if (!Have(4)) return Truncated(name);
      return Done(4, name, "relative vertical position");
    case 'a': return Done(3, name, "automatic status back");
    case 'b': return Done(3, name, "smoothing");
    case 'E': return Done(3, name, "print density");
    case 'T': return Done(3, name, "position to the line start");
    case 'z':
      if (!Have(4)) return Truncated(name);
      return Done(4, name, "online recovery");
    case 'f': p.hriFont = n; return Done(3, name, Num("HRI font", n));
    case 'h': p.barHeight = std::max(1, n); return Done(3, name, Num("barcode height", n));
    case 'w': p.barWidth = n; return Done(3, name, Num("barcode module width", n));
    case 'r': return Done(3, name, "status request");
    case 'k': {
      if (!Have(3)) return Truncated(name);
      const int type = B(2);
      if (type <= 6) {
        std::size_t k = 3;
        while (Have(k + 1) && B(k) != 0) ++k;
        if (!Have(k + 1)) return Truncated(name);
        const Bytes data = From(3, k - 3);
        p.Barcode(type, data, at_);
        return Done(
            k + 1, name,
            Num("barcode system", type) + " " +
                Excerpt(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
      }
      if (!Have(4)) return Truncated(name);
      const std::size_t length = 4 + std::size_t{B(3)};
      if (!Have(length)) return Truncated(name);
      const Bytes data = From(4, B(3));
      p.Barcode(type, data, at_);
      return Done(
          length, name,
          Num("barcode system", type) + " " +
              Excerpt(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())));
    }
    case 'v': {
      if (!Have(8)) return Truncated(name);
      if (B(2) != '0') return Unknown(3, name);
      const int bytesPerRow = Word(4), rows = Word(6);
      const std::size_t length = 8 + std::size_t(bytesPerRow) * std::size_t(rows);
      if (!Have(length)) {
        // What arrived of the rows is drawn; the rest of the image is missing.
        const int whole =
            bytesPerRow > 0 ? static_cast<int>((job_.size() - at_ - 8) / bytesPerRow) : 0;
        if (whole > 0)
          p.Raster(B(3), bytesPerRow, whole, From(8, std::size_t(whole) * bytesPerRow), at_);
        return Truncated("GS v 0");
      }
      if (bytesPerRow > 0 && rows > 0) p.Raster(B(3), bytesPerRow, rows, From(8, length - 8), at_);
      return Done(length, "GS v 0",
                  "raster " + std::to_string(bytesPerRow * 8) + " x " + std::to_string(rows) +
                      Num(", mode", B(3)));
    }
    case kFf: return Done(2, name, "feed to the black mark");
    case ':': return Done(2, name, "macro definition");
    case '^':
      if (!Have(5)) return Truncated(name);
      return Done(5, name, "macro run");
    default: return Unknown(2, name);
  }
}

void Reader::ShortQr() {
  Printer& p = printer_;
  const std::uint8_t fn = B(4);
  if (fn == 0x81) {
    p.PrintQr(at_);
    return Done(5, "GS ( k", "print QR code");
  }
  if (!Have(6)) return Truncated("GS ( k");
  if (fn == 0x67) {
    p.qrModule = B(5);
    return Done(6, "GS ( k", Num("QR code module size", B(5)));
  }
  if (fn == 0x69) {
    const int level = B(5);
    p.qrLevel = level >= 48 && level <= 51 ? level - 48
                : level <= 3               ? level
                : level == 'L'             ? 0
                : level == 'M'             ? 1
                : level == 'Q'             ? 2
                : level == 'H'             ? 3
                                           : 0;
    return Done(6, "GS ( k", Num("QR code error correction", level));
  }
  if (!Have(7)) return Truncated("GS ( k");
  const std::size_t length = 7 + static_cast<std::size_t>(Word(5));
  if (!Have(length)) return Truncated("GS ( k");
  const Bytes data = From(7, length - 7);
  p.qrData.assign(data.begin(), data.end());
  p.qrStored = true;
  Done(length, "GS ( k", "store QR code data " + Excerpt(p.qrData));
}

void Reader::Symbol2D(int cn, int fn, Bytes args) {
  Printer& p = printer_;
  const int a0 = args.empty() ? 0 : args[0];
  if (cn == 49) {  // QR code
    switch (fn) {
      case 65: p.qrModel = a0 == 49 ? 1 : 2; return;
      case 67: p.qrModule = a0; return;
      case 69: p.qrLevel = std::clamp(a0 - 48, 0, 3); return;
      case 80:
        if (!args.empty()) p.qrData.assign(args.begin() + 1, args.end());
        p.qrStored = !args.empty();
        return;
      case 81: p.PrintQr(at_); return;
      default: return;
    }
  }
  if (cn == 48) {  // PDF417
    switch (fn) {
      case 65: p.pdfColumns = a0; return;
      case 66: p.pdfRows = a0; return;
      case 67: p.pdfModule = a0; return;
      case 68: p.pdfRowHeight = a0; return;
      case 69: {
        if (args.size() < 2) return;
        if (args[0] == 48) {
          p.pdfLevel = std::clamp(args[1] - 48, 0, 8);
        } else {
          // A ratio of 10-400 % of the data: the level with about as many
          // correction codewords.
          const double wanted =
              std::max(2.0, args[1] / 10.0 * std::max<double>(1, p.pdfData.size() / 1.5));
          p.pdfLevel = std::clamp(static_cast<int>(std::lround(std::log2(wanted))) - 1, 0, 8);
        }
        return;
      }
      case 70: p.pdfOptions = a0; return;
      case 80:
        if (!args.empty()) p.pdfData.assign(args.begin() + 1, args.end());
        p.pdfStored = !args.empty();
        return;
      case 81: p.PrintPdf417(at_); return;
      default: return;
    }
  }
  if (fn == 81) session_.Note(at_, "GS ( k", "2D symbol " + std::to_string(cn) + " not drawn");
}

void Reader::Graphics(Bytes args, const std::string& name) {
  Printer& p = printer_;
  if (args.size() < 2) return;
  const int fn = args[1];
  auto raster = [&](std::size_t head, bool& ok) {
    // a bx by c xL xH yL yH data, after m fn (kc1 kc2 in the stored forms).
    ok = false;
    if (args.size() < head + 8) return Bitmap();
    const int width = args[head + 4] | (args[head + 5] << 8);
    const int height = args[head + 6] | (args[head + 7] << 8);
    const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
    const Bytes data = args.subspan(head + 8);
    if (width == 0 || height == 0 || data.size() < stride * static_cast<std::size_t>(height))
      return Bitmap();
    Bitmap image(width, height);
    image.DrawRows(data.data(), stride, width, height, 0, 0, Put::kReplace);
    ok = true;
    return Scale(image, args[head + 1] == 2 ? 2 : 1, args[head + 2] == 2 ? 2 : 1);
  };
  bool ok = false;
  switch (fn) {
    case 112: {
      Bitmap image = raster(2, ok);
      if (!ok) return session_.Note(at_, name, "graphics data shorter than its size");
      p.graphicsBuffer = std::move(image);
      return;
    }
    case 50:
    case 2:
      if (p.graphicsBuffer.empty())
        return session_.Note(at_, name, "no graphics stored in this job");
      if (session_.MayDraw(at_, name)) p.paper.Block(p.graphicsBuffer, at_);
      return;
    case 67:
    case 83: {
      if (args.size() < 5) return;
      Bitmap image = raster(4, ok);
      if (!ok) return session_.Note(at_, name, "graphics data shorter than its size");
      p.nvGraphics[{args[3], args[4]}] = std::move(image);
      return;
    }
    case 69:
    case 85: {
      if (args.size() < 4) return;
      auto found = p.nvGraphics.find({args[2], args[3]});
      if (found == p.nvGraphics.end())
        return session_.Note(at_, name, "graphics not defined in this job");
      if (session_.MayDraw(at_, name)) p.paper.Block(found->second, at_);
      return;
    }
    default: return;
  }
}

void Reader::Fs() {
  if (!Have(2)) return Truncated("FS");
  Printer& p = printer_;
  const std::uint8_t code = B(1);
  const std::string name = Name(kFs, code);
  switch (code) {
    case 'p': {
      if (!Have(4)) return Truncated(name);
      auto found = p.nvImages.find(B(2));
      if (found == p.nvImages.end())
        session_.Note(at_, name, "NV image " + std::to_string(B(2)) + " not defined in this job");
      else
        p.PrintPicture(found->second, B(3), at_);
      return Done(4, name, Num("print NV image", B(2)) + Num(", mode", B(3)));
    }
    case 'q': {
      if (!Have(3)) return Truncated(name);
      const int count = B(2);
      std::size_t at = 3;
      std::map<int, Bitmap> images;
      for (int i = 1; i <= count; ++i) {
        if (!Have(at + 4)) return Truncated(name);
        const int xBytes = Word(at), yBytes = Word(at + 2);
        const std::size_t size = std::size_t(xBytes) * std::size_t(yBytes) * 8;
        if (!Have(at + 4 + size)) return Truncated(name);
        images[i] = Printer::ColumnPicture(xBytes, yBytes, From(at + 4, size));
        at += 4 + size;
      }
      // A definition replaces every stored image.
      p.nvImages = std::move(images);
      return Done(at, name, Num("define NV images", count));
    }
    case '!':
    case 'C':
    case 'W':
    case '-':
      if (!Have(3)) return Truncated(name);
      return Done(3, name, "kanji setting");
    case '&':
    case '.': return Done(2, name, code == '&' ? "kanji mode" : "cancel kanji mode");
    case 'S':
      if (!Have(4)) return Truncated(name);
      return Done(4, name, "kanji spacing");
    default: return Unknown(2, name);
  }
}

void Reader::Us() {
  // The printer-specific frames: US ESC US cmd ..., US ESC % n, US ESC & ...
  if (!Have(3)) return Truncated("US");
  if (B(1) != kEsc) return Unknown(1, "US");
  Printer& p = printer_;
  const std::uint8_t code = B(2);
  if (code == '%') {
    if (!Have(4)) return Truncated("US ESC %");
    p.userCharacters = (B(3) & 1) != 0;
    return Done(4, "US ESC %", std::string("user-defined characters ") + (B(3) & 1 ? "on" : "off"));
  }
  if (code == '&') {
    const std::size_t length = Printer::UserCharactersLength(From(3, job_.size() - at_ - 3));
    if (length == 0) return Truncated("US ESC &");
    p.DefineUserCharacters(From(3, length), at_);
    return Done(3 + length, "US ESC &", "define user-defined characters");
  }
  if (code != kUs) return Unknown(3, "US ESC");
  if (!Have(4)) return Truncated("US ESC US");
  switch (B(3)) {
    case 'g': return Done(4, "US ESC US g", "self-test page (not drawn)");
    case 0x80:
      if (!Have(8)) return Truncated("black mark");
      return Done(8, "black mark", std::string("detection ") + (B(7) == 0x44 ? "on" : "off"));
    case 0x81:
    case 0x82:
      if (!Have(9)) return Truncated("black mark");
      return Done(9, "black mark",
                  B(3) == 0x81 ? Num("distance", Word(7)) : Num("height", Word(7)));
    case 0x00:
      // The firmware upgrade frames; after the data header everything is firmware.
      if (!Have(12)) return Truncated("firmware frame");
      if (B(7) == 0x02) {
        session_.Trace(at_, "firmware data",
                       [&] { return std::to_string(job_.size() - at_) + " bytes"; });
        at_ = job_.size();
        return;
      }
      return Done(12, "firmware frame", Num("stage", B(7)));
    default: return Unknown(4, "US ESC US");
  }
}

}  // namespace

void RenderEscPos(std::span<const std::uint8_t> job, Session& session) {
  Reader reader(job, session);
  reader.Run();
}

}  // namespace quintara::render
