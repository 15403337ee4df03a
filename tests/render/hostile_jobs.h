// Jobs that ask a renderer for far more work than a page can show: the same
// page filled thousands of times, text blocks of thousands of lines or
// hundreds of kilobytes, lines of characters piled on one spot. Each
// language has its own. Made here, in code, for the renderer's tests and
// its benchmark; every job is on the default media (4 x 6 inch labels,
// 80 mm receipts, 203 dpi).
#pragma once

#include <quintara/render.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quintara::testing::render {

struct HostileJob {
  const char* name;
  quintara::render::Language language;
  std::vector<std::uint8_t> job;
  bool budgetStops;   // the page's drawing budget is what ends its drawing
  std::size_t pages;  // pages the render gives
};
inline void PrintTo(const HostileJob& job, std::ostream* os) {
  *os << job.name;
}

namespace hostile {

inline std::vector<std::uint8_t> Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline std::string Repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// About `size` bytes of words of 2 to 9 letters, separated by spaces.
inline std::string Words(std::size_t size) {
  std::string out;
  out.reserve(size + 16);
  std::uint32_t seed = 12345;
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    const int length = 2 + static_cast<int>((seed >> 16) % 8);
    for (int i = 0; i < length; ++i) out += static_cast<char>('a' + (seed >> (i + 3)) % 26);
    out += ' ';
  }
  return out;
}

// ESC/POS: a little-endian 16-bit number.
inline std::string Le16(int value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

}  // namespace hostile

// The jobs; `fills` is how many times the fill jobs cover their page.
inline std::vector<HostileJob> HostileJobs(int fills = 2000) {
  using hostile::Bytes;
  using hostile::Repeat;
  using hostile::Words;
  using quintara::render::Language;
  const std::string words = Words(200 * 1024);
  std::vector<HostileJob> jobs;

  // ZPL on its default 812 x 1218 dot label.
  jobs.push_back({"ZplFullPageBoxes", Language::kZpl,
                  Bytes("^XA" + Repeat("^FO0,0^GB812,1218,812^FS", fills) + "^XZ"), true, 1});
  jobs.push_back({"ZplReversedFullPageBoxes", Language::kZpl,
                  Bytes("^XA" + Repeat("^FO0,0^FR^GB812,1218,812^FS", fills) + "^XZ"), true, 1});
  jobs.push_back(
      {"ZplTurnedBlockOfLineBreaks", Language::kZpl,
       Bytes("^XA^FWR^FO0,0^A0,1000,1000^FB1218,9999^FD" + Repeat("ab\\&", 10000) + "^FS^XZ"),
       false, 1});
  jobs.push_back({"ZplBlockOfWords", Language::kZpl,
                  Bytes("^XA^FO0,0^A0N,300,300^FB16000,9999^FD" + words + "^FS^XZ"), false, 1});
  jobs.push_back({"ZplTextBlockOfWordsInBitmapFont", Language::kZpl,
                  Bytes("^XA^FO0,0^AVN,800,710^FB16000,9999^FD" + words + "^FS^XZ"), false, 1});
  jobs.push_back({"ZplBigTurnedTextFields", Language::kZpl,
                  Bytes("^XA" + Repeat("^FO0,0^A0R,1200,1200^FDWWWWWWWWWWWW^FS", fills) + "^XZ"),
                  true, 1});
  // A stored format of full-page fills, recalled; and one of settings only,
  // longer than a page's budget lets a recall read.
  jobs.push_back({"ZplRecalledFormatOfFills", Language::kZpl,
                  Bytes("^XA^DFR:FILLS.ZPL^FS" + Repeat("^FO0,0^FR^GB812,1218,812^FS", fills) +
                        "^XZ^XA^XFR:FILLS.ZPL^FS^XZ"),
                  true, 1});
  jobs.push_back({"ZplRecalledFormatOfSettings", Language::kZpl,
                  Bytes("^XA^DFR:SET.ZPL^FS" + Repeat("^FWN", 60000) +
                        "^XZ^XA^XFR:SET.ZPL^FS^FO0,0^GB10,10,10^FS^XZ"),
                  true, 1});

  // TSPL on a 4 x 6 inch label.
  const std::string tsplHead = "SIZE 4,6\r\nCLS\r\n";
  jobs.push_back({"TsplReverseFullPage", Language::kTspl,
                  Bytes(tsplHead + Repeat("REVERSE 0,0,812,1218\r\n", fills) + "PRINT 1\r\n"), true,
                  1});
  jobs.push_back({"TsplTurnedBlockOfWords", Language::kTspl,
                  Bytes(tsplHead + "BLOCK 812,0,16000,16000,\"0\",90,200,200,0,\"" + words +
                        "\"\r\nPRINT 1\r\n"),
                  false, 1});
  jobs.push_back({"TsplBlockOfLineBreaks", Language::kTspl,
                  Bytes(tsplHead + "BLOCK 0,0,16000,16000,\"8\",0,10,10,0,\"" +
                        Repeat("ab\\", 10000) + "\"\r\nPRINT 1\r\n"),
                  false, 1});
  jobs.push_back(
      {"TsplBigTurnedText", Language::kTspl,
       Bytes(tsplHead + Repeat("TEXT 812,0,\"0\",90,300,300,\"WWWWWWWWWWWW\"\r\n", fills) +
             "PRINT 1\r\n"),
       true, 1});

  // A downloaded PCX picture of the largest page, all dark, in 266 kB of
  // runs, put on the label `fills` times: each decoding is a page's worth
  // of dots.
  {
    constexpr int kSide = 8192;
    std::string pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 1;
    pcx[8] = pcx[10] = static_cast<char>((kSide - 1) & 0xFF);
    pcx[9] = pcx[11] = static_cast<char>((kSide - 1) >> 8);
    pcx[65] = 1;
    pcx[66] = static_cast<char>((kSide / 8) & 0xFF);
    pcx[67] = static_cast<char>((kSide / 8) >> 8);
    std::size_t left = std::size_t{kSide} / 8 * kSide;
    for (; left >= 63; left -= 63) pcx += std::string{'\xff', '\0'};
    pcx += std::string{static_cast<char>(0xC0 | left), '\0'};
    jobs.push_back(
        {"TsplPagePictureOverAndOver", Language::kTspl,
         Bytes(tsplHead + "DOWNLOAD \"PAGE.PCX\"," + std::to_string(pcx.size()) + "," + pcx +
               "\r\n" + Repeat("PUTPCX 0,0,\"PAGE.PCX\"\r\n", fills) + "PRINT 1\r\n"),
         true, 1});
  }

  // CPCL on a label of 1218 rows.
  const std::string cpclHead = "! 0 200 200 1218 1\r\n";
  jobs.push_back({"CpclInverseLinesFullPage", Language::kCpcl,
                  Bytes(cpclHead + Repeat("INVERSE-LINE 0 0 812 0 1218\r\n", fills) + "PRINT\r\n"),
                  true, 1});
  jobs.push_back({"CpclMultiLineOfTenThousandLines", Language::kCpcl,
                  Bytes(cpclHead + "SETMAG 16 16\r\nML 47\r\nT90 4 7 0 1218\r\n" +
                        Repeat("WWWWWWWWWWWW\r\n", 10000) + "ENDML\r\nPRINT\r\n"),
                  true, 1});
  jobs.push_back({"CpclBigTurnedText", Language::kCpcl,
                  Bytes(cpclHead + "SETMAG 16 16\r\n" +
                        Repeat("T90 4 7 0 1218 WWWWWWWWWWWW\r\n", fills) + "PRINT\r\n"),
                  true, 1});

  // ESC/POS: a downloaded bit image the size of a 576 x 1152 dot page-mode
  // page, printed `fills` times over 100 pages.
  {
    std::string job = "\x1d*" + std::string{static_cast<char>(72), static_cast<char>(144)} +
                      std::string(72 * 144 * 8, '\xff');
    const int perPage = std::max(1, fills / 100);
    for (int page = 0; page < 100; ++page) {
      job += "\x1bL\x1bW" + hostile::Le16(0) + hostile::Le16(0) + hostile::Le16(576) +
             hostile::Le16(1152);
      job += Repeat("\x1d$" + hostile::Le16(1152) + "\x1d/" + std::string(1, '\0'), perPage);
      job += "\x0c";
    }
    job += "\x1dV\x01";
    jobs.push_back({"EscPosPageModeFills", Language::kEscPos, Bytes(job), true, 1});
  }
  // Characters eight times their size, all put at the start of one line.
  jobs.push_back({"EscPosCharactersPiledOnOneSpot", Language::kEscPos,
                  Bytes("\x1d!\x77\x1d"
                        "B\x01" +
                        Repeat("\x1b$" + hostile::Le16(0) + "W", 100000) + "\n\x1dV\x01"),
                  true, 1});
  // Ten thousand lines of large characters in one page-mode page.
  jobs.push_back({"EscPosPageModeTextLines", Language::kEscPos,
                  Bytes("\x1bL\x1d!\x77" + Repeat("WWWWWW\n", 10000) + "\x0c\x1dV\x01"), true, 1});
  return jobs;
}

// Jobs of more pages than are kept, each spending its page's budget: the
// whole job's work is at most kMaxPages budgets.
inline std::vector<HostileJob> ManyPageHostileJobs() {
  using hostile::Bytes;
  using hostile::Repeat;
  using quintara::render::Language;
  std::vector<HostileJob> jobs;
  jobs.push_back({"ZplSeventyLabelsOfReversedFills", Language::kZpl,
                  Bytes(Repeat("^XA" + Repeat("^FO0,0^FR^GB812,1218,812^FS", 400) + "^XZ", 70)),
                  true, 64});
  jobs.push_back({"ZplSeventyLargestLabelsOfTurnedText", Language::kZpl,
                  Bytes(Repeat("^XA^PW8192^LL8192" +
                                   Repeat("^FO0,0^A0R,2048,2048^FDWWWWWWWWWWWW^FS", 300) + "^XZ",
                               70)),
                  true, 64});
  std::string code;
  for (int i = 0; i < 2000; ++i) code += static_cast<char>('A' + (i * 7) % 26);
  jobs.push_back(
      {"ZplSeventyLabelsOfLargeQrCodes", Language::kZpl,
       Bytes(Repeat("^XA" + Repeat("^FO0,0^BQN,2,1,L^FDLA," + code + "^FS", 40) + "^XZ", 70)), true,
       64});
  jobs.push_back({"ZplSeventyRecallsOfAFormatOfFills", Language::kZpl,
                  Bytes("^XA^DFR:FILLS.ZPL^FS" + Repeat("^FO0,0^FR^GB812,1218,812^FS", 400) +
                        "^XZ" + Repeat("^XA^XFR:FILLS.ZPL^FS^XZ", 70)),
                  true, 64});
  jobs.push_back(
      {"TsplSeventyLabelsOfReverses", Language::kTspl,
       Bytes("SIZE 4,6\r\n" +
             Repeat("CLS\r\n" + Repeat("REVERSE 0,0,812,1218\r\n", 400) + "PRINT 1\r\n", 70)),
       true, 64});
  jobs.push_back({"CpclSeventyLabelsOfInverseLines", Language::kCpcl,
                  Bytes(Repeat("! 0 200 200 1218 1\r\n" +
                                   Repeat("INVERSE-LINE 0 0 812 0 1218\r\n", 400) + "PRINT\r\n",
                               70)),
                  true, 64});
  jobs.push_back({"EscPosSeventyReceiptsOfLargeReversedText", Language::kEscPos,
                  Bytes(Repeat("\x1d!\x77\x1d"
                               "B\x01" +
                                   Repeat("WWWWWW\n", 3000) + "\x1dV\x01",
                               70)),
                  true, 64});
  return jobs;
}

}  // namespace quintara::testing::render
