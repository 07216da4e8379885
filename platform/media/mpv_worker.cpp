#include "platform/media/mpv_worker.h"

#include "platform/internal/media/mpv_library.h"
#include "platform/media/sound_libraries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using Clock = std::chrono::steady_clock;

// How long an open may take before the engine gives up on the file.
constexpr auto kOpenWait = std::chrono::seconds(5);

// A position this far past the length known at open means the length was an estimate.
constexpr int64_t kPastEstimateMs = 100;
// Headroom given to an estimate once it is exceeded, so that the length grows in steps.
constexpr int64_t kEstimateStepMs = 1000;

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

// Only a regular file is handed to the core: a FIFO would hold its reader until a writer came, and
// a folder or a device is no track. Empty when the file may be opened, else why not.
std::string WhyNotPlayable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if (::access(path.c_str(), R_OK) != 0) return std::strerror(errno);
    return {};
}

// A path the core cannot take for a URL or an option: absolute, so it starts with the separator.
std::string LocalPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

MpvWorker::MpvWorker(std::function<void()> published)
    : m_published(std::move(published)), m_thread([this] { Run(); }) {}

MpvWorker::~MpvWorker() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MpvWorker::Post(Request request) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.push_back(std::move(request));
    }
    m_wake.notify_all();
}

MpvWorker::State MpvWorker::Read() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_shared;
}

void MpvWorker::Publish() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_shared = m_state;
    }
    if (m_published) m_published();
}

bool MpvWorker::Start() {
    const MpvLibrary& mpv = Mpv();
    {
        // A program that closed while the library loaded has no use for a core: none is made.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_quit) return false;
    }
    if (!mpv.loaded) {
        m_state.startError = "the media engine is missing: " + mpv.error;
        return false;
    }
    QuietSoundLibraries();
    m_mpv = mpv.mpv_create();
    if (!m_mpv) {
        m_state.startError = "the media engine did not start";
        return false;
    }
    const std::pair<const char*, const char*> options[] = {
        {"config", "no"},
        {"terminal", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        // None of mpv's own scripts: no on-screen controller, console, statistics or URL helper.
        {"osc", "no"},
        {"load-scripts", "no"},
        {"load-stats-overlay", "no"},
        {"load-osd-console", "no"},
        {"load-auto-profiles", "no"},
        {"ytdl", "no"},
        {"resume-playback", "no"},
        {"idle", "yes"},
        {"keep-open", "yes"},           // the end holds at the length instead of unloading
        // The outputs a Linux desktop has, then none: no slow probe of outputs that are not there.
        {"ao", "pipewire,pulse,alsa,null"},
        {"audio-fallback-to-null", "yes"},
        // The desktop's mixer lists the player by its own name.
        {"audio-client-name", "Ondelle"},
        // and each stream by the track's own title, not "... - mpv".
        {"title", "${media-title}"},
        {"audio-display", "no"},        // cover art is not a picture to show
        {"hr-seek", "yes"},             // seeks land on the millisecond asked for
        // One file is one track: no listing of its folder for subtitles, audio or cover art to
        // go with it (a folder of 10,000 tracks made every open list them all).
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"cover-art-auto", "no"},
        // Nor does a file open others on its behalf: a playlist is not expanded, and nothing
        // inside a file reaches the network.
        {"access-references", "no"},
        {"load-unsafe-playlists", "no"},
        {"demuxer-lavf-o", "protocol_whitelist=[file]"},
        {"pause", "yes"},
        // The picture goes nowhere until a render context exists (the picture widget's first
        // show): an output that cannot start would drop the video track, or the whole file.
        {"vo", "null"},
    };
    for (const auto& [name, value] : options) mpv.mpv_set_option_string(m_mpv, name, value);
    // The tests and benchmarks play without a sound device.
    if (const char* audioOut = std::getenv("ONDELLE_AUDIO_OUT"); audioOut && *audioOut)
        mpv.mpv_set_option_string(m_mpv, "ao", audioOut);

    if (mpv.mpv_initialize(m_mpv) < 0) {
        mpv.mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
        m_state.startError = "the media engine did not start";
        return false;
    }
    mpv.mpv_observe_property(m_mpv, 0, "time-pos", MPV_FORMAT_DOUBLE);
    mpv.mpv_observe_property(m_mpv, 0, "eof-reached", MPV_FORMAT_FLAG);
    mpv.mpv_observe_property(m_mpv, 0, "track-list", MPV_FORMAT_NODE);
    mpv.mpv_observe_property(m_mpv, 0, "duration", MPV_FORMAT_DOUBLE);
    mpv.mpv_observe_property(m_mpv, 0, "current-ao", MPV_FORMAT_STRING);
    mpv.mpv_set_wakeup_callback(
        m_mpv,
        [](void* self) {
            auto* worker = static_cast<MpvWorker*>(self);
            {
                std::lock_guard<std::mutex> hold(worker->m_lock);
                worker->m_coreWoke = true;
            }
            worker->m_wake.notify_all();
        },
        this);
    m_handle = m_mpv;
    return true;
}

void MpvWorker::Run() {
    Start();
    m_state.started = true;
    Publish();
    for (;;) {
        std::deque<Request> requests;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            const auto ready = [this] { return m_quit || !m_queue.empty() || m_coreWoke; };
            if (m_phase == Phase::Loading || m_phase == Phase::Picture)
                m_wake.wait_until(hold, m_deadline, ready);
            else
                m_wake.wait(hold, ready);
            if (m_quit) break;
            requests.swap(m_queue);
            m_coreWoke = false;
        }
        // Only the newest open counts: what was asked for the files before it is moot.
        size_t first = 0;
        for (size_t i = 0; i < requests.size(); ++i)
            if (requests[i].kind == Request::Open) first = i;
        for (size_t i = 0; i < requests.size(); ++i)
            if (i >= first || requests[i].kind == Request::PictureOutput || requests[i].kind == Request::Volume)
                Apply(requests[i]);

        if (m_mpv) {
            for (;;) {
                const mpv_event* event = Mpv().mpv_wait_event(m_mpv, 0);
                if (event->event_id == MPV_EVENT_NONE) break;
                Take(*event);
            }
        }
        if ((m_phase == Phase::Loading || m_phase == Phase::Picture) && Clock::now() >= m_deadline) {
            if (m_phase == Phase::Picture) {
                FinishOpen();
            } else {
                const char* stop[] = {"stop", nullptr};
                Mpv().mpv_command(m_mpv, stop);
                Fail("it did not load within " + std::to_string(kOpenWait.count()) + " seconds");
            }
        }
        Publish();
    }
    m_handle = nullptr;
    if (m_mpv) {
        Mpv().mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        Mpv().mpv_terminate_destroy(m_mpv);
        m_mpv = nullptr;
    }
}

void MpvWorker::Apply(const Request& request) {
    if (request.kind == Request::Open) {
        StartOpen(request);
        return;
    }
    if (request.kind == Request::PictureOutput) {
        // Until a render context exists the picture goes nowhere, which keeps a file with only a
        // picture open; switching re-creates the output and shows the current frame.
        if (m_mpv) Mpv().mpv_set_property_string(m_mpv, "vo", request.on ? "libmpv" : "null");
        return;
    }
    if (request.kind == Request::Volume) {
        // The core keeps it from file to file.
        double volume = double(request.ms);
        if (m_mpv) Mpv().mpv_set_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &volume);
        return;
    }
    if (request.generation != m_state.generation) return;
    if (m_phase == Phase::Loading || m_phase == Phase::Picture) {
        m_deferred.push_back(request);
        return;
    }
    if (m_phase != Phase::Opened) return;
    switch (request.kind) {
    case Request::Play:
        if (!m_playing && !m_pendingSeek) {
            // Where the rest of a file fits the output's buffer, the core decodes it all while it
            // stands, and unpaused it would never play it nor reach the end. How far it got shows
            // only late, if at all: a file not played since it opened or was wound always starts
            // from a seek to where it stands. One that played to its end starts again.
            const bool ended = m_state.eof || (m_durationMs > 0 && std::llround(m_state.timePos * 1000.0) >= m_durationMs);
            if (request.ms >= 0 || ended) SeekTo(std::max<int64_t>(request.ms, 0));
        }
        m_playing = true;
        SetPaused(false);
        break;
    case Request::Pause:
        m_playing = false;
        SetPaused(true);
        break;
    case Request::Seek: {
        m_playing = false;
        SetPaused(true);
        m_state.eof = false;
        m_pendingSeek = request.seek;
        if (!SeekTo(request.ms)) m_state.landedSeek = request.seek;
        break;
    }
    default:
        break;
    }
}

void MpvWorker::StartOpen(const Request& request) {
    m_state.generation = request.generation;
    m_state.load = Load::Pending;
    m_state.reason.clear();
    m_state.lengthMs = 0;
    m_state.timePos = 0;
    m_state.eof = false;
    m_state.landedSeek = 0;  // seeks are counted per open
    m_state.hasVideo = false;
    m_state.videoWidth = m_state.videoHeight = 0;
    m_durationMs = 0;
    m_playing = false;
    m_pendingSeek = 0;
    m_deferred.clear();
    m_phase = Phase::Idle;
    const auto unload = [this] {
        const char* stop[] = {"stop", nullptr};
        Mpv().mpv_command(m_mpv, stop);
    };
    if (!m_mpv) {
        Fail(m_state.startError);
        return;
    }
    if (const std::string why = WhyNotPlayable(request.path); !why.empty()) {
        unload();
        Fail(why);
        return;
    }
    // A video track chosen for an earlier file must not carry over.
    Mpv().mpv_set_property_string(m_mpv, "vid", "auto");
    SetPaused(true);
    const std::string local = LocalPath(request.path);
    const char* load[] = {"loadfile", local.c_str(), "replace", nullptr};
    mpv_node result{};
    if (const int status = Mpv().mpv_command_ret(m_mpv, load, &result); status < 0) {
        Fail(Mpv().mpv_error_string(status));
        return;
    }
    m_entry = -1;
    if (result.format == MPV_FORMAT_NODE_MAP)
        if (const mpv_node* id = Find(result.u.list, "playlist_entry_id"); id && id->format == MPV_FORMAT_INT64)
            m_entry = id->u.int64;
    Mpv().mpv_free_node_contents(&result);
    m_entryStarted = false;
    m_phase = Phase::Loading;
    m_deadline = Clock::now() + kOpenWait;
}

void MpvWorker::Fail(const std::string& reason) {
    m_phase = Phase::Idle;
    m_deferred.clear();
    m_state.load = Load::Failed;
    m_state.reason = reason;
    m_state.lengthMs = 0;
    m_state.hasVideo = false;
}

void MpvWorker::FinishOpen() {
    ReadPicture();
    double duration = 0;
    if (Mpv().mpv_get_property(m_mpv, "duration", MPV_FORMAT_DOUBLE, &duration) >= 0 && duration > 0)
        m_durationMs = std::llround(duration * 1000.0);
    m_state.lengthMs = m_durationMs;
    m_state.timePos = 0;
    m_state.eof = false;
    m_state.load = Load::Opened;
    m_phase = Phase::Opened;
    std::deque<Request> deferred;
    deferred.swap(m_deferred);
    for (const Request& request : deferred) Apply(request);
}

void MpvWorker::Take(const mpv_event& event) {
    const bool loading = m_phase == Phase::Loading || m_phase == Phase::Picture;
    switch (event.event_id) {
    case MPV_EVENT_START_FILE: {
        const auto* start = static_cast<const mpv_event_start_file*>(event.data);
        if (m_phase == Phase::Loading && (m_entry < 0 || start->playlist_entry_id == m_entry)) m_entryStarted = true;
        return;
    }
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        // The file before this one ends first, with its own entry id.
        if (m_entry >= 0 && end->playlist_entry_id != m_entry) return;
        if (loading && m_entryStarted) {
            Fail(end->reason == MPV_END_FILE_REASON_ERROR ? Mpv().mpv_error_string(end->error) : "it ended while loading");
        } else if (m_phase == Phase::Opened &&
                   (end->reason == MPV_END_FILE_REASON_EOF || end->reason == MPV_END_FILE_REASON_ERROR)) {
            // With keep-open the end of a file holds; an end-file now is a file that broke off.
            m_state.eof = true;
        }
        return;
    }
    case MPV_EVENT_FILE_LOADED: {
        if (m_phase != Phase::Loading || !m_entryStarted) return;
        mpv_node tracks{};
        if (Mpv().mpv_get_property(m_mpv, "track-list", MPV_FORMAT_NODE, &tracks) >= 0) {
            ReadTracks(&tracks);
            Mpv().mpv_free_node_contents(&tracks);
        }
        // The picture's size is known once its first frame is decoded.
        if (m_state.hasVideo)
            m_phase = Phase::Picture;
        else
            FinishOpen();
        return;
    }
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_phase == Phase::Picture) {
            FinishOpen();
        } else if (m_phase == Phase::Opened && m_pendingSeek) {
            m_state.landedSeek = m_pendingSeek;
            m_pendingSeek = 0;
        }
        return;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        const std::string name = property->name;
        if (name == "current-ao") {
            const bool silent = property->format == MPV_FORMAT_STRING &&
                                std::strcmp(*static_cast<const char* const*>(property->data), "null") == 0;
            const char* asked = std::getenv("ONDELLE_AUDIO_OUT");
            if (silent && !m_toldSilent && !(asked && *asked)) {
                m_toldSilent = true;
                std::fprintf(stderr, "%s: no sound output found; playing without sound\n", program_invocation_short_name);
            }
            return;
        }
        if (name == "track-list") {
            if (property->format == MPV_FORMAT_NODE && loading) ReadTracks(static_cast<const mpv_node*>(property->data));
            return;
        }
        if (m_phase != Phase::Opened) return;
        if (name == "time-pos") {
            // No value: nothing plays.
            m_state.timePos = property->format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property->data) : 0.0;
            const int64_t ms = std::llround(m_state.timePos * 1000.0);
            // Past the length known at open, which was an estimate: the length follows the media.
            if (m_state.lengthMs > 0 && !m_pendingSeek && ms > m_state.lengthMs + kPastEstimateMs)
                m_state.lengthMs = ms + kEstimateStepMs;
        } else if (name == "duration") {
            if (property->format == MPV_FORMAT_DOUBLE) {
                const int64_t ms = std::llround(*static_cast<const double*>(property->data) * 1000.0);
                if (ms > m_state.lengthMs) m_state.lengthMs = m_durationMs = ms;
            }
        } else if (name == "eof-reached") {
            const bool eof = property->format == MPV_FORMAT_FLAG && *static_cast<const int*>(property->data);
            // An end seen before a pending seek landed belongs to the place the seek left.
            if (!m_pendingSeek || !eof) m_state.eof = eof;
            // Where an estimate was exceeded, the true length is where the media ended.
            if (eof && m_state.lengthMs > m_durationMs) {
                const int64_t ms = std::llround(m_state.timePos * 1000.0);
                m_state.lengthMs = std::max(m_durationMs, ms);
            }
        }
        return;
    }
    default:
        return;
    }
}

void MpvWorker::ReadTracks(const mpv_node* list) {
    m_state.hasVideo = false;
    if (!list || list->format != MPV_FORMAT_NODE_ARRAY) return;
    for (int i = 0; i < list->u.list->num; ++i) {
        const mpv_node& track = list->u.list->values[i];
        if (track.format != MPV_FORMAT_NODE_MAP) continue;
        const mpv_node_list* map = track.u.list;
        // Cover art and still images are listed as video tracks too.
        if (Text(map, "type") != "video" || Flag(map, "albumart") || Flag(map, "image")) continue;
        m_state.hasVideo = true;
        return;
    }
}

void MpvWorker::ReadPicture() {
    m_state.videoWidth = m_state.videoHeight = 0;
    if (!m_state.hasVideo) return;
    mpv_node params{};
    if (Mpv().mpv_get_property(m_mpv, "video-params", MPV_FORMAT_NODE, &params) < 0) return;
    if (params.format == MPV_FORMAT_NODE_MAP) {
        // The display size: the stored size with the pixel aspect applied.
        m_state.videoWidth = Int(params.u.list, "dw");
        m_state.videoHeight = Int(params.u.list, "dh");
    }
    Mpv().mpv_free_node_contents(&params);
}

bool MpvWorker::SeekTo(int64_t ms) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", double(ms) / 1000.0);
    const char* seek[] = {"seek", seconds, "absolute+exact", nullptr};
    return Mpv().mpv_command(m_mpv, seek) >= 0;
}

void MpvWorker::SetPaused(bool paused) {
    int flag = paused ? 1 : 0;
    if (m_mpv) Mpv().mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag);
}
