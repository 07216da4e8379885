#pragma once
// The media engine on libmpv: the only class that calls libmpv; inside the layer only. Events reach the UI thread
// through mpv's wakeup callback as one queued call that drains them all; nothing polls.

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "media/media_engine.h"

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;
struct mpv_node;
class QObject;

class MpvEngine final : public MediaEngine {
public:
    MpvEngine();
    ~MpvEngine() override;

    bool Open(const std::string& path, std::string& reason) override;
    int64_t LengthMs() const override;
    int64_t PositionMs() const override;
    bool AtEnd() const override;
    void Play() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void Seek(int64_t ms) override;
    bool HasVideo() const override;
    int VideoWidth() const override;
    int VideoHeight() const override;
    void SetVolume(int percent) override;
    int Volume() const override;
    QWidget* CreateVideoWidget(QWidget* parent) override;

    // For the picture widget, with its GL context current: make and free the render context.
    // getProcAddress resolves GL functions of that context.
    bool CreateRenderContext(void* (*getProcAddress)(void*, const char*), void* ctx);
    void FreeRenderContext();
    mpv_render_context* RenderContext() const { return m_render; }

private:
    void Wake();
    void Drain();
    // Takes one event into the engine's state; true when the window should look again.
    bool Take(const mpv_event& event);
    void ReadTracks(const mpv_node* trackList);
    void ReadPicture();
    void SetPaused(bool paused);

    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    QPointer<QWidget> m_videoWidget;  // taken down before the core
    std::unique_ptr<QObject> m_receiver;  // lives on the UI thread; queued drains go to it
    std::atomic<bool> m_wakePending{false};
    bool m_videoOutput = false;  // an OpenGL context can be had for the picture

    bool m_loaded = false;
    int64_t m_lengthMs = 0;
    double m_timePos = 0;
    bool m_eof = false;
    bool m_woundToEnd = false;   // sought to the length: the end holds until the next seek or open
    int64_t m_seekTarget = -1;   // until the seek has landed, time-pos may still show the old place
    bool m_hasVideo = false;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
};
