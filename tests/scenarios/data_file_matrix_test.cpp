// Every data file the game reads, missing, empty, cut in half, replaced by
// garbage, or garbage behind a valid header: the error report the player sees
// (or none), what the game does with the file, and the game going on.
// A file that a new room or puzzle reads joins kFiles and kRows.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/media/audio_log.h"
#include "puzzles/Game1u3.h"
#include "rooms/Game1u1.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

enum class Damage { Missing, Empty, Truncated, Garbage, GarbageBody };

const char* Name(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Truncated: return "truncated";
    case Damage::Garbage: return "garbage";
    case Damage::GarbageBody: return "garbage body";
  }
  return "";
}

// What the player notices besides the report.
enum class After {
  BirdsSing,           // the start room's sound starts
  BirdsSilent,         // it stays silent, the cursors are there
  BirdsSilentNoArrows, // silent, and the create handler stopped before the cursors
  OpenGateShown,       // the start room shows the loaded picture
  PictureKept,         // the start room keeps the picture it had
  StartUpEnds,         // the last-resort report; no room is shown
};

struct DataFile {
  const char* name;
  std::vector<uint8_t> (*good)();
  size_t header;  // bytes of a valid header that GarbageBody keeps
};

std::vector<uint8_t> BirdSound() { return Wav(22050); }
std::vector<uint8_t> OpenGate() {
  return Bmp(632, 472, [](int x, int y) { return plat::rgb(200, (x * 3) & 255, (y * 5) & 255); });
}

const DataFile kFiles[] = {
    {"vogel.wav", BirdSound, 44},
    {"bild1o.bmp", OpenGate, 54},
    {"Ahgeez.mid", Midi, 14},
};

std::vector<uint8_t> Damaged(const DataFile& f, Damage d) {
  std::vector<uint8_t> b = f.good();
  std::mt19937 rng(1234);
  switch (d) {
    case Damage::Missing:
    case Damage::Empty: return {};
    case Damage::Truncated: b.resize(b.size() / 2); return b;
    case Damage::Garbage:
      for (uint8_t& c : b) c = uint8_t(rng());
      return b;
    case Damage::GarbageBody:
      for (size_t i = f.header; i < b.size(); ++i) b[i] = uint8_t(rng());
      return b;
  }
  return b;
}

struct Row {
  const char* file;
  Damage damage;
  const char* report;  // the error report's text, "" for none
  After after;
};

const std::string kFatal = "Anwendungsfehler";

const Row kRows[] = {
    // Read when the start room is created; a sound that cannot play stays silent.
    {"vogel.wav", Damage::Missing, "Datei vogel.wav kann nicht geöffnet werden.", After::BirdsSilentNoArrows},
    {"vogel.wav", Damage::Empty, "", After::BirdsSilent},
    {"vogel.wav", Damage::Truncated, "", After::BirdsSing},
    {"vogel.wav", Damage::Garbage, "", After::BirdsSilent},
    {"vogel.wav", Damage::GarbageBody, "", After::BirdsSing},
    // Read at each return to the start room while the gate is open.
    {"bild1o.bmp", Damage::Missing, "Datei bild1o.bmp kann nicht geöffnet werden.", After::PictureKept},
    {"bild1o.bmp", Damage::Empty, "Bitmap ist ungültig.", After::PictureKept},
    {"bild1o.bmp", Damage::Truncated, "Bitmap ist ungültig.", After::PictureKept},
    {"bild1o.bmp", Damage::Garbage, "Bitmap ist ungültig.", After::PictureKept},
    {"bild1o.bmp", Damage::GarbageBody, "", After::OpenGateShown},  // any bytes are pixels
    // Opened while the room below the gate is built: start-up ends.
    {"Ahgeez.mid", Damage::Missing, "Die Datei Ahgeez.mid wurde nicht gefunden", After::StartUpEnds},
    {"Ahgeez.mid", Damage::Empty, "Das Dateiformat von Ahgeez.mid wird nicht unterstützt", After::StartUpEnds},
    {"Ahgeez.mid", Damage::Truncated, "Die Datei Ahgeez.mid ist beschädigt oder unvollständig", After::StartUpEnds},
    {"Ahgeez.mid", Damage::Garbage, "Das Dateiformat von Ahgeez.mid wird nicht unterstützt", After::StartUpEnds},
    {"Ahgeez.mid", Damage::GarbageBody, "Die Datei Ahgeez.mid ist beschädigt oder unvollständig",
     After::StartUpEnds},
};

class DataFileMatrixTest : public GameTest {
 protected:
  // The game from scratch with every file good but `row`'s.
  void Prepare(const Row& row) {
    EndGame();
    StandInsForMissingPictures();
    for (const DataFile& f : kFiles) {
      if (f.name == std::string(row.file)) {
        if (row.damage == Damage::Missing) {
          std::filesystem::remove(f.name);
        } else {
          WriteFile(f.name, Damaged(f, row.damage));
        }
      } else {
        WriteFile(f.name, f.good());
      }
    }
    plat::media::clear_audio_log();
  }

  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const ErrorReport& r : Application->Reports)
      out.push_back(r.caption == kFatal ? r.text.substr(r.text.find(".\n") + 2) : r.text);
    return out;
  }

  bool BirdsStarted() {
    for (const auto& e : plat::media::audio_log())
      if (e.kind == "sound-start" && e.file == "vogel.wav") return true;
    return false;
  }

  // The start room's picture, top left quarter.
  std::vector<plat::Pixel> StartPicture() {
    const plat::Pixmap& img = driver.image(Bei_Brunnen_und_Tor);
    std::vector<plat::Pixel> out;
    for (int y = 0; y < img.height / 2; y += 7)
      for (int x = 0; x < img.width / 2; x += 7) out.push_back(img.at(x, y));
    return out;
  }
};

TEST_F(DataFileMatrixTest, EveryDataFileDamagedEveryWay) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.file) + ", " + Name(row.damage));
    Prepare(row);
    const std::vector<std::string> expected =
        *row.report ? std::vector<std::string>{row.report} : std::vector<std::string>{};

    if (row.after == After::StartUpEnds) {
      EXPECT_FALSE(BuildGame("/usr/games/pralo"));
      EXPECT_EQ(Reports(), expected);
      ASSERT_FALSE(Application->Reports.empty());
      EXPECT_EQ(Application->Reports[0].caption, kFatal);
      for (TForm* f : driver.stack()) EXPECT_EQ(f->Name, "SplashScreenForm") << "no room was shown";
      continue;
    }
    ASSERT_TRUE(BuildGame("/usr/games/pralo"));
    std::vector<plat::Pixel> before;
    if (std::string(row.file) == "bild1o.bmp") {
      // The gate is open; the player looks at the fountain and comes back.
      Application->ShowMainForm();
      before = StartPicture();
      Tor->dooropen->SetCaption("true");
      driver.click(Bei_Brunnen_und_Tor, 532, 332);
      EXPECT_EQ(driver.active(), Window("Brunnen"));
      driver.click(Window("Brunnen"), 320, 455);
    } else {
      Application->ShowMainForm();
    }
    EXPECT_EQ(Reports(), expected);
    EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);

    switch (row.after) {
      case After::BirdsSing:
      case After::BirdsSilent:
      case After::BirdsSilentNoArrows:
        EXPECT_EQ(BirdsStarted(), row.after == After::BirdsSing);
        EXPECT_EQ(Screen->HasCursor(8), row.after != After::BirdsSilentNoArrows);
        break;
      case After::OpenGateShown:
      case After::PictureKept:
        EXPECT_EQ(StartPicture() == before, row.after == After::PictureKept);
        break;
      case After::StartUpEnds:
        break;
    }
    // The game goes on: to the fountain and back.
    driver.click(Bei_Brunnen_und_Tor, 532, 332);
    driver.click(Window("Brunnen"), 320, 455);
    EXPECT_EQ(Stack(), std::vector<std::string>{"Bei_Brunnen_und_Tor"});
    EXPECT_EQ(Reports().size(), expected.size() + (row.after == After::PictureKept ? 1 : 0))
        << "each return to the start room reads the picture again";
  }
}

}  // namespace
