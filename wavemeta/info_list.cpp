/*
 * Sizes and renders a LIST chunk of type INFO from tag rows and extra sub-chunks. InfoListSize and
 * RenderInfoList must count the same bytes for each entry, since the rendered header takes its
 * size from the former. Padding passed to the renderer needs a row for which CanPadInfoList is
 * true, or the header would claim bytes that are not written.
 */
#include "wavemeta/info_list.h"

#include "wavemeta/little_endian.h"

namespace {

void PutSubChunk(std::string& out, uint32_t id, uint64_t size) {
    AppendU32(out, id);
    AppendU32(out, uint32_t(size));
}

}  // namespace

uint64_t InfoListSize(std::span<const InfoEntry> rows, std::span<const ExtraInfoEntry> extras) {
    uint64_t total = 12;
    for (const InfoEntry& row : rows) {
        if (row.storedTail) {
            const uint64_t n = row.text.size() + row.storedTail->size();
            total += 8 + n + n % 2;
        } else if (row.present) {
            // Header, text, ending zero and pad byte in one sum: 3 characters give 10 + 3 - 1 =
            // 12, 4 give 14.
            total += 10 + row.text.size() - row.text.size() % 2;
        }
    }
    for (const ExtraInfoEntry& extra : extras) total += 8 + extra.data.size() + extra.data.size() % 2;
    return total;
}

bool CanPadInfoList(std::span<const InfoEntry> rows) {
    for (const InfoEntry& row : rows)
        if (row.storedTail || row.present) return true;
    return false;
}

void RenderInfoList(std::span<const InfoEntry> rows, std::span<const ExtraInfoEntry> extras, std::string& out,
                    uint64_t padding) {
    out += "LIST";
    AppendU32(out, uint32_t(InfoListSize(rows, extras) + padding - 8));
    out += "INFO";
    for (const InfoEntry& row : rows) {
        const uint64_t zeros = row.storedTail || row.present ? padding : 0;
        if (row.storedTail) {
            const size_t n = row.text.size() + row.storedTail->size() + zeros;
            PutSubChunk(out, row.id, n);
            out += row.text;
            out += *row.storedTail;
            // The padding is already inside n; being even, it leaves the parity as InfoListSize
            // counted it.
            out.append(size_t(zeros + n % 2), '\0');
        } else if (row.present) {
            const size_t n = row.text.size();
            PutSubChunk(out, row.id, (n % 2 ? n : n + 1) + zeros);
            out += row.text;
            out.append(size_t((n % 2 ? 1 : 2) + zeros), '\0');
        }
        // Drops to 0 once a row has taken it, so later rows get none.
        padding -= zeros;
    }
    for (const ExtraInfoEntry& extra : extras) {
        PutSubChunk(out, extra.id, extra.data.size());
        out += extra.data;
        if (extra.data.size() % 2) out.push_back('\0');
    }
}
