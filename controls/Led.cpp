/*
 * Shows a lamp by choosing a built-in image from two stored values, colour and state. The setters
 * store and invalidate; Paint later asks ImageName for the resource and draws it. Definitions pass
 * colour and state as ordinals, so the name lists in StaticClass, the enums and the image table
 * must keep the same order.
 */
#include "controls/Led.h"

namespace {

// The row is the colour's ordinal and the column the state, Ein 0 and Aus 1: Gelb with Aus reads
// kImages[3][1], LED_GELB_DUNKEL.
const char* const kImages[8][2] = {
    {"LED_ROT", "LED_ROT_DUNKEL"},         {"LED_BLAU", "LED_BLAU_DUNKEL"}, {"LED_GRUEN", "LED_GRUEN_DUNKEL"},
    {"LED_GELB", "LED_GELB_DUNKEL"},       {"LED_MAGENTA", "LED_MAGENTA_DUNKEL"}, {"LED_GRAU", "LED_SCHWARZ"},
    {"LED_CYAN", "LED_CYAN_DUNKEL"},       {"LED_WEISS", "LED_GRAU_DUNKEL"}};

// Free functions with the int64_t signature the property table uses. StaticClass names the setters
// with :: because the inherited member SetWidth would otherwise be found first.
int64_t GetWidth(TLED* c) { return c->Width(); }
void SetWidth(TLED* c, int64_t v) { c->SetWidth(int(v)); }
int64_t GetHeight(TLED* c) { return c->Height(); }
void SetHeight(TLED* c, int64_t v) { c->SetHeight(int(v)); }

}  // namespace

TLED::TLED(TComponent* owner) : TGraphicControl(owner) {
  SetWidth(17);
  SetHeight(17);
}

const ClassInfo& TLED::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "TLED";
    i.parent = &TGraphicControl::StaticClass();
    i.create = Creator<TLED>();
    // Width and height are redeclared with the LED's size as their default;
    // the colour and state have none, so a definition always stores them.
    i.props = {props::Int<TLED>("Width", GetWidth, ::SetWidth, 17),
               props::Int<TLED>("height", GetHeight, ::SetHeight, 17),
               props::Enum<TLED>(
                   "LEDFarbe", {"Rot", "Blau", "Gruen", "Gelb", "Mangenta", "Grau", "Cyan", "Weiss"},
                   [](TLED* c) { return int(c->LEDFarbe()); },
                   [](TLED* c, int v) { c->SetLEDFarbe(TLEDFarbeType(v)); }, std::nullopt),
               props::Enum<TLED>(
                   "LEDEinAus", {"Ein", "Aus"}, [](TLED* c) { return int(c->LEDEinAus()); },
                   [](TLED* c, int v) { c->SetLEDEinAus(TLEDEinAusType(v)); }, std::nullopt)};
    return i;
  }();
  return info;
}

void TLED::SetLEDFarbe(TLEDFarbeType v) {
  farbe_ = v;
  Invalidate();
}

void TLED::SetLEDEinAus(TLEDEinAusType v) {
  ein_aus_ = v;
  Invalidate();
}

const char* TLED::ImageName(TLEDFarbeType farbe, TLEDEinAusType ein_aus) {
  // The masks keep the index inside the table for values cast from a plain int: colour 9 reads row
  // 1, Blau.
  return kImages[farbe & 7][ein_aus & 1];
}

void TLED::Paint() {
  // Loaded anew on every paint; an image that cannot be loaded draws nothing.
  TBitmap image;
  if (!image.LoadFromResourceName(ImageName(farbe_, ein_aus_))) return;
  canvas_.Draw(1, 1, &image);
}
