#include "platform/internal/media/mpv_engine.h"

#include "platform/internal/media/mpv_library.h"
#include "platform/media/sound_libraries.h"

#include <QGuiApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <algorithm>
#include <clocale>
#include <malloc.h>
#include <cmath>

namespace {

// Both platforms that Qt offers without a display have no OpenGL; elsewhere the picture widget
// finds out when it is first shown. A probe here would load the GL driver at every start, playing
// video or not.
bool OpenGLAvailable() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void* ProcAddress(void*, const char* name) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

// The picture: mpv renders into the widget's framebuffer whenever Qt paints it. This thread calls
// nothing of mpv but its render API: a client call here could wait on a core that waits for a
// frame from here.
class MpvVideoWidget final : public QOpenGLWidget {
public:
    MpvVideoWidget(MpvEngine& engine, QWidget* parent) : QOpenGLWidget(parent), m_engine(engine) {}
    ~MpvVideoWidget() override {
        // The render context goes with its GL context current, before the engine.
        makeCurrent();
        m_engine.FreeRenderContext();
        doneCurrent();
    }

protected:
    void initializeGL() override { m_engine.CreateRenderContext(&ProcAddress, nullptr); }

    void paintGL() override {
        mpv_render_context* render = m_engine.RenderContext();
        // A picture shown before the core ran gets its context at the next paint.
        if (!render && m_engine.CreateRenderContext(&ProcAddress, nullptr)) render = m_engine.RenderContext();
        if (!render) return;
        Mpv().mpv_render_context_update(render);
        const qreal ratio = devicePixelRatioF();
        mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
        int flipY = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        Mpv().mpv_render_context_render(render, params);
    }

private:
    MpvEngine& m_engine;
};

}  // namespace

MpvEngine::MpvEngine() : m_receiver(std::make_unique<QObject>()) {
    // mpv parses numbers the C way and refuses to start under another numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    PrepareSoundLibraries();
    // Each file brings the core threads of its own (demuxer, decoders, output), and each new
    // thread may take a malloc arena of its own, whose freed memory it keeps: a few MB more at
    // every change of track, for good. Two arenas are shared by all of them instead.
    mallopt(M_ARENA_MAX, 2);
    m_videoOutput = OpenGLAvailable();
    m_worker = std::make_unique<MpvWorker>([this] { Published(); });
}

MpvEngine::~MpvEngine() {
    // Tear-down order: the picture widget (it frees the render context), then the core.
    delete m_videoWidget.data();
    m_worker.reset();
    // Drains still queued go with their receiver.
    m_receiver.reset();
}

void MpvEngine::Published() {
    // On the worker: one queued drain at a time is enough, it reads the latest state.
    if (m_drainPending.exchange(true)) return;
    QMetaObject::invokeMethod(m_receiver.get(), [this] { Drain(); }, Qt::QueuedConnection);
}

void MpvEngine::Drain() {
    m_drainPending = false;
    m_state = m_worker->Read();
    // Last: the window's report may open another file from inside this call.
    if (onChange) onChange();
}

void MpvEngine::Post(MpvWorker::Request::Kind kind, int64_t ms) {
    MpvWorker::Request request;
    request.kind = kind;
    request.generation = m_generation;
    request.ms = ms;
    request.seek = m_seekSerial;
    m_worker->Post(std::move(request));
}

void MpvEngine::Open(const std::string& path) {
    ++m_generation;
    m_seekSerial = 0;
    m_seekTarget = 0;
    m_playedSinceSeek = false;
    m_woundToEnd = false;
    MpvWorker::Request request;
    request.kind = MpvWorker::Request::Open;
    request.generation = m_generation;
    request.path = path;
    m_worker->Post(std::move(request));
}

MediaEngine::Load MpvEngine::LoadState() const {
    if (m_generation == 0) return Load::None;
    if (!Current()) return Load::Pending;
    switch (m_state.load) {
    case MpvWorker::Load::Opened: return Load::Opened;
    case MpvWorker::Load::Failed: return Load::Failed;
    default: return Load::Pending;
    }
}

std::string MpvEngine::FailReason() const { return LoadState() == Load::Failed ? m_state.reason : std::string(); }

int64_t MpvEngine::LengthMs() const { return LoadState() == Load::Opened ? m_state.lengthMs : 0; }

int64_t MpvEngine::PositionMs() const {
    if (LoadState() != Load::Opened) return 0;
    const int64_t length = m_state.lengthMs;
    if (AtEnd()) return length;
    // Until the seek has landed the core may still show the old place; after it, a core that
    // counts its output's latency would read a little before the target.
    // Not played since, the file stands at the target, wherever its decoder ran ahead to.
    int64_t ms = m_seekTarget;
    if (m_playedSinceSeek && m_state.landedSeek >= m_seekSerial)
        ms = std::max<int64_t>(ms, std::llround(m_state.timePos * 1000.0));
    // The length is reached only at the end: a short file whose sound is all decoded at open
    // would otherwise end before it played.
    return length > 0 ? std::clamp<int64_t>(ms, 0, length - 1) : std::max<int64_t>(ms, 0);
}

bool MpvEngine::AtEnd() const {
    if (LoadState() != Load::Opened) return false;
    // An end seen before the last seek landed belongs to the place the seek left.
    return m_woundToEnd || (m_state.eof && m_state.landedSeek >= m_seekSerial);
}

void MpvEngine::Play() {
    if (LoadState() != Load::Opened && LoadState() != Load::Pending) return;
    Post(MpvWorker::Request::Play, m_playedSinceSeek ? -1 : m_seekTarget);
    m_playedSinceSeek = true;
}

void MpvEngine::Resume() { Play(); }

void MpvEngine::Pause() {
    if (LoadState() == Load::Opened || LoadState() == Load::Pending) Post(MpvWorker::Request::Pause);
}

void MpvEngine::Stop() { Pause(); }

void MpvEngine::Seek(int64_t ms) {
    const Load load = LoadState();
    if (load != Load::Opened && load != Load::Pending) return;
    ms = std::max<int64_t>(ms, 0);
    const int64_t length = LengthMs();
    if (length > 0) ms = std::min(ms, length);
    m_seekTarget = ms;
    m_playedSinceSeek = false;
    m_woundToEnd = length > 0 && ms == length;
    ++m_seekSerial;
    Post(MpvWorker::Request::Seek, ms);
}

bool MpvEngine::HasVideo() const { return LoadState() == Load::Opened && m_state.hasVideo; }
int MpvEngine::VideoWidth() const { return HasVideo() ? m_state.videoWidth : 0; }
int MpvEngine::VideoHeight() const { return HasVideo() ? m_state.videoHeight : 0; }

void MpvEngine::SetVolume(int percent) {
    m_volume = std::clamp(percent, 0, 100);
    MpvWorker::Request request;
    request.kind = MpvWorker::Request::Volume;
    request.ms = m_volume;
    m_worker->Post(std::move(request));
}

int MpvEngine::Volume() const { return m_volume; }

QWidget* MpvEngine::CreateVideoWidget(QWidget* parent) {
    if (!m_videoOutput) return nullptr;
    auto* widget = new MpvVideoWidget(*this, parent);
    m_videoWidget = widget;
    return widget;
}

bool MpvEngine::CreateRenderContext(void* (*getProcAddress)(void*, const char*), void* ctx) {
    if (m_render) return true;
    mpv_handle* mpv = m_worker->Handle();
    if (!mpv) return false;
    mpv_opengl_init_params gl{getProcAddress, ctx};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, api},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (Mpv().mpv_render_context_create(&m_render, mpv, params) < 0) {
        m_render = nullptr;
        return false;
    }
    QWidget* widget = m_videoWidget.data();
    Mpv().mpv_render_context_set_update_callback(
        m_render,
        [](void* target) {
            // Any thread: repaint on the UI thread, where paintGL asks mpv what changed.
            QMetaObject::invokeMethod(static_cast<QWidget*>(target), [target] { static_cast<QWidget*>(target)->update(); },
                                      Qt::QueuedConnection);
        },
        widget);
    MpvWorker::Request output;
    output.kind = MpvWorker::Request::PictureOutput;
    output.on = true;
    m_worker->Post(std::move(output));
    return true;
}

void MpvEngine::FreeRenderContext() {
    if (!m_render) return;
    // No update callback may run once the context is gone; freeing it takes its output down.
    Mpv().mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    Mpv().mpv_render_context_free(m_render);
    m_render = nullptr;
}
