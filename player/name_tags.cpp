#include "name_tags.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "four_cc.h"
#include "wave_info.h"

namespace {

// Below a few hundred files a second reader costs more than it saves.
constexpr size_t kFilesPerReader = 256;
constexpr size_t kMostReaders = 8;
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

std::vector<NameTag> ReadNameTags(const std::vector<std::string>& paths) {
    std::vector<NameTag> tags(paths.size());
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t readers = std::min({cores, kMostReaders, (paths.size() + kFilesPerReader - 1) / kFilesPerReader});
    // Each reader takes the next batch of files: a slow disk or a large file holds one reader,
    // not a fixed share of the album.
    std::atomic<size_t> next{0};
    auto read = [&] {
        WaveInfo reader;
        reader.SetMode(WaveInfo::kReadOnly);
        for (size_t start; (start = next.fetch_add(kBatch)) < paths.size();)
            for (size_t i = start; i < std::min(start + kBatch, paths.size()); ++i) ReadOne(reader, paths[i], tags[i]);
    };
    if (readers <= 1) {
        read();
        return tags;
    }
    {
        std::vector<std::jthread> others;
        for (size_t i = 1; i < readers; ++i) others.emplace_back(read);
        read();
    }  // joined here
    return tags;
}
