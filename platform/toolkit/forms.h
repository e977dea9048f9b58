#pragma once
// Everything a window of the game uses: windows, timers, menus, the application.
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
