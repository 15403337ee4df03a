// Reading the small text attributes, links and directories of sysfs (or of
// a fake tree laid out the same way).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quintara::platform {

// The text of an attribute file without its line end; nullopt when the file
// cannot be read. Attributes are short: at most 4096 bytes are read.
std::optional<std::string> ReadAttribute(const std::string& path);

// The names in a directory, "." and ".." left out, in no particular order;
// nullopt when the directory cannot be opened.
std::optional<std::vector<std::string>> DirectoryEntries(const std::string& path);

// Where a symbolic link points, as written in the link; empty when `path`
// is no link.
std::string LinkTarget(const std::string& path);

// The absolute path with every link resolved; empty when it does not exist.
std::string ResolvedPath(const std::string& path);

}  // namespace quintara::platform
