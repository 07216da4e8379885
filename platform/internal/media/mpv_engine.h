#pragma once
// The media engine on libmpv, inside the layer only. The core lives on a worker thread of its own
// (mpv_worker.h), which makes every client call; this side posts requests and keeps what the
// worker last published, so no query waits. The picture widget uses only mpv's render API.

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>

#include "platform/media/media_engine.h"
#include "platform/media/mpv_worker.h"

struct mpv_render_context;
class QObject;

class MpvEngine final : public MediaEngine {
public:
    MpvEngine();
    ~MpvEngine() override;

    void Open(const std::string& path) override;
    Load LoadState() const override;
    std::string FailReason() const override;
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
    // Making it fails until the core runs. getProcAddress resolves GL functions of that context.
    bool CreateRenderContext(void* (*getProcAddress)(void*, const char*), void* ctx);
    void FreeRenderContext();
    mpv_render_context* RenderContext() const { return m_render; }

private:
    void Published();
    void Drain();
    // The worker's state, when it is about the file asked for last.
    bool Current() const { return m_state.generation == m_generation; }
    void Post(MpvWorker::Request::Kind kind, int64_t ms = 0);

    std::unique_ptr<QObject> m_receiver;  // lives on the UI thread; queued drains go to it
    std::atomic<bool> m_drainPending{false};
    bool m_videoOutput = false;  // an OpenGL context can be had for the picture
    mpv_render_context* m_render = nullptr;
    QPointer<QWidget> m_videoWidget;  // taken down before the core

    uint64_t m_generation = 0;  // of the last open asked for
    MpvWorker::State m_state;   // as the worker last published it
    uint64_t m_seekSerial = 0;  // of the last seek asked for
    int64_t m_seekTarget = 0;   // where it lands; the position does not read before it after
    bool m_playedSinceSeek = false;  // since the open or the last seek
    bool m_woundToEnd = false;  // sought to the length: the end holds until the next seek or open
    int m_volume = 100;         // as asked; the core's own starts there too

    std::unique_ptr<MpvWorker> m_worker;  // last: its thread goes first
};
