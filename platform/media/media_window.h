#pragma once
// The media window: an owned top-level window with a caption and a sizing border that plays one
// file at a time on the media engine. Every position, length and seek target is in milliseconds
// of the open file. While the position changes, the owner's message map gets MediaPosition
// messages (lParam: the position) on the UI thread, at most once per notification period; when a
// file plays or is wound to its end, the last one equals GetLength() exactly.

#include <memory>
#include <string>

#include "wnd.h"

// Styles of the original media window that the player asks for.
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t MCIWNDF_NOOPEN = 0x8000u;
constexpr uint32_t MCIWNDF_NOTIFYPOS = 0x0200u;
constexpr uint32_t MCIWNDF_NOTIFYMODE = 0x0100u;
constexpr uint32_t MCIWNDF_NOMENU = 0x0008u;
constexpr uint32_t MCIWNDF_NOPLAYBAR = 0x0002u;

// Seek target: the start of the file.
constexpr long MCIWND_START = -1;

class MediaEngine;

class CMediaWindow : public CWnd {
public:
    CMediaWindow();
    ~CMediaWindow() override;

    // Makes the window, hidden, owned by owner (destroyed with it). Until then every operation
    // does nothing and every query answers 0.
    BOOL Create(CWnd* owner, uint32_t style);

    // Opens path in place of the file open before and returns once the engine has loaded it or
    // failed; the file then stands stopped at 0 and its length is known. A file that cannot be
    // opened is reported to the user in a message box that names it and the engine's reason.
    BOOL Open(const std::string& path);
    // Only "ms" is known: positions are always milliseconds.
    BOOL SetTimeFormat(const std::string& format);
    long GetLength() const;
    long GetPosition() const;
    // From the current position.
    void Play();
    // Leaves the file stopped at the target (MCIWND_START: 0), clamped to the file.
    void Seek(long target);
    // Keeps the position.
    void Stop();
    void Pause();
    void Resume();
    // Notification periods while the window is active and while it is not.
    void SetActiveTimer(UINT periodMs);
    void SetInactiveTimer(UINT periodMs);

    // Beyond the original: the open file has a picture that is not cover art.
    BOOL HasVideo() const;
    // Beyond the original: how loud every file plays, 0 to 100 percent of its own loudness.
    void SetVolume(int percent);
    int GetVolume() const;

    // The outer corner of the frame, in screen coordinates, both ways: what GetWindowRect reads
    // is what SetWindowPos puts back. A height below the least one the window system allows is
    // that least height.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(CRect* rect) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
