#include "media/mpv_engine.h"

#include "media/mpv_library.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// How long Open waits for the engine to load a file or give up on it.
constexpr int kOpenWaitMs = 5000;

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

const mpv_node* Find(const mpv_node_list* map, const char* key) {
    for (int i = 0; i < map->num; ++i)
        if (std::strcmp(map->keys[i], key) == 0) return &map->values[i];
    return nullptr;
}

bool Flag(const mpv_node_list* map, const char* key) {
    const mpv_node* value = Find(map, key);
    return value && value->format == MPV_FORMAT_FLAG && value->u.flag;
}

int Int(const mpv_node_list* map, const char* key) {
    const mpv_node* value = Find(map, key);
    return value && value->format == MPV_FORMAT_INT64 ? int(value->u.int64) : 0;
}

std::string Text(const mpv_node_list* map, const char* key) {
    const mpv_node* value = Find(map, key);
    return value && value->format == MPV_FORMAT_STRING ? value->u.string : "";
}

// The picture: mpv renders into the widget's framebuffer whenever Qt paints it.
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
    if (!Mpv().loaded) return;
    m_mpv = Mpv().mpv_create();
    if (!m_mpv) return;
    m_videoOutput = OpenGLAvailable();

    // Options, all before initialise.
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"resume-playback", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},           // the end holds at the length instead of unloading
        {"audio-fallback-to-null", "yes"},
        {"audio-display", "no"},        // cover art is not a picture to show
        {"hr-seek", "yes"},             // seeks land on the millisecond asked for
        // One file is one track: no listing of its folder for subtitles, audio or cover art to
        // go with it (a folder of 10,000 tracks made every open list them all).
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"cover-art-auto", "no"},
        {"pause", "yes"},
        // The picture goes nowhere until a render context exists (the picture widget's first
        // show): an output that cannot start would drop the video track, or the whole file.
        {"vo", "null"},
    };
    for (const auto& [name, value] : options) Mpv().mpv_set_option_string(m_mpv, name, value);
    // The tests and benchmarks play without a sound device.
    if (const char* audioOut = std::getenv("ONDELLE_AUDIO_OUT"); audioOut && *audioOut)
        Mpv().mpv_set_option_string(m_mpv, "ao", audioOut);

    if (Mpv().mpv_initialize(m_mpv) < 0) {
        Mpv().mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    Mpv().mpv_observe_property(m_mpv, 0, "time-pos", MPV_FORMAT_DOUBLE);
    Mpv().mpv_observe_property(m_mpv, 0, "eof-reached", MPV_FORMAT_FLAG);
    Mpv().mpv_observe_property(m_mpv, 0, "track-list", MPV_FORMAT_NODE);
    Mpv().mpv_set_wakeup_callback(m_mpv, [](void* self) { static_cast<MpvEngine*>(self)->Wake(); }, this);
}

MpvEngine::~MpvEngine() {
    // Tear-down order: the picture widget (it frees the render context), then the core.
    delete m_videoWidget.data();
    if (m_mpv) {
        Mpv().mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        Mpv().mpv_terminate_destroy(m_mpv);
    }
    // Drains still queued go with their receiver.
    m_receiver.reset();
}

void MpvEngine::Wake() {
    // Called on any of mpv's threads: one queued drain at a time is enough.
    if (m_wakePending.exchange(true)) return;
    QMetaObject::invokeMethod(m_receiver.get(), [this] { Drain(); }, Qt::QueuedConnection);
}

void MpvEngine::Drain() {
    m_wakePending = false;
    if (!m_mpv) return;
    bool changed = false;
    for (;;) {
        const mpv_event* event = Mpv().mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        changed |= Take(*event);
    }
    // Last: the window's report may open another file from inside this call.
    if (changed && onChange) onChange();
}

bool MpvEngine::Take(const mpv_event& event) {
    switch (event.event_id) {
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        const std::string name = property->name;
        if (name == "time-pos") {
            // No value: nothing plays.
            m_timePos = property->format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property->data) : 0.0;
            return true;
        }
        if (name == "eof-reached") {
            const bool eof = property->format == MPV_FORMAT_FLAG && *static_cast<const int*>(property->data);
            // An end seen before a pending seek landed belongs to the place the seek left.
            if (m_seekTarget < 0 || !eof) m_eof = eof && m_loaded;
            return true;
        }
        if (name == "track-list") {
            if (property->format == MPV_FORMAT_NODE) ReadTracks(static_cast<const mpv_node*>(property->data));
            return true;
        }
        return false;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        m_seekTarget = -1;
        return true;
    case MPV_EVENT_END_FILE: {
        // With keep-open the end of a file holds; an end-file now is a file that broke off.
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (m_loaded && (end->reason == MPV_END_FILE_REASON_EOF || end->reason == MPV_END_FILE_REASON_ERROR)) {
            m_eof = true;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void MpvEngine::ReadTracks(const mpv_node* list) {
    m_hasVideo = false;
    if (!list || list->format != MPV_FORMAT_NODE_ARRAY) return;
    for (int i = 0; i < list->u.list->num; ++i) {
        const mpv_node& track = list->u.list->values[i];
        if (track.format != MPV_FORMAT_NODE_MAP) continue;
        const mpv_node_list* map = track.u.list;
        // Cover art and still images are listed as video tracks too.
        if (Text(map, "type") != "video" || Flag(map, "albumart") || Flag(map, "image")) continue;
        m_hasVideo = true;
        return;
    }
}

void MpvEngine::ReadPicture() {
    m_videoWidth = m_videoHeight = 0;
    if (!m_hasVideo) return;
    mpv_node params{};
    if (Mpv().mpv_get_property(m_mpv, "video-params", MPV_FORMAT_NODE, &params) < 0) return;
    if (params.format == MPV_FORMAT_NODE_MAP) {
        // The display size: the stored size with the pixel aspect applied.
        m_videoWidth = Int(params.u.list, "dw");
        m_videoHeight = Int(params.u.list, "dh");
    }
    Mpv().mpv_free_node_contents(&params);
}

void MpvEngine::SetPaused(bool paused) {
    int flag = paused ? 1 : 0;
    if (m_mpv) Mpv().mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
}

bool MpvEngine::Open(const std::string& path, std::string& reason) {
    m_loaded = false;
    m_lengthMs = 0;
    m_timePos = 0;
    m_eof = m_woundToEnd = false;
    m_seekTarget = -1;
    ReadTracks(nullptr);
    if (!m_mpv) {
        reason = Mpv().loaded ? "the media engine did not start" : "the media engine is missing: " + Mpv().error;
        return false;
    }
    const auto unload = [this] {
        const char* stop[] = {"stop", nullptr};
        Mpv().mpv_command(m_mpv, stop);
    };
    // mpv reads a folder as a playlist and says only "loading failed" for a file it cannot read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        unload();
        reason = std::strerror(EISDIR);
        return false;
    }
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fclose(file);
    } else {
        reason = std::strerror(errno);
        unload();
        return false;
    }

    // A video track chosen for an earlier file must not carry over.
    Mpv().mpv_set_property_string(m_mpv, "vid", "auto");
    SetPaused(true);
    const char* load[] = {"loadfile", path.c_str(), "replace", nullptr};
    mpv_node result{};
    if (const int status = Mpv().mpv_command_ret(m_mpv, load, &result); status < 0) {
        reason = Mpv().mpv_error_string(status);
        return false;
    }
    int64_t entry = -1;
    if (result.format == MPV_FORMAT_NODE_MAP)
        if (const mpv_node* id = Find(result.u.list, "playlist_entry_id"); id && id->format == MPV_FORMAT_INT64)
            entry = id->u.int64;
    Mpv().mpv_free_node_contents(&result);

    QElapsedTimer clock;
    clock.start();
    bool started = false;
    while (clock.elapsed() < kOpenWaitMs) {
        const mpv_event* event = Mpv().mpv_wait_event(m_mpv, double(kOpenWaitMs - clock.elapsed()) / 1000.0);
        if (event->event_id == MPV_EVENT_START_FILE) {
            const auto* start = static_cast<const mpv_event_start_file*>(event->data);
            started = entry < 0 || start->playlist_entry_id == entry;
        } else if (event->event_id == MPV_EVENT_END_FILE && started) {
            // The file before this one ends first, with its own entry id.
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            if (entry >= 0 && end->playlist_entry_id != entry) continue;
            reason = end->reason == MPV_END_FILE_REASON_ERROR ? Mpv().mpv_error_string(end->error) : "it ended while loading";
            return false;
        } else if (event->event_id == MPV_EVENT_FILE_LOADED && started) {
            m_loaded = true;
            break;
        } else {
            Take(*event);
        }
    }
    if (!m_loaded) {
        unload();
        reason = "it did not load within " + std::to_string(kOpenWaitMs / 1000) + " seconds";
        return false;
    }

    mpv_node tracks{};
    if (Mpv().mpv_get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &tracks) >= 0) {
        ReadTracks(&tracks);
        Mpv().mpv_free_node_contents(&tracks);
    }
    // The picture's size is known once its first frame is decoded.
    while (m_hasVideo && clock.elapsed() < kOpenWaitMs) {
        const mpv_event* event = Mpv().mpv_wait_event(m_mpv, double(kOpenWaitMs - clock.elapsed()) / 1000.0);
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) break;
        Take(*event);
    }
    ReadPicture();

    double duration = 0;
    if (Mpv().mpv_get_property(m_mpv, "duration", MPV_FORMAT_DOUBLE, &duration) >= 0 && duration > 0)
        m_lengthMs = std::llround(duration * 1000.0);
    m_timePos = 0;
    return true;
}

int64_t MpvEngine::LengthMs() const { return m_loaded ? m_lengthMs : 0; }

int64_t MpvEngine::PositionMs() const {
    if (!m_loaded) return 0;
    if (m_eof || m_woundToEnd) return m_lengthMs;
    if (m_seekTarget >= 0) return m_seekTarget;
    const int64_t ms = std::llround(m_timePos * 1000.0);
    return m_lengthMs > 0 ? std::clamp<int64_t>(ms, 0, m_lengthMs) : std::max<int64_t>(ms, 0);
}

bool MpvEngine::AtEnd() const { return m_loaded && (m_eof || m_woundToEnd); }

void MpvEngine::Play() {
    if (m_loaded) SetPaused(false);
}

void MpvEngine::Resume() { Play(); }

void MpvEngine::Pause() {
    if (m_loaded) SetPaused(true);
}

void MpvEngine::Stop() { Pause(); }

void MpvEngine::Seek(int64_t ms) {
    if (!m_loaded) return;
    ms = std::max<int64_t>(ms, 0);
    if (m_lengthMs > 0) ms = std::min(ms, m_lengthMs);
    SetPaused(true);
    m_eof = false;
    m_woundToEnd = m_lengthMs > 0 && ms == m_lengthMs;
    m_seekTarget = ms;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", double(ms) / 1000.0);
    const char* seek[] = {"seek", seconds, "absolute+exact", nullptr};
    Mpv().mpv_command(m_mpv, seek);
}

bool MpvEngine::HasVideo() const { return m_loaded && m_hasVideo; }
int MpvEngine::VideoWidth() const { return HasVideo() ? m_videoWidth : 0; }
int MpvEngine::VideoHeight() const { return HasVideo() ? m_videoHeight : 0; }

void MpvEngine::SetVolume(int percent) {
    double volume = std::clamp(percent, 0, 100);
    if (m_mpv) Mpv().mpv_set_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &volume);
}

int MpvEngine::Volume() const {
    double volume = 0;
    if (!m_mpv || Mpv().mpv_get_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &volume) < 0) return 0;
    return int(std::lround(volume));
}

QWidget* MpvEngine::CreateVideoWidget(QWidget* parent) {
    if (!m_mpv || !m_videoOutput) return nullptr;
    auto* widget = new MpvVideoWidget(*this, parent);
    m_videoWidget = widget;
    return widget;
}

bool MpvEngine::CreateRenderContext(void* (*getProcAddress)(void*, const char*), void* ctx) {
    if (!m_mpv || m_render) return m_render != nullptr;
    mpv_opengl_init_params gl{getProcAddress, ctx};
    char api[] = MPV_RENDER_API_TYPE_OPENGL;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, api},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (Mpv().mpv_render_context_create(&m_render, m_mpv, params) < 0) {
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
    // Until now the picture went nowhere (vo=null), which keeps a file with only a picture open;
    // switching the output re-creates it on the render context and shows the current frame.
    Mpv().mpv_set_property_string(m_mpv, "vo", "libmpv");
    return true;
}

void MpvEngine::FreeRenderContext() {
    if (!m_render) return;
    // Freeing the context under a running output would end a file that has only a picture.
    Mpv().mpv_set_property_string(m_mpv, "vo", "null");
    // No update callback may run once the context is gone.
    Mpv().mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    Mpv().mpv_render_context_free(m_render);
    m_render = nullptr;
}
