// Window definitions: reading, writing only what differs from the defaults,
// and clear errors that name the place.
#include <gtest/gtest.h>

#include "platform/toolkit/bmp.h"
#include "platform/core/resources.h"
#include "tests/common/test_forms.h"

using namespace testkit;

namespace {

// PopupMenu names Menue before that object has been read, so a reference to a component can be
// settled only once the whole text is through. In dooropen's caption the doubled quote stands for
// one quote, the # inside the quotes is plain text, and #10 outside them is a line feed. The order
// and nesting of the objects matter, since a test below compares the full list of component names.
const char* kGate = R"(object Gate: TGate
  Left = 193
  Top = 108
  BorderStyle = bsNone
  Caption = 'Tor'
  ClientHeight = 480
  ClientWidth = 640
  Color = 16711754
  Font.Height = -12
  Font.Name = 'Arial'
  Font.Style = [fsBold]
  Position = poScreenCenter
  PopupMenu = Menue
  OnActivate = FormActivate
  object Image1: TImage
    Width = 640
    Height = 480
    Picture = 'TEST_PIC'
  end
  object dooropen: TLabel
    Left = 208
    Top = 16
    Width = 3
    Height = 13
    Caption = 'It''s #1'#10'Zeile'
    Visible = False
  end
  object Panel1: TPanel
    Width = 385
    Height = 227
    BevelInner = bvLowered
    Caption = ''
    TabOrder = 0
    object Label8: TLabel
      Left = 384
      Width = 32
      Height = 15
      Caption = '32-Bit'
      Font.Color = clGray
      Font.Height = -12
      Font.Name = 'Arial'
    end
  end
  object blinker: TTimer
    Enabled = False
    Interval = 200
    OnTimer = blinkerTimer
  end
  object Menue: TPopupMenu
    object Beenden1: TMenuItem
      Caption = 'Beenden'
    end
  end
end
)";

class DefinitionTest : public ToolkitTest {
 protected:
  // The picture has to be registered before a test builds its form, because reading Picture =
  // 'TEST_PIC' fails for a name that is not built in. Its size of 8 by 6 differs from Image1's 640
  // by 480, so a test can tell the picture's width from the control's.
  void SetUp() override {
    plat::Pixmap px(8, 6, plat::rgb(10, 20, 30));
    auto bytes = plat::encode_bmp24(px);
    plat::override_resource("TEST_PIC", bytes);
  }
  void TearDown() override { plat::clear_resource_overrides(); }
  // Both names must be in the map even where a test ignores the events: kGate refers to them, and
  // an unknown method name is an error. The timer handler captures the fixture, so ticks counts
  // for whichever form was built with it.
  std::map<std::string, HandlerRef> Handlers() {
    return {{"FormActivate", Notify([](TObject*) {})}, {"blinkerTimer", Notify([this](TObject*) { ++ticks; })}};
  }
  int ticks = 0;
};

TEST_F(DefinitionTest, ReadsControlsInCreationOrderWithTheirValues) {
  TTestForm* f = MakeForm("TGate", kGate, nullptr, Handlers());
  EXPECT_EQ(f->Name, "Gate");
  EXPECT_EQ(f->Caption(), "Tor");
  EXPECT_EQ(f->ClientWidth(), 640);
  EXPECT_EQ(f->Color(), 16711754);
  EXPECT_EQ(f->Font.Name, "Arial");
  EXPECT_EQ(f->Font.Style, unsigned(fsBold));
  EXPECT_EQ(f->BorderStyle, bsNone);
  std::vector<std::string> names;
  for (int i = 0; i < f->ComponentCount(); ++i) names.push_back(f->Components(i)->Name);
  // A container comes right before its own children: Label8 follows Panel1 and precedes blinker.
  // Nested parts are in the form's own list too, which is why one flat loop finds all seven.
  EXPECT_EQ(names, (std::vector<std::string>{"Image1", "dooropen", "Panel1", "Label8", "blinker", "Menue", "Beenden1"}));
  auto* label = f->Get<TLabel>("dooropen");
  EXPECT_EQ(label->Caption(), "It's #1\nZeile");
  EXPECT_FALSE(label->Visible());
  auto* label8 = f->Get<TLabel>("Label8");
  // The form lists Label8 among its components, yet the label's parent is the panel it was nested
  // in.
  EXPECT_EQ(label8->Parent(), f->Get<TPanel>("Panel1"));
  EXPECT_EQ(label8->Font.Color, clGray);
  EXPECT_EQ(f->Get<TImage>("Image1")->Picture()->Width(), 8);
  EXPECT_EQ(f->PopupMenu, f->FindComponent("Menue"));
  auto* blinker = dynamic_cast<TTimer*>(f->FindComponent("blinker"));
  ASSERT_NE(blinker, nullptr);
  EXPECT_FALSE(blinker->Enabled());
  blinker->SetEnabled(true);
  // With an interval of 200, the ticks fall at 200 and 400 after enabling, so an advance of 400
  // includes the second one and gives 2.
  driver.advance(400);
  EXPECT_EQ(ticks, 2);
}

TEST_F(DefinitionTest, WritingStoresOnlyWhatDiffersAndReadsBackTheSame) {
  TTestForm* f = MakeForm("TGate", kGate, nullptr, Handlers());
  std::string text = TWriter::WriteRootComponent(f);
  // Defaults are left out.
  EXPECT_EQ(text.find("Visible = True"), std::string::npos) << text;
  EXPECT_EQ(text.find("Interval = 1000"), std::string::npos);
  EXPECT_EQ(text.find("Tag = 0"), std::string::npos);
  EXPECT_EQ(text.find("Stretch"), std::string::npos);
  // Values that differ are there, pictures by their built-in name.
  EXPECT_NE(text.find("Picture = 'TEST_PIC'"), std::string::npos) << text;
  EXPECT_NE(text.find("Interval = 200"), std::string::npos);
  EXPECT_NE(text.find("Enabled = False"), std::string::npos);
  EXPECT_NE(text.find("OnTimer = blinkerTimer"), std::string::npos);
  EXPECT_NE(text.find("Caption = 'It''s #1'#10'Zeile'"), std::string::npos);

  TTestForm* again = MakeForm("TGate", text, nullptr, Handlers());
  // The second text is compared with the first one written, not with kGate. This asks that writing
  // and reading settle on one form, while the order or layout of the source text may change.
  EXPECT_EQ(TWriter::WriteRootComponent(again), text);
  EXPECT_EQ(again->Get<TLabel>("dooropen")->Caption(), "It's #1\nZeile");
  EXPECT_EQ(again->Get<TLabel>("Label8")->Parent(), again->Get<TPanel>("Panel1"));
}

TEST_F(DefinitionTest, APictureWithoutANameIsWrittenAsItsBytes) {
  TTestForm* f = MakeForm("TGate", kGate, nullptr, Handlers());
  // Only one pixel is set; the others keep the white of a freshly sized bitmap, which is checked
  // at (0, 0) after the round trip.
  TBitmap b;
  b.SetWidth(3);
  b.SetHeight(2);
  b.Canvas().SetPixel(1, 1, clRed);
  // Assigning a bitmap has to drop the built-in name along with the old pixels. If the name
  // stayed, the writer would store TEST_PIC and the new picture would be lost.
  f->Get<TImage>("Image1")->Picture()->Assign(&b);
  std::string text = TWriter::WriteRootComponent(f);
  EXPECT_EQ(text.find("TEST_PIC"), std::string::npos);
  TTestForm* again = MakeForm("TGate", text, nullptr, Handlers());
  const TBitmap& read = again->Get<TImage>("Image1")->Picture()->Bitmap;
  ASSERT_EQ(read.Width(), 3);
  // Row 1 is the lower of two rows, so rows stored upside down would move the red pixel to (1, 0)
  // and fail here. Swapped red and blue bytes would show as well.
  EXPECT_EQ(read.Image().at(1, 1), plat::rgb(255, 0, 0));
  EXPECT_EQ(read.Image().at(0, 0), plat::rgb(255, 255, 255));
}

TEST_F(DefinitionTest, ErrorsNameTheDefinitionTheLineAndTheCulprit) {
  struct Case {
    std::string text;
    std::string expect;
  } cases[] = {
      {"object Gate: TGate\n  Colour = 5\nend\n", "Zeile 2: unbekannte Eigenschaft Colour"},
      {"object Gate: TGate\n  object X: TGadget\n  end\nend\n", "Zeile 2: unbekannte Klasse TGadget"},
      {"object Gate: TGate\n  ClientWidth = 'breit'\nend\n", "Zeile 2: Die Eigenschaft ClientWidth erwartet eine Zahl"},
      {"object Gate: TGate\n  OnActivate = NoSuchHandler\nend\n", "Zeile 2: unbekannte Methode NoSuchHandler"},
      {"object Gate: TGate\n  BorderStyle = bsRound\nend\n", "Zeile 2: Ungültiger Wert bsRound"},
      {"object Gate: TGate\n  Caption = 'offen\nend\n", "Zeile 2: Text ohne Ende"},
      {"object Gate: TGate\n  object T: TTimer\n    OnTimer = FormActivate\n  end\n  Caption = 'x'\n", "end fehlt"},
      {"object Gate: TOther\nend\n", "Zeile 1: Klasse TOther passt nicht zu TGate"},
      {"object Gate: TGate\n  PopupMenu = Nowhere\nend\n", "unbekannte Komponente Nowhere"},
      {"object Gate: TGate\n  object I: TImage\n    Picture = 'NOT_BUILT_IN'\n  end\nend\n",
       "Zeile 3: Das Bild NOT_BUILT_IN ist nicht eingebaut"},
      {"object Gate: TGate\n  object I: TImage\n    OnMouseMove = FormActivate\n  end\nend\n",
       "Zeile 3: Die Methode FormActivate passt nicht zum Ereignis OnMouseMove"},
      {"object Gate: TGate\n  object I: TImage\n  end\n  object I: TImage\n  end\nend\n", "Zeile 4: doppelter Name I"},
      {"object Gate: TGate\n  Data = {0A1}\nend\n", "Zeile 2: ungerade Zahl"},
      // A part is found by the name it was read under.
      {"object Gate: TGate\n  object I: TImage\n    Name = 'z '\n  end\nend\n",
       "Zeile 3: Der Name z  passt nicht zum Objekt I"},
      {"object Gate: TGate\n  object I: TImage\n    NAME = 'x y'\n  end\nend\n",
       "Zeile 3: Der Name x y passt nicht zum Objekt I"},
      {"object Gate: TGate\n  object I.J: TImage\n  end\nend\n", "Zeile 2: Ungültiger Objektname I.J"},
  };
  for (const auto& c : cases) {
    try {
      // The class asked for is TGate in every case, which is what makes the text with TOther a
      // mismatch. An exception of another type is not caught below and would end the test with the
      // remaining cases unchecked.
      MakeForm("TGate", c.text, nullptr, Handlers());
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const EDefinitionError& e) {
      // The message names the class that was asked for, even when the text itself says TOther.
      EXPECT_NE(e.Message().find("Fensterdefinition TGate"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.expect), std::string::npos) << e.Message() << "\nexpected: " << c.expect;
    }
  }
}

}  // namespace
