/*
 * Parses a scene file in a fixed order: signature, title, note and preview JPEG, then, for Read
 * only, the water-area records, mask words, background JPEG, legacy sound name, weather record and
 * an optional tail of sound slots and trailer text. Every read goes through one TMyStream whose
 * buffer is the loader's file_, so the picture spans stay views into bytes the loader owns. Clear
 * drops everything from an earlier read before a new one starts. The Get methods decode or convert
 * the stored bytes on demand.
 */
#include "scene/file_loader.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "image/jpeg_codec.h"
#include "scene/little_endian.h"
#include "scene/area_mask.h"
#include "scene/my_stream.h"

namespace kv {
namespace {

// A text is a 32-bit length followed by that many bytes, taken as they are, with no terminator or
// conversion.
std::string ReadText(TMyStream& stream) {
  const int32_t n = stream.ReadInteger();
  if (n < 0) throw Error("Damaged scene file: negative text length");
  const std::span<const uint8_t> text = stream.ReadSpan(n);
  return std::string(text.begin(), text.end());
}

// Returns a view, not a copy; it stays valid only while file_ holds the bytes, which is why the
// loader cannot be copied.
std::span<const uint8_t> ReadPicture(TMyStream& stream) {
  const int32_t n = stream.ReadInteger();
  if (n < 0) throw Error("Damaged scene file: negative picture length");
  return stream.ReadSpan(n);
}

}  // namespace

// Move-assigning a fresh loader resets every member, including the buffer and the spans into it.
void TFileLoader::Clear() { *this = TFileLoader(); }

void TFileLoader::ReadHead(TMyStream& stream) {
  if (stream.ReadSignature() != kSignature) throw Error("Incorrect Project File!");
  title_ = ReadText(stream);
  note_ = ReadText(stream);
  preview_ = ReadPicture(stream);
}

void TFileLoader::ReadHeader(const std::string& fileName) {
  Clear();
  // The stream fills file_, so the spans ReadHead takes stay valid after the stream is gone.
  TMyStream stream(fileName, file_);
  ReadHead(stream);
}

void TFileLoader::Read(const std::string& fileName) {
  Clear();
  TMyStream stream(fileName, file_);
  ReadHead(stream);

  const int32_t k = stream.ReadInteger();
  // The count bounds the writes into areas_, which holds 4 records; areas beyond k keep their
  // cleared defaults.
  if (k < 0 || k > kMaxAreas) {
    throw Error("Damaged scene file: " + std::to_string(k) + " water areas (0 to 4 allowed)");
  }
  for (int32_t i = 0; i < k; ++i) {
    uint8_t record[TWaveParam::kRecordSize];
    stream.ReadBuffer(record, sizeof(record));
    areas_[static_cast<size_t>(i)] = TWaveParam::FromBytes(record);
  }

  const int32_t m = stream.ReadInteger();
  if (m < 2) throw Error("Damaged scene file: " + std::to_string(m) + " area mask words (at least 2)");
  // Compared by division so that m * 4 is only formed once it is known to fit; when too few bytes
  // are left, this gives the stream's end-of-file error before mask_ is resized.
  if (m > stream.Remaining() / 4) throw Error("Read beyond end of file");
  const uint8_t* words = stream.ReadSpan(int64_t{m} * 4).data();
  mask_.resize(static_cast<size_t>(m));
  // Words are stored little-endian and converted one by one.
  for (size_t i = 0; i < mask_.size(); ++i) mask_[i] = LoadLe32(words + i * 4);

  background_ = ReadPicture(stream);
  legacy_sound_ = ReadText(stream);
  // The weather record has a fixed size, so this read is exact and fails if the file ends sooner.
  stream.ReadBuffer(weather_.data(), static_cast<int64_t>(weather_.size()));

  // The tail is optional; whatever of it is there is taken, a short or
  // damaged tail ends the read quietly.
  try {
    // Any byte after the weather record marks the sound slots as present. A file ending exactly
    // there keeps has_sound_slots_ false, and the trailer read then fails into the catch.
    if (stream.Remaining() > 0) {
      has_sound_slots_ = true;
      for (int32_t slot = 0; slot < TSoundRecord::kSlotCount; ++slot) {
        uint8_t* target = sounds_.data() + static_cast<size_t>(slot) * TSoundRecord::kRecordSize;
        // A short last slot is still copied as far as the file goes; the throw then ends the tail,
        // while earlier full slots and has_sound_slots_ stay set.
        const int64_t available = std::min<int64_t>(stream.Remaining(), TSoundRecord::kRecordSize);
        stream.ReadBuffer(target, available);
        if (available < TSoundRecord::kRecordSize) throw Error("Read beyond end of file");
      }
    }
    trailer_text_ = ReadText(stream);
  } catch (const Error&) {
    // Only the trailer is discarded; sound bytes read before the failure are kept.
    trailer_text_.clear();
  }
}

void TFileLoader::GetPreview(Bitmap32& bitmap) const { DecodeJpeg(preview_, bitmap); }

void TFileLoader::GetBackground(Bitmap32& bitmap) const { DecodeJpeg(background_, bitmap); }

void TFileLoader::GetMask(Bitmap32& bitmap) const { DecodeAreaMask(mask_, bitmap); }

void TFileLoader::GetWaterAreas(std::array<TWaveParam, 4>& areas) const { areas = areas_; }

void TFileLoader::GetWeather(TWeatherParam& weather) const { weather = TWeatherParam::FromBytes(weather_.data()); }

// Slots are built from consecutive fixed-size records; slots the file did not hold come from zero
// bytes, since Clear resets sounds_.
void TFileLoader::GetSounds(TSoundSlots& slots) const {
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i] = TSoundRecord::FromBytes(sounds_.data() + i * TSoundRecord::kRecordSize);
  }
}

}  // namespace kv
