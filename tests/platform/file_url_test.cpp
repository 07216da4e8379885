// File URLs as a drop or a playlist names them: the bytes of the decoded path, nothing else.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/shell/file_url.h"

// Checks how a file URL becomes a path and how a URI list is cut into its URLs. Each percent
// escape turns into one raw byte with no character set applied, so %E9 stays a lone 0xE9 and %00
// leaves a NUL inside the path. A URL with another scheme, a foreign host or a relative path has
// no path.
TEST(FileUrl, ThePathIsTheBytesOfThePercentDecodedPath) {
    const struct {
        const char* url;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///music/caf%E9.wav", "/music/caf\xe9.wav"},  // Latin-1: not re-encoded
        {"file:///music/caf%C3%A9.wav", "/music/caf\xc3\xa9.wav"},
        {"file:///a%20b/%23%3F%25.wav", "/a b/#?%.wav"},
        {"file:///a/100%.wav", "/a/100%.wav"},  // a "%" that starts no escape
        {"file:///a/%4", "/a/%4"},
        {"FILE://localhost/a.wav", "/a.wav"},
        {"file:/a.wav", "/a.wav"},
        {"file:///a.wav#part", "/a.wav"},
        {"file:///a%00b", std::string("/a\0b", 4)},
        {"file://server/share/a.wav", std::nullopt},
        {"http://example.com/a.wav", std::nullopt},
        {"/music/a.wav", std::nullopt},
        {"file:a.wav", std::nullopt},
        {"file://", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(FileUrlPath(c.url), c.path);
    }
}

TEST(FileUrl, AUriListGivesItsLinesWithoutCommentsOrLineEnds) {
    std::string_view list = "# a comment\r\nfile:///a\r\n\r\nfile:///b\nfile:///c";
    std::vector<std::string> lines;
    // NextUriListLine has to move `list` past the line it returns, as nothing else here does.
    // Empty means the end, so a blank line must be skipped.
    for (std::string_view line = NextUriListLine(list); !line.empty(); line = NextUriListLine(list))
        lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"file:///a", "file:///b", "file:///c"}));
}
