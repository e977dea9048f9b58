#pragma once
// Everything a window of the game may use: windows, the standard controls,
// timers, menus, the application.
#include "platform/toolkit/application.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/extctrls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/stdctrls.h"
