#pragma once
// The player on the desktop's session bus as an MPRIS media player, so that media keys and desktop
// widgets control it: their commands arrive at the window as its buttons' commands, and what they
// show follows the state the program reports.

#include <functional>
#include <memory>
#include <string>

#include "win_types.h"

class CWnd;

struct MediaPlayerState {
    enum Status { kStopped, kPlaying, kPaused };
    Status status = kStopped;
    int track = -1;  // the current track's index; -1: none
    std::string title;
    std::string path;  // the current track's file
    long lengthMs = 0;
    long positionMs = 0;
};

// The window's commands that the desktop's controls run.
struct MediaPlayerCommands {
    int play = 0, pause = 0, stop = 0, next = 0, previous = 0;
};

class CMediaPlayerService {
public:
    CMediaPlayerService();
    ~CMediaPlayerService();
    CMediaPlayerService(const CMediaPlayerService&) = delete;
    CMediaPlayerService& operator=(const CMediaPlayerService&) = delete;

    // Takes the bus name org.mpris.MediaPlayer2.NAME (with ".instancePID" added when another
    // program holds it). The desktop's Play, Pause, PlayPause, Stop, Next and Previous send the
    // matching command to window; state() is asked whenever the desktop reads the player, and
    // often enough that a change (and a jump of the position) is announced within a quarter of a
    // second. FALSE, and nothing
    // else happens, when there is no session bus.
    BOOL Register(const std::string& name, const std::string& identity, CWnd* window, const MediaPlayerCommands& commands,
                  std::function<MediaPlayerState()> state);
    // The bus name taken; empty while not registered.
    std::string BusName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
