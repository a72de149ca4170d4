/*
 * Lets config tests run designed windows with no screen. FakeFactory builds a FakeWindow from each
 * form tree and hands out queued Scripts in the order windows are created. The window flattens the
 * tree into FakeControls. Each control carries a FakeGrid and a FakePreview that only its class
 * name lets out. ShowModal runs the show handler, then the script, then Close. FakeServices owns
 * the factory and a FakeDesktop and records each request the config code makes, so tests can check
 * it afterwards.
 */
#pragma once

// Designed windows without a screen: controls made from the form tree's
// objects (class, name, Tag), grids and previews that record what they are
// given, and a window whose modal run plays a script of user steps.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "config/config_services.h"
#include "config/designed_window.h"

namespace kv::testing {

class FakeGrid : public ThumbnailGridView {
 public:
  // A new list resets every state: all items unchecked and enabled, one entry per file. The
  // accessors below use at(), so an index outside the last list throws std::out_of_range.
  void SetFiles(const std::vector<std::string>& list) override {
    files = list;
    checked.assign(list.size(), false);
    enabled.assign(list.size(), true);
  }
  bool Checked(int32_t i) const override { return checked.at(static_cast<size_t>(i)); }
  void SetChecked(int32_t i, bool value) override { checked.at(static_cast<size_t>(i)) = value; }
  bool ItemEnabled(int32_t i) const override { return enabled.at(static_cast<size_t>(i)); }
  void SetItemEnabled(int32_t i, bool value) override { enabled.at(static_cast<size_t>(i)) = value; }
  void SetOnSelectItem(std::function<void(int32_t)> handler) override { onSelect = std::move(handler); }
  // Records the selection before calling the handler, so the handler can read selected. With no
  // handler set, only the record changes.
  void SelectItem(int32_t i) override {
    selected = i;
    if (onSelect) onSelect(i);
  }
  void Repaint() override { ++repaints; }

  std::vector<std::string> files;
  std::vector<bool> checked, enabled;
  std::function<void(int32_t)> onSelect;
  int32_t selected = -1;
  int repaints = 0;
};

class FakePreview : public PreviewView {
 public:
  void ShowFile(const std::string& path) override {
    if (fail) throw Error("Cannot read " + path);
    shown.push_back(path);
  }
  std::vector<std::string> shown;
  bool fail = false;
};

class FakeControl : public DesignedControl {
 public:
  FakeControl(std::string name, std::string className, int32_t tag, bool visible)
      : name_(std::move(name)), class_(std::move(className)), tag_(tag), visible_(visible) {}
  std::string Name() const override { return name_; }
  std::string ClassName() const override { return class_; }
  int32_t Tag() const override { return tag_; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  void SetClickHandler(std::function<void()> handler) override { click_ = std::move(handler); }
  void MakeEditable() override { editable = true; }
  void RepaintActivePage() override { ++pageRepaints; }
  // Both fakes exist on every control, but only a control whose class name SameText matches hands
  // one out. Any other control returns null.
  ThumbnailGridView* AsThumbnailGrid() override {
    return SameText(class_, "TKVThumbnail2") ? &grid : nullptr;
  }
  PreviewView* AsPreview() override { return SameText(class_, "TKVPreview") ? &preview : nullptr; }

  bool Clickable() const { return static_cast<bool>(click_); }
  void Click() {
    if (click_) click_();
  }

  bool editable = false;
  int pageRepaints = 0;
  FakeGrid grid;
  FakePreview preview;

 private:
  std::string name_, class_;
  int32_t tag_;
  bool visible_;
  std::function<void()> click_;
};

class FakeWindow;
// What the user does while a window is shown; the window closes afterwards
// (by its title-bar button) unless a step closed it.
using Script = std::function<void(FakeWindow&)>;

class FakeWindow : public DesignedWindow {
 public:
  explicit FakeWindow(const FormObject& form) : name_(form.name) {
    for (const FormObject& child : form.children) Add(child);
  }
  std::string Name() const override { return name_; }
  std::vector<DesignedControl*> Controls() override {
    std::vector<DesignedControl*> list;
    for (auto& c : controls_) list.push_back(c.get());
    return list;
  }
  void SetOnShow(std::function<void()> handler) override { onShow_ = std::move(handler); }
  void SetOnClose(std::function<void()> handler) override { onClose_ = std::move(handler); }
  // onShow_ and onClose_ must be set before ShowModal, since calling an empty std::function throws
  // std::bad_function_call. A script that calls Close stops the closing call here, so the window
  // itself does not run onClose_ a second time.
  void ShowModal() override {
    shown = true;
    onShow_();
    if (script) script(*this);
    if (!closed) Close();
  }
  void Close() override {
    closed = true;
    onClose_();
  }

  // Matches the name exactly and returns the first control with that name, in the tree's
  // depth-first order.
  FakeControl& Control(const std::string& name) {
    for (auto& c : controls_)
      if (c->Name() == name) return *c;
    throw Error("no control " + name);
  }

  bool shown = false;
  bool closed = false;
  Script script;

 private:
  // Adds the object before its children, so controls_ holds the tree depth-first with each parent
  // ahead of its children. The window's own form object is not a control. A missing Tag counts as
  // 0 and a missing Visible as true.
  void Add(const FormObject& object) {
    const FormProperty* tag = object.Find("Tag");
    const FormProperty* visible = object.Find("Visible");
    controls_.push_back(std::make_unique<FakeControl>(object.name, object.className,
                                                      tag ? static_cast<int32_t>(tag->value.integer) : 0,
                                                      visible ? visible->value.boolean : true));
    for (const FormObject& child : object.children) Add(child);
  }

  std::string name_;
  std::vector<std::unique_ptr<FakeControl>> controls_;
  std::function<void()> onShow_, onClose_;
};

class FakeFactory : public DesignedWindowFactory {
 public:
  // Once the queue is empty, windows get no script and just show and close.
  std::unique_ptr<DesignedWindow> Create(const FormObject& form) override {
    auto window = std::make_unique<FakeWindow>(form);
    if (!scripts.empty()) {
      window->script = std::move(scripts.front());
      scripts.pop_front();
    }
    created.push_back(form.name);
    return window;
  }
  std::deque<Script> scripts;
  std::vector<std::string> created;  // names of the windows made
};

class FakeDesktop : public DesktopWallpaper {
 public:
  // The path is recorded even when the desktop refuses it. An empty refuse means success with an
  // empty reason.
  bool Apply(const std::string& path, std::string& reason) override {
    applied.push_back(path);
    reason = refuse;
    return refuse.empty();
  }
  std::vector<std::string> applied;
  std::string refuse;
};

class FakeServices : public ConfigServices {
 public:
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return answerYes;
  }
  void OpenDocument(const std::string& target) override { opened.push_back(target); }
  void RunShow(TKVCProject& project) override { shows.push_back(project); }
  DesktopWallpaper* Desktop() override { return noDesktop ? nullptr : &desktop; }
  // The state is recorded as it was passed in, before editSettings changes it. The caller's copy
  // carries those edits whatever settingsOk returns.
  bool RunSettingsDialog(SettingsDialogState& state) override {
    dialogs.push_back(state);
    if (editSettings) editSettings(state);
    return settingsOk;
  }
  void SetApplicationTitle(const std::string& title) override { titles.push_back(title); }
  DesignedWindowFactory& Windows() override { return factory; }

  FakeFactory factory;
  FakeDesktop desktop;
  bool answerYes = true;
  bool noDesktop = false;
  bool settingsOk = true;
  std::function<void(SettingsDialogState&)> editSettings;
  std::vector<std::string> questions, opened, titles;
  std::vector<TKVCProject> shows;
  std::vector<SettingsDialogState> dialogs;
};

}  // namespace kv::testing
