/*
 * Turns a fixed sound table into tracks on an AudioManager and builds the scene object that starts
 * the music. AddTracks looks up every row's clip by name in the AudioSystem's library and finds or
 * makes the child source it plays on. Install runs that fill only while the manager has no tracks,
 * then has it load them. BuildSceneAudio just sets up components and touches no tracks.
 */
#include "combat/AudioManagerPrefab.h"

#include <array>
#include <string>

#include "combat/AudioController.h"
#include "combat/AudioManager.h"
#include "combat/SFXShortcut.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using Track = AudioManagerPrefab::Track;
using T = AudioType;

// One row for each AudioType but None, hence the count less one. A missing row would still compile
// and leave a zeroed entry with null names, so add a row with every new type. Rows that share a
// source must agree on loop, since the last one applied decides it.
constexpr std::array<Track, AUDIO_TYPE_COUNT - 1> TRACKS = {{
    {T::Background, "music.background", "Music", true},
    {T::PlayerDeath, "defeat", "PlayerVoice", false},
    {T::PlayerRevive, "revive", "PlayerVoice", false},
    {T::Click, "click", "Click", false},
    {T::ClickUpgrade, "click.upgrade", "ClickUpgrade", false},
    {T::Equip, "equip", "Equip", false},
    {T::Rifle, "shot.rifle", "Rifle", false},
    {T::Shotgun, "shot.shotgun", "Shotgun", false},
    {T::Uzi, "shot.uzi", "Uzi", false},
    {T::Rocket, "shot.rocket", "Rocket", false},
    {T::QuadRocket, "shot.quadrocket", "QuadRocket", false},
    {T::Flamethrower, "loop.flamethrower", "Flamethrower", true},
    {T::LaserGun, "loop.laser", "LaserGun", true},
    {T::DroneRifle, "shot.drone", "DroneRifle", false},
    {T::CollectSingleCoin, "coin", "Coin", false},
    {T::CollectAllCoin, "coins.all", "AllCoins", false},
    {T::RebuildBarrier, "barrier.rebuild", "RebuildBarrier", false},
    {T::RebuildAllBarrier, "barrier.rebuild", "RebuildAllBarrier", false},
    {T::ChestFall, "chest.fall", "Chest", false},
    {T::ChestOpening, "chest.open", "Chest", false},
    {T::ChestReward, "chest.reward", "Chest", false},
}};

}  // namespace

void AudioManagerPrefab::AddTracks(AudioManager& manager) {
    auto& clips = engine::Engine::Current().GetSubsystem<engine::AudioSystem>().Clips();
    engine::GameObject& root = manager.GetGameObject();
    for (const Track& def : TRACKS) {
        engine::AudioSource* source = nullptr;
        // Tracks pushed earlier in this same call are searched too, which is how sharing works:
        // PlayerDeath creates PlayerVoice, then PlayerRevive finds it by object name.
        for (const AudioTrack& t : manager.tracks) {
            engine::AudioSource* s = t.source.Get();
            if (s && s->GetGameObject().Name() == def.source) source = s;
        }
        if (!source) {
            engine::GameObject* o = engine::GameObject::Create(def.source, &root.GetTransform());
            source = o->AddComponent<engine::AudioSource>();
            source->playOnAwake = false;
        }
        AudioTrack track;
        track.type = def.type;
        track.source = source;
        track.clip = clips.Find(def.clip);
        // A missing clip is logged, but the track is still added with its clip null.
        if (!track.clip) engine::Log::Error(std::string("[AudioManager] clip '") + def.clip + "' is not in the library");
        // A looping sound loops on its source (the two looping ones have sources of their own).
        source->loop = def.loop;
        manager.tracks.push_back(track);
    }
}

void AudioManagerPrefab::BuildSceneAudio(engine::Scene& scene) {
    engine::GameObject* audio = scene.CreateGameObject("Audio");
    audio->AddComponent<AudioController>();
    auto* music = audio->AddComponent<SFXShortcut>();
    music->audioType = AudioType::Background;
    music->canReplayWhilePlaying = false;
    music->playOnStart = true;
}

// Returns null when there is no instance. Tracks already present are left alone, so repeated calls
// add nothing.
AudioManager* AudioManagerPrefab::Install() {
    AudioManager* manager = AudioManager::Instance();
    if (manager && manager->tracks.empty()) {
        AddTracks(*manager);
        manager->LoadTracks();
    }
    return manager;
}
