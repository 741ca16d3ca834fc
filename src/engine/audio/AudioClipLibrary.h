#pragma once
// Named clips the game looks up ("shot.rifle", "coin", ...). The library owns them;
// everyone else holds Ref<AudioClip>. Names are unique: the first clip of a name stays.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary {
public:
    // Takes the clip and returns it; a clip whose name is taken is dropped (warning)
    // and the existing one returned. nullptr in, nullptr out.
    AudioClip* Add(std::unique_ptr<AudioClip> clip);
    AudioClip* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Destroys the clip; sources playing it fall silent and stop.
    bool Remove(std::string_view name);
    size_t Count() const { return clips.size(); }
    // Clips in the order they were added.
    const std::vector<std::unique_ptr<AudioClip>>& All() const { return clips; }

private:
    // Lookups by string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unique_ptr<AudioClip>> clips;
    std::unordered_map<std::string, AudioClip*, NameHash, std::equal_to<>> byName;
};

}  // namespace engine
