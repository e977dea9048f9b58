/*
 * Builds message boxes and runs them modally. TMessageForm wraps and measures its text in the
 * constructor and sizes itself round the result; painting later reuses those lines and positions.
 * ShowModal pumps messages in a nested loop until EndModal stores a non-zero answer in results_ or
 * the application terminates. ShowException and ShowError first record what they report, then show
 * a box that lives on the stack for the length of the call.
 */
#include "platform/toolkit/message_box.h"

#include <algorithm>
#include <cmath>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/stdctrls.h"
#include "platform/toolkit/text.h"

using plat::Pixmap;
using plat::Rect;

// ---- modal boxes and the error report ----------------------------------------------------------

namespace {

// Lines as given, wrapped at words beyond 420 pixels.
std::vector<std::string> WrapLines(TCanvas& m, const std::string& text) {
  // An empty text still gives one empty line, and a trailing newline gives an extra one, because
  // the last flush is unconditional.
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    lines.push_back(line);
    line.clear();
  };
  std::string word;
  auto add_word = [&] {
    std::string candidate = line.empty() ? word : line + " " + word;
    // The width is tested only when the line already holds something, so a single word wider than
    // 420 pixels gets a line of its own and is never split.
    if (!line.empty() && m.TextExtent(candidate).width() > 420) {
      flush();
      line = word;
    } else {
      line = candidate;
    }
    word.clear();
  };
  for (char ch : text) {
    if (ch == '\n') {
      add_word();
      flush();
    } else if (ch == ' ') {
      // Every space ends a word, even an empty one. Two spaces in a row inside a line are
      // therefore kept, while spaces at the start of a line vanish.
      add_word();
    } else {
      word += ch;
    }
  }
  add_word();
  flush();
  return lines;
}

// A fixed-size box with text, an optional error icon and one OK button. Its layout is settled
// once, in the constructor.
class TMessageForm : public TForm {
 public:
  TMessageForm(const std::string& caption, const std::string& text, bool error_icon) : TForm(nullptr) {
    FromDefinition = false;
    // The mouse router does not activate toolkit windows on a press.
    IsToolkitWindow = true;
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    SetCaption(caption);
    text_ = text;
    icon_ = error_icon;
    TCanvas m;
    m.Font.Name = "MS Sans Serif";
    m.Font.Height = -12;
    // Measured with the same font name and height that PaintSelf sets; if the two differ, the text
    // no longer fits the box.
    lines_ = WrapLines(m, text);
    line_height_ = std::max(15, m.TextExtent("Ag").height());
    int text_w = 0;
    for (const auto& l : lines_) text_w = std::max(text_w, m.TextExtent(l).width());
    int text_x = icon_ ? 64 : 16;
    int w = std::max(text_x + text_w + 24, 200);
    int text_h = int(lines_.size()) * line_height_;
    int body = std::max(text_h, icon_ ? 32 : 0);
    // From top to bottom: margin, body, gap, button, margin. With the icon and two 15-pixel lines,
    // text_h is 30, body 32 and h 109.
    int h = 20 + body + 20 + 25 + 12;
    SetBounds(0, 0, w, h);
    text_x_ = text_x;
    // Centres the text beside a taller icon: with text_h 30 and body 32 it starts at 21.
    text_y_ = 20 + (body - text_h) / 2;
    auto* ok = new TButton(this);
    ok->Name = "OK";
    ok->Caption = "OK";
    ok->Font.Name = "MS Sans Serif";
    ok->Font.Height = -12;
    // A non-zero value is what lets the button's click end the modal loop; it equals kAnswerOk.
    ok->ModalResult = 1;
    ok->Default = true;
    ok->SetParent(this);
    ok->SetBounds((w - 75) / 2, h - 25 - 12, 75, 25);
  }

 protected:
  void PaintSelf(Pixmap& target, int ox, int oy, const Rect& clip) override {
    TCanvas c(&target, ox, oy, clip);
    c.Brush.Color = clBtnFace;
    c.FillRect(ClientRect());
    if (icon_) DrawErrorIcon(target, ox + 20, oy + 20, clip);
    c.Font.Name = "MS Sans Serif";
    c.Font.Height = -12;
    c.Font.Color = clBlack;
    // Keeps the text from painting a background of its own over the face.
    c.Brush.Style = bsClear;
    int y = text_y_;
    for (const auto& l : lines_) {
      c.TextOut(text_x_, y, l);
      y += line_height_;
    }
  }

 private:
  // A red disc with a white cross, anti-aliased, 32 x 32.
  static void DrawErrorIcon(Pixmap& t, int x0, int y0, const Rect& clip) {
    const double cx = 15.5, cy = 15.5, r = 15.0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        int px = x0 + x, py = y0 + y;
        if (!clip.contains(px, py) || !t.contains(px, py)) continue;
        double d = std::hypot(x - cx, y - cy);
        // Full cover up to 14.5 pixels from the centre, fading to none at 15.5, which smooths the
        // rim. The corner pixel lies about 21.9 away and is skipped.
        double cover = std::clamp(r + 0.5 - d, 0.0, 1.0);
        if (cover <= 0) continue;
        // The cross: distance to either diagonal.
        double u = std::abs((x - cx) - (y - cy)) / std::sqrt(2.0);
        double v = std::abs((x - cx) + (y - cy)) / std::sqrt(2.0);
        double along = std::max(std::abs((x - cx) + (y - cy)), std::abs((x - cx) - (y - cy))) / std::sqrt(2.0);
        // Each arm is solid within 1.5 pixels of its diagonal and fades out at 2.5; it stops 8
        // pixels from the centre. A value of 1 gives white, 0 the red of the disc.
        double cross = (along < 8.0) ? std::clamp(2.5 - std::min(u, v), 0.0, 1.0) : 0.0;
        double rr = 200 + (255 - 200) * cross, gg = 30 + (255 - 30) * cross, bb = 30 + (255 - 30) * cross;
        plat::Pixel under = t.at(px, py);
        // Blends with the pixel already there by cover; the added 0.5 rounds to the nearest whole
        // value.
        auto mix = [cover](double a, int b) { return int(a * cover + b * (1 - cover) + 0.5); };
        t.at(px, py) = plat::rgb(mix(rr, plat::red(under)), mix(gg, plat::green(under)), mix(bb, plat::blue(under)));
      }
    }
  }

  std::string text_;
  std::vector<std::string> lines_;
  bool icon_ = true;
  int line_height_ = 15;
  int text_x_ = 64, text_y_ = 20;
};

}  // namespace

// Returns the answer, or 0 when the application terminates first. Since 0 means waiting, an answer
// of 0 does not end the loop.
int TMessageBoxes::ShowModal(TForm* f) {
  // A control pressed underneath would otherwise keep receiving the mouse while the box is open.
  app_.Mouse().CancelCapture();
  app_.ClosePopup();
  if (!f->Placed()) f->Place();
  app_.Windows().PushModal(f);
  // The entry must exist before messages are handled, as EndModal ignores forms without one.
  // Keying by form lets boxes nest.
  results_[f] = 0;
  f->visible_ = true;
  app_.FormShown(f);
  while (results_[f] == 0 && !app_.Terminated()) app_.HandleMessage();
  const int result = results_[f];
  // Drops the pointer, since the caller may destroy the form right after this returns.
  results_.erase(f);
  app_.Windows().PopModal(f);
  f->visible_ = false;
  plat::backend().set_visible(f->WindowId(), false);
  app_.Windows().Apply();
  app_.Mouse().UpdateCursor();
  return result;
}

void TMessageBoxes::EndModal(TForm* f, int result) {
  // Uses find rather than indexing, so a form that is not running modally leaves no entry behind.
  auto it = results_.find(f);
  if (it != results_.end()) it->second = result;
}

void TMessageBoxes::ShowException(const std::exception& e) {
  std::string msg = e.what();
  // Adds a full stop after a last byte that sorts above it, such as a letter or digit; "Done"
  // becomes "Done." while "Stop!" stays. The unsigned cast makes bytes from 128 up count as above
  // it too.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  const auto* ex = dynamic_cast<const Exception*>(&e);
  // Recorded before the box opens, so the report can be read while the box still waits. Exceptions
  // outside the toolkit's own Exception type are listed as "Exception".
  Reports.push_back(ErrorReport{app_.Title, msg, ex ? ex->ClassName() : "Exception"});
  TMessageForm box(app_.Title, msg, true);
  ShowModal(&box);
}

void TMessageBoxes::ShowError(const std::string& caption, const std::string& text) {
  Reports.push_back(ErrorReport{caption, text, ""});
  TMessageForm box(caption, text, true);
  ShowModal(&box);
}

void ShowMessageBox(const std::string& caption, const std::string& text) { Application->Boxes().ShowError(caption, text); }
