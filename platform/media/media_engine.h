#pragma once
// What the media window needs of a media engine. The window owns one; tests install their own
// with SetMediaEngineFactory. Every call is made on the UI thread and returns at once: what takes
// the engine time (opening a file, seeking) is a request whose outcome shows in the queries once
// onChange has been called.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

class MediaEngine {
public:
    virtual ~MediaEngine() = default;

    // Set by the window: the engine calls it on the UI thread whenever its load, length, position,
    // picture or end state may have changed.
    std::function<void()> onChange;

    enum class Load { None, Pending, Opened, Failed };

    // Asks for path in place of the file before. The load is Pending until the file stands
    // stopped at 0 with its length known (Opened) or could not be opened (Failed, FailReason says
    // why in the engine's words). Play, pause and seeks asked while it is Pending apply, in order,
    // once it has opened.
    virtual void Open(const std::string& path) = 0;
    virtual Load LoadState() const = 0;
    virtual std::string FailReason() const = 0;
    // The length may grow while the file plays, when the one known at open was an estimate.
    virtual int64_t LengthMs() const = 0;
    // The position of the media: below the length until the file played or was wound to its end,
    // then the length; exactly the target after a seek.
    virtual int64_t PositionMs() const = 0;
    // The file played or was wound to its end.
    virtual bool AtEnd() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    // Leaves the file stopped at ms.
    virtual void Seek(int64_t ms) = 0;
    // A video track that is not cover art, and its picture's size (0 x 0 when none).
    virtual bool HasVideo() const = 0;
    virtual int VideoWidth() const = 0;
    virtual int VideoHeight() const = 0;
    // How loud the file plays, 0 to 100 percent of its own loudness; kept from file to file.
    virtual void SetVolume(int percent) = 0;
    virtual int Volume() const = 0;
    // The widget that shows the picture, made as a child of parent; null when the engine shows
    // none (no OpenGL context, as offscreen).
    virtual QWidget* CreateVideoWidget(QWidget* parent) = 0;
};

using MediaEngineFactory = std::function<std::unique_ptr<MediaEngine>()>;
// An empty factory restores the real engine. Takes effect for windows created afterwards.
void SetMediaEngineFactory(MediaEngineFactory factory);

// Loads the real engine's library in the background once the program's first window has
// painted, so that the first media window does not wait for all of it. A program that plays
// calls it once its application object exists.
void PreloadMediaEngine();
