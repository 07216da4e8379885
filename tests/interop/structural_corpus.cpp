#include "structural_corpus.h"

#include <utility>

#include "tests/support/wav_builder.h"

namespace corpus {
namespace {

using testwav::Audio;
using testwav::Chunk;
using testwav::InfoList;
using testwav::InfoText;
using testwav::U16;
using testwav::U32;
using Tags = std::vector<std::pair<std::string, std::string>>;

// One top-level chunk as stored, with what it holds.
struct Piece {
    std::string bytes;
    Tags info;  // the texts of an INFO list
    bool isData = false;
    std::string audio;
    bool unpadded = false;
    // The bytes after this chunk are audio sized by no header: nothing may follow it.
    bool mustBeLast = false;
};

Piece Plain(std::string bytes, bool unpadded = false) { return {std::move(bytes), {}, false, "", unpadded, false}; }

Piece Info(const Tags& texts) {
    Tags raw;
    for (const auto& [id, text] : texts) raw.emplace_back(id, InfoText(text));
    return {InfoList(raw), texts, false, "", false, false};
}

struct Format {
    const char* name;
    std::string chunk;
    uint16_t blockAlign;
};

std::vector<Format> Formats() {
    const std::string pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    return {
        {"pcm16", testwav::FmtChunk(), 4},
        {"pcm8", testwav::FmtChunk(1, 1, 8000, 8000, 1, 8), 1},
        {"fmt18", Chunk("fmt ", U16(1) + U16(1) + U32(22050) + U32(44100) + U16(2) + U16(16) + U16(0)), 2},
        {"extensible", Chunk("fmt ", U16(0xFFFE) + U16(2) + U32(48000) + U32(192000) + U16(4) + U16(16) + U16(22) +
                                         U16(16) + U32(3) + pcmGuid),
         4},
    };
}

struct Variant {
    const char* name;
    std::vector<Piece> pieces;
};

const Tags kBeforeTags = {{"INAM", "Before the data"}, {"ISFT", "Lavf59.27.100"}};
const Tags kAfterTags = {{"INAM", "After the data"}, {"IART", "Some Artist"}};

std::vector<Variant> Leads() {
    return {
        {"", {}},
        {"JUNK", {Plain(Chunk("JUNK", std::string(28, '\0')))}},
        {"odd", {Plain(Chunk("abcd", "hello"))}},
    };
}

std::vector<Variant> Middles() {
    return {
        {"", {}},
        {"INFO", {Info(kBeforeTags)}},
        {"adtl", {Plain(Chunk("LIST", "adtl" + Chunk("labl", U32(1) + "Marker" + std::string(1, '\0'))))}},
        // No count: ffprobe would take it for the length of whatever audio the file holds.
        {"fact", {Plain(Chunk("fact", U32(0)))}},
        {"odd", {Plain(Chunk("odd ", "seven b"))}},
        {"odd-unpadded", {Plain(Chunk("odd ", "seven b", false), true)}},
        {"bext", {Plain(Chunk("bext", std::string(602, 'b')))}},
    };
}

std::vector<Variant> DataChunks() {
    const std::string even = Audio(240, 7);
    const std::string odd = Audio(241, 9);
    return {
        {"data", {{Chunk("data", even), {}, true, even, false, false}}},
        {"odd-data", {{Chunk("data", odd), {}, true, odd, false, false}}},
        {"odd-data-unpadded", {{Chunk("data", odd, false), {}, true, odd, true, false}}},
        {"empty-data", {{Chunk("data", ""), {}, true, "", false, true}}},
        {"piped-data", {{"data" + U32(0xFFFFFFFF) + even, {}, true, even, false, true}}},
        {"unfilled-data", {{"data" + U32(0) + odd, {}, true, odd, false, true}}},
    };
}

struct Tail {
    const char* name;
    std::vector<Piece> pieces;
    std::string trailer;  // bytes after the RIFF data that are no chunks
};

std::vector<Tail> Tails() {
    return {
        {"", {}, ""},
        {"INFO", {Info(kAfterTags)}, ""},
        {"two-INFO", {Info({{"INAM", "First list"}}), Info({{"INAM", "Second list"}, {"IGNR", "Genre"}})}, ""},
        {"JUNK", {Plain(Chunk("JUNK", std::string(20, '\0')))}, ""},
        {"id3", {Plain(Chunk("id3 ", "ID3\x03" + std::string(7, '\x01')))}, ""},
        {"ID3v1", {}, "TAG" + std::string(125, 't')},
        {"zeros", {}, std::string(64, '\0')},
    };
}

enum class RiffSize { Exact, Zero, Pipe, TooBig, TooSmall };
constexpr RiffSize kRiffSizes[] = {RiffSize::Exact, RiffSize::Zero, RiffSize::Pipe, RiffSize::TooBig,
                                   RiffSize::TooSmall};
const char* Name(RiffSize size) {
    switch (size) {
        case RiffSize::Exact: return "";
        case RiffSize::Zero: return "riff-0";
        case RiffSize::Pipe: return "riff-FFFFFFFF";
        case RiffSize::TooBig: return "riff-too-big";
        case RiffSize::TooSmall: return "riff-too-small";
    }
    return "";
}

std::string RiffHeader(RiffSize kind, size_t body) {
    const uint32_t exact = uint32_t(4 + body);
    const uint32_t size = kind == RiffSize::Exact    ? exact
                          : kind == RiffSize::Zero   ? 0
                          : kind == RiffSize::Pipe   ? 0xFFFFFFFF
                          : kind == RiffSize::TooBig ? exact + 1000
                                                     : exact - 3;
    return "RIFF" + U32(size) + "WAVE";
}

// What a reader of every list sees: for an id in several lists, the first list's text.
void AddTags(Case& c, const Tags& texts) {
    for (const auto& [id, text] : texts) c.tags.emplace(id, text);
}

Case Assemble(const std::string& name, const std::vector<Piece>& pieces, uint16_t blockAlign, RiffSize size,
              const std::string& trailer) {
    Case c;
    c.name = name;
    c.blockAlign = blockAlign;
    std::string body;
    for (const Piece& p : pieces) {
        body += p.bytes;
        AddTags(c, p.info);
        c.padded = c.padded && !p.unpadded;
        if (p.isData && !c.hasData) {
            c.hasData = true;
            c.audio = p.audio;
        }
    }
    c.bytes = RiffHeader(size, body.size()) + body + trailer;
    // A trailer inside what the RIFF size claims is no trailer but damage.
    const bool claimsPastTheEnd = size == RiffSize::Zero || size == RiffSize::Pipe || size == RiffSize::TooBig;
    if (trailer.find_first_not_of('\0') != std::string::npos && claimsPastTheEnd) c.outcome = Outcome::Refuses;
    return c;
}

std::string Join(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* part : parts)
        if (*part) out += (out.empty() ? "" : " ") + std::string(part);
    return out;
}

// Every lead, middle, data chunk and tail; format and RIFF size taken in turn.
void AddLayouts(std::vector<Case>& out) {
    const auto formats = Formats();
    size_t turn = 0;
    for (const Variant& lead : Leads())
        for (const Variant& middle : Middles())
            for (const Variant& data : DataChunks())
                for (const Tail& tail : Tails()) {
                    // Audio sized by no header runs to the end of the file: nothing follows it.
                    const bool last = data.pieces[0].mustBeLast;
                    if (last && (!tail.pieces.empty() || !tail.trailer.empty())) continue;
                    const Format& format = formats[turn % formats.size()];
                    const RiffSize size = kRiffSizes[turn / formats.size() % std::size(kRiffSizes)];
                    ++turn;
                    std::vector<Piece> pieces = lead.pieces;
                    pieces.push_back(Plain(format.chunk));
                    pieces.insert(pieces.end(), middle.pieces.begin(), middle.pieces.end());
                    pieces.insert(pieces.end(), data.pieces.begin(), data.pieces.end());
                    pieces.insert(pieces.end(), tail.pieces.begin(), tail.pieces.end());
                    out.push_back(Assemble(Join({lead.name, format.name, middle.name, data.name, tail.name, Name(size)}),
                                           pieces, format.blockAlign, size, tail.trailer));
                }
}

// Files cut short at every chunk boundary and inside every header: one that ends at a chunk's
// end (with or without its pad byte) walks; any other cut leaves a chunk or a header short.
void AddTruncations(std::vector<Case>& out) {
    const auto formats = Formats();
    const std::string audio = Audio(241, 3);
    const Piece data{Chunk("data", audio), {}, true, audio};
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        uint16_t blockAlign;
    } bases[] = {
        {"common", {Plain(formats[1].chunk), data, Info(kAfterTags)}, formats[1].blockAlign},
        {"list-first", {Plain(formats[0].chunk), Info(kBeforeTags), data}, formats[0].blockAlign},
        {"broadcast",
         {Plain(Chunk("JUNK", std::string(12, '\0'))), Plain(formats[3].chunk),
          Plain(Chunk("bext", std::string(602, 'b'))), data, Info(kAfterTags), Info({{"IGNR", "Genre"}})},
         formats[3].blockAlign},
    };
    for (const auto& base : bases) {
        const std::string whole = Assemble(base.name, base.pieces, base.blockAlign, RiffSize::Exact, "").bytes;
        std::vector<size_t> cuts = {0, 4, 8, 11, 12};
        std::vector<size_t> payloadEnds, ends;
        size_t pos = 12;
        for (const Piece& p : base.pieces) {
            for (const size_t inHeader : {1u, 4u, 7u, 8u, 9u}) cuts.push_back(pos + inHeader);
            payloadEnds.push_back(pos + 8 + testwav::ReadU32(p.bytes, 4));
            pos += p.bytes.size();
            ends.push_back(pos);
            cuts.insert(cuts.end(), {payloadEnds.back() - 1, payloadEnds.back(), ends.back()});
        }
        for (const size_t cut : cuts) {
            if (cut >= whole.size()) continue;
            Case c;
            c.name = std::string(base.name) + " cut at " + std::to_string(cut);
            c.bytes = whole.substr(0, cut);
            c.blockAlign = base.blockAlign;
            bool atBoundary = cut == 12;
            for (size_t i = 0; i < base.pieces.size(); ++i) {
                // A chunk whose payload is whole, its pad byte cut or not.
                if (cut < payloadEnds[i]) break;
                atBoundary = cut == payloadEnds[i] || cut == ends[i];
                AddTags(c, base.pieces[i].info);
                if (base.pieces[i].isData) {
                    c.hasData = true;
                    c.audio = base.pieces[i].audio;
                }
            }
            c.outcome = atBoundary ? Outcome::Saves : Outcome::Refuses;
            out.push_back(c);
        }
    }
}

// Headers that are no RIFF WAVE file, however much else looks like one, and data that claims
// more than the file holds: refused.
void AddRefused(std::vector<Case>& out) {
    const std::string fmt = testwav::FmtChunk();
    const std::string audio = Audio(240, 5);
    const std::string body = fmt + Chunk("data", audio);
    const std::string ds64 = Chunk("ds64", std::string(28, '\0'));
    const std::vector<std::pair<const char*, std::string>> foreign = {
        // A ds64 chunk never filled in: nothing gives the audio's size, and the 32-bit one must stay FFFFFFFF.
        {"RF64 whose ds64 sizes nothing", "RF64" + U32(0xFFFFFFFF) + "WAVE" + ds64 + fmt + "data" + U32(0xFFFFFFFF) + audio},
        {"RIFX", "RIFX" + U32(uint32_t(4 + body.size())) + "WAVE" + body},
        {"AIFF", "FORM" + U32(uint32_t(4 + body.size())) + "AIFF" + body},
        {"AVI", "RIFF" + U32(uint32_t(4 + body.size())) + "AVI " + body},
        {"RIFF without a type", "RIFF" + U32(0)},
        {"empty", ""},
        {"text", "just some text, no RIFF at all\n"},
        {"data longer than the file", "RIFF" + U32(uint32_t(4 + body.size())) + "WAVE" + fmt + "data" + U32(740) + audio},
        {"list longer than the file",
         "RIFF" + U32(uint32_t(4 + body.size() + 20)) + "WAVE" + body + "LIST" + U32(400) + "INFOINAM" + U32(4) + "abc"},
        {"fmt longer than the file", "RIFF" + U32(100) + "WAVE" + "fmt " + U32(5000) + std::string(16, '\x01')},
    };
    for (const auto& [name, bytes] : foreign) {
        Case c;
        c.name = name;
        c.bytes = bytes;
        c.outcome = Outcome::Refuses;
        out.push_back(c);
    }
    // A BW64 file whose data chunk has its 32-bit size saves, its RIFF size kept in the ds64
    // chunk (the 32-bit field FFFFFFFF, which the plain walk of peers does not take).
    Case bw64;
    bw64.name = "BW64 with a 32-bit data size";
    bw64.bytes = "BW64" + U32(0xFFFFFFFF) + "WAVE" + ds64 + body;
    bw64.audio = audio;
    bw64.hasData = true;
    bw64.blockAlign = 4;
    bw64.padded = false;
    out.push_back(bw64);
}

// Shapes that other programs leave, each with a fault a save once had on it.
void AddPeerShapes(std::vector<Case>& out) {
    const auto formats = Formats();
    const Format& pcm = formats[0];
    const std::string audio = Audio(240, 11);
    auto saves = [&](const char* name, const std::string& body, const std::string& trailer, const Tags& tags,
                     const std::string& audioHeld, uint32_t riffSize = 0) {
        Case c;
        c.name = name;
        c.blockAlign = pcm.blockAlign;
        c.bytes = "RIFF" + U32(riffSize ? riffSize : uint32_t(4 + body.size())) + "WAVE" + body + trailer;
        AddTags(c, tags);
        c.hasData = true;
        c.audio = audioHeld;
        out.push_back(c);
    };
    // sox writing to a pipe: sizes it never came back to fill in.
    saves("sox-pipe", pcm.chunk + "data" + U32(0x7FFFF000) + audio, "", {}, audio, 0x7FFFF024);
    // An old list behind zeros past the RIFF data: no reader sees it, and a save must not bring it
    // back by moving it without the zeros.
    const Tags stale = {{"INAM", "Stale title"}, {"IART", "Stale artist"}};
    Tags staleRaw;
    for (const auto& [id, text] : stale) staleRaw.emplace_back(id, InfoText(text));
    // ffprobe and exiftool walk through 8 zeros (an empty chunk to them) and show the list behind
    // them; after a save they must show the saved tags only.
    for (const size_t zeros : {1, 3, 8, 16}) {
        const std::string name = "zero-hidden-trailer-" + std::to_string(zeros);
        saves(name.c_str(), pcm.chunk + Chunk("data", audio), std::string(zeros, '\0') + InfoList(staleRaw), {}, audio);
    }
    // ... and a list of 26 bytes that fits in the zeros: 8 would be left in front of the old list.
    saves("zero-hidden-trailer-list-in-the-zeros", pcm.chunk + Chunk("data", audio),
          std::string(34, '\0') + InfoList(staleRaw), {}, audio);
    out.back().edit = {{"INAM", "Saved"}};
    // A recording whose header was never filled in, its audio longer than any trailer.
    const std::string longAudio = Audio(70000, 13);
    saves("unfilled-data-past-64-KiB", pcm.chunk + "data" + U32(0) + longAudio, "", {}, longAudio);
    // ... and one of silence: zeros behind it are its audio too, not room for the list.
    const std::string silence(400, '\0');
    saves("unfilled-data-of-silence", pcm.chunk + "data" + U32(0) + silence, "", {}, silence);
    // Audio left without its pad byte, the list before it (peers read it there), a chunk behind
    // it that peers, looking one byte later, never reach: the new list has room before the audio.
    const std::string odd = Audio(241, 17);
    const std::string unpadded = Chunk("data", odd, false) + Chunk("id3 ", "ID3\x03" + std::string(7, '\x01'));
    auto unpaddedSaves = [&](const char* name, const std::string& beforeData, const Tags& tags,
                             std::map<std::string, std::string> edit) {
        saves(name, pcm.chunk + beforeData + unpadded, "", tags, odd);
        out.back().padded = false;
        out.back().peersFindTags = true;
        out.back().edit = std::move(edit);
    };
    const Tags title = {{"INAM", "Before the data"}};
    unpaddedSaves("unpadded-data-list-2-bytes-shorter", Info(title).bytes, title, {{"INAM", "Before the d"}});
    unpaddedSaves("unpadded-data-list-6-bytes-shorter", Info(title).bytes, title, {{"INAM", "Before t"}});
    unpaddedSaves("unpadded-data-junk-before-the-list", Chunk("JUNK", std::string(40, '\0')) + Info(kBeforeTags).bytes,
                  kBeforeTags, {});
    // ... and where it has none, the list that goes behind the audio gives it its pad byte.
    saves("unpadded-data-list-moves-behind-it",
          pcm.chunk + Info(kBeforeTags).bytes + Chunk("data", odd, false) + Chunk("JUNK", std::string(20, '\0')), "",
          kBeforeTags, odd);
    out.back().padded = false;
    out.back().peersFindTags = true;
    unpaddedSaves("unpadded-data-junk-apart-before-the-data",
                  Info(kBeforeTags).bytes + Chunk("abcd", "hello") + Chunk("JUNK", std::string(100, '\0')), kBeforeTags,
                  {});
    // ... and where the new list fits nowhere before the audio, the chunks behind it are taken along
    // behind the list, each with its pad byte: peers, which look one byte off there, find them all.
    const std::map<std::string, std::string> longer = {{"ICMT", std::string(100, 'c')}};
    unpaddedSaves("unpadded-data-list-grows-past-every-room", Info(kBeforeTags).bytes, kBeforeTags, longer);
    unpaddedSaves("unpadded-data-junk-before-a-list-that-grows", Chunk("JUNK", std::string(40, '\0')) + Info(kBeforeTags).bytes,
                  kBeforeTags, longer);
    unpaddedSaves("unpadded-data-a-short-list-that-grows", Info(title).bytes, title, {{"IART", "A"}});
    saves("unpadded-data-unpadded-chunks-behind-it",
          pcm.chunk + Info(kBeforeTags).bytes + Chunk("data", odd, false) + Chunk("id3 ", "ID3\x03" + std::string(5, '\x01'), false) +
              Chunk("abcd", "hello", false) + Chunk("JUNK", std::string(20, '\0')),
          "", kBeforeTags, odd);
    out.back().padded = false;
    out.back().peersFindTags = true;
    out.back().edit = longer;
    saves("unpadded-data-chunks-and-a-trailer-behind-it", pcm.chunk + Info(kBeforeTags).bytes + unpadded,
          "TAG" + std::string(125, 't'), kBeforeTags, odd);
    out.back().padded = false;
    out.back().peersFindTags = true;
    out.back().edit = longer;
    // ffmpeg's list before the audio and another one at the end.
    saves("several-lists", pcm.chunk + Info(kBeforeTags).bytes + Chunk("data", audio) + Info(kAfterTags).bytes, "",
          [] {
              Tags both = kBeforeTags;
              both.insert(both.end(), kAfterTags.begin(), kAfterTags.end());
              return both;
          }(),
          audio);
}

}  // namespace

std::vector<Case> Structural() {
    std::vector<Case> cases;
    AddPeerShapes(cases);
    AddLayouts(cases);
    AddTruncations(cases);
    AddRefused(cases);
    return cases;
}

}  // namespace corpus
