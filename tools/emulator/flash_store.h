// Files downloaded into the emulated printer's flash memory (fonts and other
// files sent with DOWNLOAD F,"NAME",SIZE,): each is stored under its own
// name in one directory, replacing an earlier file of that name, as the
// printer keeps it.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "recogniser.h"

namespace emulator {

// What DOWNLOAD F,"  is followed by: NAME",SIZE, (SIZE in decimal digits).
HeaderVerdict ReadDownloadHeader(std::span<const std::uint8_t> header);
// NAME from a complete header.
std::string DownloadName(std::span<const std::uint8_t> header);

// A sink that stores the data as `directory`/NAME (the directory is made
// when needed). The data goes to a temporary file of this download's own,
// renamed to NAME when the last byte has arrived: the file appears whole,
// and of two downloads of one name the one that ends last is the one kept.
// A download cut short stores nothing. An empty directory stores nothing
// and only counts; so does a name that is not a plain file name.
std::unique_ptr<DataSink> OpenFlashFile(const std::string& directory, const std::string& name,
                                        std::size_t size);

}  // namespace emulator
