// EAN-13, EAN-8, UPC-A and UPC-E as printers draw them with their
// readable line below: the guard bars reach down into the line, the digits
// stand in groups under the data bars, and the digits outside the bars (the
// first of EAN-13, UPC's number system and check digits) stand beside them,
// UPC's smaller. An add-on's digits stand above its bars.
#pragma once

#include <string>

#include "core/barcode_field.h"

namespace quintara::render {

// Draws the symbol into `out` and gives true when `symbology` and the
// encoded text make one of the four codes; false (nothing drawn) otherwise.
bool DrawRetailBarcode(const Modules& modules, int symbology, const BarcodeLook& look, Fonts& fonts,
                       const std::u32string& text, DrawnBarcode& out);

}  // namespace quintara::render
