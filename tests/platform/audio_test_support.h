#pragma once

// Sound files and a music-notify counter for the SDL device tests.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <fstream>
#include <string>

#include "platform/input_router.h"
#include "saver/platform_interfaces.h"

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

// A show input that only counts music notifications.
class NotifyCounter final : public ShowInput {
 public:
  void MouseMove(int32_t, int32_t) override {}
  void MouseDown() override {}
  void MouseUp() override {}
  void KeyDown(int32_t) override {}
  void KeyPress(uint32_t) override {}
  void MusicNotify() override { ++notifies; }
  void HostClose() override {}
  int notifies = 0;
};

// Pumps the router's messages until `input` was notified or `ms` passed.
inline void PumpUntilNotified(InputRouter& router, const NotifyCounter& input, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (input.notifies == 0 && timer.elapsed() < ms) {
    router.BeginPump();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    router.EndPump();
  }
}

}  // namespace kv::test
