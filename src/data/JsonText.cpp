#include "data/JsonText.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Json = nlohmann::json;

// Length of the well-formed UTF-8 sequence at text[i], or 0 when the byte starts none.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    const auto tail = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
    const unsigned b = at(0);
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) return tail(1) ? 2 : 0;
    if (b == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
    if (b == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    if (b >= 0xE1 && b <= 0xEF) return tail(1) && tail(2) ? 3 : 0;
    if (b == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
    if (b == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    return 0;
}

// Appends `text` until `out` reaches `limit` bytes, cutting at a character. Bytes that are
// not UTF-8 are written as \xNN: the console carries error lines as JSON text, which must
// be valid UTF-8. Control bytes are written as \xNN too, so that a key holding a line feed
// cannot break an error line in two. `quoted` escapes as a JSON string would. Returns false
// when cut.
bool AppendCut(std::string& out, std::string_view text, size_t limit, bool quoted) {
    for (size_t i = 0; i < text.size();) {
        if (out.size() >= limit) return false;
        const size_t n = Utf8Length(text, i);
        const auto byte = static_cast<unsigned char>(text[i]);
        char hex[8];
        const bool control = byte < 0x20 || byte == 0x7F;
        if (n == 0 || (control && !quoted)) {
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else if (quoted && (byte == '"' || byte == '\\')) {
            out += '\\';
            out += text[i];
        } else if (quoted && byte < 0x20) {
            std::snprintf(hex, sizeof hex, "\\u%04X", byte);
            out += hex;
        } else {
            out.append(text, i, n);
        }
        i += n == 0 ? 1 : n;
    }
    return true;
}

// Writes j as JSON until `out` reaches `limit` bytes; each level writes a bracket before it
// goes down, so the walk is never deeper than the limit whatever the value holds.
bool WriteCut(const Json& j, std::string& out, size_t limit) {
    if (out.size() >= limit) return false;
    if (j.is_string()) {
        out += '"';
        if (!AppendCut(out, j.get_ref<const std::string&>(), limit, true)) return false;
        out += '"';
        return true;
    }
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            if (!first) out += ',';
            first = false;
            out += '"';
            if (!AppendCut(out, key, limit, true)) return false;
            out += "\":";
            if (!WriteCut(value, out, limit)) return false;
        }
        out += '}';
        return true;
    }
    if (j.is_array()) {
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i > 0) out += ',';
            if (!WriteCut(j[i], out, limit)) return false;
        }
        out += ']';
        return true;
    }
    out += j.dump();  // a number, true, false or null: a few bytes
    return true;
}

size_t LineOf(std::string_view text, size_t byte, size_t& column) {
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    column = byte >= lineStart ? byte - lineStart + 1 : 1;
    return line;
}

std::string Where(const std::string& file, std::string_view text, size_t byte) {
    size_t column = 0;
    const size_t line = LineOf(text, byte, column);
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

// The byte that first opens a list or object deeper than `limit`, or npos. Run before the
// parser so that the document never holds a deep value: copying, comparing or writing one
// recurses once per level. On any text the parser reads up to its first error this counts
// exactly the parser's depth, as brackets inside strings are skipped the way the lexer does.
size_t FirstTooDeep(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds the document from parser events and keeps the first error with its position;
// the parser's own builder throws, and its number overflow carries no position at all.
class DocumentBuilder {
public:
    explicit DocumentBuilder(Json& into) : root(into) {}

    bool null() { return Place(nullptr) != nullptr; }
    bool boolean(bool v) { return Place(v) != nullptr; }
    bool number_integer(Json::number_integer_t v) { return Place(v) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t v) { return Place(v) != nullptr; }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Place(v) != nullptr; }
    bool string(Json::string_t& v) { return Place(std::move(v)) != nullptr; }
    bool binary(Json::binary_t& v) { return Place(Json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(Json::string_t& k) {
        slot = &(*open.back())[k];
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken, const Json::exception& ex) {
        // Positions are one past the offending byte; an overflowing number is shown from its start.
        const bool overflow = ex.id == 406;
        const size_t back = overflow ? lastToken.size() : 1;
        errorByte = position >= back ? position - back : 0;
        if (overflow) {
            message =
                "number out of range (a double holds at most about 1.8e308), found " + JsonText::Excerpt(lastToken);
            return false;
        }
        std::string what = ex.what();
        if (what.rfind("[json.exception.", 0) == 0)
            if (const size_t close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
        if (what.rfind("parse error", 0) == 0)
            if (const size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
        // The library quotes the whole token read so far, which may be most of the file.
        const std::string quoted = "; last read: '" + lastToken + "'";
        if (const size_t at = what.find(quoted); at != std::string::npos)
            what.replace(at, quoted.size(), "; last read: '" + JsonText::Excerpt(lastToken) + "'");
        message.clear();
        AppendCut(message, what, std::string::npos, false);
        return false;
    }

    size_t errorByte = 0;
    std::string message;

private:
    Json* Place(Json&& v) {
        if (open.empty()) {
            root = std::move(v);
            return &root;
        }
        Json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *slot = std::move(v);
        return slot;
    }
    bool Open(Json&& container) {
        open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    Json& root;
    std::vector<Json*> open;
    Json* slot = nullptr;
};

}  // namespace

std::string JsonText::Excerpt(std::string_view text) {
    std::string out;
    if (!AppendCut(out, text, EXCERPT_BYTES, false)) out += "...";
    return out;
}

std::string JsonText::Shown(const Json& j) {
    std::string out;
    if (!WriteCut(j, out, EXCERPT_BYTES)) out += "...";
    return out;
}

std::string JsonText::Printable(std::string_view text) {
    std::string out;
    AppendCut(out, text, std::string::npos, false);
    return out;
}

bool JsonText::Parse(std::string_view text, const std::string& file, int maxNesting, Json& root, std::string& error) {
    if (const size_t deep = FirstTooDeep(text, maxNesting); deep != std::string_view::npos) {
        error = Where(file, text, deep) + ": nested deeper than " + std::to_string(maxNesting) +
                " levels of lists and objects";
        return false;
    }
    Json parsed;
    DocumentBuilder builder(parsed);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        error = Where(file, text, builder.errorByte) + ": not valid JSON: " + builder.message;
        return false;
    }
    root = std::move(parsed);
    return true;
}

bool JsonText::ReadFile(const std::string& path, size_t maxBytes, const std::string& noun, const std::string& expected,
                        std::string& text, std::string& error) {
    const std::string file = Printable(path);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = file + ": is a directory; expected " + expected;
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > maxBytes) {
        error = file + ": is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes >> 20) +
                " MiB a " + noun + " may hold";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read; expected " + expected;
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}
