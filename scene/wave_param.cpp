/*
 * Reads and writes a TWaveParam record through a single field list shared by both directions, so
 * loading and storing keep the same order, padding included. FromBytes also asserts at compile
 * time that the field sizes add up to kRecordSize.
 */
#include "scene/wave_param.h"

#include "scene/record_fields.h"

namespace kv {
namespace {

// Calls op with the record's fields in file order.
template <class Param, class Op>
void Fields(Param& p, Op op) {
  op(p.Amplitude, p.WaveCount, p.Speed, p.Direction, p.Horizontal, p.Vertical, p.Perspective, p.Padding1, p.Period,
     p.ColumnJitter, p.Reserved, p.Reflection, p.Padding2[0], p.Padding2[1]);
}

}  // namespace

TWaveParam TWaveParam::FromBytes(const uint8_t* bytes) {
  TWaveParam p;
  Fields(p, [bytes](auto&... fields) {
    static_assert((0 + ... + sizeof(fields)) == kRecordSize);
    LoadFields(bytes, fields...);
  });
  return p;
}

void TWaveParam::ToBytes(uint8_t* bytes) const {
  Fields(*this, [bytes](const auto&... fields) { StoreFields(bytes, fields...); });
}

}  // namespace kv
