/*
 * Gives the click area its starting size of 25 by 25 and publishes its five mouse events, so a
 * window definition can bind handlers to them; no painting or state is added to TControl here.
 */
#include "controls/HotSpot.h"

THotspot::THotspot(TComponent* owner) : TControl(owner) {
  SetWidth(25);
  SetHeight(25);
}

const ClassInfo& THotspot::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "THotspot";
    i.parent = &TControl::StaticClass();
    i.create = Creator<THotspot>();
    i.props = {props::EventProp<THotspot>("OnClick", &THotspot::OnClick),
               props::EventProp<THotspot>("OnDblClick", &THotspot::OnDblClick),
               props::EventProp<THotspot>("OnMouseMove", &THotspot::OnMouseMove),
               props::EventProp<THotspot>("OnMouseDown", &THotspot::OnMouseDown),
               props::EventProp<THotspot>("OnMouseUp", &THotspot::OnMouseUp)};
    return i;
  }();
  return info;
}

