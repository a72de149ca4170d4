#pragma once

// The panel control (TPanel): a filled area with outer and inner bevels and
// a centred caption; its children dock inside the bevels.

#include <QString>
#include <QWidget>

#include "platform/forms/click_source.h"
#include "platform/forms/form_class_binding.h"

namespace kv {

class PanelView : public ClickSource<QWidget> {
 public:
  enum class Bevel { None, Lowered, Raised, Space };
  explicit PanelView(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  void SetShowCaption(bool on);
  void SetBevelOuter(Bevel bevel);
  void SetBevelInner(Bevel bevel);
  void SetBevelWidth(int32_t width);
  void SetBorderWidth(int32_t width);
  void SetAlignment(Qt::Alignment alignment);
  // The area inside the bevels and border, where aligned children go.
  QRect InnerRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  bool show_caption_ = true;
  Bevel outer_ = Bevel::Raised;
  Bevel inner_ = Bevel::None;
  int32_t bevel_width_ = 1;
  int32_t border_width_ = 0;
  Qt::Alignment alignment_ = Qt::AlignCenter;
};

// TPanel's creation and own properties; its docked children go inside its
// bevels.
const FormClassBinding& PanelBinding();

}  // namespace kv
