#pragma once
// The pictures, cursors and icon compiled into the program.

// Hands the built-in table to the platform's resource lookup; call once at start.
void RegisterBuiltinResources();
