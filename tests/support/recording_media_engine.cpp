#include "recording_media_engine.h"

class RecordingEngineAccess {
public:
    static std::set<MediaEngine*>& Engines(RecordingMedia& media) { return media.m_engines; }
};

namespace {

class RecordingEngine final : public MediaEngine {
public:
    explicit RecordingEngine(RecordingMedia& media) : m_media(media) { RecordingEngineAccess::Engines(m_media).insert(this); }
    ~RecordingEngine() override { RecordingEngineAccess::Engines(m_media).erase(this); }

    bool Open(const std::string& path, std::string& reason) override {
        m_media.calls.push_back("open " + path);
        m_media.position = 0;
        m_path.clear();
        if (m_media.failing.count(path)) {
            reason = "unrecognized file format";
            return false;
        }
        m_path = path;
        return true;
    }
    int64_t LengthMs() const override {
        if (m_path.empty()) return 0;
        const auto found = m_media.lengths.find(m_path);
        return found == m_media.lengths.end() ? m_media.defaultLength : found->second;
    }
    int64_t PositionMs() const override { return m_media.position; }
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
    std::string m_path;
};

}  // namespace

RecordingMedia::RecordingMedia() {
    SetMediaEngineFactory([this] { return std::make_unique<RecordingEngine>(*this); });
}

RecordingMedia::~RecordingMedia() { SetMediaEngineFactory({}); }

void RecordingMedia::Moved() {
    // A copy: a report may open another file, and a window may go, from inside onChange.
    const std::set<MediaEngine*> engines = m_engines;
    for (MediaEngine* engine : engines)
        if (m_engines.count(engine) && engine->onChange) engine->onChange();
}

std::vector<std::string> RecordingMedia::Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
}
