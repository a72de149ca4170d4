#pragma once

#include <cstddef>
#include <cstdint>

// The first byte of a picture-file fuzz input picks the file's extension,
// so every decoder is reached through the loader's choice by extension.
inline constexpr const char* kPictureExtensions[] = {".bmp", ".gif",  ".png",  ".jpg",
                                                     ".dib", ".JPEG", ".jfif", ".txt"};
inline constexpr size_t kPictureExtensionCount = sizeof(kPictureExtensions) / sizeof(kPictureExtensions[0]);

inline uint8_t PictureExtensionByte(const char* ext) {
  for (size_t i = 0; i < kPictureExtensionCount; ++i) {
    const char* a = kPictureExtensions[i];
    const char* b = ext;
    while (*a != 0 && *a == *b) ++a, ++b;
    if (*a == 0 && *b == 0) return static_cast<uint8_t>(i);
  }
  return 0;
}
