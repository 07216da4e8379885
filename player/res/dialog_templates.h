#pragma once
// The player's dialog templates: the main window, the track chooser and the two editors.

#include "dialog_template.h"
#include "res/resource_ids.h"

extern const DialogTemplate kPlayerDialogTemplate;
extern const DialogTemplate kChooserDialogTemplate;
extern const DialogTemplate kPlaylistDialogTemplate;
extern const DialogTemplate kDictionaryDialogTemplate;
extern const DialogTemplate kEditEntryDialogTemplate;
