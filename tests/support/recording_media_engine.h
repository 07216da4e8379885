#pragma once
// A media engine for the player's tests: it plays nothing and records what it was told. While an
// instance lives, every media window made uses it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/media/media_engine.h"

class RecordingMedia {
public:
    RecordingMedia();
    ~RecordingMedia();
    RecordingMedia(const RecordingMedia&) = delete;
    RecordingMedia& operator=(const RecordingMedia&) = delete;

    // What the engines were told, in order: "open PATH", "play", "pause", "resume", "stop",
    // "seek MS".
    std::vector<std::string> calls;
    // The calls since the last Take, and forget them.
    std::vector<std::string> Take();

    // Length of each file (default: defaultLength); files that fail to open; files with a picture.
    std::map<std::string, long> lengths;
    long defaultLength = 10000;
    std::set<std::string> failing;
    std::set<std::string> videos;

    // Opens that stay pending until FinishOpens, as the real engine's take their time.
    bool deferOpens = false;
    void FinishOpens();

    // The open file's position; tests move it as playing would.
    long position = 0;
    // The volume the engines were last given, not among the calls (an engine starts at 100).
    int volume = 100;
    // Tells the media windows that the position moved, as a playing engine does: each reports
    // it to its owner when its period allows.
    void Moved();

private:
    friend class RecordingEngineAccess;
    std::set<MediaEngine*> m_engines;
};
