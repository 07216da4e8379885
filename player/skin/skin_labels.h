#pragma once
// What each skin button says to those who do not read its picture: the action it names, its
// tooltip (the action and its key, "Play (X)"), and whether it shows a state (the transport and
// the options), which assistive technology reads as checked.

#include <string>

// The button's action, "Play"; "" for an id that is no skin button.
std::string SkinButtonAction(int id);
// The action, with the one-letter key that runs it when it has one.
std::string SkinButtonToolTip(int id);
bool SkinButtonShowsState(int id);
