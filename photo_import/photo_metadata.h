#pragma once

// What a photo's EXIF and XMP blocks say about it: its orientation and the
// title its author gave it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv {

// EXIF orientation 1 to 8 (1 when the block has none or an invalid one). The
// block starts at its TIFF header ("II*\0" or "MM\0*").
int ExifOrientation(std::span<const uint8_t> exif);

// The title in UTF-8: EXIF XPTitle, else EXIF ImageDescription (cameras'
// own fillers such as "OLYMPUS DIGITAL CAMERA" do not count), else XMP
// dc:title, else XMP dc:description; empty when none.
std::string PhotoTitle(std::span<const uint8_t> exif, std::string_view xmp);

}  // namespace kv
