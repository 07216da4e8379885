#pragma once
// What wavtag prints for a file: the format texts and the tags, as lines or as JSON.

#include <string>
#include <string_view>

class StandardOutput;
class WaveInfo;

// "Format: PCM" ... then "ID=text" for every present tag, decoded as in JSON; control bytes in
// texts are shown as \xNN so that one tag stays one line. For a record read by ParseFields: the
// format texts are built here, once for each format a run meets.
void AppendPlainReport(StandardOutput& out, const std::string& path, WaveInfo& wave);

// Control bytes as \xNN, everything else as it is: a path or a text stays one line.
std::string Printable(const std::string& bytes);
// The same straight into the output, and a text decoded by the one rule first, as the report
// shows it: a long text is not held again to be shown.
void AppendPrintable(StandardOutput& out, std::string_view bytes);
void AppendShownText(StandardOutput& out, std::string_view bytes);

// One JSON object for the file. Texts are decoded by the one rule of text_decode.h, so the output
// is always valid JSON and every text stays readable. A tag is "ID": "text", or "ID": [texts]
// in file order for any id the file holds more than once. A path that is not UTF-8 also comes as
// "pathHex", its bytes in hex.
void AppendJsonReport(StandardOutput& out, const std::string& path, const WaveInfo& wave);
std::string JsonError(const std::string& path, const std::string& reason);
std::string JsonString(const std::string& bytes);
