// A small window set for the end-to-end test of the toolkit on real X11:
// a borderless window with a red panel (showing the busy arrow), a click
// area that turns the window green, and one that closes it.
#include <cstdio>
#include <memory>

#include "platform/toolkit/application.h"
#include "platform/toolkit/buttons.h"
#include "platform/toolkit/extctrls.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menus.h"
#include "platform/toolkit/stdctrls.h"
#include "platform/backends/sdl/sdl_backend.h"

namespace {

class TDemo : public TForm {
 public:
  explicit TDemo(TComponent* owner) : TForm(owner) { FromDefinition = false; }
};

}  // namespace

int main(int argc, char** argv) {
  auto backend = plat::sdl::create_backend();
  if (!backend) return 2;
  plat::set_backend(backend.get());
  InitToolkit(argc > 0 ? argv[0] : "toolkit_demo");
  auto* f = new TDemo(Application);
  Application->MainForm = f;
  f->BorderStyle = bsNone;
  f->Position = poScreenCenter;
  f->SetBounds(0, 0, 320, 200);
  f->SetColor(clBlue);
  auto* red = new TPanel(f);
  red->SetParent(f);
  red->SetBounds(20, 20, 100, 60);
  red->BevelOuter = bvNone;
  red->SetColor(clRed);
  red->Cursor = crAppStart;
  auto* green = new TImage(f);
  green->SetParent(f);
  green->SetBounds(150, 20, 100, 60);
  green->OnClick.Set([f](TObject*) {
    std::printf("clicked green\n");
    std::fflush(stdout);
    f->SetColor(clLime);
  });
  auto* quit = new TImage(f);
  quit->SetParent(f);
  quit->SetBounds(150, 120, 100, 60);
  quit->OnClick.Set([f](TObject*) { f->Close(); });
  Application->Title = "Demo";
  Application->Run();
  DoneToolkit();
  plat::set_backend(nullptr);
  return 0;
}
