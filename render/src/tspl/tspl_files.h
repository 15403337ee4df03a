// The files a TSPL job downloads (DOWNLOAD "NAME",size,data) kept by name
// for the rest of the job, and the commands that draw a stored picture:
// PUTBMP and PUTPCX. File names are matched as they are written, letter
// case and all. The files are views of the job's own bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/session.h"

namespace quintara::render::tspl {

class Label;
struct Line;

// At most this many files, of at most this many bytes in all, are kept; a
// download beyond them is noted and not kept.
inline constexpr std::size_t kMaxStoredFiles = 64;
inline constexpr std::size_t kMaxStoredBytes = std::size_t{16} << 20;

class Files {
 public:
  // Keeps `bytes` under `name`, in place of a file of that name.
  void Store(std::string_view name, std::span<const std::uint8_t> bytes, std::size_t offset,
             Session& session);
  // The file of `name`; null when the job downloaded none.
  const std::span<const std::uint8_t>* Find(const std::string& name) const;

 private:
  std::map<std::string, std::span<const std::uint8_t>> files_;
  std::size_t bytes_ = 0;
};

// PUTBMP x,y,"NAME"[,bits][,contrast] and PUTPCX x,y,"NAME".
bool PutBmp(Label& label, Session& session, const Line& line);
bool PutPcx(Label& label, Session& session, const Line& line);

}  // namespace quintara::render::tspl
