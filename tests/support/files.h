// Files for tests: a temporary directory and whole-file reads and writes.
#pragma once

#include <string>

#include "support/bytes.h"

namespace quintara::testing {

// A fresh directory under the system temporary directory, removed with all
// its contents when the object goes out of scope. Throws std::system_error
// when the directory cannot be made.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

bool WriteFileBytes(const std::string& path, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);

}  // namespace quintara::testing
