// The name dictionary and "default.dic": how lines pair up, how names are looked up, what a save
// writes and what it leaves out. The failures both stores share: store_file_test.cpp.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "player/dictionary/dictionary_dlg.h"
#include "store_fixture.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Turns the two parallel arrays into pairs, matching them by index. The size check is an EXPECT
// because a fatal assertion cannot stand in a function that returns a value, so the loop goes on
// after a mismatch and is bounded by both sizes.
Pairs EntriesOf(const CDictionaryDlg& dlg) {
    EXPECT_EQ(dlg.m_fileNames.GetSize(), dlg.m_friendlyNames.GetSize());
    Pairs pairs;
    for (int i = 0; i < dlg.m_fileNames.GetSize() && i < dlg.m_friendlyNames.GetSize(); ++i)
        pairs.emplace_back(dlg.m_fileNames[i], dlg.m_friendlyNames[i]);
    return pairs;
}

void SetEntries(CDictionaryDlg& dlg, const Pairs& pairs) {
    dlg.m_fileNames.RemoveAll();
    dlg.m_friendlyNames.RemoveAll();
    for (const auto& [fileName, friendlyName] : pairs) {
        dlg.m_fileNames.Add(fileName);
        dlg.m_friendlyNames.Add(friendlyName);
    }
}

// A linear search, for comparison: first match, only A-Z folded.
std::string LinearLookup(const CDictionaryDlg& dlg, const std::string& key) {
    // Adding 32 turns 'A' (65) into 'a' (97). Bytes above ASCII fall outside the range and come
    // back as they are, whether char is signed or not.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (int i = 0; i < dlg.m_fileNames.GetSize(); ++i) {
        const std::string& name = dlg.m_fileNames[i];
        if (name.size() != key.size()) continue;
        bool equal = true;
        for (size_t j = 0; j < key.size() && equal; ++j) equal = fold(name[j]) == fold(key[j]);
        if (equal) return dlg.m_friendlyNames[i];
    }
    // A name without an entry stands for itself, in the letters it was asked with, not folded.
    return key;
}

class DictionaryFile : public StoreTest {};

struct LoadCase {
    const char* name;
    std::string bytes;
    Pairs entries;
};

// Pairs are formed from the lines that remain after comments and blank lines are skipped, so the
// two halves may lie apart in the file. Three remaining lines, "a.wav", "A", "b.wav", give one
// pair and the last is dropped. A line of spaces does count, and one such line too many would
// shift every pair after it.
TEST_F(DictionaryFile, LoadsLinesInPairs) {
    const std::string long500(500, 'f');
    const std::string friendly500(500, 'F');
    const std::vector<LoadCase> cases = {
        {"an empty file", "", {}},
        {"only comments and blank lines", ";a\r\n\r\n; b\n\n", {}},
        {"a pair across a comment and a blank line", "a.wav\r\n; note\r\n\r\nFirst\r\n", {{"a.wav", "First"}}},
        {"the example file", "intro.wav\r\nOpening theme\r\ntake 3.wav\r\nThird take, slow\r\n",
         {{"intro.wav", "Opening theme"}, {"take 3.wav", "Third take, slow"}}},
        {"bare LF line ends", "a.wav\nA\nb.wav\nB\n", {{"a.wav", "A"}, {"b.wav", "B"}}},
        {"a last line without a line break", "a.wav\nA\nb.wav\nB", {{"a.wav", "A"}, {"b.wav", "B"}}},
        {"an odd last line is dropped", "a.wav\nA\nb.wav\n", {{"a.wav", "A"}}},
        {"a single line is dropped", "lonely.wav", {}},
        {"a blank, a semicolon and a letter is an entry line", " ;x\nName\n", {{" ;x", "Name"}}},
        {"a semicolon later in a line is ordinary", "x;y.wav\nName; with more\n", {{"x;y.wav", "Name; with more"}}},
        {"blanks and tabs kept", "  a.wav \n\tSpaced\t\n", {{"  a.wav ", "\tSpaced\t"}}},
        {"a line of blanks is an entry line", "   \nBlank\n", {{"   ", "Blank"}}},
        {"long lines kept whole and pairs intact", long500 + "\r\n" + friendly500 + "\r\nc.wav\r\nC\r\n",
         {{long500, friendly500}, {"c.wav", "C"}}},
        {"duplicates kept", "a.wav\nOne\na.wav\nTwo\n", {{"a.wav", "One"}, {"a.wav", "Two"}}},
        {"a stray CR stays in the text", "a\rb.wav\nName\r\r\n", {{"a\rb.wav", "Name\r"}}},
        {"bytes that are not UTF-8 kept", "caf\xe9.wav\n\xc9t\xe9\n", {{"caf\xe9.wav", "\xc9t\xe9"}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Write("default.dic", c.bytes);
        CDictionaryDlg dlg;
        SetEntries(dlg, {{"left.wav", "Over"}});
        dlg.LoadDictionary();
        EXPECT_EQ(EntriesOf(dlg), c.entries);
        EXPECT_EQ(Read("default.dic"), c.bytes) << "loading changed the file";
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DictionaryFile, LookupFoldsAsciiLettersOnlyAndTheFirstMatchWins) {
    // "a.wav" and "A.WAV" are the same name once folded. The key "A.WAV" must still find "First",
    // the earlier entry, although the later one matches it exactly.
    Write("default.dic",
          "song.wav\nSong\n"
          "a.wav\nFirst\nA.WAV\nSecond\n"
          "\xc3\x9c" "ber.wav\nUTF-8 capital\n"     // "Über.wav"
          "\xc9t\xe9.wav\nLatin-1\n"             // "Été.wav" in Latin-1
          "/full/path/x.wav\nFull\nx.wav\nX\n");
    CDictionaryDlg dlg;
    dlg.LoadDictionary();
    // Keys are compared whole, not by their last path part: "path/x.wav" finds nothing although
    // "/full/path/x.wav" is stored. Literals such as "\xc3\x9c" "BER.WAV" are split because a hex
    // escape takes in every hex digit that follows, and B and E are hex digits.
    const std::vector<std::pair<std::string, std::string>> lookups = {
        {"song.wav", "Song"},
        {"SONG.WAV", "Song"},
        {"Song.Wav", "Song"},
        {"SONG.WAV ", "SONG.WAV "},  // a trailing blank: no match, the key comes back
        {" song.wav", " song.wav"},
        {"song.wa", "song.wa"},
        {"a.wav", "First"},
        {"A.WAV", "First"},
        {"\xc3\x9c" "BER.WAV", "UTF-8 capital"},  // ASCII letters fold, the Ü bytes match as they are
        {"\xc3\xbc" "ber.wav", "\xc3\xbc" "ber.wav"},  // ü is another byte: no match
        {"\xc9T\xe9.WAV", "Latin-1"},
        {"\xe9t\xe9.wav", "\xe9t\xe9.wav"},
        {"x.wav", "X"},
        {"/FULL/path/x.wav", "Full"},
        {"path/x.wav", "path/x.wav"},
        {"", ""},
        {"missing.wav", "missing.wav"},
    };
    for (const auto& [key, expected] : lookups) EXPECT_EQ(dlg.LookupName(key), expected) << "key " << key;
}

TEST_F(DictionaryFile, LookupAnswersAsTheLinearSearchOnManyNearDuplicates) {
    // Few letters, so that many names collide when folded and the first must win.
    const std::string alphabet = "aAbB.\xc3\xa4\xc4";
    // The standard fixes the numbers mt19937 gives for a seed, so a failure repeats on the next
    // run.
    std::mt19937 random(7);
    auto name = [&] {
        // Lengths run from 0 to 3, and the eight bytes of the alphabet fold to six. That allows
        // only 1 + 6 + 36 + 216 = 259 different names, so 400 entries must contain duplicates.
        std::string text(random() % 4, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        return text;
    };
    CDictionaryDlg dlg;
    for (int i = 0; i < 400; ++i) {
        dlg.m_fileNames.Add(name());
        dlg.m_friendlyNames.Add("friendly " + std::to_string(i));
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string key = name();
        // Fatal, so the first difference ends the loop instead of being reported up to 3000 times.
        ASSERT_EQ(dlg.LookupName(key), LinearLookup(dlg, key)) << "key " << key;
    }
}

TEST_F(DictionaryFile, LookupFollowsEveryChangeOfTheEntries) {
    Write("default.dic", "a.wav\nA from file\nb.wav\nB from file\n");
    CDictionaryDlg dlg;
    dlg.LoadDictionary();
    const std::vector<std::string> probes = {"a.wav", "A.WAV", "b.wav", "c.wav", "d.wav", "z.wav"};
    // LinearLookup reads the arrays afresh at each call, and each run of this check also makes
    // LookupName answer before the next change. Anything it kept from an earlier state would then
    // show as a difference.
    auto expectLinear = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const std::string& key : probes) EXPECT_EQ(dlg.LookupName(key), LinearLookup(dlg, key)) << key;
    };
    expectLinear("loading");
    // expectLinear compares the dialog with its own arrays and would pass on an empty dictionary
    // too; this check ties it to the file's text.
    ASSERT_EQ(dlg.LookupName("a.wav"), "A from file");

    dlg.m_fileNames.SetAt(0, "c.wav");
    expectLinear("a file name retyped");
    dlg.m_friendlyNames.SetAt(0, "C retyped");
    expectLinear("a friendly name retyped");
    // The two arrays differ in length until the second insert, so the lookups wait for both. Then
    // "b.wav" must answer "B inserted first", and once that entry is removed, "B from file" again.
    dlg.m_fileNames.InsertAt(0, "B.WAV");
    dlg.m_friendlyNames.InsertAt(0, "B inserted first");
    expectLinear("an entry inserted before its duplicate");
    dlg.m_fileNames.RemoveAt(0);
    dlg.m_friendlyNames.RemoveAt(0);
    expectLinear("an entry deleted");

    // The editor's OK empties both arrays and refills them from its lists: same size, new order.
    const Pairs reordered = {{"b.wav", "B"}, {"d.wav", "D"}};
    SetEntries(dlg, reordered);
    // This lookup finds "d.wav" at index 1; after the refill it is at index 0. An index remembered
    // from here would give "B again".
    ASSERT_EQ(dlg.LookupName("d.wav"), "D");
    SetEntries(dlg, {{"d.wav", "D again"}, {"b.wav", "B again"}});
    expectLinear("the lists stored again in another order");

    CDictionaryDlg other;
    SetEntries(other, {{"z.wav", "Z"}});
    dlg.m_fileNames = other.m_fileNames;
    dlg.m_friendlyNames = other.m_friendlyNames;
    expectLinear("the arrays assigned");
    // Before the move both dialogs hold the same single pair, so the check on dlg sees no new
    // text; the one on other shows that its entries are gone.
    dlg.m_fileNames = std::move(other.m_fileNames);
    dlg.m_friendlyNames = std::move(other.m_friendlyNames);
    expectLinear("the arrays moved in");
    EXPECT_EQ(other.LookupName("z.wav"), "z.wav") << "the moved-from dictionary is empty";

    // The file changes on disk after the first load; a second load must read it again and drop the
    // moved-in entry.
    Write("default.dic", "a.wav\nA edited by hand\n");
    dlg.LoadDictionary();
    EXPECT_EQ(dlg.LookupName("A.wav"), "A edited by hand");
    expectLinear("loading again");
}

TEST_F(DictionaryFile, SaveWritesTwoCrLfLinesPerEntryAndReloadsTheSame) {
    Write("default.dic", "; hand-made\r\nold.wav\r\nOld\r\n\r\n");
    CDictionaryDlg dlg;
    const std::string longName = std::string(300, 'l') + ".wav";
    // A semicolon after a blank is storable, because only the first byte decides whether a line is
    // a comment. The duplicate "take 3.wav" is written too, although a lookup would reach only the
    // first.
    const Pairs entries = {{"intro.wav", "Opening theme"},
                           {"take 3.wav", "Third take, slow"},
                           {longName, std::string(200, 'L')},
                           {" lead.wav", "trail "},
                           {"a;b.wav", " ;not a comment"},
                           {"cr\r.wav", "ends in cr\r"},
                           {"take 3.wav", "duplicate"},
                           {"caf\xe9.wav", "\xc9t\xe9"}};
    SetEntries(dlg, entries);
    dlg.SaveDictionary();
    EXPECT_EQ(Read("default.dic"), "intro.wav\r\nOpening theme\r\n"
                                   "take 3.wav\r\nThird take, slow\r\n" +
                                       longName + "\r\n" + std::string(200, 'L') + "\r\n"
                                   " lead.wav\r\ntrail \r\n"
                                   "a;b.wav\r\n ;not a comment\r\n"
                                   "cr\r.wav\r\nends in cr\r\r\n"
                                   "take 3.wav\r\nduplicate\r\n"
                                   "caf\xe9.wav\r\n\xc9t\xe9\r\n");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"default.dic"});
    EXPECT_TRUE(m_boxes.empty());

    CDictionaryDlg again;
    again.LoadDictionary();
    EXPECT_EQ(EntriesOf(again), entries);
}

TEST_F(DictionaryFile, AnEmptyDictionarySavesAsAnEmptyFile) {
    Write("default.dic", "a.wav\r\nA\r\n");
    CDictionaryDlg dlg;
    // The dialog was never loaded; the save writes its empty state and keeps nothing of the file's
    // old pair.
    dlg.SaveDictionary();
    EXPECT_EQ(Read("default.dic"), "");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DictionaryFile, EntriesWithTextsTheFileCannotHoldAreLeftOutWholeAndNamed) {
    CDictionaryDlg dlg;
    // One unfit text removes both lines of its entry. Writing only "Emptied file name" would make
    // it pair with the next line and shift the pairs behind it. Five of the seven entries fail,
    // which leaves four lines.
    const Pairs entries = {{"a.wav", "A"},
                           {"", "Emptied file name"},
                           {"b.wav", ""},
                           {";leading.wav", "Semicolon"},
                           {"c.wav", ";Semicolon"},
                           {"new\nline.wav", "Line feed"},
                           {"d.wav", "D"}};
    SetEntries(dlg, entries);
    dlg.SaveDictionary();
    EXPECT_EQ(Read("default.dic"), "a.wav\r\nA\r\nd.wav\r\nD\r\n");
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "These entries cannot be stored in default.dic and were left out of it (a text is "
                           "empty, begins with \";\" or holds a line break):\n"
                           "\"\" = \"Emptied file name\"\n"
                           "\"b.wav\" = \"\"\n"
                           "\";leading.wav\" = \"Semicolon\"\n"
                           "\"c.wav\" = \";Semicolon\"\n"
                           "\"new\\nline.wav\" = \"Line feed\""});
    EXPECT_EQ(EntriesOf(dlg), entries) << "memory keeps them until the next load";

    CDictionaryDlg reloaded;
    reloaded.LoadDictionary();
    EXPECT_EQ(EntriesOf(reloaded), (Pairs{{"a.wav", "A"}, {"d.wav", "D"}}));
}

}  // namespace
