#include "shell/Splash.h"

// The splash window is not built yet: start-up goes straight on.
void SplashStep(const std::string&) {}
