#pragma once

#include <string>
#include <vector>

#include "base/message_box.h"

namespace kv::testing {

// Collects the texts of the message boxes shown while it is installed.
class RecordingBox : public MessageBox {
 public:
  void Show(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

}  // namespace kv::testing
