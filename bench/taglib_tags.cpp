// The TagLib peer of `wavtag FILE...` for the process-level comparison: for each file, its name,
// the format fields and the INFO tags, from one process. Exits 1 when any file cannot be read.

#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include <cstdio>

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        // Fast: the format chunk and the data size only, the least that yields the format fields.
        TagLib::RIFF::WAV::File file(argv[i], true, TagLib::AudioProperties::Fast);
        if (!file.isValid()) {
            std::fprintf(stderr, "%s: not a readable WAVE file\n", argv[i]);
            status = 1;
            continue;
        }
        // The layout of wavtag's report, so that both write about as much.
        std::printf("File: %s\n", argv[i]);
        if (const TagLib::RIFF::WAV::Properties* p = file.audioProperties())
            std::printf("Format: %d\nChannels: %d\nSamples/sec: %d\nData rate: %d KB/s\nBits/sample: %d\n",
                        p->format(), p->channels(), p->sampleRate(), p->bitrate() / 8, p->bitsPerSample());
        if (const TagLib::RIFF::Info::Tag* tag = file.InfoTag()) {
            const TagLib::RIFF::Info::FieldListMap fields = tag->fieldListMap();
            for (auto it = fields.begin(); it != fields.end(); ++it)
                std::printf("%.*s=%s\n", int(it->first.size()), it->first.data(), it->second.toCString(true));
        }
        std::printf("\n");
    }
    return status;
}
