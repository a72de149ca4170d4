#pragma once

// What the configuration window's behaviour needs of a live designed window
// and its controls. The Qt implementation lives in platform/; tests drive the
// behaviour with fakes. Every call is made on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/form_object.h"

namespace kv {

// The thumbnail grid (TKVThumbnail2) as the window uses it.
class ThumbnailGridView {
 public:
  virtual ~ThumbnailGridView() = default;
  // Shows these files (the list is copied); lays out, builds thumbnails,
  // marks every item enabled, repaints. Check flags stay as they were.
  virtual void SetFiles(const std::vector<std::string>& files) = 0;
  virtual bool Checked(int32_t index) const = 0;
  virtual void SetChecked(int32_t index, bool checked) = 0;
  virtual bool ItemEnabled(int32_t index) const = 0;
  virtual void SetItemEnabled(int32_t index, bool enabled) = 0;
  // Raised with the item index when a cell becomes the current one.
  virtual void SetOnSelectItem(std::function<void(int32_t)> handler) = 0;
  // Makes the cell of the item current (which raises the selection event).
  virtual void SelectItem(int32_t index) = 0;
  virtual void Repaint() = 0;
};

// The preview pane (TKVPreview).
class PreviewView {
 public:
  virtual ~PreviewView() = default;
  // Shows the file scaled to the control's size; throws kv::Error when the
  // picture cannot be read (the control keeps what it showed).
  virtual void ShowFile(const std::string& path) = 0;
};

// One control of a designed window, in creation order.
class DesignedControl {
 public:
  virtual ~DesignedControl() = default;
  virtual std::string Name() const = 0;
  // The class as one of the eighteen names, in their canonical spelling
  // ("TLabel", "TKVThumbnail2", "TTabSheet" ...).
  virtual std::string ClassName() const = 0;
  virtual int32_t Tag() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // Runs `handler` on a click (every class may be given one; the window
  // behaviour decides which are).
  virtual void SetClickHandler(std::function<void()> handler) = 0;
  // TEdit: made editable. Other classes: nothing.
  virtual void MakeEditable() {}
  // TPageControl: repaints its active page. Other classes: nothing.
  virtual void RepaintActivePage() {}
  // The control's grid or preview facet; nullptr for other classes.
  virtual ThumbnailGridView* AsThumbnailGrid() { return nullptr; }
  virtual PreviewView* AsPreview() { return nullptr; }
};

// A live top-level designed window, framed and centred, not yet shown,
// owning its controls.
class DesignedWindow {
 public:
  virtual ~DesignedWindow() = default;
  // The window's Name (from its form text).
  virtual std::string Name() const = 0;
  // Every control, depth first in creation order; owned by the window.
  virtual std::vector<DesignedControl*> Controls() = 0;
  // Runs when the window is shown (before the first paint) and when it
  // closes (by Close, the title-bar button, Escape or the host).
  virtual void SetOnShow(std::function<void()> handler) = 0;
  virtual void SetOnClose(std::function<void()> handler) = 0;
  // Shows the window modally over the current one; returns once it closed.
  virtual void ShowModal() = 0;
  // Asks the window to close (FormClose runs, ShowModal returns).
  virtual void Close() = 0;
};

// Creates live windows from checked form trees (ReadFormText).
class DesignedWindowFactory {
 public:
  virtual ~DesignedWindowFactory() = default;
  // Throws kv::Error when a property value cannot be applied.
  virtual std::unique_ptr<DesignedWindow> Create(const FormObject& form) = 0;
};

}  // namespace kv
