#pragma once

// Small metafiles made by code: a 100 x 50 picture with a red rectangle over
// its left half, as a Windows and as an enhanced metafile.

#include <cstdint>
#include <initializer_list>

#include "tests/config/picture_fixture.h"

namespace kv::testing {

inline void Record(Bytes& out, uint16_t function, std::initializer_list<uint16_t> params) {
  AppendLe32(out, static_cast<uint32_t>(3 + params.size()));
  AppendLe16(out, function);
  for (const uint16_t p : params) AppendLe16(out, p);
}

// A 100 x 50 window with a red rectangle over its left half.
inline Bytes RedRectangleWmf() {
  Bytes records;
  Record(records, 0x020B, {0, 0});                  // SetWindowOrg
  Record(records, 0x020C, {50, 100});               // SetWindowExt
  Record(records, 0x02FC, {0, 0x00FF, 0x0000, 0});  // CreateBrushIndirect: solid, red
  Record(records, 0x012D, {0});                     // SelectObject
  Record(records, 0x041B, {50, 50, 0, 0});          // Rectangle: bottom, right, top, left
  Record(records, 0x0000, {});                      // end
  Bytes out;
  AppendLe32(out, 0x9AC6CDD7u);
  AppendLe16(out, 0);
  for (const uint16_t v : {0, 0, 100, 50}) AppendLe16(out, v);
  AppendLe16(out, 96);
  AppendLe32(out, 0);
  uint16_t checksum = 0;
  for (size_t i = 0; i < 20; i += 2) checksum ^= static_cast<uint16_t>(out[i] | (out[i + 1] << 8));
  AppendLe16(out, checksum);
  for (const uint16_t v : {1, 9, 0x0300}) AppendLe16(out, v);
  AppendLe32(out, static_cast<uint32_t>((18 + records.size()) / 2));
  AppendLe16(out, 1);
  AppendLe32(out, 7);
  AppendLe16(out, 0);
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

inline void EmfRecord(Bytes& out, uint32_t type, std::initializer_list<uint32_t> params) {
  AppendLe32(out, type);
  AppendLe32(out, static_cast<uint32_t>(8 + 4 * params.size()));
  for (const uint32_t p : params) AppendLe32(out, p);
}

// A 100 x 50 picture with a red rectangle over its left half.
inline Bytes RedRectangleEmf() {
  Bytes records;
  EmfRecord(records, 39, {1, 0, 0x000000FF, 0});  // CreateBrushIndirect: handle 1, solid, red
  EmfRecord(records, 37, {1});                    // SelectObject
  EmfRecord(records, 43, {0, 0, 50, 50});         // Rectangle
  EmfRecord(records, 14, {0, 16, 20});            // EOF
  Bytes out;
  const uint32_t header = 88;
  AppendLe32(out, 1);
  AppendLe32(out, header);
  for (const uint32_t v : {0u, 0u, 99u, 49u, 0u, 0u, 2645u, 1322u}) AppendLe32(out, v);
  AppendLe32(out, 0x464D4520u);
  AppendLe32(out, 0x10000);
  AppendLe32(out, static_cast<uint32_t>(header + records.size()));
  AppendLe32(out, 5);  // records
  AppendLe16(out, 2);  // handles
  AppendLe16(out, 0);
  AppendLe32(out, 0);  // description
  AppendLe32(out, 0);
  AppendLe32(out, 0);                                                     // palette entries
  for (const uint32_t v : {1024u, 768u, 270u, 203u}) AppendLe32(out, v);  // device, millimetres
  out.insert(out.end(), records.begin(), records.end());
  return out;
}

}  // namespace kv::testing
