#pragma once

// Little-endian integers in picture files. The caller has checked that the
// bytes lie inside the data.

#include <cstdint>

namespace kv {

inline uint32_t ReadLe16(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}
inline uint32_t ReadLe32(const uint8_t* p) { return ReadLe16(p) | (ReadLe16(p + 2) << 16); }
inline int32_t ReadLeS16(const uint8_t* p) { return static_cast<int16_t>(ReadLe16(p)); }
inline int32_t ReadLeS32(const uint8_t* p) { return static_cast<int32_t>(ReadLe32(p)); }

}  // namespace kv
