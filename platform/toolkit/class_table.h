#pragma once
// Every toolkit class a window definition may name, with the header that
// declares it: InitToolkit registers each, formc includes its header. A new
// toolkit control is added here and nowhere else.
#define PRALO_TOOLKIT_CLASSES(X)              \
  X(TImage, "platform/toolkit/extctrls.h")    \
  X(TLabel, "platform/toolkit/stdctrls.h")    \
  X(TPanel, "platform/toolkit/extctrls.h")    \
  X(TButton, "platform/toolkit/stdctrls.h")   \
  X(TBitBtn, "platform/toolkit/buttons.h")    \
  X(TTimer, "platform/toolkit/extctrls.h")    \
  X(TMenuItem, "platform/toolkit/menus.h")    \
  X(TPopupMenu, "platform/toolkit/menus.h")   \
  X(TMediaPlayer, "platform/toolkit/MPlayer.h")
