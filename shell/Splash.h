#pragma once
// The splash window shown while the game's windows are built.
#include <string>

// Runs once, before the application gets its title.
void SplashStep(const std::string& program_path);
