/*
 * Imports photos on worker threads. Each worker claims the next job index under the mutex,
 * converts that file with ImportPhotoFile outside the lock, and queues the outcome. Only the
 * calling thread takes outcomes off the queue and calls done, once per job, in the order the jobs
 * finish rather than the order they were given. ImportPhotoFile catches every std::exception, so a
 * failed photo arrives as text in outcome.error rather than ending the pool.
 */
#include "photo_import/import_pool.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "base/error.h"
#include "base/regular_file.h"
#include "base/text.h"

namespace kv {

PhotoOutcome ImportPhotoFile(const PhotoJob& job, const PhotoImportOptions& options) {
  PhotoOutcome outcome;
  try {
    RegularFile file(job.source);
    if (!file.IsOpen()) throw Error(file.Reason());
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (file.Size() > static_cast<int64_t>(kMaxPictureFileBytes)) throw Error("the file is too large for a picture");
    std::vector<uint8_t> bytes;
    if (!file.ReadAll(bytes)) throw Error("the file cannot be read");
    outcome.photo = ImportPhoto(bytes, NamePart(job.source), options);
    // The source bytes are freed before the scene is written, so they are not held alongside the
    // imported photo.
    bytes = {};
    std::FILE* out = std::fopen(job.scene.c_str(), "wb");
    if (!out) throw Error("cannot write " + job.scene);
    const std::vector<uint8_t>& scene = outcome.photo.scene;
    const bool written = std::fwrite(scene.data(), 1, scene.size(), out) == scene.size();
    if (std::fclose(out) != 0 || !written) throw Error("cannot write " + job.scene);
    // The scene bytes are dropped once they are on disk, so queued outcomes waiting for done do
    // not keep them.
    outcome.photo.scene = {};
    outcome.ok = true;
  } catch (const std::bad_alloc&) {
    // std::bad_alloc is caught before std::exception because it is one too.
    outcome.error = "not enough memory to decode it";
  } catch (const std::exception& e) {
    outcome.error = e.what();
  }
  return outcome;
}

void ImportPhotos(const std::vector<PhotoJob>& jobs, const PhotoImportOptions& options, int workers,
                  const std::function<void(size_t, const PhotoOutcome&)>& done) {
  std::mutex mutex;
  std::condition_variable finished;
  std::deque<std::pair<size_t, PhotoOutcome>> outcomes;
  // next is the only job cursor, read and advanced solely under mutex, so each index is claimed by
  // exactly one worker.
  size_t next = 0;
  const auto work = [&] {
    for (;;) {
      size_t index = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (next >= jobs.size()) return;
        index = next++;
      }
      PhotoOutcome outcome = ImportPhotoFile(jobs[index], options);
      const std::lock_guard<std::mutex> lock(mutex);
      outcomes.emplace_back(index, std::move(outcome));
      finished.notify_one();
    }
  };
  std::vector<std::thread> threads;
  // At least one worker even when workers is zero or negative, and never more workers than jobs.
  // With no jobs, no thread starts and the loop below ends at once.
  const size_t count = std::min(jobs.size(), static_cast<size_t>(std::max(1, workers)));
  for (size_t i = 0; i < count; ++i) threads.emplace_back(work);
  for (size_t reported = 0; reported < jobs.size(); ++reported) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate also covers outcomes queued before this wait began and spurious wakeups.
    finished.wait(lock, [&] { return !outcomes.empty(); });
    auto [index, outcome] = std::move(outcomes.front());
    outcomes.pop_front();
    lock.unlock();
    // done runs on the calling thread without the lock, so workers keep queuing outcomes while it
    // works.
    done(index, outcome);
  }
  // By the time every job has been reported, each worker has found next at or past jobs.size() or
  // is about to, so these joins return.
  for (auto& thread : threads) thread.join();
}

}  // namespace kv
