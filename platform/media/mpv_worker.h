#pragma once
// The thread that owns the mpv core: it creates it, makes every client call and takes every event,
// so that no caller ever waits on the core. Callers post requests and read the state it publishes;
// the core's render API is the only part of libmpv other threads use.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct mpv_handle;
struct mpv_event;
struct mpv_node;

class MpvWorker {
public:
    enum class Load { None, Pending, Opened, Failed };

    struct Request {
        enum Kind { Open, Play, Pause, Seek, PictureOutput, Volume } kind = Open;
        uint64_t generation = 0;  // the open it belongs to; requests of an older open are dropped
        std::string path;         // Open
        // Seek: the target; Volume: the percent; Play: where a file not played since its open
        // or its last seek stands, else -1.
        int64_t ms = 0;
        uint64_t seek = 0;        // Seek: its serial, published once it has landed
        bool on = false;          // PictureOutput: to the render context, or nowhere
    };

    // What the core has done, as of the last publication.
    struct State {
        bool started = false;       // the core runs (or failed to start: startError)
        std::string startError;
        uint64_t generation = 0;    // the open this state is about
        Load load = Load::None;
        std::string reason;         // why it failed, in the engine's words
        int64_t lengthMs = 0;
        double timePos = 0;         // seconds, as the core last said
        bool eof = false;
        uint64_t landedSeek = 0;    // serial of the last seek the core finished
        bool hasVideo = false;
        int videoWidth = 0;
        int videoHeight = 0;
    };

    // published runs on the worker thread whenever the state changed.
    explicit MpvWorker(std::function<void()> published);
    // Takes the core down and joins the thread.
    ~MpvWorker();
    MpvWorker(const MpvWorker&) = delete;
    MpvWorker& operator=(const MpvWorker&) = delete;

    void Post(Request request);
    State Read() const;
    // The core, for its render API; null until it runs.
    mpv_handle* Handle() const { return m_handle.load(); }

private:
    void Run();
    bool Start();
    void Apply(const Request& request);
    void StartOpen(const Request& request);
    void Fail(const std::string& reason);
    void FinishOpen();
    void Take(const mpv_event& event);
    void ReadTracks(const mpv_node* trackList);
    void ReadPicture();
    // An exact seek; false when the core refused it.
    bool SeekTo(int64_t ms);
    void SetPaused(bool paused);
    void Publish();

    std::function<void()> m_published;
    std::atomic<mpv_handle*> m_handle{nullptr};
    mpv_handle* m_mpv = nullptr;  // the worker's own copy

    mutable std::mutex m_lock;  // guards the queue, the wake flags and m_shared
    std::condition_variable m_wake;
    std::deque<Request> m_queue;
    bool m_coreWoke = false;
    bool m_quit = false;
    State m_shared;

    // The worker's own view, published whole.
    State m_state;
    enum class Phase { Idle, Loading, Picture, Opened } m_phase = Phase::Idle;
    int64_t m_entry = -1;      // the playlist entry of the file being opened
    bool m_entryStarted = false;
    std::chrono::steady_clock::time_point m_deadline;
    std::deque<Request> m_deferred;  // asked while the file was still opening
    uint64_t m_pendingSeek = 0;
    int64_t m_durationMs = 0;
    bool m_playing = false;
    bool m_toldSilent = false;

    std::thread m_thread;  // last: starts once everything above exists
};
