// Printable text in the code page a job selected, decoded with iconv. One
// converter per code page and render, reused for every text of the job.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quintara::render {

// UTF-8 into characters; a byte that starts no valid sequence becomes '?'.
// `valid` (when given) says whether every byte was part of one.
std::u32string DecodeUtf8(std::string_view bytes, bool* valid = nullptr);

// The bytes hold characters past ASCII and are valid UTF-8: text a printer
// in a single-byte code page would print as two or more wrong characters.
bool LooksUtf8(std::string_view bytes);

class CodePages {
 public:
  CodePages() = default;
  ~CodePages();
  CodePages(const CodePages&) = delete;
  CodePages& operator=(const CodePages&) = delete;

  // `bytes` in the iconv code page `name` ("CP437", "CP1252", "UTF-8", ...).
  // An empty name means `fallback`: a printer reads text only in the code
  // page it is in, whatever the bytes look like. Bytes the code page lacks
  // become '?'; an unknown code page decodes as `fallback`, then as Latin-1.
  std::u32string Decode(std::string_view bytes, std::string_view name,
                        std::string_view fallback = "CP437");

 private:
  void* Converter(const std::string& name);  // an iconv_t, or nullptr
  std::map<std::string, void*> converters_;
};

}  // namespace quintara::render
