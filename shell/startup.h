#pragma once
// Start-up, the window registry and the end of the game.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class TForm;

// What the loop may keep of hidden rooms painted ahead: eight rooms.
constexpr size_t kPaintAheadBudget = size_t(8) * 640 * 480 * 4;

// The toolkit, the splash, the title and every window, in their fixed order.
// False when building a window failed: the last-resort box has been shown.
bool BuildGame(const std::string& program_path);
// BuildGame, then the main window shown as the loop would show it.
bool StartGame(const std::string& program_path);
// Releases every window and the toolkit; the registry is empty afterwards.
void EndGame();
// The whole game; the process's exit code.
int RunGame(const std::string& program_path);
// Whether start-up shows the splash, with its film, for this program.
bool SplashWanted(const std::string& program_path);

// The registry in creation order: window name and the window it refers to.
std::vector<std::pair<std::string, TForm*>> RegisteredWindows();
