// ESC/POS framing of rasters: GS v 0 raster bands and FS q stored (NV) images.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/lease.h"
#include "image/raster.h"

namespace quintara::image {

// Rows per GS v 0 band.
inline constexpr std::size_t kBandRows = 24;

// Sends the raster as bands of at most 24 rows, each an 8-byte header
// 1D 76 30 m xL xH yL 00 in one write, then the band's rows in another.
// Stops at the first failed write and returns it; 0 when all went out (also
// for an empty raster, which sends nothing).
int SendRasterBands(Lease& port, const RowRaster& raster, int mode);

// One stored-image block: xL xH yL yH (xBytes, yBytes) then the column data.
// Empty when a dimension does not fit its two-byte field.
std::vector<std::uint8_t> BuildNvBlock(const ColumnRaster& raster);

// Sends 1C 71 n (n = number of images) and one block per image in order,
// each with its own WriteBytes. Stops at the first failed write and returns it.
int SendNvDefinition(Lease& port, std::span<const ColumnRaster> images);

}  // namespace quintara::image
