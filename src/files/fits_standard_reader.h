#pragma once
// Standard FITS from other programs: the first image of the file (the primary
// array, or the first IMAGE extension after an empty primary), 8, 16 or
// 32-bit integers or 32 or 64-bit floats, BZERO and BSCALE applied. A plane
// or a cube of three (red, green, blue) of the camera's sizes. Rows are taken
// bottom row first unless ROWORDER says 'TOP-DOWN'.
//
// To 16 bits: 8-bit samples are spread over the range (x 257); other integer
// samples are taken as they are; floats whose largest value is at most 1 are
// taken as 0..1 (x 65,535), others as they are. Everything is rounded and
// limited to 0..65,535; a NaN is 0.

#include "files/file_reader.h"
#include "files/foreign_image.h"

namespace vesperin {

ForeignImage readStandardFits(FileReader& in, const ForeignStaging& staging);

}  // namespace vesperin
