#pragma once
// TIFF from other programs (and this program's own exports): the first
// image of the file, grey or RGB, 8 or 16 bits a sample, in strips,
// uncompressed or PackBits, either byte order. An alpha channel is left out.
// 8-bit samples are spread over 16 bits (x 257); white-is-zero grey is
// turned round.

#include "files/file_reader.h"
#include "files/foreign_image.h"

namespace vesperin {

ForeignImage readTiff(FileReader& in, const ForeignStaging& staging);

}  // namespace vesperin
