/*
 * Turns the arguments and two environment values into one Options record, and supplies the help
 * and version texts. The environment is read first and the arguments are then applied left to
 * right over it, so a valid argument replaces what a variable set. Bad environment values only
 * leave a warning in the message, while a bad argument ends parsing with the Fail action. Nothing
 * is printed here; the caller acts on the action and message.
 */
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
  // The length limit comes before the conversion, so atoi never sees a number too large for an
  // int. Leading zeros pass: "002" gives 2, while "+2" and "1.5" fail on their first non-digit.
  if (text.empty() || text.size() > 3) return 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
  }
  int v = std::atoi(text.c_str());
  return v >= 1 && v <= plat::kMaxWindowScale ? v : 0;
}

std::string Range() { return "eine ganze Zahl von 1 bis " + std::to_string(plat::kMaxWindowScale); }

}  // namespace

Options ParseOptions(const std::vector<std::string>& args, const char* env_scale, const char* env_fullscreen) {
  Options o;
  std::string scale_warning, mode_warning;
  if (env_scale) {
    // A rejected value leaves 0 here, which is also the default meaning the desktop's own factor.
    o.scale = ParseScale(env_scale);
    if (!o.scale) {
      scale_warning = std::string("PRALO_SCALE=\"") + env_scale + "\" ist nicht " + Range() +
                      "; es gilt der Faktor des Desktops.";
    }
  }
  if (env_fullscreen) {
    const std::string v = env_fullscreen;
    if (v == "1") {
      o.mode = Options::Fullscreen;
    } else if (v != "0" && !v.empty()) {
      mode_warning = "PRALO_FULLSCREEN=\"" + v + "\" ist weder 1 noch 0; das Spiel startet ohne Vollbild.";
    }
  }
  // Fullscreen and a window exclude each other; the command line wins over the
  // variable, whose garbage is still worth a word.
  const char* mode_option = nullptr;
  // Only options set mode_option, so the first one may replace the variable's mode. Repeating the
  // same mode is accepted; a different one is refused with both values untouched, so the error can
  // name the earlier option.
  auto set_mode = [&](Options::Mode m, const char* name) -> bool {
    if (mode_option && o.mode != m) return false;
    o.mode = m;
    mode_option = name;
    return true;
  };
  // Replaces the message, so warnings gathered so far are dropped.
  auto fail = [&o](const std::string& text) {
    o.action = Options::Fail;
    o.message = text + " (Hilfe: pralo --help)";
    return o;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Returns at once: "--help --foo" shows the help, but "--foo --help" fails on the first
    // argument.
    if (a == "--help" || a == "-h") {
      o.action = Options::Help;
      return o;
    }
    if (a == "--version") {
      o.action = Options::Version;
      return o;
    }
    if (a == "--fullscreen" || a == "-f" || a == "--window") {
      const bool full = a != "--window";
      if (!set_mode(full ? Options::Fullscreen : Options::Window, a.c_str()))
        return fail(a + " und " + mode_option + " schließen einander aus.");
      continue;
    }
    if (a == "--window-mode" || a.rfind("--window-mode=", 0) == 0) {
      std::string mode;
      if (a == "--window-mode") {
        if (i + 1 >= args.size()) return fail("--window-mode braucht einen Wert: desktop, fullscreen oder window.");
        // Takes the next argument whatever it looks like, so "--window-mode --help" fails with
        // "--help" as the unknown mode.
        mode = args[++i];
      } else {
        // 14 is the length of "--window-mode=".
        mode = a.substr(14);
      }
      Options::Mode m;
      if (mode == "desktop") {
        m = Options::Desktop;
      } else if (mode == "fullscreen") {
        m = Options::Fullscreen;
      } else if (mode == "window") {
        m = Options::Window;
      } else {
        return fail("--window-mode \"" + mode + "\": erwartet ist desktop, fullscreen oder window.");
      }
      if (!set_mode(m, "--window-mode")) return fail("--window-mode " + mode + " und " + mode_option + " schließen einander aus.");
      continue;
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
    // A repeated scale is no conflict: after "--scale 2 --scale 3" the factor is 3.
    o.scale = scale;
    scale_warning.clear();  // the command line overrides the environment
  }
  o.message = scale_warning;
  // With both warnings present, the second starts its own line with its own prefix; a lone warning
  // carries none.
  if (!mode_warning.empty()) o.message += (o.message.empty() ? "" : "\nPRALO: ") + mode_warning;
  return o;
}

std::string HelpText() {
  return "Aufruf: pralo [--scale N] [--fullscreen | --window | --window-mode M]\n"
         "PRALO, ein kleines Abenteuerspiel: Brunnen, Tor, Turm und ein Notenschloss.\n"
         "\n"
         "  --scale N        jedes Fenster N-fach vergrößert (" + Range() + ");\n"
         "                   ohne Angabe gilt der Faktor des Desktops (Xft.dpi, GDK_SCALE)\n"
         "  -f, --fullscreen das ganze Spiel bildschirmfüllend in einem Fenster\n"
         "  --window         das ganze Spiel in einem Fenster, das sich frei vergrößern lässt\n"
         "                   (etwa für kachelnde Fenstermanager)\n"
         "  --window-mode M  desktop (ein Fenster je Raum, nur unter X11), fullscreen oder window\n"
         "  --help           diese Hilfe\n"
         "  --version        die Version\n"
         "\n"
         "Alt+Eingabe oder F11 wechselt jederzeit zwischen Vollbild und Fenstern.\n"
         "Ohne X11 (Wayland, Konsole) zeigt sich das Spiel immer in einem Fenster.\n"
         "Umgebung: PRALO_SCALE=N wirkt wie --scale N, PRALO_FULLSCREEN=1 wie --fullscreen.\n"
         "Das Spiel liest seine Daten aus dem Arbeitsverzeichnis; der Starter \"pralo\"\n"
         "eines installierten Pakets wechselt selbst dorthin.\n"
         "Beenden: Strg+Q in jedem Fenster, oder rechte Maustaste im Startbild, \"Beenden\".\n";
}

std::string VersionText() { return std::string("PRALO ") + PRALO_VERSION + "\n"; }
