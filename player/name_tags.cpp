#include "player/name_tags.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "wavemeta/four_cc.h"
#include "wavemeta/wave_file.h"
#include "wavemeta/wave_info.h"

namespace {

// Below a few hundred files the other readers cost more than they save. Read from a cold disk,
// a reader mostly waits: more readers than cores keep more reads in flight.
constexpr size_t kFilesPerReader = 256;
constexpr size_t kMostReaders = 32;
// Reading ahead while the window is made, a few: the UI thread needs the processor meanwhile.
constexpr size_t kAheadReaders = 4;
constexpr size_t kBatch = 32;

void ReadOne(WaveInfo& reader, const std::string& path, NameTag& tag) {
    if (reader.Open(path)) {
        reader.ParseFields();  // the format texts are not shown here
        tag.closeFailed = !reader.Close();
    }
    // A file that did not open left the record empty: no tag.
    tag.found = reader.GetTag(FourCC("INAM"), tag.text) != 0;
}

}  // namespace

struct NameTagReaders::Shared {
    std::mutex mutex;
    std::condition_variable wake, finished;
    // The album being read: readers take the next batch of files, so that a slow file holds one
    // reader, not a fixed share of the album.
    const std::vector<std::string>* paths = nullptr;
    std::vector<NameTag>* tags = nullptr;
    std::atomic<size_t> next{0};
    unsigned round = 0;     // a new album to read
    size_t wanted = 0;      // helpers asked to read this round
    size_t most = 0;        // helpers that may be asked this round
    size_t joined = 0;      // helpers that took part this round
    size_t busy = 0;        // helpers still reading
    bool ending = false;
    std::vector<std::thread> helpers;
    std::thread starter;  // makes the helpers, so that their maker goes on at once

    void Started() {
        if (starter.joinable()) starter.join();
    }

    void ReadBatches() {
        WaveInfo reader;
        reader.SetMode(WaveInfo::kReadOnly);
        const size_t count = paths->size();
        for (size_t start; (start = next.fetch_add(kBatch)) < count;)
            for (size_t i = start; i < std::min(start + kBatch, count); ++i) ReadOne(reader, (*paths)[i], (*tags)[i]);
    }

    // The caller takes part in the reading under way, and asks every helper to.
    void Help() {
        {
            std::lock_guard lock(mutex);
            if (!paths) return;
            if (wanted < most) {
                wanted = most;
                wake.notify_all();
            }
            ++busy;
        }
        ReadBatches();
        std::lock_guard lock(mutex);
        if (--busy == 0) finished.notify_all();
    }

    void Helper() {
        // Many readers opening and closing at once would otherwise queue on the one table.
        UseOwnDescriptorTable();
        unsigned seen = 0;
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return ending || (round != seen && joined < wanted); });
            if (ending) return;
            seen = round;
            ++joined;
            ++busy;
            lock.unlock();
            ReadBatches();
            lock.lock();
            if (--busy == 0) finished.notify_all();
        }
    }
};

struct NameTagReaders::Ahead {
    std::vector<std::string> paths;
    std::future<std::vector<NameTag>> tags;
};

NameTagReaders::NameTagReaders() : m_shared(std::make_unique<Shared>()) {
    m_shared->starter = std::thread([shared = m_shared.get()] {
        for (size_t i = 1; i < kMostReaders; ++i) shared->helpers.emplace_back([shared] { shared->Helper(); });
    });
}

NameTagReaders::~NameTagReaders() {
    if (m_ahead) m_ahead->tags.wait();
    m_shared->Started();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
    }
    m_shared->wake.notify_all();
    for (std::thread& helper : m_shared->helpers) helper.join();
}

void NameTagReaders::ReadAhead(std::function<std::vector<std::string>()> paths) {
    if (m_ahead) m_ahead->tags.wait();
    m_ahead = std::make_unique<Ahead>();
    // On a thread of its own, so that the caller goes on; the reading is the one a Read would do.
    m_ahead->tags = std::async(std::launch::async, [this, ahead = m_ahead.get(), paths = std::move(paths)] {
        ahead->paths = paths();
        return ReadNow(ahead->paths, kAheadReaders);
    });
}

std::vector<NameTag> NameTagReaders::Read(const std::vector<std::string>& paths) {
    if (const std::unique_ptr<Ahead> ahead = std::move(m_ahead)) {
        // What is left of the reading ahead is read by all, as it would have been here.
        m_shared->Help();
        std::vector<NameTag> tags = ahead->tags.get();
        if (ahead->paths == paths) return tags;
    }
    return ReadNow(paths, kMostReaders);
}

std::vector<NameTag> NameTagReaders::ReadNow(const std::vector<std::string>& paths, size_t readers) {
    std::vector<NameTag> tags(paths.size());
    Shared& shared = *m_shared;
    shared.Started();
    const size_t most = std::min(shared.helpers.size(), paths.size() / kFilesPerReader);
    const size_t helpers = std::min(most, readers - 1);
    {
        std::lock_guard lock(shared.mutex);
        shared.paths = &paths;
        shared.tags = &tags;
        shared.next = 0;
        shared.wanted = helpers;
        shared.most = most;
        shared.joined = 0;
        ++shared.round;
    }
    if (helpers > 0) shared.wake.notify_all();
    shared.ReadBatches();
    // Every file is taken; wait for the helpers still reading theirs, and for any that was woken
    // but has not yet looked, so that none touches this album after it is gone.
    std::unique_lock lock(shared.mutex);
    shared.finished.wait(lock, [&] { return shared.busy == 0 && shared.joined == shared.wanted; });
    shared.paths = nullptr;
    shared.tags = nullptr;
    return tags;
}
