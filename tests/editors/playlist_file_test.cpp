// Playlists of other players: which entries are local files, and where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/playlist/playlist_file.h"

namespace {

using Texts = std::vector<std::string>;

}  // namespace

// Parses playlists given as bytes and compares two results: the local files, made absolute against
// the folder "/pl/", and the network addresses, kept as written. Bytes, format and folder are all
// passed in, so none of the paths has to exist. Recognising a playlist is tested separately, on
// path text alone.
TEST(PlaylistFile, TheEntriesAreTheLocalFilesItListsInItsOrder) {
    const struct {
        const char* name;
        std::string bytes;
        // The format is told, not guessed: "a=b.wav" is a file name in an M3U, whereas a PLS takes
        // entries only from keys such as File1, in any case, and skips FileX and File.
        bool pls;
        Texts files;
        Texts network;
    } cases[] = {
        {"extended M3U", "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\nsong.mp3\r\n# a comment\r\n\r\n/abs/b.wav\r\n",
         false, {"/pl/song.mp3", "/abs/b.wav"}, {}},
        {"relative folders", "sub/c.ogg\n../up.wav\n./sub//d.wav\n", false, {"/pl/sub/c.ogg", "/up.wav", "/pl/sub/d.wav"}, {}},
        {"file URLs as bytes", "file:///m/caf%E9.wav\nfile://localhost/m/a%20b.wav\n", false,
         {"/m/caf\xe9.wav", "/m/a b.wav"}, {}},
        {"names as bytes", "caf\xe9.wav\n", false, {"/pl/caf\xe9.wav"}, {}},
        {"a byte-order mark", "\xEF\xBB\xBF#EXTM3U\nx.wav\n", false, {"/pl/x.wav"}, {}},
        {"network entries", "http://radio.example/stream\nfile://server/share/a.wav\nrtsp://x.example/\nok.wav",
         false, {"/pl/ok.wav"}, {"http://radio.example/stream", "file://server/share/a.wav", "rtsp://x.example/"}},
        {"PLS", "[playlist]\r\nFile1=one.mp3\r\nTitle1=One\r\nLength1=-1\r\nfile2=/abs/two.wav\r\nNumberOfEntries=2\r\n"
                "Version=2\r\nFileX=no.wav\r\nFile=no.wav\r\nFile3=https://radio.example/x\r\n",
         true, {"/pl/one.mp3", "/abs/two.wav"}, {"https://radio.example/x"}},
        {"an M3U line with an equals sign", "a=b.wav\n", false, {"/pl/a=b.wav"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // "../up.wav" climbs out of /pl/ and gives /up.wav; "./sub//d.wav" loses its dot and its
        // double slash.
        const PlaylistEntries entries = ParsePlaylist(c.bytes, c.pls, "/pl/");
        EXPECT_EQ(entries.files, c.files);
        EXPECT_EQ(entries.network, c.network);
    }
}

TEST(PlaylistFile, APlaylistIsKnownByItsExtensionInAnyCase) {
    for (const char* path : {"/a/list.m3u", "/a/LIST.M3U8", "x.Pls"}) EXPECT_TRUE(IsPlaylistFile(path)) << path;
    // Only the end of the last name counts, and it needs the dot: neither a folder called a.m3u
    // nor a file called m3u qualifies.
    for (const char* path : {"/a/list.m3u.bak", "/a/m3u", "/a.m3u/b.wav", "/a/list.m3"}) EXPECT_FALSE(IsPlaylistFile(path)) << path;
}
