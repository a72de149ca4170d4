#pragma once

// Imports many photos on a few threads. Each worker reads one picture, makes
// its scene and writes it, so memory holds about one picture per worker
// whatever the number of photos.

#include <functional>
#include <string>
#include <vector>

#include "photo_import/photo_import.h"

namespace kv {

struct PhotoJob {
  std::string source;  // the picture file
  std::string scene;   // the scene file to write
};

struct PhotoOutcome {
  bool ok = false;
  std::string error;    // why not, when not
  ImportedPhoto photo;  // without its scene bytes, which are on disk
};

// The largest picture file read (a 24 MP photo is far smaller).
inline constexpr size_t kMaxPictureFileBytes = size_t{1} << 30;

// Imports every job on `workers` threads (at least one). `done` runs on the
// calling thread once per job, as each finishes, with the job's index.
void ImportPhotos(const std::vector<PhotoJob>& jobs, const PhotoImportOptions& options, int workers,
                  const std::function<void(size_t, const PhotoOutcome&)>& done);

// One job on the calling thread.
PhotoOutcome ImportPhotoFile(const PhotoJob& job, const PhotoImportOptions& options);

}  // namespace kv
