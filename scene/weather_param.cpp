/*
 * Converts a TWeatherParam record to and from bytes through one field list used by both
 * directions. FromBytes asserts at compile time that the six fields' sizes sum to kRecordSize.
 */
#include "scene/weather_param.h"

#include "scene/record_fields.h"

namespace kv {
namespace {

// Calls op with the record's fields in file order.
template <class Param, class Op>
void Fields(Param& w, Op op) {
  op(w.Kind, w.Amount, w.SpeedIndex, w.Angle, w.DropLength, w.Opacity);
}

}  // namespace

TWeatherParam TWeatherParam::FromBytes(const uint8_t* bytes) {
  TWeatherParam w;
  Fields(w, [bytes](auto&... fields) {
    static_assert((0 + ... + sizeof(fields)) == kRecordSize);
    LoadFields(bytes, fields...);
  });
  return w;
}

void TWeatherParam::ToBytes(uint8_t* bytes) const {
  Fields(*this, [bytes](const auto&... fields) { StoreFields(bytes, fields...); });
}

}  // namespace kv
