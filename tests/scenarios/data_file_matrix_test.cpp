// Every data file the game reads, missing, empty, cut in half, replaced by
// garbage, or garbage behind a valid header: the error report the player sees
// (or none), what the game does with the file, and the game going on. Each
// row starts a new game with only its file damaged, walks to the room that
// uses the file and does there what uses it, as a player would.
// A file that a new room or puzzle reads joins kScenes and kRows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/core/datafile.h"
#include "tests/common/audio_log.h"
#include "puzzles/Game1u4.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1uk.h"
#include "shell/Splash.h"
#include "tests/common/damaged_files.h"
#include "tests/puzzles/gate_fixture.h"

using namespace gatetest;
using testkit::Damage;

namespace {

// What the player notices besides the report.
enum class After {
  BirdsSing,            // the start room's sound starts
  BirdsSilent,          // it stays silent, the cursors are there
  BirdsSilentNoArrows,  // silent, and the create handler stopped before the cursors
  OpenGateShown,        // the start room shows the loaded picture
  PictureKept,          // the start room keeps the picture it had
  StartUpEnds,          // the last-resort report; no room is shown
  SelectorShowsBytes,   // the selector's note moved on; its picture is whatever the bytes make
  SelectorPictureKept,  // the note moved on; the selector still shows the note before
  NoteRecorded,         // the key sounds and its digit is recorded
  NoteNotRecorded,      // no digit: the sequence is as before
  ClicksHeard,          // random notes, selector clicks sound
  ClicksSilent,         // random notes, selector clicks are silent
  DefinitionNotes,      // the creation stopped: the definition's notes, silent clicks
  GateOpens,            // open, "open.wav" heard, the lock gone
  OpeningEndsAtSound,   // closed, flag still "true", nothing shown or hidden
  OpeningEndsAtPicture, // the exit strip below shown, the rest not
  GateCloses,           // closed, "close.wav" heard, the lock back
  ClosingEndsAtSound,   // open, flag "false", the exit strip below kept
  ClosingEndsAtPicture, // flag "false", the exit strip below gone, the passage still there
  ClosingEndsAtStart,   // "close.bmp" shown, the start room's picture kept, the passage still there
  MelodyQuiet,          // the melody opened but has nothing to play; the loop does not spin
  FilmPlays,            // the panel shows the film and closes at its end
  FilmRefused,          // the panel stays hidden, the closer stays off
  FilmPlaysOn,          // the panel shows the film for minutes; a click on it hides it
  HutLoops,             // the hut's sound starts in the upper hut
  HutSilent,
  SphereSounds,         // three plays of "kugel.wav"
  SphereSilent,
  SplashWithoutFilm,    // no film, the report under the default title, the splash gone all the same
  SplashWithFilm,       // the film played, no report, the splash gone
};

// The ways a file is used, each a walk from the start room.
enum class Scene {
  StartRoom,      // created with the start room, heard when it is shown
  ReturnToStart,  // read when the start room is activated with the gate flag set
  NotePicture,    // loaded when a selector turns to its note
  NoteSound,      // opened when a key sounds its note
  ClickSound,     // loaded when the gate is created
  Opening,        // read when the gate opens
  Closing,        // read when the gate closes
  Melody,         // opened while the room below the gate is built
  Film,           // opened when the sphere in the field is clicked
  HutSound,       // loaded when the upper hut is created
  SphereSound,    // loaded when the sphere room is created
  SplashFilm,     // opened when the splash is activated
};

struct DataFile {
  const char* name;  // '?' stands for each note letter
  Scene scene;
};

const DataFile kScenes[] = {
    {"vogel.wav", Scene::StartRoom},  {"bild1o.bmp", Scene::ReturnToStart}, {"?.BMP", Scene::NotePicture},
    {"?.WAV", Scene::NoteSound},      {"Klick.wav", Scene::ClickSound},     {"open.wav", Scene::Opening},
    {"open.bmp", Scene::Opening},     {"close.wav", Scene::Closing},        {"close.bmp", Scene::Closing},
    {"bild1c.bmp", Scene::Closing},   {"Ahgeez.mid", Scene::Melody},        {"Video.avi", Scene::Film},
    {"hut.wav", Scene::HutSound},     {"kugel.wav", Scene::SphereSound},    {"P.avi", Scene::SplashFilm},
};

struct Row {
  const char* file;  // '?' stands for each note letter of `letters`, also in the reports
  Damage damage;
  std::vector<std::string> reports;  // the error reports' texts in order, none for {}
  After after;
  const char* letters = "CDEFGAH";
};

const std::string kFatal = "Anwendungsfehler";

const Row kRows[] = {
    // Read when the start room is created; a sound that cannot play stays silent.
    {"vogel.wav", Damage::Missing, {"Datei vogel.wav kann nicht geöffnet werden."}, After::BirdsSilentNoArrows},
    {"vogel.wav", Damage::Empty, {}, After::BirdsSilent},
    {"vogel.wav", Damage::Truncated, {}, After::BirdsSing},
    {"vogel.wav", Damage::Garbage, {}, After::BirdsSilent},
    {"vogel.wav", Damage::GarbageBody, {}, After::BirdsSing},
    {"vogel.wav", Damage::NotAFile, {"Datei vogel.wav kann nicht geöffnet werden."}, After::BirdsSilentNoArrows},
    {"vogel.wav", Damage::Huge, {}, After::BirdsSilent},  // 25 hours at its rate: longer than a sound plays
    // Read at each return to the start room while the gate is open.
    {"bild1o.bmp", Damage::Missing, {"Datei bild1o.bmp kann nicht geöffnet werden."}, After::PictureKept},
    {"bild1o.bmp", Damage::Empty, {"Bitmap ist ungültig."}, After::PictureKept},
    {"bild1o.bmp", Damage::Truncated, {"Bitmap ist ungültig."}, After::PictureKept},
    {"bild1o.bmp", Damage::Garbage, {"Bitmap ist ungültig."}, After::PictureKept},
    {"bild1o.bmp", Damage::GarbageBody, {}, After::OpenGateShown},  // any bytes are pixels
    {"bild1o.bmp", Damage::NotAFile, {"Datei bild1o.bmp kann nicht geöffnet werden."}, After::PictureKept},
    {"bild1o.bmp", Damage::Huge, {"Bitmap ist ungültig."}, After::PictureKept},
    {"bild1o.bmp", Damage::Bomb, {"Bitmap ist ungültig."}, After::PictureKept},
    // The selector pictures: the note moves on before its picture is loaded.
    {"?.BMP", Damage::Missing, {"Datei ?.BMP kann nicht geöffnet werden."}, After::SelectorPictureKept},
    {"?.BMP", Damage::Empty, {"Bitmap ist ungültig."}, After::SelectorPictureKept},
    {"?.BMP", Damage::Truncated, {"Bitmap ist ungültig."}, After::SelectorPictureKept},
    {"?.BMP", Damage::Garbage, {"Bitmap ist ungültig."}, After::SelectorPictureKept},
    {"?.BMP", Damage::GarbageBody, {}, After::SelectorShowsBytes},
    {"?.BMP", Damage::NotAFile, {"Datei ?.BMP kann nicht geöffnet werden."}, After::SelectorPictureKept},
    {"?.BMP", Damage::Huge, {"Bitmap ist ungültig."}, After::SelectorPictureKept},
    {"?.BMP", Damage::Bomb, {"Bitmap ist ungültig."}, After::SelectorPictureKept},
    // The key sounds: a key whose sound cannot be opened records nothing. The
    // gate's entry opens "C.wav" too, by that name.
    {"C.WAV", Damage::Missing, {"Die Datei C.wav wurde nicht gefunden.", "Die Datei C.WAV wurde nicht gefunden."},
     After::NoteNotRecorded},
    {"C.WAV", Damage::Empty,
     {"Das Dateiformat von C.wav wird nicht unterstützt.", "Das Dateiformat von C.WAV wird nicht unterstützt."},
     After::NoteNotRecorded},
    {"C.WAV", Damage::Truncated, {}, After::NoteRecorded},
    {"C.WAV", Damage::Garbage,
     {"Das Dateiformat von C.wav wird nicht unterstützt.", "Das Dateiformat von C.WAV wird nicht unterstützt."},
     After::NoteNotRecorded},
    {"C.WAV", Damage::GarbageBody, {}, After::NoteRecorded},
    {"C.WAV", Damage::NotAFile,
     {"Die Datei C.wav kann nicht geöffnet werden.", "Die Datei C.WAV kann nicht geöffnet werden."},
     After::NoteNotRecorded},
    {"C.WAV", Damage::Huge, {}, After::NoteRecorded},  // 12 hours of silence
    {"?.WAV", Damage::Missing, {"Die Datei ?.WAV wurde nicht gefunden."}, After::NoteNotRecorded, "DEFGAH"},
    {"?.WAV", Damage::Empty, {"Das Dateiformat von ?.WAV wird nicht unterstützt."}, After::NoteNotRecorded, "DEFGAH"},
    {"?.WAV", Damage::Truncated, {}, After::NoteRecorded, "DEFGAH"},
    {"?.WAV", Damage::Garbage, {"Das Dateiformat von ?.WAV wird nicht unterstützt."}, After::NoteNotRecorded,
     "DEFGAH"},
    {"?.WAV", Damage::GarbageBody, {}, After::NoteRecorded, "DEFGAH"},
    {"?.WAV", Damage::NotAFile, {"Die Datei ?.WAV kann nicht geöffnet werden."}, After::NoteNotRecorded, "DEFGAH"},
    {"?.WAV", Damage::Huge, {}, After::NoteRecorded, "DEFGAH"},
    // The click sound: only a missing one stops the gate's creation.
    {"Klick.wav", Damage::Missing, {"Datei Klick.wav kann nicht geöffnet werden."}, After::DefinitionNotes},
    {"Klick.wav", Damage::Empty, {}, After::ClicksSilent},
    {"Klick.wav", Damage::Truncated, {}, After::ClicksHeard},
    {"Klick.wav", Damage::Garbage, {}, After::ClicksSilent},
    {"Klick.wav", Damage::GarbageBody, {}, After::ClicksHeard},
    {"Klick.wav", Damage::NotAFile, {"Datei Klick.wav kann nicht geöffnet werden."}, After::DefinitionNotes},
    {"Klick.wav", Damage::Huge, {}, After::ClicksHeard},
    // The opening ends at the step whose file fails.
    {"open.wav", Damage::Missing, {"Die Datei open.wav wurde nicht gefunden."}, After::OpeningEndsAtSound},
    {"open.wav", Damage::Empty, {"Das Dateiformat von open.wav wird nicht unterstützt."}, After::OpeningEndsAtSound},
    {"open.wav", Damage::Truncated, {}, After::GateOpens},
    {"open.wav", Damage::Garbage, {"Das Dateiformat von open.wav wird nicht unterstützt."}, After::OpeningEndsAtSound},
    {"open.wav", Damage::GarbageBody, {}, After::GateOpens},
    {"open.wav", Damage::NotAFile, {"Die Datei open.wav kann nicht geöffnet werden."}, After::OpeningEndsAtSound},
    {"open.wav", Damage::Huge, {}, After::GateOpens},
    {"open.bmp", Damage::Missing, {"Datei open.bmp kann nicht geöffnet werden."}, After::OpeningEndsAtPicture},
    {"open.bmp", Damage::Empty, {"Bitmap ist ungültig."}, After::OpeningEndsAtPicture},
    {"open.bmp", Damage::Truncated, {"Bitmap ist ungültig."}, After::OpeningEndsAtPicture},
    {"open.bmp", Damage::Garbage, {"Bitmap ist ungültig."}, After::OpeningEndsAtPicture},
    {"open.bmp", Damage::GarbageBody, {}, After::GateOpens},
    {"open.bmp", Damage::NotAFile, {"Datei open.bmp kann nicht geöffnet werden."}, After::OpeningEndsAtPicture},
    {"open.bmp", Damage::Huge, {"Bitmap ist ungültig."}, After::OpeningEndsAtPicture},
    {"open.bmp", Damage::Bomb, {"Bitmap ist ungültig."}, After::OpeningEndsAtPicture},
    // So does the closing.
    {"close.wav", Damage::Missing, {"Die Datei close.wav wurde nicht gefunden."}, After::ClosingEndsAtSound},
    {"close.wav", Damage::Empty, {"Das Dateiformat von close.wav wird nicht unterstützt."}, After::ClosingEndsAtSound},
    {"close.wav", Damage::Truncated, {}, After::GateCloses},
    {"close.wav", Damage::Garbage, {"Das Dateiformat von close.wav wird nicht unterstützt."},
     After::ClosingEndsAtSound},
    {"close.wav", Damage::GarbageBody, {}, After::GateCloses},
    {"close.wav", Damage::NotAFile, {"Die Datei close.wav kann nicht geöffnet werden."}, After::ClosingEndsAtSound},
    {"close.wav", Damage::Huge, {}, After::GateCloses},
    {"close.bmp", Damage::Missing, {"Datei close.bmp kann nicht geöffnet werden."}, After::ClosingEndsAtPicture},
    {"close.bmp", Damage::Empty, {"Bitmap ist ungültig."}, After::ClosingEndsAtPicture},
    {"close.bmp", Damage::Truncated, {"Bitmap ist ungültig."}, After::ClosingEndsAtPicture},
    {"close.bmp", Damage::Garbage, {"Bitmap ist ungültig."}, After::ClosingEndsAtPicture},
    {"close.bmp", Damage::GarbageBody, {}, After::GateCloses},
    {"close.bmp", Damage::NotAFile, {"Datei close.bmp kann nicht geöffnet werden."}, After::ClosingEndsAtPicture},
    {"close.bmp", Damage::Huge, {"Bitmap ist ungültig."}, After::ClosingEndsAtPicture},
    {"close.bmp", Damage::Bomb, {"Bitmap ist ungültig."}, After::ClosingEndsAtPicture},
    {"bild1c.bmp", Damage::Missing, {"Datei bild1c.bmp kann nicht geöffnet werden."}, After::ClosingEndsAtStart},
    {"bild1c.bmp", Damage::Empty, {"Bitmap ist ungültig."}, After::ClosingEndsAtStart},
    {"bild1c.bmp", Damage::Truncated, {"Bitmap ist ungültig."}, After::ClosingEndsAtStart},
    {"bild1c.bmp", Damage::Garbage, {"Bitmap ist ungültig."}, After::ClosingEndsAtStart},
    {"bild1c.bmp", Damage::GarbageBody, {}, After::GateCloses},
    {"bild1c.bmp", Damage::NotAFile, {"Datei bild1c.bmp kann nicht geöffnet werden."}, After::ClosingEndsAtStart},
    {"bild1c.bmp", Damage::Huge, {"Bitmap ist ungültig."}, After::ClosingEndsAtStart},
    {"bild1c.bmp", Damage::Bomb, {"Bitmap ist ungültig."}, After::ClosingEndsAtStart},
    // Opened while the room below the gate is built: start-up ends. A melody
    // that opens with nothing to play must not be played again every tick.
    {"Ahgeez.mid", Damage::Missing, {"Die Datei Ahgeez.mid wurde nicht gefunden"}, After::StartUpEnds},
    {"Ahgeez.mid", Damage::Empty, {"Das Dateiformat von Ahgeez.mid wird nicht unterstützt"}, After::StartUpEnds},
    {"Ahgeez.mid", Damage::Truncated, {"Die Datei Ahgeez.mid ist beschädigt oder unvollständig"}, After::StartUpEnds},
    {"Ahgeez.mid", Damage::Garbage, {"Das Dateiformat von Ahgeez.mid wird nicht unterstützt"}, After::StartUpEnds},
    {"Ahgeez.mid", Damage::GarbageBody, {"Die Datei Ahgeez.mid ist beschädigt oder unvollständig"},
     After::StartUpEnds},
    {"Ahgeez.mid", Damage::Hollow, {}, After::MelodyQuiet},
    {"Ahgeez.mid", Damage::NotAFile, {"Die Datei Ahgeez.mid kann nicht geöffnet werden"}, After::StartUpEnds},
    {"Ahgeez.mid", Damage::Huge, {"Die Datei Ahgeez.mid ist zu groß oder zu lang zum Abspielen"}, After::StartUpEnds},
    // The film in the field: a film that cannot be opened leaves the room idle.
    {"Video.avi", Damage::Missing, {"Die Datei Video.avi wurde nicht gefunden."}, After::FilmRefused},
    {"Video.avi", Damage::Empty, {"Das Dateiformat von Video.avi wird nicht unterstützt."}, After::FilmRefused},
    {"Video.avi", Damage::Truncated, {}, After::FilmPlays},  // what is there plays
    {"Video.avi", Damage::Garbage, {"Das Dateiformat von Video.avi wird nicht unterstützt."}, After::FilmRefused},
    {"Video.avi", Damage::GarbageBody, {"Die Datei Video.avi ist beschädigt oder unvollständig."}, After::FilmRefused},
    {"Video.avi", Damage::NotAFile, {"Die Datei Video.avi kann nicht geöffnet werden."}, After::FilmRefused},
    {"Video.avi", Damage::Huge, {"Die Datei Video.avi ist beschädigt oder unvollständig."}, After::FilmRefused},
    {"Video.avi", Damage::HugeFilm, {}, After::FilmPlaysOn},
    {"Video.avi", Damage::HugePictures, {"Die Datei Video.avi ist zu groß oder zu lang zum Abspielen."}, After::FilmRefused},
    // The rooms' own sounds, loaded at start-up.
    {"hut.wav", Damage::Missing, {"Datei hut.wav kann nicht geöffnet werden."}, After::HutSilent},
    {"hut.wav", Damage::Empty, {}, After::HutSilent},
    {"hut.wav", Damage::Truncated, {}, After::HutLoops},
    {"hut.wav", Damage::Garbage, {}, After::HutSilent},
    {"hut.wav", Damage::GarbageBody, {}, After::HutLoops},
    {"hut.wav", Damage::NotAFile, {"Datei hut.wav kann nicht geöffnet werden."}, After::HutSilent},
    {"hut.wav", Damage::Huge, {}, After::HutSilent},
    {"kugel.wav", Damage::Missing, {"Datei kugel.wav kann nicht geöffnet werden."}, After::SphereSilent},
    {"kugel.wav", Damage::Empty, {}, After::SphereSilent},
    {"kugel.wav", Damage::Truncated, {}, After::SphereSounds},
    {"kugel.wav", Damage::Garbage, {}, After::SphereSilent},
    {"kugel.wav", Damage::GarbageBody, {}, After::SphereSounds},
    {"kugel.wav", Damage::NotAFile, {"Datei kugel.wav kann nicht geöffnet werden."}, After::SphereSilent},
    {"kugel.wav", Damage::Huge, {}, After::SphereSilent},
    // The splash's film, under the default title: the title is not set yet.
    {"P.avi", Damage::Missing, {"Die Datei P.avi wurde nicht gefunden."}, After::SplashWithoutFilm},
    {"P.avi", Damage::Empty, {"Das Dateiformat von P.avi wird nicht unterstützt."}, After::SplashWithoutFilm},
    {"P.avi", Damage::Truncated, {"Die Datei P.avi ist beschädigt oder unvollständig."}, After::SplashWithoutFilm},
    {"P.avi", Damage::Garbage, {"Das Dateiformat von P.avi wird nicht unterstützt."}, After::SplashWithoutFilm},
    {"P.avi", Damage::GarbageBody, {"Die Datei P.avi ist beschädigt oder unvollständig."}, After::SplashWithoutFilm},
    {"P.avi", Damage::NotAFile, {"Die Datei P.avi kann nicht geöffnet werden."}, After::SplashWithoutFilm},
    {"P.avi", Damage::Huge, {"Die Datei P.avi ist beschädigt oder unvollständig."}, After::SplashWithoutFilm},
    {"P.avi", Damage::HugeFilm, {}, After::SplashWithFilm},
    {"P.avi", Damage::HugePictures, {"Die Datei P.avi ist zu groß oder zu lang zum Abspielen."}, After::SplashWithoutFilm},
};

std::string WithLetter(std::string s, char letter) {
  std::replace(s.begin(), s.end(), '?', letter);
  return s;
}

const char* const S = "Bei_Brunnen_und_Tor";

// A film of a second with a tone under it; the field plays it.
const std::vector<uint8_t>& FieldFilm() {
  static const std::vector<uint8_t> b = [] {
    std::vector<plat::Pixel> frames;
    for (int i = 0; i < 10; ++i) frames.push_back(i % 2 ? plat::rgb(230, 40, 40) : plat::rgb(40, 40, 230));
    return media_test::avi(media_test::FilmRecipe{80, 60, 10, frames, 440, 22050});
  }();
  return b;
}

class DataFileMatrixTest : public GateTest {
 protected:
  // A new game's files, all good but `file`, which `damage` spoils.
  void Prepare(const std::string& file, Damage damage) {
    EndGame();
    // What stood in for a file last time goes: the files are written anew.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(".", ec))
      if (!e.is_regular_file(ec) || e.is_symlink(ec)) std::filesystem::remove_all(e.path(), ec);
    tonfolge.clear();
    random_notes = plat::FixedSequence({6, 1, 5, 0});
    SetUp();
    WriteFile("Video.avi", FieldFilm());
    WriteFile("hut.wav", Wav(22050));
    WriteFile("kugel.wav", Wav(11025));
    testkit::Spoil(file, damage);
    plat::media::clear_audio_log();
  }

  std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const ErrorReport& r : Application->Reports)
      out.push_back(r.caption == kFatal ? r.text.substr(r.text.find(".\n") + 2) : r.text);
    return out;
  }

  int Count(const std::string& kind, const std::string& file) {
    return int(std::count_if(plat::media::audio_log().begin(), plat::media::audio_log().end(),
                             [&](const auto& e) { return e.kind == kind && e.file == file; }));
  }
  bool Heard(const std::string& file) { return Count("sound-start", file) + Count("play", file) > 0; }

  // The start room's picture, top left quarter.
  std::vector<plat::Pixel> StartPicture() {
    const plat::Pixmap& img = driver.image(Bei_Brunnen_und_Tor);
    std::vector<plat::Pixel> out;
    for (int y = 0; y < img.height / 2; y += 7)
      for (int x = 0; x < img.width / 2; x += 7) out.push_back(img.at(x, y));
    return out;
  }

  void Click(const At& a) { GoThrough({a}); }
  void LeaveGate() { Click({"Tor", 320, 460}); }
  void ToTheFountainAndBack() { GoThrough({{S, 532, 332}, {"Brunnen", 320, 455}}); }
  void GoBelow() {
    OpenTheGate();
    Click({"Tor", 316, 200});
  }

  // The game is started with `file` damaged; the player goes where it is used.
  void Use(Scene scene, const std::string& file) {
    switch (scene) {
      case Scene::StartRoom:
      case Scene::SplashFilm: break;
      case Scene::ReturnToStart:
        EnterGate();
        OpenTheGate();
        before_ = StartPicture();
        LeaveGate();
        break;
      case Scene::NotePicture:
        EnterGate();
        note_ = int(std::string("CDEFGAH").find(file[0])) + 1;
        ClickSelector(0);
        break;
      case Scene::NoteSound:
        EnterGate();
        note_ = Note(0);
        PressKey(0);
        break;
      case Scene::ClickSound:
        EnterGate();
        notes_ = {Note(0), Note(1), Note(2), Note(3)};
        ClickSelector(0);
        break;
      case Scene::Opening:
        EnterGate();
        Play({7, 2, 6, 1});
        driver.advance(4100);
        break;
      case Scene::Closing:
        EnterGate();
        OpenTheGate();
        before_ = StartPicture();
        PressLedHere();
        driver.advance(300);
        break;
      case Scene::Melody:
        EnterGate();
        GoBelow();
        reports_ = Application->Reports.size();
        driver.advance(3000);
        break;
      case Scene::Film:
        GoThrough({{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 16, 350}});
        Click({"Flieger", 376, 330});
        break;
      case Scene::HutSound:
        GoThrough({{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 348, 348}, {"hut_u", 356, 24}});
        driver.advance(500);
        break;
      case Scene::SphereSound:
        EnterGate();
        GoBelow();
        GoThrough({{"down1", 308, 280}, {"down2", 388, 220}, {"down3", 320, 200}, {"underroom", 232, 200}});
        Click({"UnderroomKugel", 296, 96});
        driver.advance(8000);
        break;
    }
  }

  void Check(After after, const std::string& file) {
    switch (after) {
      case After::BirdsSing:
      case After::BirdsSilent:
      case After::BirdsSilentNoArrows:
        EXPECT_EQ(Count("sound-start", "vogel.wav") > 0, after == After::BirdsSing);
        EXPECT_EQ(Screen->HasCursor(8), after != After::BirdsSilentNoArrows);
        break;
      case After::OpenGateShown:
      case After::PictureKept:
        EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
        EXPECT_EQ(StartPicture() == before_, after == After::PictureKept);
        break;
      case After::StartUpEnds: break;
      case After::SelectorShowsBytes:
      case After::SelectorPictureKept:
        EXPECT_EQ(Note(0), note_) << "the note moved on all the same";
        // The note before shows on, or whatever the bytes make, which is no note.
        EXPECT_EQ(ShownNote(0), after == After::SelectorPictureKept ? (note_ + 5) % 7 + 1 : 0);
        break;
      case After::NoteRecorded:
      case After::NoteNotRecorded:
        EXPECT_EQ(tonfolge, after == After::NoteRecorded ? std::to_string(note_) : "");
        EXPECT_EQ(Count("play", file), after == After::NoteRecorded ? 1 : 0);
        break;
      case After::ClicksHeard:
      case After::ClicksSilent:
      case After::DefinitionNotes:
        EXPECT_EQ(notes_, (after == After::DefinitionNotes ? std::vector<int>{4, 1, 2, 1} : std::vector<int>{7, 2, 6, 1}));
        EXPECT_EQ(Count("sound-start", "Klick.wav"), after == After::ClicksHeard ? 1 : 0);
        break;
      case After::GateOpens:
        EXPECT_EQ(State(), "Open");
        EXPECT_TRUE(Heard("open.wav"));
        EXPECT_FALSE(Tor->f1->Visible());
        EXPECT_NE(Centre(Tor), PictureColour("close.bmp"));
        break;
      case After::OpeningEndsAtSound:
        EXPECT_EQ(State(), "Closed");
        EXPECT_EQ(Flag(), "true") << "a matching LED-button press starts a new attempt";
        EXPECT_TRUE(Tor->f1->Visible());
        break;
      case After::OpeningEndsAtPicture:
        EXPECT_TRUE(Heard("open.wav"));
        EXPECT_FALSE(Tor->down->Visible());
        EXPECT_TRUE(Tor->f1->Visible()) << "the lock stays: the picture failed before it went";
        break;
      case After::GateCloses:
        EXPECT_EQ(State(), "Closed");
        EXPECT_TRUE(Heard("close.wav"));
        EXPECT_TRUE(Tor->f1->Visible());
        EXPECT_FALSE(down1->Image3->Visible());
        EXPECT_NE(StartPicture(), before_) << "the start room shows the picture of the closed gate";
        break;
      case After::ClosingEndsAtSound:
        EXPECT_EQ(State(), "Open");
        EXPECT_EQ(Flag(), "false");
        EXPECT_TRUE(down1->Image3->Visible());
        break;
      case After::ClosingEndsAtPicture:
      case After::ClosingEndsAtStart:
        EXPECT_TRUE(Heard("close.wav"));
        EXPECT_EQ(Flag(), "false");
        EXPECT_FALSE(down1->Image3->Visible());
        EXPECT_TRUE(Tor->down->Visible()) << "the way below stays: the closing stopped before it";
        EXPECT_FALSE(Tor->f1->Visible());
        EXPECT_EQ(Centre(Tor) == PictureColour("close.bmp"), after == After::ClosingEndsAtStart);
        EXPECT_EQ(StartPicture(), before_);
        break;
      case After::MelodyQuiet:
        EXPECT_EQ(driver.active(), down1);
        EXPECT_EQ(Application->Reports.size(), reports_);
        EXPECT_EQ(Count("open", "Ahgeez.mid"), 1) << "opened once, while the room was built";
        EXPECT_LE(Count("play", "Ahgeez.mid"), 1) << "played at most on the way in, not on every tick";
        break;
      case After::FilmPlays:
        EXPECT_TRUE(Flieger->screan->Visible());
        EXPECT_TRUE(Flieger->ScreanCloserT->Enabled());
        for (int s = 0; s < 5 && Flieger->screan->Visible(); ++s) driver.advance(1000);
        EXPECT_FALSE(Flieger->screan->Visible()) << "closed after the film";
        EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
        break;
      case After::FilmRefused:
        EXPECT_FALSE(Flieger->screan->Visible());
        EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
        break;
      case After::FilmPlaysOn: {
        EXPECT_GT(Flieger->vplayer->TrackLength(1), 300000);
        driver.advance(5000);
        EXPECT_TRUE(Flieger->screan->Visible());
        const plat::Pixel p = driver.image(Flieger).at(320, 240);
        EXPECT_TRUE(media_test::near_colour(p, plat::rgb(230, 40, 40)) || media_test::near_colour(p, plat::rgb(40, 40, 230)))
            << std::hex << p;
        Click({"Flieger", 320, 240});
        EXPECT_FALSE(Flieger->screan->Visible());
        break;
      }
      case After::HutLoops:
      case After::HutSilent:
        EXPECT_EQ(driver.active(), Window("hut_o"));
        EXPECT_EQ(Count("sound-start", "hut.wav"), after == After::HutLoops ? 1 : 0);
        break;
      case After::SphereSounds:
      case After::SphereSilent:
        EXPECT_FALSE(UnderroomKugel->sounder->Enabled());
        EXPECT_EQ(Count("sound-start", "kugel.wav"), after == After::SphereSounds ? 3 : 0);
        break;
      case After::SplashWithoutFilm:
        EXPECT_EQ(Count("play", "P.avi"), 0);
        EXPECT_EQ(SplashScreenForm, nullptr) << "the splash is released all the same";
        ASSERT_FALSE(Application->Reports.empty());
        EXPECT_EQ(Application->Reports[0].caption, TApplication::DefaultTitle("/usr/games/pralo"));
        break;
      case After::SplashWithFilm:
        EXPECT_EQ(Count("play", "P.avi"), 1);
        EXPECT_EQ(SplashScreenForm, nullptr);
        break;
    }
  }

  // The player goes on from where the file was used; nothing new is reported
  // but what reads the file again.
  void GoOn(Scene scene) {
    switch (scene) {
      case Scene::StartRoom:
      case Scene::ReturnToStart:
      case Scene::SplashFilm: break;
      case Scene::NotePicture:
        ClickSelector(0);
        EXPECT_EQ(ShownNote(0), note_ % 7 + 1);
        LeaveGate();
        break;
      case Scene::NoteSound:
        ClickSelector(0);
        PressKey(0);
        EXPECT_EQ(tonfolge, std::to_string(note_ % 7 + 1));
        LeaveGate();
        break;
      case Scene::ClickSound:
        Turn({7, 2, 6, 1});
        for (int i = 0; i < 4; ++i) PressKey(i);
        driver.advance(4100);
        EXPECT_EQ(State(), "Open");
        LeaveGate();
        break;
      case Scene::Opening:
      case Scene::Closing: LeaveGate(); break;
      case Scene::Melody:
        Click({"down1", 320, 460});
        EXPECT_EQ(driver.active(), Tor);
        LeaveGate();
        break;
      case Scene::Film:
        Click({"Flieger", 620, 400});
        EXPECT_EQ(driver.active(), Window("hut"));
        break;
      case Scene::HutSound:
        Click({"hut_o", 348, 464});
        EXPECT_EQ(driver.active(), Window("hut_u"));
        break;
      case Scene::SphereSound:
        Click({"UnderroomKugel", 320, 450});
        EXPECT_EQ(driver.active(), Window("underroom"));
        break;
    }
    if (driver.active() == Bei_Brunnen_und_Tor) ToTheFountainAndBack();
  }

  // A file of 4 GB, or a picture that claims a gigabyte: the game keeps to
  // a small part of it. What it reads stands for the time it takes: the
  // click that uses the file is answered before a second has passed. The
  // whole game, built and walked from nothing, stays within 120 MB more than
  // the test held before (alone in its process, under 150 MB in all).
  void ExpectBounded(Damage damage, uint64_t read_before) {
    if (damage != Damage::Huge && damage != Damage::HugeFilm && damage != Damage::HugePictures && damage != Damage::Bomb)
      return;
    EXPECT_LT(testkit::PeakResidentBytes() - resident_before_, uint64_t(120) << 20);
    EXPECT_LT(plat::DataFile::total_read() - read_before, uint64_t(100) << 20);
  }
  uint64_t resident_before_ = 0;

  std::vector<plat::Pixel> before_;
  int note_ = 0;
  std::vector<int> notes_;
  size_t reports_ = 0;
};

// The rows of one scene's files: a test of its own, so that the scenes run side by side.
class DataFileMatrix : public DataFileMatrixTest, public ::testing::WithParamInterface<Scene> {};

TEST_P(DataFileMatrix, EveryFileOfTheSceneDamagedEveryWay) {
  int rows = 0;
  for (const Row& row : kRows) {
    const bool per_note = std::string(row.file).find('?') != std::string::npos;
    for (const char* l = row.letters; *l; ++l) {
      if (!per_note && l != row.letters) break;
      const std::string file = WithLetter(row.file, *l);
      const auto scene = std::find_if(std::begin(kScenes), std::end(kScenes),
                                      [&](const DataFile& f) { return WithLetter(f.name, *l) == file; });
      ASSERT_NE(scene, std::end(kScenes)) << "a row for a file no scene uses: " << file;
      if (scene->scene != GetParam()) continue;
      for (const Damage damage : testkit::Kinds(row.damage)) {
      SCOPED_TRACE(file + ", " + testkit::Name(damage));
      ++rows;
      // Selectors one note below the damaged picture, keys on the damaged sound.
      const int note = int(std::string("CDEFGAH").find(*l));
      const int start = scene->scene == Scene::NotePicture ? (note + 6) % 7 : note;
      Prepare(file, damage);
      const uint64_t read_before = plat::DataFile::total_read();
      testkit::ResetPeakResident();
      resident_before_ = testkit::ResidentBytes();
      if (per_note || file == "C.WAV") random_notes = plat::FixedSequence({start, start, start, start});
      std::vector<std::string> expected;
      for (const std::string& r : row.reports) expected.push_back(WithLetter(r, *l));

      if (row.after == After::StartUpEnds) {
        EXPECT_FALSE(BuildGame("/usr/games/pralo"));
        EXPECT_EQ(Reports(), expected);
        ASSERT_FALSE(Application->Reports.empty());
        EXPECT_EQ(Application->Reports[0].caption, kFatal);
        for (TForm* f : driver.stack()) EXPECT_EQ(f->Name, "SplashScreenForm") << "no room was shown";
        ExpectBounded(damage, read_before);
        continue;
      }
      ASSERT_TRUE(StartGame("/usr/games/pralo"));
      ASSERT_EQ(driver.active(), Bei_Brunnen_und_Tor);
      ASSERT_NO_FATAL_FAILURE(Use(scene->scene, file));
      ExpectBounded(damage, read_before);
      EXPECT_EQ(Reports(), expected);
      Check(row.after, file);

      const size_t reported = Application->Reports.size();
      ASSERT_NO_FATAL_FAILURE(GoOn(scene->scene));
      EXPECT_EQ(Application->Reports.size(), reported + (row.after == After::PictureKept ? 1 : 0))
          << "only a return to the start room reads its picture again";
      }
    }
  }
  EXPECT_GE(rows, 5) << "every file of the scene in every way";
}

const char* Name(Scene s) {
  static const char* const kNames[] = {"StartRoom", "ReturnToStart", "NotePicture", "NoteSound",
                                       "ClickSound", "Opening",       "Closing",     "Melody",
                                       "Film",       "HutSound",      "SphereSound", "SplashFilm"};
  return kNames[int(s)];
}
std::string SceneName(const ::testing::TestParamInfo<Scene>& i) { return Name(i.param); }
// For the test's listing.
[[maybe_unused]] void PrintTo(Scene s, std::ostream* os) { *os << Name(s); }

INSTANTIATE_TEST_SUITE_P(Scenes, DataFileMatrix,
                         ::testing::Values(Scene::StartRoom, Scene::ReturnToStart, Scene::NotePicture,
                                           Scene::NoteSound, Scene::ClickSound, Scene::Opening, Scene::Closing,
                                           Scene::Melody, Scene::Film, Scene::HutSound, Scene::SphereSound,
                                           Scene::SplashFilm),
                         SceneName);

}  // namespace
