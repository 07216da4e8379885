#pragma once
// The player on the desktop's session bus as an MPRIS media player, so that media keys and desktop
// widgets control it: their commands arrive at the window as its buttons' commands, and what they
// show follows the state the program reports.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

class CWnd;

struct MediaPlayerState {
    enum Status { kStopped, kPlaying, kPaused };
    // What comes after a track: nothing, the same track again, the next one of the list.
    enum Loop { kLoopNone, kLoopTrack, kLoopPlaylist };
    Status status = kStopped;  // what the engine does, not what was asked of it
    int track = -1;  // the current track's index; -1: none
    std::string title;
    std::string path;  // the current track's file
    long lengthMs = 0;
    long positionMs = 0;
    // Whether Next and Previous would do anything now.
    bool canGoNext = false, canGoPrevious = false;
    Loop loop = kLoopNone;
    bool shuffle = false;
    int volume = 100;  // percent
};

// The window's commands that the desktop's controls run.
struct MediaPlayerCommands {
    int play = 0, pause = 0, stop = 0, next = 0, previous = 0;
};

// What the desktop asks of the program beyond the buttons. Each is called on the UI thread and
// must leave the state that state() then reports.
struct MediaPlayerRequests {
    std::function<void(long ms)> seek;  // within the current track, 0 to its length
    std::function<void(MediaPlayerState::Loop)> setLoop;
    std::function<void(bool)> setShuffle;
    std::function<void(int percent)> setVolume;  // 0 to 100
    // Files and folders to take as if dropped on the window.
    std::function<void(const std::vector<std::string>& paths)> open;
    std::function<void()> raise;  // the window to the front
};

class CMediaPlayerService {
public:
    CMediaPlayerService();
    ~CMediaPlayerService();
    CMediaPlayerService(const CMediaPlayerService&) = delete;
    CMediaPlayerService& operator=(const CMediaPlayerService&) = delete;

    // Takes the bus name org.mpris.MediaPlayer2.NAME (with ".instancePID" added when another
    // program holds it). The desktop's Play, Pause, PlayPause, Stop, Next and Previous send the
    // matching command to window, the rest go to requests; mimeTypes are the types the program
    // opens. state() is asked whenever the desktop reads the player, and after each message that
    // window handles (it watches the window's messages from now on), so that a change, and a jump
    // of the position, is announced once the message is done; at rest nothing runs. FALSE, and
    // nothing else happens, when there is no session bus.
    BOOL Register(const std::string& name, const std::string& identity, const std::vector<std::string>& mimeTypes,
                  CWnd* window, const MediaPlayerCommands& commands, const MediaPlayerRequests& requests,
                  std::function<MediaPlayerState()> state);
    // The bus name taken; empty while not registered.
    std::string BusName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// When a program registered as NAME runs for this user (its name is on the session bus), hands
// it paths, which it opens as if dropped, and brings it to the front: TRUE. FALSE when there is
// no session bus, no such program, or it did not answer in time.
BOOL HandToRunningPlayer(const std::string& name, const std::vector<std::string>& paths);
// The same question, asked on a thread of its own while the program goes on making its window.
// The answer is awaited only right before the program's first window shows; a program that has
// handed its paths over ends there with status 0, before anything of it shows.
void HandToRunningPlayerBeforeShowing(const std::string& name, const std::vector<std::string>& paths);
