/*
 * Turns JSON text into a tree of JsonValue by recursive descent. ParseJson runs one Parser, whose
 * Document reads a single value and then insists on the end of the text; Value calls itself for
 * nested objects and arrays and String for keys and texts. They all advance one shared position,
 * and an error throws with that position, so no partial tree is returned.
 */
#include "json_lite.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace interop {

// Searches in document order, so the first of two equal keys wins. A value that is no object has
// no members and gives null. The pointer leads into this value and lasts only while its members
// are unchanged.
const JsonValue* JsonValue::Find(const std::string& key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

namespace {

// Keeps a reference to the text, which must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    JsonValue Document() {
        JsonValue v = Value();
        SkipSpace();
        // Value stops right behind what it read, so "{} x" is caught here, at offset 3.
        if (m_pos != m_text.size()) Fail("trailing text");
        return v;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(m_pos));
    }

    void SkipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\t'))
            ++m_pos;
    }

    // Skips white space but leaves the returned character unread; the caller advances past it.
    char Peek() {
        SkipSpace();
        if (m_pos >= m_text.size()) Fail("unexpected end");
        return m_text[m_pos];
    }

    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected '") + c + "'");
        ++m_pos;
    }

    JsonValue Value() {
        JsonValue v;
        const char c = Peek();
        if (c == '{') {
            v.kind = JsonValue::Kind::Object;
            ++m_pos;
            // The empty object is handled apart because the loop needs a key each time round. That
            // also makes "{"a":1,}" fail, in String, at the closing brace.
            if (Peek() == '}') {
                ++m_pos;
                return v;
            }
            for (;;) {
                std::string key = String();
                Expect(':');
                v.members.emplace_back(std::move(key), Value());
                if (Peek() == ',') {
                    ++m_pos;
                    continue;
                }
                Expect('}');
                return v;
            }
        }
        if (c == '[') {
            v.kind = JsonValue::Kind::Array;
            ++m_pos;
            if (Peek() == ']') {
                ++m_pos;
                return v;
            }
            // After a comma another value must follow, so "[1,]" ends in "expected a value".
            for (;;) {
                v.items.push_back(Value());
                if (Peek() == ',') {
                    ++m_pos;
                    continue;
                }
                Expect(']');
                return v;
            }
        }
        if (c == '"') {
            v.kind = JsonValue::Kind::String;
            v.text = String();
            return v;
        }
        // Anything else runs up to a delimiter and keeps its spelling: 1.50 stays "1.50" and is
        // not converted to a number.
        const size_t start = m_pos;
        while (m_pos < m_text.size() && std::string_view(",}] \n\r\t").find(m_text[m_pos]) == std::string_view::npos)
            ++m_pos;
        if (m_pos == start) Fail("expected a value");
        v.text = m_text.substr(start, m_pos - start);
        v.kind = v.text == "null" ? JsonValue::Kind::Null : JsonValue::Kind::Scalar;
        return v;
    }

    // Starts on the first digit and ends behind the fourth, the highest digit first: "00e9" gives
    // 0xE9. The length check comes first so that the loop stays inside the text.
    uint32_t Hex4() {
        if (m_pos + 4 > m_text.size()) Fail("short \\u escape");
        uint32_t cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_pos++];
            cp <<= 4;
            if (h >= '0' && h <= '9') cp |= uint32_t(h - '0');
            else if (h >= 'a' && h <= 'f') cp |= uint32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') cp |= uint32_t(h - 'A' + 10);
            else Fail("bad \\u escape");
        }
        return cp;
    }

    // Splits the code point into six-bit groups behind a lead byte: U+00E9 becomes C3 A9, and
    // U+1F600 becomes F0 9F 98 80.
    static void PutUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | cp >> 6));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | cp >> 12));
            out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | cp >> 18));
            out.push_back(char(0x80 | (cp >> 12 & 0x3F)));
            out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    // White space is skipped only before the opening quote. Inside, bytes are copied one by one,
    // so spaces stay and UTF-8 passes through unchanged.
    std::string String() {
        Expect('"');
        std::string out;
        for (;;) {
            if (m_pos >= m_text.size()) Fail("unterminated string");
            const char c = m_text[m_pos++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_pos >= m_text.size()) Fail("unterminated escape");
            const char e = m_text[m_pos++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    uint32_t cp = Hex4();
                    // Code points above U+FFFF come as two escapes: D83D and DE00 give 0x10000 +
                    // (0x3D << 10) + 0x200 = 0x1F600. At the end of the text compare sees a
                    // shorter piece and is merely unequal.
                    if (cp >= 0xD800 && cp < 0xDC00 && m_text.compare(m_pos, 2, "\\u") == 0) {
                        m_pos += 2;
                        const uint32_t low = Hex4();
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    PutUtf8(out, cp);
                    break;
                }
                default: Fail("bad escape");
            }
        }
    }

    const std::string& m_text;
    // Offset of the next unread byte, never beyond the text's size.
    size_t m_pos = 0;
};

}  // namespace

JsonValue ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace interop
