#pragma once
// A track's display title and where it came from: a WAVE file's own name tag, else its name in
// the dictionary, else its file name.

#include <string>

#include "player/dictionary/dictionary_dlg.h"
#include "player/name_tags.h"

struct TrackTitle {
    std::string text;
    bool fromTag = false;
    bool fromDictionary = false;  // only when there is no tag
};

// The tag is read beforehand (the album's are read by several threads at once); the dictionary
// is asked only on the caller's thread.
TrackTitle TitleOf(const std::string& path, const NameTag& tag, const CDictionaryDlg& dictionary);
