/*
 * Keeps two views of the same clips in step: a list that owns them in insertion order and a name
 * index of raw pointers into it. A clip enters and leaves both together, so the index never
 * outlives what it points at.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/base/Log.h"

namespace engine {

AudioClip* AudioClipLibrary::Add(std::unique_ptr<AudioClip> clip) {
    if (!clip) return nullptr;
    if (AudioClip* existing = Find(clip->Name())) {
        Log::Warning("Audio clip '" + clip->Name() + "' is already in the library; the new one is dropped.");
        return existing;
    }
    AudioClip* raw = clip.get();
    byName.emplace(raw->Name(), raw);
    clips.push_back(std::move(clip));
    return raw;
}

AudioClip* AudioClipLibrary::Find(std::string_view name) const {
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

bool AudioClipLibrary::Remove(std::string_view name) {
    const auto it = byName.find(name);
    if (it == byName.end()) return false;
    // Copied out first, since erasing the entry invalidates the iterator.
    AudioClip* raw = it->second;
    byName.erase(it);
    std::erase_if(clips, [raw](const std::unique_ptr<AudioClip>& c) { return c.get() == raw; });
    return true;
}

}  // namespace engine
