/*
 * Installs a factory whose engines play nothing and note what they are told in one RecordingMedia.
 * Calls, position and volume are shared by its engines, while each engine keeps its own path and
 * load state. An engine enters m_engines when made and leaves it when destroyed, so the
 * RecordingMedia must outlive its engines.
 */
#include "recording_media_engine.h"

// The header can befriend this class but not RecordingEngine, which sits in an unnamed namespace.
class RecordingEngineAccess {
public:
    static std::set<MediaEngine*>& Engines(RecordingMedia& media) { return media.m_engines; }
};

namespace {

class RecordingEngine final : public MediaEngine {
public:
    explicit RecordingEngine(RecordingMedia& media) : m_media(media) { RecordingEngineAccess::Engines(m_media).insert(this); }
    ~RecordingEngine() override { RecordingEngineAccess::Engines(m_media).erase(this); }

    void Open(const std::string& path) override {
        m_media.calls.push_back("open " + path);
        m_media.position = 0;
        // m_path stays empty until the load succeeds, so a pending or failed file has length 0 and
        // no video size.
        m_path.clear();
        m_asked = path;
        m_load = Load::Pending;
        if (!m_media.deferOpens) Finish();
    }
    void Finish() {
        if (m_load != Load::Pending) return;
        // `failing` is looked up here and not in Open, so a deferred open still sees changes made
        // to it meanwhile.
        m_load = m_media.failing.count(m_asked) ? Load::Failed : Load::Opened;
        if (m_load == Load::Opened) m_path = m_asked;
    }
    Load LoadState() const override { return m_load; }
    std::string FailReason() const override { return m_load == Load::Failed ? "unrecognized file format" : ""; }
    int64_t LengthMs() const override {
        if (m_path.empty()) return 0;
        const auto found = m_media.lengths.find(m_path);
        return found == m_media.lengths.end() ? m_media.defaultLength : found->second;
    }
    int64_t PositionMs() const override { return m_media.position; }
    // Without the path check, position 0 against length 0 would count as the end.
    bool AtEnd() const override { return !m_path.empty() && m_media.position >= LengthMs(); }
    void Play() override { m_media.calls.push_back("play"); }
    void Pause() override { m_media.calls.push_back("pause"); }
    void Resume() override { m_media.calls.push_back("resume"); }
    void Stop() override { m_media.calls.push_back("stop"); }
    void Seek(int64_t ms) override {
        m_media.calls.push_back("seek " + std::to_string(ms));
        m_media.position = long(ms);
    }
    bool HasVideo() const override { return m_media.videos.count(m_path) != 0; }
    int VideoWidth() const override { return HasVideo() ? 320 : 0; }
    int VideoHeight() const override { return HasVideo() ? 240 : 0; }
    QWidget* CreateVideoWidget(QWidget*) override { return nullptr; }
    void SetVolume(int percent) override { m_media.volume = percent; }
    int Volume() const override { return m_media.volume; }

private:
    RecordingMedia& m_media;
    std::string m_path;   // opened
    std::string m_asked;  // asked for last
    Load m_load = Load::None;
};

}  // namespace

RecordingMedia::RecordingMedia() {
    SetMediaEngineFactory([this] { return std::make_unique<RecordingEngine>(*this); });
}

RecordingMedia::~RecordingMedia() { SetMediaEngineFactory({}); }

void RecordingMedia::Moved() {
    // A copy: a report may open another file, and a window may go, from inside onChange.
    const std::set<MediaEngine*> engines = m_engines;
    // The lookup comes before the pointer is used: an earlier onChange may have destroyed that
    // engine.
    for (MediaEngine* engine : engines)
        if (m_engines.count(engine) && engine->onChange) engine->onChange();
}

void RecordingMedia::FinishOpens() {
    const std::set<MediaEngine*> engines = m_engines;
    for (MediaEngine* engine : engines) {
        if (!m_engines.count(engine)) continue;
        // The cast holds because only RecordingEngine puts itself into the set. Finish does
        // nothing unless a load is pending, but onChange is called either way.
        static_cast<RecordingEngine*>(engine)->Finish();
        if (m_engines.count(engine) && engine->onChange) engine->onChange();
    }
}

std::vector<std::string> RecordingMedia::Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}
