#pragma once

#include "config/designed_window.h"

namespace kv {

// Builds live Qt windows from checked form trees: one widget per control,
// every property applied in text order, aligned controls docked. Needs a
// QApplication; registers the design fonts on first use.
class QtDesignedWindowFactory final : public DesignedWindowFactory {
 public:
  // Throws kv::Error ("Class %s not found", or a value that cannot be
  // applied); no window is made then.
  std::unique_ptr<DesignedWindow> Create(const FormObject& form) override;
};

}  // namespace kv
