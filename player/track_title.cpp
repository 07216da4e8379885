#include "player/track_title.h"

#include "text/path_name.h"

TrackTitle TitleOf(const std::string& path, const NameTag& tag, const CDictionaryDlg& dictionary) {
    TrackTitle title;
    if (tag.found) {
        title.text = tag.text;
        title.fromTag = true;
        return title;
    }
    const std::string name = GetFileNamePart(path);
    title.text = dictionary.LookupName(name);
    // A dictionary entry that gives the file its own name again still says nothing new.
    title.fromDictionary = title.text != name;
    return title;
}
