#pragma once

#include <set>
#include <string>

#include "base/message_box.h"

namespace kv {

// While alive, a text already shown goes to the message box only once: one
// user action that writes several files into the same unwritable folder
// says so once. Restores the previous message box when it goes.
class OneBoxPerAction final : public MessageBox {
 public:
  OneBoxPerAction() : previous_(Messages()) { SetMessages(this); }
  ~OneBoxPerAction() override { SetMessages(&previous_); }
  OneBoxPerAction(const OneBoxPerAction&) = delete;
  OneBoxPerAction& operator=(const OneBoxPerAction&) = delete;

  void Show(const std::string& text) override {
    if (shown_.insert(text).second) previous_.Show(text);
  }
  void ShowError(const std::string& text) override {
    if (shown_.insert(text).second) previous_.ShowError(text);
  }

 private:
  MessageBox& previous_;
  std::set<std::string> shown_;
};

}  // namespace kv
