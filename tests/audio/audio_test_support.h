#pragma once

// Sound files and a music-notify counter for the SDL device tests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

namespace kv::test {

// Writes a 16-bit mono WAV tone of `seconds` into the test's temporary
// folder; returns its path.
inline std::string WriteTone(const std::string& name, double seconds) {
  const std::string path = ::testing::TempDir() + name;
  const int rate = 22050;
  const auto count = static_cast<uint32_t>(seconds * rate);
  std::string data;
  for (uint32_t i = 0; i < count; ++i) {
    const auto v = static_cast<int16_t>(8000 * std::sin(i * 0.1));
    data.push_back(static_cast<char>(v & 0xFF));
    data.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string file = "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVEfmt " + u32(16) +
                           u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
                           u32(static_cast<uint32_t>(data.size())) + data;
  std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
  return path;
}

// Counts the music device's track-end calls, and those that came on a
// thread other than the application's.
struct NotifyCounter {
  std::function<void()> Hook() {
    return [this] {
      ++notifies;
      if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offMainThread;
    };
  }
  int notifies = 0;
  int offMainThread = 0;
};

// Processes the application's events until `counter` was notified or `ms`
// passed.
inline void PumpUntilNotified(const NotifyCounter& counter, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (counter.notifies == 0 && timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

}  // namespace kv::test
