#pragma once
// The tag editor's resources: ids, dialog templates, the about string and the icon.

#include "platform/dialog_template.h"

constexpr int IDD_ABOUTBOX = 100;
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDD_TAGGER_DIALOG = 102;
constexpr int IDR_MAINFRAME = 128;
constexpr int IDM_ABOUTBOX = 0x0010;
constexpr int ID_FILE_OPEN = 0xE101;

constexpr int IDC_ARTIST = 1013;
constexpr int IDC_FILENAME = 1014;
constexpr int IDC_SOURCE = 1015;
constexpr int IDC_NAME = 1016;
constexpr int IDC_GENRE = 1017;
constexpr int IDC_COPYRIGHT = 1018;
constexpr int IDC_FORMAT = 1019;
constexpr int IDC_SAMPLERATE = 1020;
constexpr int IDC_BITS = 1021;
constexpr int IDC_CHANNELS = 1022;
constexpr int IDC_DATARATE = 1023;
constexpr int IDC_SAVE = 1024;

extern const DialogTemplate kTaggerDialogTemplate;
extern const DialogTemplate kAboutDialogTemplate;

// Puts the string and icon resources where the layer finds them.
void RegisterTaggerResources();
