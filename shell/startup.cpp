#include "shell/startup.h"

#include <cstdint>
#include <cstdio>

#include "controls/registry.h"
#include "platform/toolkit/application.h"
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "puzzles/zettelu.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1t1.h"
#include "rooms/Game1t2.h"
#include "rooms/Game1u1.h"
#include "rooms/Game1u2.h"
#include "rooms/Game1u5.h"
#include "rooms/Game1u6.h"
#include "rooms/Game1u8.h"
#include "rooms/Game1u9.h"
#include "rooms/Game1uk.h"
#include "rooms/hut_ou.h"
#include "rooms/hut_uu.h"
#include "rooms/hutu.h"
#include "rooms/regalu.h"
#include "rooms/schaleu.h"
#include "rooms/schilderu.h"
#include "rooms/schranku.h"
#include "rooms/sesselu.h"
#include "rooms/sofau.h"
#include "rooms/tischu.h"
#include "rooms/treesu.h"
#include "rooms/turmoben.h"
#include "shell/LoadU.h"
#include "shell/Splash.h"
#include "shell/game_definitions.h"
#include "assets/builtin_resources.h"

namespace {

std::string g_module;

// Every window of the game, in creation order; the first is the main window.
// One list serves creation, lookup and clearing, so the three can never disagree.
#define PRALO_WINDOWS(X) \
  X(Bei_Brunnen_und_Tor) \
  X(Brunnen) \
  X(Tor) \
  X(down1) \
  X(down2) \
  X(down3) \
  X(underroom) \
  X(underroom_up) \
  X(Turm1) \
  X(Turm2) \
  X(UnderroomKugel) \
  X(Trees) \
  X(zettel) \
  X(Turm_oben) \
  X(sofa) \
  X(tisch) \
  X(schale) \
  X(sessel) \
  X(schrank) \
  X(regal) \
  X(schilder) \
  X(hut) \
  X(hut_u) \
  X(hut_o) \
  X(Flieger) \
  X(loading)

template <class Fn>
void ForEachReference(Fn&& fn) {
#define PRALO_REFERENCE(name) fn(#name, name);
  PRALO_WINDOWS(PRALO_REFERENCE)
#undef PRALO_REFERENCE
}

std::string ModuleName(const std::string& program_path) {
  // Either kind of slash counts: "/opt/game/pralo" gives "pralo", and a path without one is
  // returned whole.
  size_t slash = program_path.find_last_of("/\\");
  return slash == std::string::npos ? program_path : program_path.substr(slash + 1);
}

// The run-time's last word on an error that escaped start-up.
void FatalReport(const char* class_name, const std::string& message) {
  // Sixteen hex digits and the terminator take 17 of these bytes. The address shown is that of
  // BuildGame, not of the place that threw.
  char address[32];
  std::snprintf(address, sizeof address, "%016llX",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&BuildGame)));
  ShowMessageBox("Anwendungsfehler", std::string("Exception ") + class_name + " in Modul " + g_module + " bei " +
                                         address + ".\n" + message);
}

}  // namespace

bool BuildGame(const std::string& program_path) {
  RegisterBuiltinResources();
  InitToolkit(program_path);
  Application->PaintAhead().SetBudget(kPaintAheadBudget);
  g_module = ModuleName(program_path);
  RegisterGameControls();
  RegisterClassInfo(&TSplashScreen::StaticClass());
  RegisterGameDefinitions();
  SplashStep(program_path);
  Application->Title = "PRALO";
  try {
    ForEachReference([](const char*, auto*& ref) {
      Application->CreateForm(ref);
      // The splash's film keeps moving while the windows are built.
      Application->AdvanceMedia();
    });
  } catch (const Exception& e) {
    FatalReport(e.ClassName(), e.Message());
    return false;
  } catch (const std::exception& e) {
    FatalReport("Exception", e.what());
    return false;
  }
  return true;
}

bool StartGame(const std::string& program_path) {
  if (!BuildGame(program_path)) return false;
  HoldSplash();
  Application->ShowMainForm();
  // The loop's first messages: what the start room's coming left waiting, such as the splash's release.
  Application->ProcessMessages();
  return true;
}

void EndGame() {
  // The splash goes first, while the toolkit still exists.
  EndSplash();
  // The application owns every window; freeing it stops their sounds and closes their devices.
  DoneToolkit();
  // The windows are gone by now, so the globals would dangle if they kept their values.
  ForEachReference([](const char*, auto*& ref) { ref = nullptr; });
}

int RunGame(const std::string& program_path) {
  if (!BuildGame(program_path)) {
    EndGame();
    return 1;
  }
  HoldSplash();
  Application->Run();
  EndGame();
  return 0;
}

std::vector<std::pair<std::string, TForm*>> RegisteredWindows() {
  std::vector<std::pair<std::string, TForm*>> out;
  // After EndGame the names are still listed, each with a null window.
  ForEachReference([&](const char* name, auto* ref) { out.emplace_back(name, ref); });
  return out;
}
