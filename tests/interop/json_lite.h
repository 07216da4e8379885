#pragma once
// Just enough JSON to read what ffprobe and exiftool print: objects, arrays, strings (with \u
// escapes turned into UTF-8), and scalars kept as their raw text, so that exiftool's unquoted
// 1999 compares equal to the text "1999" that was written.

#include <map>
#include <string>
#include <vector>

namespace interop {

struct JsonValue {
    enum class Kind { Null, Scalar, String, Array, Object } kind = Kind::Null;
    std::string text;  // a string's value, or a number's / true's / false's raw text
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;  // in document order

    const JsonValue* Find(const std::string& key) const;
};

// Throws std::runtime_error, naming the offset, when the text is not one JSON value.
JsonValue ParseJson(const std::string& text);

}  // namespace interop
