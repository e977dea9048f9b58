// Quitting while something of the toolkit's own is open (the popup menu, an
// error report): the loop ends and freeing the toolkit frees every window,
// the backend's too. Under LeakSanitizer a window left behind is a leak.
#include <gtest/gtest.h>

#include "tests/common/test_forms.h"

using namespace testkit;

namespace {

// A room with a click area that fails and the popup menu with "Beenden".
const std::string kRoom = RoomDefinition(
    "Room", "TRoom", 640, 480,
    "  object Area: TImage\n    Left = 10\n    Top = 10\n    Width = 50\n    Height = 50\n    OnClick = AreaClick\n"
    "  end\n  object Menue: TPopupMenu\n    object Beenden1: TMenuItem\n      Caption = 'Beenden'\n"
    "      OnClick = Beenden1Click\n    end\n  end\n",
    "  PopupMenu = Menue\n");

class QuitTest : public ToolkitTest {
 public:
  using ToolkitTest::driver;
  void SetUp() override {
    std::map<std::string, HandlerRef> h;
    h["AreaClick"] = Notify([](TObject*) { throw Exception("Datei vogel.wav kann nicht geöffnet werden"); });
    h["Beenden1Click"] = Notify([this](TObject*) { room->Close(); });
    room = MakeForm("TRoom", kRoom, nullptr, h);
    Application->ShowMainForm();
  }
  // What the window system sends when the game is asked to end (a signal,
  // the session ending).
  void QueueQuit() {
    plat::InputEvent quit;
    quit.type = plat::InputType::Quit;
    driver.backend().queue.push_back(quit);
  }
  TTestForm* room = nullptr;
};

TEST_F(QuitTest, QuittingWithSomethingOpenEndsTheLoopAndLeavesNoWindowBehind) {
  struct Case {
    const char* what;
    void (*open)(QuitTest&);  // leaves the thing open and asks to quit
  } cases[] = {
      {"nothing open",
       [](QuitTest& t) {
         t.QueueQuit();
         t.driver.process();
       }},
      {"the popup menu",
       [](QuitTest& t) {
         t.driver.right_click(t.room, 300, 200);
         ASSERT_NE(Application->MenuWindow(), nullptr);
         t.QueueQuit();
         t.driver.process();
         EXPECT_NE(Application->MenuWindow(), nullptr) << "a quit request is no press: the menu stays";
       }},
      {"an error report",
       [](QuitTest& t) {
         bool box_open = false;
         t.driver.on_modal = [&](plat::HeadlessDriver& d) {
           box_open = Application->ModalForm() != nullptr;
           t.QueueQuit();
           d.process();  // the box's own loop handles the request
         };
         t.driver.click(t.room, 20, 20);
         EXPECT_TRUE(box_open);
         EXPECT_EQ(Application->Reports.size(), 1u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh toolkit for each case; the driver keeps its backend.
    if (!Application) {
      InitToolkit("/usr/games/pralo");
      SetUp();
    }
    c.open(*this);
    EXPECT_TRUE(Application->Terminated());
    DoneToolkit();
    EXPECT_TRUE(driver.backend().windows.empty()) << driver.backend().windows.size() << " windows left";
    driver.on_modal = nullptr;
  }
}

TEST_F(QuitTest, BeendenFromTheMenuClosesTheMenuBeforeTheGameEnds) {
  driver.right_click(room, 300, 200);
  TForm* menu = Application->MenuWindow();
  ASSERT_NE(menu, nullptr);
  driver.click(menu, 20, 10);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Application->MenuWindow(), nullptr);
  DoneToolkit();
  EXPECT_TRUE(driver.backend().windows.empty());
}

}  // namespace
