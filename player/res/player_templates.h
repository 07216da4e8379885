#pragma once
// The player's dialog templates for the album and dictionary editors, with their control ids.

#include "dialog_template.h"

constexpr int IDD_PLAYLIST_DIALOG = 236;
constexpr int IDD_DICTIONARY_DIALOG = 235;

constexpr int IDC_PLAYLIST_DELETE = 3;
constexpr int IDC_PLAYLIST_LIST = 1009;

constexpr int IDC_DICTIONARY_DELETE = 3;
constexpr int IDC_DICTIONARY_SORT = 4;
constexpr int IDC_FILE_LIST = 1011;
constexpr int IDC_FRIENDLY_LIST = 1012;

extern const DialogTemplate kPlaylistDialogTemplate;
extern const DialogTemplate kDictionaryDialogTemplate;
