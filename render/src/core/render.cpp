// The public interface: picks the language, checks the media, runs the
// language's interpreter and hands back its pages and notes.
#include <quintara/render.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <new>

#include "core/session.h"
#include "languages/names.h"
#include "cpcl/cpcl_interpreter.h"
#include "escpos/escpos_interpreter.h"
#include "tspl/tspl_interpreter.h"
#include "zpl/zpl_interpreter.h"

namespace quintara::render {

namespace {

// The names of a language other than kAuto.
const languages::LanguageNames* NamesOf(Language language) {
  // The name table has no row for kAuto, so a language's row is its enumerator value less one. The
  // index means nothing for kAuto, and the line below returns null before using it.
  const auto index = static_cast<std::size_t>(language) - 1;
  return language == Language::kAuto ? nullptr : &languages::kLanguageNames[index];
}
// This ties the table to the enumeration: the last language's value must equal the number of rows.
// A language added after kCpcl needs its own row, and this check must then name the new last one.
static_assert(static_cast<int>(Language::kCpcl) == languages::kLanguageNames.size());

}  // namespace

const char* LanguageName(Language language) {
  const languages::LanguageNames* names = NamesOf(language);
  return names != nullptr ? names->keyword : "auto";
}

const char* LanguageTitle(Language language) {
  const languages::LanguageNames* names = NamesOf(language);
  return names != nullptr ? names->title : "auto";
}

// Matches in any letter case by lowering the input only, so the keywords in the table must be
// lower case themselves. "auto" is accepted and gives kAuto; an unknown or empty name gives
// nullopt.
std::optional<Language> ParseLanguage(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (Language l :
       {Language::kAuto, Language::kEscPos, Language::kTspl, Language::kZpl, Language::kCpcl})
    if (lower == LanguageName(l)) return l;
  return std::nullopt;
}

// Rows lie one after another, Stride() bytes each, with the leftmost dot in the highest bit. For x
// = 10 that is byte 1 of the row, shifted right by 7 - 2 = 5. A position outside the page reads as
// not printed.
bool Page::Dot(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  return (bits[static_cast<std::size_t>(y) * Stride() + static_cast<std::size_t>(x >> 3)] >>
          (7 - (x & 7))) &
         1;
}

// Counts through Dot up to the width, so padding bits at the end of a row are left out.
std::size_t Page::PrintedDots() const {
  std::size_t count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += Dot(x, y) ? 1 : 0;
  return count;
}

namespace {

// The common path of Render, Explain and Images. The media is copied because CheckMedia fills in
// defaults, which the caller's object must not receive. Failures come back in result.error,
// including the standard exceptions thrown while the session exists.
Result Run(std::span<const std::uint8_t> job, Language language, const Media& asked,
           std::vector<std::string>* trace, std::vector<Image>* images = nullptr) {
  Result result;
  Media media = asked;
  if (std::string error = CheckMedia(media); !error.empty()) {
    result.error = error;
    return result;
  }
  result.language = language == Language::kAuto ? DetectLanguage(job) : language;
  try {
    Session session(media, result.language, trace);
    session.CollectImages(images);
    if (!session.fonts().error().empty()) {
      result.error = session.fonts().error();
      return result;
    }
    switch (result.language) {
      case Language::kEscPos: RenderEscPos(job, session); break;
      case Language::kTspl: RenderTspl(job, session); break;
      case Language::kZpl: RenderZpl(job, session); break;
      case Language::kCpcl: RenderCpcl(job, session); break;
      case Language::kAuto: break;
    }
    // noteCount can be larger than the number of notes, since the session stops storing them at
    // kMaxNotes but goes on counting.
    result.pages = session.TakePages();
    result.noteCount = session.noteCount();
    result.notes = session.TakeNotes();
  } catch (const std::bad_alloc&) {
    // bad_alloc is itself a std::exception, so its handler has to come first. Both handlers drop
    // the pages, so a failed render hands back none.
    result.pages.clear();
    result.error = "out of memory";
  } catch (const std::exception& e) {
    result.pages.clear();
    result.error = e.what();
  }
  return result;
}

}  // namespace

Result Render(std::span<const std::uint8_t> job, Language language, const Media& media) {
  return Run(job, language, media, nullptr);
}

std::vector<std::string> Explain(std::span<const std::uint8_t> job, Language language,
                                 const Media& media) {
  std::vector<std::string> lines;
  Result result = Run(job, language, media, &lines);
  // The commands traced before a failure stay in the listing, with the error after them.
  if (!result.error.empty()) lines.push_back("error: " + result.error);
  lines.push_back(Summary(result));
  return lines;
}

std::vector<Image> Images(std::span<const std::uint8_t> job, Language language,
                          const Media& media) {
  std::vector<Image> images;
  // Images decoded before an error are already in the vector, so they are dropped here to give all
  // or nothing.
  if (!Run(job, language, media, nullptr, &images).error.empty()) images.clear();
  return images;
}

// After the language's name comes, for example, ", 2 pages 812 x 1218, 812 x 609". At most four
// page sizes and three notes are written out, while the totals count all of them.
std::string Summary(const Result& result) {
  if (!result.error.empty())
    return std::string(LanguageName(result.language)) + ": " + result.error;
  std::string line = LanguageName(result.language);
  line +=
      ", " + std::to_string(result.pages.size()) + (result.pages.size() == 1 ? " page" : " pages");
  for (std::size_t i = 0; i < result.pages.size() && i < 4; ++i)
    line += (i == 0 ? " " : ", ") + std::to_string(result.pages[i].width) + " x " +
            std::to_string(result.pages[i].height);
  if (result.pages.size() > 4) line += ", ...";
  if (result.noteCount > 0) {
    line += "; " + std::to_string(result.noteCount) +
            (result.noteCount == 1 ? " command skipped: " : " commands skipped: ");
    for (std::size_t i = 0; i < result.notes.size() && i < 3; ++i)
      line += (i == 0 ? "" : ", ") + result.notes[i].command + " at " +
              std::to_string(result.notes[i].offset) + " (" + result.notes[i].reason + ")";
    if (result.noteCount > 3) line += ", ...";
  }
  return line;
}

// Page 1 keeps the path; later pages get their number before the extension, so "out/label.png"
// becomes "out/label-2.png" for page 2. A dot before the last slash belongs to a directory:
// "out.d/label" becomes "out.d/label-2".
std::string PagePath(const std::string& path, int pageNumber) {
  if (pageNumber <= 1) return path;
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // Appended rather than `"-" + std::to_string(...)`: GCC 12 at -O3 raises a
  // false -Wrestrict inside libstdc++ for that form (GCC bug 105329).
  std::string suffix(1, '-');
  suffix += std::to_string(pageNumber);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

Result RenderToPng(std::span<const std::uint8_t> job, Language language, const Media& media,
                   const std::string& path, std::vector<std::string>& written) {
  written.clear();
  Result result = Render(job, language, media);
  if (!result.error.empty()) return result;
  for (std::size_t i = 0; i < result.pages.size(); ++i) {
    const std::string file = PagePath(path, static_cast<int>(i) + 1);
    // A failed write ends the loop. Files finished earlier stay on disk and are listed in
    // `written`, which does not include the one that failed.
    if (std::string error = WritePng(result.pages[i], file, media.dpi); !error.empty()) {
      result.error = "cannot write " + file + ": " + error;
      return result;
    }
    written.push_back(file);
  }
  return result;
}

}  // namespace quintara::render
