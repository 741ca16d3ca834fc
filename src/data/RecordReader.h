#pragma once
// Walks a parsed content file and collects every violation as one line "<file>: <path>:
// expected ...", so a loader reports all broken rules of a file at once. Values that
// cannot be read as their field count as unreadable; rules across records are only worth
// checking when nothing was (AllRead).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "data/JsonText.h"

class RecordReader {
public:
    using Json = nlohmann::json;

    RecordReader(std::string file, std::vector<std::string>& errors);

    static std::string Sub(const std::string& path, const char* key);
    static std::string At(const std::string& path, size_t i);

    // A value that could not be read as its field.
    void Fail(const std::string& path, const std::string& expected);
    // A readable value that breaks a rule of the data.
    void Rule(const std::string& path, const std::string& expected);
    bool AllRead() const { return unreadable == 0; }

    // True when `j` is an object holding only `fields`.
    bool IsObject(const Json& j, const std::string& path, std::initializer_list<const char*> fields);
    // The member `key` of `obj`, or nullptr (reported unless optional).
    const Json* Member(const Json& obj, const std::string& path, const char* key, bool optional);

    bool IntValue(const Json& j, const std::string& path, int64_t min, int32_t& out);
    bool FloatValue(const Json& j, const std::string& path, float min, bool exclusive, float& out);
    bool StringValue(const Json& j, const std::string& path, bool nonEmpty, std::string& out);

    int32_t Int(const Json& obj, const std::string& path, const char* key, int64_t min = INT32_MIN,
                std::optional<int32_t> fallback = std::nullopt);
    float Float(const Json& obj, const std::string& path, const char* key, float min, bool exclusive,
                std::optional<float> fallback = std::nullopt);
    bool Bool(const Json& obj, const std::string& path, const char* key, std::optional<bool> fallback = std::nullopt);
    std::string String(const Json& obj, const std::string& path, const char* key, bool required);

    // Calls each(item, itemPath) for every element of the array `key`.
    template <typename F>
    void List(const Json& obj, const std::string& path, const char* key, F&& each) {
        const Json* j = Member(obj, path, key, false);
        if (!j) return;
        const std::string listPath = Sub(path, key);
        if (!j->is_array()) {
            Fail(listPath, "expected a list, found " + JsonText::Shown(*j));
            return;
        }
        for (size_t i = 0; i < j->size(); ++i) each((*j)[i], At(listPath, i));
    }

    std::vector<int32_t> Ints(const Json& obj, const std::string& path, const char* key, int64_t min);
    std::vector<float> Floats(const Json& obj, const std::string& path, const char* key, float min, bool exclusive);
    std::vector<std::string> Names(const Json& obj, const std::string& path, const char* key);

    // Length rules.
    void AtLeast(size_t size, size_t minimum, const std::string& path, const std::string& why);
    void Exactly(size_t size, size_t count, const std::string& path, const std::string& why);

private:
    std::string file;
    std::vector<std::string>& errors;
    size_t unreadable = 0;
};
