// The play order and the title rule as plain functions: no window, no files.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "player/play_order.h"
#include "player/track_title.h"

namespace {

// Nothing else in the table draws, so this value serves only the Random checks below. The expected
// results fit draw * count / 32768, rounded down: 19661 * 5 = 98305, just past 3 * 32768 = 98304,
// while 19660 would still give 2.
int DrawThree() { return 19661; }  // the smallest draw that picks index 3 of 5
// ADD_FAILURE marks the test failed but does not return, so the function still needs a value.
// Passing it for each table row proves that a draw is taken only when Random really decides.
int DrawNone() {
    ADD_FAILURE() << "drew without Random choosing";
    return 0;
}

}  // namespace

TEST(PlayOrder, NextAndPreviousFromTheOptionsAndTheIndex) {
    const std::optional<int> none;
    struct Case {
        PlayOptions options;
        int index, count;
        std::optional<int> next, previous;
        const char* why;
    };
    // The three flags stand in the order Continuous, Loop, Random, as the reasons in the rows
    // show.
    const Case cases[] = {
        {{false, false, false}, 1, 5, none, none, "Continuous off: nothing moves"},
        {{false, true, true}, 1, 5, none, none, "nor with Loop and Random"},
        {{true, false, false}, 0, 0, none, none, "an empty album"},
        {{true, false, false}, 1, 5, 2, 0, "in order"},
        {{true, false, false}, 4, 5, 0, 3, "Next wraps at the end"},
        {{true, false, false}, 0, 5, 1, none, "Previous does not wrap"},
        {{true, false, false}, 0, 1, 0, none, "one track follows itself"},
        {{true, true, false}, 2, 5, 2, 2, "Loop stays"},
        {{true, true, true}, 2, 5, 2, 2, "Loop before Random"},
        {{true, true, false}, 0, 5, 0, none, "Loop on the first track: Previous still none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextTrack(c.options, c.index, c.count, DrawNone), c.next) << c.why;
        EXPECT_EQ(PreviousTrack(c.options, c.index, c.count), c.previous) << c.why;
        // HasNextTrack takes no index: whether a next track exists depends on the options and the
        // count alone, because Next wraps.
        EXPECT_EQ(HasNextTrack(c.options, c.count), c.next.has_value()) << c.why;
    }
    EXPECT_EQ(NextTrack({true, false, true}, 3, 5, DrawThree), 3) << "Random draws, the same track may come again";
    // The same draw gives the same track from index 0 as from 3, so the current index plays no
    // part in the pick.
    EXPECT_EQ(NextTrack({true, false, true}, 0, 5, DrawThree), 3);
    EXPECT_EQ(PreviousTrack({true, false, true}, 3, 5), 2) << "Random does not touch Previous";
}

TEST(PlayOrder, RandomDrawsEveryIndexInsideTheAlbum) {
    EXPECT_EQ(RandomTrackIndex(0, 1), 0);
    EXPECT_EQ(RandomTrackIndex(32767, 1), 0);
    EXPECT_EQ(RandomTrackIndex(0, 5), 0);
    EXPECT_EQ(RandomTrackIndex(6553, 5), 0);
    EXPECT_EQ(RandomTrackIndex(6554, 5), 1);
    EXPECT_EQ(RandomTrackIndex(32767, 5), 4);
    // 32767 * 100000 is 3,276,700,000, more than a 32-bit int holds, so the product needs a wider
    // type.
    EXPECT_EQ(RandomTrackIndex(32767, 100000), 99996) << "no overflow in a long album";
}

TEST(TrackTitle, TagElseDictionaryElseFileName) {
    CDictionaryDlg dictionary;
    // The name sits at the same index in one array as its title in the other, so both must grow
    // together.
    const std::pair<const char*, const char*> entries[] = {
        {"named.wav", "Named"}, {"Cased.WAV", "Cased"}, {"same.wav", "same.wav"}, {"tagged.wav", "Not this"}};
    for (const auto& [fileName, friendlyName] : entries) {
        dictionary.m_fileNames.Add(fileName);
        dictionary.m_friendlyNames.Add(friendlyName);
    }
    const NameTag noTag;
    NameTag tag;
    tag.found = true;
    tag.text = "Tag";
    // Only found is set here: a tag that was found wins even without text, and neither the
    // dictionary nor the file name steps in.
    NameTag emptyTag;
    emptyTag.found = true;
    struct Case {
        const char* path;
        const NameTag& tag;
        const char* text;
        bool fromTag, fromDictionary;
    };
    // Lookup ignores case, as Cased.WAV matches cased.wav. An entry equal to the file name does
    // not count as coming from the dictionary, and the dot in the folder /v1.2 must not be taken
    // for an extension.
    const Case cases[] = {
        {"/a/tagged.wav", tag, "Tag", true, false},
        {"/a/tagged.wav", emptyTag, "", true, false},
        {"/a/named.wav", noTag, "Named", false, true},
        {"/a/cased.wav", noTag, "Cased", false, true},
        {"/a/same.wav", noTag, "same.wav", false, false},
        {"/a/other.wav", noTag, "other.wav", false, false},
        {"/v1.2/noext", noTag, "noext", false, false},
    };
    for (const Case& c : cases) {
        const TrackTitle title = TitleOf(c.path, c.tag, dictionary);
        EXPECT_EQ(title.text, c.text) << c.path;
        EXPECT_EQ(title.fromTag, c.fromTag) << c.path;
        EXPECT_EQ(title.fromDictionary, c.fromDictionary) << c.path;
    }
}
