#pragma once
// The lines of the player's data files, "default.alb" and "default.dic": read with either line
// end, written with CR LF, never cut to a buffer's length.

#include <string>
#include <string_view>
#include <vector>

// Splits bytes into lines. A line feed ends a line and one carriage return just before it is
// not part of it; a last line without a line feed still counts. The views point into `bytes`.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// Whether a line read from a data file holds data: empty lines and comments (";" first) do not.
bool IsDataLine(std::string_view line);

// Whether a text written as one line reads back as that same data line: a data line with no
// line feed in it. (A carriage return anywhere survives: only one before the line end goes.)
bool IsStorableText(std::string_view text);

// Appends the text and the files' line end, CR LF, whatever the platform.
void AppendLine(std::string& out, std::string_view text);

// A message of the heading and the entries, one a line: at most the first few are listed, then
// how many more there were.
std::string ListingMessage(std::string heading, const std::vector<std::string>& entries);

// The message that names the entries a save had to leave out of `fileName`, each already
// described in one line.
std::string LeftOutMessage(std::string_view fileName, const std::vector<std::string>& entries);

// A text as the message shows it: in quotes, a line feed as \n.
std::string Quoted(std::string_view text);
