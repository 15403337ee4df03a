// The four printer languages by name: the keyword a user types (--lang,
// a printer's LANGUAGE) and the title shown to people and given as the
// command set of a device ID.
#pragma once

#include <array>

namespace quintara::languages {

struct LanguageNames {
  const char* keyword;  // lower case
  const char* title;
};

// In the order of the renderer's Language enumeration (after kAuto) and of
// the printer application's languages.
inline constexpr std::array<LanguageNames, 4> kLanguageNames{{
    {"escpos", "ESC/POS"},
    {"tspl", "TSPL"},
    {"zpl", "ZPL"},
    {"cpcl", "CPCL"},
}};

inline constexpr const LanguageNames& kEscPosNames = kLanguageNames[0];
inline constexpr const LanguageNames& kTsplNames = kLanguageNames[1];
inline constexpr const LanguageNames& kZplNames = kLanguageNames[2];
inline constexpr const LanguageNames& kCpclNames = kLanguageNames[3];

}  // namespace quintara::languages
