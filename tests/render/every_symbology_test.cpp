// Every symbology the library's exports can send, in every label language,
// is drawn by the renderer: the job is made with the export (its bytes
// captured from the recording port) for each row of the language's table,
// and its label must print dots with no note. A symbology the library
// sends but the renderer does not know shows up here.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "languages/cpcl.h"
#include "languages/tspl.h"
#include "languages/zpl.h"
#include "library_jobs.h"
#include "render_support.h"

namespace quintara::testing::render {
namespace {

// Data each symbology accepts; a row without data here fails, so a new
// row cannot pass unseen.
const std::map<std::string, std::string> kTsplData = {
    {"128", "Label-7"},
    {"128M", "!104Label"},
    {"EAN128", "(01)09501101530003"},
    {"25", "123456"},
    {"25C", "123456"},
    {"39", "ABC-123"},
    {"39C", "ABC"},
    {"93", "CODE93"},
    {"EAN13", "590123412345"},
    {"EAN13+2", "59012341234512"},
    {"EAN13+5", "59012341234512345"},
    {"EAN8", "9638507"},
    {"EAN8+2", "963850712"},
    {"EAN8+5", "963850712345"},
    {"CODA", "A123B"},
    {"POST", "12345"},
    {"UPCA", "01234567890"},
    {"UPCA+2", "0123456789012"},
    {"UPCA+5", "0123456789012345"},
    {"UPCE", "123456"},
    {"UPCE+2", "12345612"},
    {"UPCE+5", "12345612345"},
    {"CPOST", "1234567890"},
    {"MSI", "123456"},
    {"MSIC", "123456"},
    {"PLESSEY", "12345AB"},
    {"ITF14", "1234567890123"},
    {"EAN14", "1234567890123"},
    {"11", "123-45"},
    {"TELEPEN", "Telepen"},
    {"TELEPENN", "123456"},
    {"PLANET", "12345678901"},
    {"CODE49", "CODE49"},
    {"DPI", "12345678901"},
    {"DPL", "1234567890123"},
};

// Looked up by the exact keyword of a table row, so 39 and 39C need an entry each. The EAN and UPC
// values leave out the check digit and put an add-on straight after the main digits: UPCA has 11
// digits, UPCA2 has 11 + 2 = 13 and UPCA5 has 11 + 5 = 16. F39 and F39C get lower case letters,
// which basic Code 39 has no characters for.
const std::map<std::string, std::string> kCpclData = {
    {"UPCA", "01234567890"},
    {"UPCA2", "0123456789012"},
    {"UPCA5", "0123456789012345"},
    {"UPCE", "0123456"},
    {"UPCE2", "012345612"},
    {"UPCE5", "012345612345"},
    {"EAN13", "590123412345"},
    {"EAN132", "59012341234512"},
    {"EAN135", "59012341234512345"},
    {"EAN8", "9638507"},
    {"EAN82", "963850712"},
    {"EAN85", "963850712345"},
    {"39", "CPCL39"},
    {"39C", "CPCL"},
    {"F39", "cpcl39"},
    {"F39C", "cpcl"},
    {"93", "CPCL93"},
    {"I2OF5", "12345670"},
    {"I2OF5C", "1234567"},
    {"I2OF5G", "1234567"},
    {"128", "Cpcl-9"},
    {"UCCEAN128", "(01)09501101530003"},
    {"CODABAR", "A40156B"},
    {"CODABAR16", "A40156B"},
    {"MSI", "123456"},
    {"MSI10", "123456"},
    {"MSI1010", "123456"},
    {"MSI1110", "123456"},
    {"POSTNET", "12345"},
    {"FIM", "A"},
};

// Each ZPL export, by the command it sends, with data that command takes.
using ZplField = std::function<int(PrinterHandle, int x, int y)>;
// Keyed by the command without its caret. Each entry fixes all the arguments except the handle and
// the position, because the exports' parameter lists differ too much for one shared call, and
// returns the export's result, where 0 lets the job go on. B2, BI and BJ share one export and
// differ in its letter argument. BK passes its start and stop letters apart from the data, so its
// text is 40156 where the CPCL Codabar rows have A40156B.
const std::map<std::string, ZplField> kZplFields = {
    {"B0", [](PrinterHandle h, int x,
              int y) { return ZPL_AztecBarcode(h, x, y, 0, 4, 'N', 0, 'N', 1, u"zpl aztec"); }},
    {"B1", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode11(h, x, y, 0, 2, 80, 'N', 'N', 'N', u"123-45"); }},
    {"B2", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode25(h, '2', x, y, 0, 2, 80, 'N', 'N', 'N', u"12345670"); }},
    {"BI", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode25(h, 'I', x, y, 0, 2, 80, 'N', 'N', 'N', u"123456"); }},
    {"BJ", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode25(h, 'J', x, y, 0, 2, 80, 'N', 'N', 'N', u"123456"); }},
    {"B3", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode39(h, x, y, 0, 2, 80, 'N', 'N', 'N', u"CODE39"); }},
    {"B4", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode49(h, x, y, 0, 2, 20, 'N', 'A', u"CODE49"); }},
    {"B5", [](PrinterHandle h, int x,
              int y) { return ZPL_PlanetCode(h, x, y, 0, 2, 80, 'N', 'N', u"12345678901"); }},
    {"B7", [](PrinterHandle h, int x,
              int y) { return ZPL_Pdf417(h, x, y, 0, 2, 6, 3, 4, 0, 'N', u"zpl pdf"); }},
    {"B8", [](PrinterHandle h, int x,
              int y) { return ZPL_CodeEan8(h, x, y, 0, 2, 80, 'N', 'N', u"9638507"); }},
    {"B9", [](PrinterHandle h, int x,
              int y) { return ZPL_UpceCode(h, x, y, 0, 2, 80, 'N', 'N', u"0123456"); }},
    {"BA", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode93(h, x, y, 0, 2, 80, 'N', 'N', 'N', u"ZPL93"); }},
    {"BC", [](PrinterHandle h, int x,
              int y) { return ZPL_BarCode128(h, x, y, 0, 2, 80, 'N', 'N', 'N', 'N', u"Zpl-1"); }},
    {"BE", [](PrinterHandle h, int x,
              int y) { return ZPL_CodeEan13(h, x, y, 0, 2, 80, 'N', 'N', u"590123412345"); }},
    {"BF", [](PrinterHandle h, int x,
              int y) { return ZPL_MicroPdf417(h, x, y, 0, 2, 10, 0, u"zpl micro"); }},
    {"BK", [](PrinterHandle h, int x,
              int y) { return ZPL_AnsiCodebar(h, x, y, 0, 2, 80, 'N', 'N', 'A', 'B', u"40156"); }},
    {"BL", [](PrinterHandle h, int x,
              int y) { return ZPL_LogMarsBarcode(h, x, y, 0, 2, 80, 'N', u"LOGMARS"); }},
    {"BM", [](PrinterHandle h, int x,
              int y) { return ZPL_MsiBarcode(h, x, y, 0, 2, 80, 'N', 'N', 'B', 'N', u"123456"); }},
    {"BP", [](PrinterHandle h, int x,
              int y) { return ZPL_PlesseyBarcode(h, x, y, 0, 2, 80, 'N', 'N', 'N', u"12345AB"); }},
    {"BQ", [](PrinterHandle h, int x,
              int y) { return ZPL_QRCode(h, x, y, 0, 2, 5, 'Q', 0, '0', u"zpl qr"); }},
    {"BS", [](PrinterHandle h, int x,
              int y) { return ZPL_UpcExtensions(h, x, y, 0, 2, 80, 'N', 'N', u"12"); }},
    {"BU", [](PrinterHandle h, int x,
              int y) { return ZPL_UpcaBarcode(h, x, y, 0, 2, 80, 'N', 'N', 'N', u"01234567890"); }},
    {"BX", [](PrinterHandle h, int x,
              int y) { return ZPL_DataMatrixBarcode(h, x, y, 0, 6, 200, 0, 0, 6, 1, u"zpl dm"); }},
    {"BZ", [](PrinterHandle h, int x,
              int y) { return ZPL_PostalBarcode(h, x, y, 0, 2, 80, 'N', 'N', 0, u"12345"); }},
};

// Widens each char on its own, with no decoding, which is right for ASCII only: a UTF-8 sequence
// of two bytes would become two wrong code units.
std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The label printed, with dots, and nothing noted.
void ExpectDrawn(const Bytes& job, Language language, const std::string& what) {
  // The ASSERT below returns from this helper, not from the test that called it, so one bad row
  // does not keep the loops from trying the rows after it. It also guards the use of pages[0].
  const Result r = RenderJob(job, language);
  ASSERT_EQ(r.pages.size(), 1u) << what;
  // The message checks that notes has an entry before it calls front(), which is undefined on an
  // empty vector.
  EXPECT_EQ(r.noteCount, 0u) << what << ": "
                             << (r.notes.empty()
                                     ? ""
                                     : r.notes.front().command + ": " + r.notes.front().reason);
  // A symbol dropped without a note would still leave one page, so the page must also hold ink.
  EXPECT_FALSE(InkBox(r.pages[0]).empty()) << what << ": no dots printed";
}

TEST(EverySymbology, TsplBarcodesAreDrawn) {
  // The loop runs over the library's own table, not over the test data, so a row added there is
  // tested without a change here, provided it has data.
  for (const auto& row : languages::tspl::kBarcodes) {
    const auto data = kTsplData.find(row.keyword);
    // This ASSERT sits in the test body, so a missing entry ends the test and the rows after it
    // are not tried in that run.
    ASSERT_NE(data, kTsplData.end()) << "no data for TSPL \"" << row.keyword << "\"";
    const Bytes job = Capture([&](PrinterHandle h) {
      // Each step runs only if the one before it returned 0, and the lambda hands the first
      // nonzero code to Capture. The buffer is cleared before the barcode is added, since a clear
      // after it would wipe the symbol from the label.
      int rc = TSPL_Setup(h, 4, 8, 100, 60, 1, 3, 0);
      if (rc == 0) rc = TSPL_ClearBuffer(h);
      // The symbology is chosen by the row's index; the keyword serves only to find the data and
      // to name the row in messages.
      if (rc == 0) rc = TSPL_BarCode(h, 40, 40, row.index, data->second.c_str(), 100, 0, 0, 2, 4);
      return rc != 0 ? rc : TSPL_Print(h, 1, 1);
    });
    ExpectDrawn(job, Language::kTspl, std::string("TSPL ") + row.keyword);
  }
}

TEST(EverySymbology, CpclBarcodesAreDrawn) {
  for (const auto& row : languages::cpcl::kBarcodes) {
    const auto data = kCpclData.find(row.keyword);
    ASSERT_NE(data, kCpclData.end()) << "no data for CPCL \"" << row.keyword << "\"";
    // The CPCL export takes UTF-16 text where the TSPL one takes chars. The string is a local
    // outside the lambda so that the pointer from c_str() stays valid while the job is captured.
    const std::u16string wide = Utf16(data->second);
    const Bytes job = Capture([&](PrinterHandle h) {
      // The same chain of result codes as for TSPL: the label is opened first, and printing is
      // reached only if the barcode was accepted.
      int rc = CPCL_AddLabel(h, 0, 400, 1);
      if (rc == 0) rc = CPCL_AddBarCode(h, 0, row.index, 2, 1, 100, 40, 40, wide.c_str());
      return rc != 0 ? rc : CPCL_Print(h);
    });
    ExpectDrawn(job, Language::kCpcl, std::string("CPCL ") + row.keyword);
  }
}

TEST(EverySymbology, ZplBarcodesAreDrawn) {
  // The postal row is an object of its own outside kBarcodes, so it is put in the list by hand;
  // without it that command would go untested.
  std::vector<const languages::zpl::Barcode*> rows{&languages::zpl::kPostal};
  // The row must be bound by reference: with a copy, the stored address would point to a loop
  // variable that is gone after each pass.
  for (const auto& row : languages::zpl::kBarcodes) rows.push_back(&row);
  for (const languages::zpl::Barcode* row : rows) {
    // The skip comes before the lookup, so such a row needs no entry in kZplFields, and it keeps a
    // null exportName out of the string built for ExpectDrawn.
    if (row->exportName == nullptr) continue;  // read by the renderer, never sent
    const auto field = kZplFields.find(row->command);
    ASSERT_NE(field, kZplFields.end()) << "no field for ZPL ^" << row->command;
    const Bytes job = Capture([&](PrinterHandle h) {
      // The field has to lie between the start and the end of the format, and a field that fails
      // leaves the format unended, with its code returned.
      int rc = ZPL_StartFormat(h);
      if (rc == 0) rc = field->second(h, 40, 40);
      return rc != 0 ? rc : ZPL_EndFormat(h);
    });
    ExpectDrawn(job, Language::kZpl,
                std::string("ZPL ^") + row->command + " (" + row->exportName + ")");
  }
}

}  // namespace
}  // namespace quintara::testing::render
