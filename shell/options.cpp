#include "shell/options.h"

#include <cerrno>
#include <cstdlib>

#include "platform/core/backend.h"

#ifndef PRALO_VERSION
#define PRALO_VERSION "0"
#endif

namespace {

// A whole factor from 1 to the largest any screen needs; 0 for anything else.
int ParseScale(const std::string& text) {
  if (text.empty() || text.size() > 3) return 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
  }
  int v = std::atoi(text.c_str());
  return v >= 1 && v <= plat::kMaxWindowScale ? v : 0;
}

std::string Range() { return "eine ganze Zahl von 1 bis " + std::to_string(plat::kMaxWindowScale); }

}  // namespace

Options ParseOptions(const std::vector<std::string>& args, const char* env_scale) {
  Options o;
  if (env_scale) {
    o.scale = ParseScale(env_scale);
    if (!o.scale) {
      o.message = std::string("PRALO_SCALE=\"") + env_scale + "\" ist nicht " + Range() +
                  "; es gilt der Faktor des Desktops.";
    }
  }
  auto fail = [&o](const std::string& text) {
    o.action = Options::Fail;
    o.message = text + " (Hilfe: pralo --help)";
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.action = Options::Help;
      return o;
    }
    if (a == "--version") {
      o.action = Options::Version;
      return o;
    }
    std::string value;
    if (a == "--scale") {
      if (i + 1 >= args.size()) return fail("--scale braucht einen Wert: " + Range() + ".");
      value = args[++i];
    } else if (a.rfind("--scale=", 0) == 0) {
      value = a.substr(8);
    } else {
      return fail("Unbekannte Angabe \"" + a + "\".");
    }
    int scale = ParseScale(value);
    if (!scale) return fail("--scale \"" + value + "\": erwartet ist " + Range() + ".");
    o.scale = scale;
    o.message.clear();  // the command line overrides the environment
  }
  return o;
}

std::string HelpText() {
  return "Aufruf: pralo [--scale N]\n"
         "PRALO, ein kleines Abenteuerspiel: Brunnen, Tor, Turm und ein Notenschloss.\n"
         "\n"
         "  --scale N    jedes Fenster N-fach vergrößert (" + Range() + ");\n"
         "               ohne Angabe gilt der Faktor des Desktops (Xft.dpi, GDK_SCALE)\n"
         "  --help       diese Hilfe\n"
         "  --version    die Version\n"
         "\n"
         "Umgebung: PRALO_SCALE=N wirkt wie --scale N.\n"
         "Das Spiel liest seine Daten aus dem Arbeitsverzeichnis; der Starter \"pralo\"\n"
         "eines installierten Pakets wechselt selbst dorthin.\n"
         "Beenden: Strg+Q in jedem Fenster, oder rechte Maustaste im Startbild, \"Beenden\".\n";
}

std::string VersionText() { return std::string("PRALO ") + PRALO_VERSION + "\n"; }
