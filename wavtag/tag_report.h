#pragma once
// What wavtag prints for a file: the format texts and the tags, as lines or as JSON.

#include <string>

class WaveInfo;

// "Format: PCM" ... then "ID=text" for every present tag; control bytes in texts are shown as
// \xNN so that one tag stays one line.
std::string PlainReport(const std::string& path, const WaveInfo& wave);

// One JSON object for the file. Bytes that are not UTF-8 are taken as Latin-1, so the output is
// always valid JSON and every text stays readable.
std::string JsonReport(const std::string& path, const WaveInfo& wave);
std::string JsonError(const std::string& path, const std::string& reason);
std::string JsonString(const std::string& bytes);
