// The error report: its text, caption, modality, and what it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/toolkit/bmp.h"
#include "tests/common/test_forms.h"

using namespace testkit;

namespace {

// The room has two click areas: Area covers 10 to 59 both ways and its handler throws, Other
// starts at x = 100 and only logs. A click at (20, 20) therefore raises an error, and one at (110,
// 20) shows whether the room still takes input.
class ErrorReportTest : public ToolkitTest {
 protected:
  void SetUp() override {
    std::map<std::string, HandlerRef> h;
    h["AreaClick"] = Notify([this](TObject*) {
      log("before");
      // The text is read from the member when the click happens, so a test can change message
      // after the room has been built.
      throw Exception(message);
    });
    h["OtherClick"] = Notify([this](TObject*) { log("other"); });
    room = MakeForm("TRoom",
                    RoomDefinition("Room", "TRoom", 640, 480,
                                   "  object Area: TImage\n    Left = 10\n    Top = 10\n    Width = 50\n"
                                   "    Height = 50\n    OnClick = AreaClick\n  end\n"
                                   "  object Other: TImage\n    Left = 100\n    Top = 10\n    Width = 50\n"
                                   "    Height = 50\n    OnClick = OtherClick\n  end\n"),
                    &log, h);
    Application->Title = "PRALO";
    // Showing the room already puts Room.Show and Room.Activate into the log. Tests that do not
    // clear it expect these two entries first.
    Application->ShowMainForm();
  }
  TTestForm* room = nullptr;
  Log log;
  std::string message = "Fehler";
};

// The last character decides by its code. The space, '!', ')' and '-' lie below '.', so nothing is
// added; '/' is the very next code after '.' and already gets one, as do digits and letters. The
// case ending in ü needs its last byte taken as unsigned if bytes are compared, and an empty
// message has no last character and stays empty.
TEST_F(ErrorReportTest, AFullStopIsAddedOnlyAfterCharactersAboveTheFullStop) {
  struct Case {
    std::string message, shown;
  } cases[] = {
      {"Datei vogel.wav kann nicht geöffnet werden", "Datei vogel.wav kann nicht geöffnet werden."},
      {"Bitmap ist ungültig", "Bitmap ist ungültig."},
      {"Schon da.", "Schon da."},
      {"Endet mit Blank ", "Endet mit Blank "},
      {"Achtung!", "Achtung!"},
      {"(in Klammern)", "(in Klammern)"},
      {"Nummer 7", "Nummer 7."},
      {"Strich-", "Strich-"},
      {"Schrägstrich/", "Schrägstrich/."},
      {"Umlaut ü", "Umlaut ü."},
      {"", ""},
  };
  for (const auto& c : cases) {
    message = c.message;
    // Reports pile up over the clicks, so the list is emptied for the count of 1 and index 0 to
    // belong to this case.
    Application->Reports.clear();
    driver.click(room, 20, 20);
    ASSERT_EQ(Application->Reports.size(), 1u) << c.message;
    EXPECT_EQ(Application->Reports[0].text, c.shown);
    EXPECT_EQ(Application->Reports[0].caption, "PRALO");
  }
}

TEST_F(ErrorReportTest, TheRestOfTheHandlerIsSkippedAndTheGameGoesOn) {
  driver.click(room, 20, 20);
  driver.click(room, 110, 20);
  EXPECT_EQ(log.joined(), "Room.Show Room.Activate before other");
}

// A show handler's error is reported where the show was dispatched: the window
// is shown and activated, and the handler that showed it goes on.
TEST_F(ErrorReportTest, AnErrorInAShowHandlerIsReportedAndTheShowGoesOn) {
  std::map<std::string, HandlerRef> h;
  h["FormShow"] = Notify([this](TObject*) {
    log("Next.Show");
    // The handler logs before it throws, so the entry Next.Show proves that it ran. The message
    // comes without a full stop; the report adds it.
    throw EFOpenError("Datei hut.wav kann nicht geöffnet werden");
  });
  TTestForm* next = MakeForm("TNext", RoomDefinition("Next", "TNext"), &log, h);
  std::map<std::string, HandlerRef> c;
  c["GoClick"] = Notify([&](TObject*) {
    next->Show();
    log("after");
  });
  // The caller gets no log, so its own show and activation leave no entries between those of Next.
  TTestForm* caller = MakeForm("TCaller",
                               RoomDefinition("Caller", "TCaller", 640, 480,
                                              "  object Go: TImage\n    Left = 0\n    Top = 0\n    Width = 50\n"
                                              "    Height = 50\n    OnClick = GoClick\n  end\n"),
                               nullptr, c);
  caller->Show();
  log.clear();
  driver.click(caller, 20, 20);
  ASSERT_EQ(Application->Reports.size(), 1u);
  EXPECT_EQ(Application->Reports[0].text, "Datei hut.wav kann nicht geöffnet werden.");
  EXPECT_TRUE(next->Visible());
  EXPECT_EQ(driver.active(), next);
  // The entry "after" can only appear if Show returned normally to the click handler. Had the
  // error passed through Show, the rest of that handler would have been skipped.
  EXPECT_EQ(log.joined(), "Next.Show Next.Activate after");
}

TEST_F(ErrorReportTest, WhileTheBoxIsOpenTheWindowsTakeNoInputAndTheActiveOneComesBack) {
  bool box_seen = false;
  // This callback runs while the box is open, inside the click further down. A failed ASSERT in it
  // leaves only the callback, and if no box opened, none of its checks would run; box_seen makes
  // the second case fail too.
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    TForm* box = Application->ModalForm();
    ASSERT_NE(box, nullptr);
    box_seen = true;
    EXPECT_EQ(box->Caption(), "PRALO");
    // The box lies on top and has the focus.
    EXPECT_EQ(d.backend().stack.front(), box->WindowId());
    EXPECT_EQ(d.backend().focus, box->WindowId());
    // A click on the room goes nowhere while the box is open.
    d.click(room, 110, 20);
    // OK by its button.
    TControl* ok = dynamic_cast<TControl*>(box->FindComponent("OK"));
    ASSERT_NE(ok, nullptr);
    d.click(box, ok->Left() + 5, ok->Top() + 5);
  };
  driver.click(room, 20, 20);
  EXPECT_TRUE(box_seen);
  // No "other" follows, so the click made on the room while the box was open was dropped and not
  // kept for later.
  EXPECT_EQ(log.joined(), "Room.Show Room.Activate before");
  EXPECT_EQ(Application->ModalForm(), nullptr);
  EXPECT_EQ(driver.active(), room);
  EXPECT_EQ(driver.backend().focus, room->WindowId());
}

TEST_F(ErrorReportTest, TheBoxShowsItsTextAndAnErrorIcon) {
  const plat::Pixmap* seen = nullptr;
  plat::Pixmap copy;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    // The picture is copied because the box is gone by the time the click returns. The pointer
    // merely records that the callback ran.
    copy = d.image(Application->ModalForm());
    seen = &copy;
  };
  message = "Datei vogel.wav kann nicht geöffnet werden";
  driver.click(room, 20, 20);
  ASSERT_NE(seen, nullptr);
  int red = 0, dark = 0;
  for (plat::Pixel p : copy.pixels) {
    if (plat::red(p) > 180 && plat::green(p) < 80 && plat::blue(p) < 80) ++red;
    if (plat::red(p) < 60 && plat::green(p) < 60 && plat::blue(p) < 60) ++dark;
  }
  EXPECT_GT(red, 200);  // the icon's disc
  EXPECT_GT(dark, 100);  // the letters
}

TEST_F(ErrorReportTest, AMouseCaptureInForceIsCancelledFirst) {
  auto* t = new TTimer(room);
  t->SetInterval(50);
  t->OnTimer.Set([&](TObject*) {
    // The timer must be switched off before the throw, since nothing after it in the handler runs.
    // Left on, it would fire again every 50 and report further errors.
    t->SetEnabled(false);
    throw Exception("Zeitfehler");
  });
  driver.press(room, 110, 20);
  ASSERT_NE(Application->Mouse().Captured(), nullptr);
  // An advance of 60 passes the interval of 50 once, while the button pressed on Other is still
  // down.
  driver.advance(60);
  EXPECT_EQ(Application->Mouse().Captured(), nullptr);
  // The release after the box clicks nothing.
  driver.release(room, 110, 20);
  // Press and release both hit Other, which would normally make a click and log "other". It is
  // missing because the capture ended with the error.
  EXPECT_EQ(log.joined(), "Room.Show Room.Activate");
}

class FileErrorsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    // The working directory belongs to the whole process, and the process id in the name keeps
    // test runs side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("pralo_err_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The old directory is restored first, because some systems refuse to remove the one a process
    // is working in.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_, dir_;
};

TEST_F(FileErrorsTest, PicturesRaiseTheToolkitsErrorsWithTheNameAsGiven) {
  // The file exists and starts with the letters of a bitmap, so opening it works and the error has
  // to come from reading its contents.
  std::ofstream("kaputt.bmp", std::ios::binary) << "BM kein Bild";
  plat::Pixmap px(4, 3, plat::rgb(1, 2, 3));
  auto good = plat::encode_bmp24(px);
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before it is loaded.
  std::ofstream("gut.bmp", std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));

  TPicture pic;
  try {
    pic.LoadFromFile("bild1o.bmp");
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Datei bild1o.bmp kann nicht geöffnet werden");
  }
  try {
    pic.LoadFromFile("kaputt.bmp");
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap ist ungültig");
  }
  EXPECT_TRUE(pic.Bitmap.Empty());  // a failed load leaves the picture as it was
  // The file was written as gut.bmp, so the name has to be matched without regard to case, even on
  // a file system that tells the two apart.
  pic.LoadFromFile("GUT.BMP");
  EXPECT_EQ(pic.Width(), 4);
  EXPECT_EQ(pic.Bitmap.Image().at(3, 2), plat::rgb(1, 2, 3));
}

}  // namespace
