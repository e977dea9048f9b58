/*
 * Describes the menu classes to the property system and opens and closes the pop-up window. Popup
 * passes to the application, which builds a form with one line per visible item, registers it,
 * creates its backend window, then paints and shows it. The registered form and open_menu_ are set
 * and cleared together, and opening closes the previous menu first, so one menu is open at a time.
 */
#include "platform/toolkit/menus.h"

#include <algorithm>

#include "platform/toolkit/application.h"
#include "platform/toolkit/menu_window.h"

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

// A parent that is not a TPopupMenu is ignored. The order of these calls becomes the order of the
// lines on screen.
void TMenuItem::SetParentComponent(TComponent* parent) {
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

// ---- the open menu ---------------------------------------------------------------------------

// The menu's window with a line for each visible item, at (x, y) or as near
// as the screen allows.
TForm* TApplication::MakeMenuForm(TPopupMenu* menu, int x, int y) {
  auto* f = new TMenuForm(nullptr);
  int width = 60, top = 3;
  TCanvas measure;
  // Must match the font TMenuLine::Paint sets, or captions would be measured at the wrong width.
  measure.Font.Name = "MS Sans Serif";
  measure.Font.Height = -12;
  for (TMenuItem* item : menu->Items) {
    // A caption 100 pixels wide gives a window of 148 and a line of 142; with text starting at 18,
    // 24 pixels remain on its right.
    if (item->Visible) width = std::max(width, measure.TextExtent(item->Caption).width() + 48);
  }
  for (TMenuItem* item : menu->Items) {
    if (!item->Visible) continue;
    auto* line = new TMenuLine(f, item);
    line->SetParent(f);
    line->SetBounds(3, top, width - 6, 19);
    top += 19;
  }
  f->SetBounds(0, 0, width, top + 3);
  int sw, sh;
  plat::backend().screen_size(sw, sh);
  // The lower bound is applied last, so a menu larger than the screen starts at 0. With a screen
  // 800 wide and a menu of 148, x = 700 becomes 652.
  f->screen_x_ = std::max(0, std::min(x, sw - f->Width()));
  f->screen_y_ = std::max(0, std::min(y, sh - f->Height()));
  f->placed_ = true;
  return f;
}

void TApplication::OpenPopup(TPopupMenu* menu, int x, int y) {
  // Must come before SetMenu, since ClosePopup finds the old form through the registration that
  // SetMenu replaces.
  ClosePopup();
  TForm* f = MakeMenuForm(menu, x, y);
  windows_.SetMenu(f);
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
  // Painted before it is made visible, so the window does not appear without its picture.
  f->PaintNow();
  plat::backend().set_visible(f->id_, true);
  windows_.Apply();
  mouse_.UpdateCursor();
}

void TApplication::ClosePopup() {
  TForm* f = windows_.Menu();
  if (!f) return;
  // The form has no owner, so it is deleted here. The window list and mouse routing must let go of
  // it first, or they would keep a dangling pointer.
  windows_.SetMenu(nullptr);
  open_menu_ = nullptr;
  mouse_.FormGone(f);
  delete f;
  windows_.Apply();
}
