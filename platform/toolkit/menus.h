#pragma once
// Pop-up menus and their items.
#include <string>
#include <vector>
#include "platform/toolkit/controls.h"

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
  Event<TNotifySig> OnClick;
  TComponent* Menu = nullptr;  // the pop-up menu it stands in
  void SetParentComponent(TComponent* parent) override;
  TComponent* GetParentComponent() const override { return Menu; }
  void Click() { OnClick(this); }
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
  static const ClassInfo& StaticClass();
  const ClassInfo& Class() const override { return StaticClass(); }
  std::vector<TMenuItem*> Items;
  bool AutoPopup = true;
  // Opens the menu with its top left at (x, y) on the screen.
  void Popup(int x, int y);
};
