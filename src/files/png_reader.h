#pragma once
// PNG from other programs: grey or RGB (an alpha channel is left out), 8 or
// 16 bits a sample, not interlaced. 8-bit samples are spread over 16 bits
// (x 257). The pixels are inflated and unfiltered a row at a time, through
// the staging scratch area.

#include "files/file_reader.h"
#include "files/foreign_image.h"

namespace vesperin {

ForeignImage readPng(FileReader& in, const ForeignStaging& staging);

}  // namespace vesperin
