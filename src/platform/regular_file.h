// Opening a file the caller named (an image, a firmware or font file) for
// reading. Only a regular file is taken: a FIFO without a writer would hold
// the open (and a terminal or other device the reads) forever, and neither
// they nor a directory are files whose bytes can be sent or decoded.
#pragma once

#include <cstdio>
#include <memory>

namespace quintara::platform {

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens `path` read-only, close-on-exec and never as a controlling terminal.
// The open does not wait: it is non-blocking, and whatever is not a regular
// file is closed again at once; the stream returned reads as usual. Null when
// the path cannot be opened (`*openError`, when given, is then its errno) or
// names something other than a regular file (`*openError` is 0).
File OpenRegularFile(const char* path, int* openError = nullptr);

}  // namespace quintara::platform
