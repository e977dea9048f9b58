/*
 * Shows an open pop-up menu as a borderless toolkit window with one child control per menu item.
 * Mouse movement over a line highlights it through SetHot, which also clears its siblings. The
 * lines keep bare pointers to their items and read caption and enabled state at each paint, so the
 * items must outlive the window.
 */
#pragma once
// The window of an open pop-up menu and its lines; shared by the menu code and
// input dispatch.
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"

namespace plat::toolkit {

using plat::Pixmap;
using plat::Rect;

// One line of an open pop-up menu.
class TMenuLine : public TGraphicControl {
 public:
  TMenuLine(TComponent* owner, TMenuItem* item) : TGraphicControl(owner), item_(item) {}
  TMenuItem* Item() const { return item_; }
  bool hot = false;
  void MouseMove(TShiftState, int, int) override { SetHot(true); }

  // The early return keeps repeated mouse moves within one line from invalidating it each time.
  void SetHot(bool h) {
    if (h == hot) return;
    hot = h;
    if (auto* p = Parent()) {
      for (int i = 0; i < p->ControlCount(); ++i) {
        if (auto* other = dynamic_cast<TMenuLine*>(p->Controls(i)); other && other != this && h) {
          if (other->hot) {
            other->hot = false;
          }
        }
      }
    }
    Invalidate();
  }

 protected:
  void Paint() override {
    canvas_.Brush.Color = hot ? TColor(0x6A240A) : clBtnFace;
    canvas_.FillRect(ClientRect());
    canvas_.Font.Name = "MS Sans Serif";
    canvas_.Font.Height = -12;
    // Disabled is tested first, so a disabled line keeps grey text even on the dark blue
    // highlight.
    canvas_.Font.Color = !item_->Enabled ? clGray : hot ? clWhite : clBlack;
    canvas_.Brush.Style = bsClear;
    Rect e = canvas_.TextExtent(item_->Caption);
    canvas_.TextOut(18, (height_ - e.height()) / 2, item_->Caption);
  }

 private:
  TMenuItem* item_;
};

class TMenuForm : public TForm {
 public:
  explicit TMenuForm(TComponent* owner) : TForm(owner) {
    FromDefinition = false;
    IsToolkitWindow = true;
    BorderStyle = bsNone;
  }
  void PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) override {
    TCanvas c(&target, ox, oy, clip);
    c.Brush.Color = clBtnFace;
    c.FillRect(ClientRect());
    // The returned rectangle lies inside the one-pixel outer edge, so the second frame nests
    // within the first.
    Rect r = Frame3D(c, ClientRect(), clBtnFace, clBlack, 1);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
  }
};

}  // namespace plat::toolkit
