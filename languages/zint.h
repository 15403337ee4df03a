// The Zint symbology numbers the language tables name for the renderer.
// They are Zint's own numbers, written out so that the tables need no Zint
// header; the renderer checks each against Zint's.
#pragma once

namespace quintara::languages::zint {

inline constexpr int kCode11 = 1;
inline constexpr int kC25Standard = 2;
inline constexpr int kC25Inter = 3;
inline constexpr int kC25Logic = 6;  // Code 2 of 5 Data Logic, the China Post code
inline constexpr int kC25Ind = 7;
inline constexpr int kCode39 = 8;
inline constexpr int kExCode39 = 9;
inline constexpr int kEanx = 13;
inline constexpr int kGs1_128 = 16;
inline constexpr int kCodabar = 18;
inline constexpr int kCode128 = 20;
inline constexpr int kDpLeit = 21;
inline constexpr int kDpIdent = 22;
inline constexpr int kCode49 = 24;
inline constexpr int kDbarOmn = 29;  // GS1 DataBar Omnidirectional (and Truncated)
inline constexpr int kDbarLtd = 30;
inline constexpr int kDbarExp = 31;
inline constexpr int kCode93 = 25;
inline constexpr int kTelepen = 32;
inline constexpr int kUpcA = 34;
inline constexpr int kUpcE = 37;
inline constexpr int kPostnet = 40;
inline constexpr int kMsiPlessey = 47;
inline constexpr int kFim = 49;
inline constexpr int kLogmars = 50;
inline constexpr int kPdf417 = 55;
inline constexpr int kMaxiCode = 57;
inline constexpr int kQrCode = 58;
inline constexpr int kDataMatrix = 71;
inline constexpr int kEan14 = 72;
inline constexpr int kCodablockF = 74;
inline constexpr int kPlanet = 82;
inline constexpr int kDbarStk = 79;
inline constexpr int kDbarOmnStk = 80;
inline constexpr int kDbarExpStk = 81;
inline constexpr int kMicroPdf417 = 84;
inline constexpr int kUsPsIntelligentMail = 85;
inline constexpr int kPlessey = 86;
inline constexpr int kTelepenNum = 87;
inline constexpr int kItf14 = 89;
inline constexpr int kAztec = 92;
inline constexpr int kAztecRunes = 128;
inline constexpr int kEanxCc = 130;  // EAN with a 2D composite component
inline constexpr int kGs1_128Cc = 131;
inline constexpr int kUpcACc = 135;
inline constexpr int kUpcECc = 136;

}  // namespace quintara::languages::zint
