/*
 * Describes menu items and pop-up menus to the property system, and opens and closes the single
 * menu window. Items join their menu through SetParentComponent; Popup passes the menu to
 * OpenPopup, which builds a form with a line for each visible item, places it and creates its
 * backend window. While it is open, menu_window_ routes input to it, and ClosePopup undoes all
 * this.
 */
#include "platform/toolkit/forms.h"

#include <algorithm>

#include "platform/toolkit/menu_window.h"

using plat::Millis;
using plat::Pixmap;
using plat::Rect;
using plat::toolkit::TMenuForm;
using plat::toolkit::TMenuLine;

// ---- menus -------------------------------------------------------------------------------

const ClassInfo& TMenuItem::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TMenuItem";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TMenuItem>();
    i.props = {props::Str<TMenuItem>("Caption", [](TMenuItem* m) { return m->Caption; },
                                     [](TMenuItem* m, const std::string& s) { m->Caption = s; }),
               props::Bool<TMenuItem>("Enabled", [](TMenuItem* m) { return m->Enabled; },
                                      [](TMenuItem* m, bool v) { m->Enabled = v; }, true),
               props::Bool<TMenuItem>("Visible", [](TMenuItem* m) { return m->Visible; },
                                      [](TMenuItem* m, bool v) { m->Visible = v; }, true),
               props::EventProp<TMenuItem>("OnClick", &TMenuItem::OnClick)};
    return i;
  }();
  return info;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  // Any other kind of parent is ignored. The order of these calls becomes the order of the lines.
  if (auto* m = dynamic_cast<TPopupMenu*>(parent)) {
    Menu = m;
    m->Items.push_back(this);
  }
}

const ClassInfo& TPopupMenu::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TPopupMenu";
    i.parent = &TComponent::StaticClass();
    i.create = Creator<TPopupMenu>();
    i.props = {props::Bool<TPopupMenu>("AutoPopup", [](TPopupMenu* m) { return m->AutoPopup; },
                                       [](TPopupMenu* m, bool v) { m->AutoPopup = v; }, true)};
    return i;
  }();
  return info;
}

void TPopupMenu::Popup(int x, int y) { Application->OpenPopup(this, x, y); }

// ---- menus ----------------------------------------------------------------------------------------

void TApplication::OpenPopup(TPopupMenu* menu, int x, int y) {
  // Only one menu is open at a time; the earlier form is deleted before its pointer is
  // overwritten.
  ClosePopup();
  auto* f = new TMenuForm(nullptr);
  int width = 60, top = 3;
  TCanvas measure;
  measure.Font.Name = "MS Sans Serif";
  measure.Font.Height = -12;
  for (TMenuItem* item : menu->Items) {
    if (!item->Visible) continue;
    // The widest caption decides: 100 pixels of text give a width of 148, and captions of 12 or
    // less keep the minimum of 60.
    width = std::max(width, measure.TextExtent(item->Caption).width() + 48);
  }
  for (TMenuItem* item : menu->Items) {
    if (!item->Visible) continue;
    auto* line = new TMenuLine(f, item);
    line->SetParent(f);
    line->SetBounds(3, top, width - 6, 19);
    top += 19;
  }
  // With three visible items the lines start at 3, 22 and 41, top ends at 60 and the form is 63
  // high.
  f->SetBounds(0, 0, width, top + 3);
  int sw, sh;
  plat::backend().screen_size(sw, sh);
  // Pushed back onto the screen: 148 wide at x 1000 on a 1024 screen moves to 876. The outer max
  // makes a menu larger than the screen start at 0.
  f->screen_x_ = std::max(0, std::min(x, sw - f->Width()));
  f->screen_y_ = std::max(0, std::min(y, sh - f->Height()));
  f->placed_ = true;
  menu_window_ = f;
  open_menu_ = menu;
  f->visible_ = true;
  plat::WindowSetup setup;
  setup.kind = plat::WindowKind::PopupMenu;
  setup.x = f->screen_x_;
  setup.y = f->screen_y_;
  setup.width = f->Width();
  setup.height = f->Height();
  plat::backend().create_window(f->id_, setup);
  f->created_in_backend_ = true;
  // Painted while still hidden, so the window has its picture when it appears.
  f->PaintNow();
  plat::backend().set_visible(f->id_, true);
  ApplyStack();
  UpdateCursor();
}

void TApplication::ClosePopup() {
  if (!menu_window_) return;
  TForm* f = menu_window_;
  // The shared pointers are cleared before the delete, hover_ included, so that ApplyStack and
  // later input cannot reach the freed form.
  menu_window_ = nullptr;
  open_menu_ = nullptr;
  if (hover_ && hover_->ParentForm() == f) hover_ = nullptr;
  delete f;
  ApplyStack();
}
