#pragma once
// The player's dialog templates: the main window, the track chooser, the two editors and the
// about box.

#include "platform/dialog_template.h"
#include "player/res/resource_ids.h"

extern const DialogTemplate kPlayerDialogTemplate;
extern const DialogTemplate kChooserDialogTemplate;
extern const DialogTemplate kPlaylistDialogTemplate;
extern const DialogTemplate kDictionaryDialogTemplate;
extern const DialogTemplate kEditEntryDialogTemplate;
extern const DialogTemplate kAboutDialogTemplate;
