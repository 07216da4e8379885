#pragma once
// The media window: an owned top-level window with a caption and a sizing border that plays one
// file at a time on the media engine. Every position, length and seek target is in milliseconds
// of the open file. Nothing here waits for the engine: an open is a request, and its outcome
// comes to the owner's message map on the UI thread. Once the file has opened (or failed to),
// the owner gets a MediaLength message (lParam: the length, 0 when it failed), and again whenever
// the engine learns the true length of a file whose length it had estimated; then a MediaPosition
// of 0. While the position changes, MediaPosition messages follow (lParam: the position), at most
// once per notification period; when a file plays or is wound to its end, the last one equals the
// length exactly.

#include <memory>
#include <string>

#include "platform/wnd.h"

// The media window's style flags that the player asks for, with their classic values.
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

    // Asks for path in place of the file open before and returns at once (FALSE only without a
    // window). Until the open has finished the length and position read 0; Play, Pause and seeks
    // asked meanwhile apply once it has. A file that cannot be opened is reported to the user in a
    // message box that names it and the engine's reason.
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

    // The open file has a picture that is not cover art, whatever its extension.
    BOOL HasVideo() const;
    // How loud every file plays, 0 to 100 percent of its own loudness.
    void SetVolume(int percent);
    int GetVolume() const;
    // The last open asked for has not finished yet.
    BOOL IsOpening() const;

    // Shown without taking the focus from the owner, and only once its file has opened: a file
    // still opening or one that failed leaves it hidden until a file opens.
    BOOL ShowWindow(int command);

    // The outer corner of the frame, in screen coordinates, both ways: what GetWindowRect reads
    // is what SetWindowPos puts back. A height below the least one the window system allows is
    // that least height.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
