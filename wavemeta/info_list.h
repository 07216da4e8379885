#pragma once
// The LIST chunk of type INFO as a save writes it, from the record's rows and other sub-chunks.
//
// Header, type, then the table's rows in table order and the other sub-chunks in the order they
// were read. A row the user did not change goes back as the file held it; a new text of odd length
// n is stored with size n and one zero byte that both ends and pads it, an even one with size
// n + 1, its zero and a pad byte.

#include <cstdint>
#include <span>
#include <string>

#include "wavemeta/wave_info.h"

// The whole chunk's length, header included.
uint64_t InfoListSize(std::span<const InfoEntry> rows, std::span<const ExtraInfoEntry> extras);
// Appends the whole chunk to `out`, each text copied once. `padding` (an even number of bytes) makes
// it longer so that it fills its room exactly: the first row's sub-chunk takes on that many zeros
// after its text, which every reader takes as the text's end.
void RenderInfoList(std::span<const InfoEntry> rows, std::span<const ExtraInfoEntry> extras, std::string& out,
                    uint64_t padding = 0);
// Whether the list holds a row that can take padding.
bool CanPadInfoList(std::span<const InfoEntry> rows);
