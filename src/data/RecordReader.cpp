/*
 * Reads typed values out of parsed JSON and collects messages for what does not fit, instead of
 * stopping at the first. A keyed read goes from Member, which finds the key or reports it missing,
 * to a value check such as IntValue. A failed read hands back the fallback or a zero value, so the
 * caller can go on. Fail also counts in `unreadable`, while Rule only adds the message. Messages
 * carry a path built by Sub and At, such as rooms[2].id.
 */
#include "data/RecordReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

RecordReader::RecordReader(std::string path, std::vector<std::string>& out) : file(std::move(path)), errors(out) {}

std::string RecordReader::Sub(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
}

std::string RecordReader::At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

void RecordReader::Fail(const std::string& path, const std::string& expected) {
    ++unreadable;
    Rule(path, expected);
}

void RecordReader::Rule(const std::string& path, const std::string& expected) {
    errors.push_back(file + ": " + (path.empty() ? "(top level)" : path) + ": " + expected);
}

bool RecordReader::IsObject(const Json& j, const std::string& path, std::initializer_list<const char*> fields) {
    if (!j.is_object()) {
        Fail(path, "expected an object, found " + JsonText::Shown(j));
        return false;
    }
    for (const auto& item : j.items()) {
        // Not a structured binding: clang before 16 cannot capture one in the lambda.
        const std::string& key = item.key();
        // An unknown key is reported but does not end the check or change the result, so the known
        // fields can still be read.
        if (std::none_of(fields.begin(), fields.end(), [&](const char* f) { return key == f; })) {
            std::string known;
            for (const char* f : fields) known += (known.empty() ? "" : ", ") + std::string(f);
            Fail(Sub(path, JsonText::Excerpt(key).c_str()), "unknown key; expected one of " + known);
        }
    }
    return true;
}

const RecordReader::Json* RecordReader::Member(const Json& obj, const std::string& path, const char* key,
                                               bool optional) {
    // Silent, since IsObject is the check that reports a value of the wrong type.
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (!optional) Fail(Sub(path, key), "missing");
        return nullptr;
    }
    return &*it;
}

bool RecordReader::IntValue(const Json& j, const std::string& path, int64_t min, int32_t& out) {
    // A float with no fraction counts as whole: 3.0 gives 3, while 3.5 is refused.
    const bool whole = j.is_number_integer() || (j.is_number_float() && std::isfinite(j.get<double>()) &&
                                                 std::floor(j.get<double>()) == j.get<double>());
    // A double holds each 32-bit integer exactly, and a larger one stays out of range after
    // rounding, so the range tests below are exact.
    const double v = j.is_number() ? j.get<double>() : 0.0;
    if (!whole || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Fail(path, "expected a 32-bit whole number, found " + JsonText::Shown(j));
        return false;
    }
    if (v < static_cast<double>(min)) {
        Fail(path, "expected a whole number >= " + std::to_string(min) + ", found " + JsonText::Shown(j));
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

bool RecordReader::FloatValue(const Json& j, const std::string& path, float min, bool exclusive, float& out) {
    // NaN stands for a value that is no number, so the finite test refuses it too. 1e39 is finite
    // as a double but too large for a float.
    const double v = j.is_number() ? j.get<double>() : std::nan("");
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
        Fail(path, "expected a number, found " + JsonText::Shown(j));
        return false;
    }
    if (exclusive ? !(v > min) : !(v >= min)) {
        std::ostringstream bound;
        // A stream prints 0.5 where std::to_string would print 0.500000.
        bound << min;
        Fail(path, std::string("expected a number ") + (exclusive ? "> " : ">= ") + bound.str() + ", found " +
                       JsonText::Shown(j));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool RecordReader::StringValue(const Json& j, const std::string& path, bool nonEmpty, std::string& out) {
    if (!j.is_string()) {
        Fail(path, "expected a text, found " + JsonText::Shown(j));
        return false;
    }
    out = j.get<std::string>();
    if (nonEmpty && out.empty()) {
        Fail(path, "expected a non-empty name");
        return false;
    }
    return true;
}

int32_t RecordReader::Int(const Json& obj, const std::string& path, const char* key, int64_t min,
                          std::optional<int32_t> fallback) {
    // Having a fallback is what makes the key optional. `v` starts as the fallback, or 0, and
    // keeps that when the key is absent or the value refused: with fallback 5, a text in its place
    // gives 5 and one error.
    int32_t v = fallback.value_or(0);
    if (const Json* j = Member(obj, path, key, fallback.has_value())) IntValue(*j, Sub(path, key), min, v);
    return v;
}

float RecordReader::Float(const Json& obj, const std::string& path, const char* key, float min, bool exclusive,
                          std::optional<float> fallback) {
    float v = fallback.value_or(0.0f);
    if (const Json* j = Member(obj, path, key, fallback.has_value())) FloatValue(*j, Sub(path, key), min, exclusive, v);
    return v;
}

bool RecordReader::Bool(const Json& obj, const std::string& path, const char* key, std::optional<bool> fallback) {
    bool v = fallback.value_or(false);
    if (const Json* j = Member(obj, path, key, fallback.has_value())) {
        if (j->is_boolean()) v = j->get<bool>();
        else Fail(Sub(path, key), "expected true or false, found " + JsonText::Shown(*j));
    }
    return v;
}

std::string RecordReader::String(const Json& obj, const std::string& path, const char* key, bool required) {
    std::string v;
    // `required` does two jobs: the key must be there, and its text must not be empty. An optional
    // text may be empty or absent without an error.
    if (const Json* j = Member(obj, path, key, !required)) StringValue(*j, Sub(path, key), required, v);
    return v;
}

std::vector<int32_t> RecordReader::Ints(const Json& obj, const std::string& path, const char* key, int64_t min) {
    std::vector<int32_t> out;
    List(obj, path, key, [&](const Json& item, const std::string& p) {
        int32_t v = 0;
        IntValue(item, p, min, v);
        // Added even when refused, as 0, so later entries keep their positions: with min 0, [4,
        // "x", 6] gives 4, 0, 6 and one error.
        out.push_back(v);
    });
    return out;
}

std::vector<float> RecordReader::Floats(const Json& obj, const std::string& path, const char* key, float min,
                                        bool exclusive) {
    std::vector<float> out;
    List(obj, path, key, [&](const Json& item, const std::string& p) {
        float v = 0;
        FloatValue(item, p, min, exclusive, v);
        out.push_back(v);
    });
    return out;
}

std::vector<std::string> RecordReader::Names(const Json& obj, const std::string& path, const char* key) {
    std::vector<std::string> out;
    List(obj, path, key, [&](const Json& item, const std::string& p) {
        std::string v;
        StringValue(item, p, true, v);
        // A refused entry goes in as an empty text, as Ints does with 0.
        out.push_back(v);
    });
    return out;
}

// A wrong count goes through Rule, not Fail, so `unreadable` stays as it is.
void RecordReader::AtLeast(size_t size, size_t minimum, const std::string& path, const std::string& why) {
    if (size < minimum)
        Rule(path,
             "expected at least " + std::to_string(minimum) + " entries (" + why + "), found " + std::to_string(size));
}

void RecordReader::Exactly(size_t size, size_t count, const std::string& path, const std::string& why) {
    if (size != count)
        Rule(path, "expected " + std::to_string(count) + " entries (" + why + "), found " + std::to_string(size));
}
