#pragma once

#include <cstdint>

#include "scene/little_endian.h"

namespace kv {

// The fields of a file record, in file order and without gaps: int32_t as
// 4 little-endian bytes, uint8_t as 1 byte. Each record names its fields
// once, for both directions.

inline const uint8_t* LoadField(const uint8_t* bytes, int32_t& field) {
  field = LoadLe32(bytes);
  return bytes + 4;
}
inline const uint8_t* LoadField(const uint8_t* bytes, uint8_t& field) {
  field = *bytes;
  return bytes + 1;
}
inline uint8_t* StoreField(uint8_t* bytes, int32_t field) {
  StoreLe32(bytes, field);
  return bytes + 4;
}
inline uint8_t* StoreField(uint8_t* bytes, uint8_t field) {
  *bytes = field;
  return bytes + 1;
}

template <class... Fields>
void LoadFields(const uint8_t* bytes, Fields&... fields) {
  ((bytes = LoadField(bytes, fields)), ...);
}

template <class... Fields>
void StoreFields(uint8_t* bytes, const Fields&... fields) {
  ((bytes = StoreField(bytes, fields)), ...);
}

}  // namespace kv
