/*
 * Gives the console a view of the audio manager and a way to drive it. ManagerState gathers
 * tracks, running jobs and recent acts into one reply. The plain command returns just that, while
 * the play, stop and restart commands first pass their request to the manager and then return the
 * same reply, so its effect can be read at once.
 */
#include "combat/AudioManagerCommands.h"

#include <string>
#include <vector>

#include "combat/AudioManager.h"
#include "console/AudioCommands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace holdout {
namespace {

std::vector<std::string> TypeNames() {
    std::vector<std::string> names;
    // Starts at 1 so that the type with value 0 is not offered as a choice.
    for (int32_t i = 1; i < AUDIO_TYPE_COUNT; ++i) names.emplace_back(AudioTypeName(static_cast<AudioType>(i)));
    return names;
}

void ManagerState(Json& r) {
    // Comes before the manager check, so the engine's audio state is asked for even when there is
    // no manager.
    AudioState(engine::Engine::Current().GetSubsystem<engine::AudioSystem>(), r);
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return;
    Json tracks = Json::array();
    Json jobs = Json::array();
    for (int32_t i = 1; i < AUDIO_TYPE_COUNT; ++i) {
        const auto type = static_cast<AudioType>(i);
        // Checked ahead of the track, because a delayed job can be waiting for a type that has no
        // track.
        if (manager->HasJob(type)) jobs.push_back(AudioTypeName(type));
        const AudioTrack* t = manager->TrackOf(type);
        if (!t) continue;
        Json j;
        j["type"] = AudioTypeName(type);
        const engine::AudioSource* s = t->source.Get();
        // A track whose source is gone is still listed, with an empty name and zero volume.
        j["source"] = s ? s->GetGameObject().Name() : "";
        j["clip"] = t->clip ? t->clip->Name() : "";
        j["playing"] = manager->IsPlaying(type);
        j["volume"] = s ? s->Volume() : 0.0f;
        tracks.push_back(std::move(j));
    }
    Json played = Json::array();
    for (size_t i = 0; i < manager->PlayedCount(); ++i) {
        const AudioManager::Played& p = manager->PlayedAt(i);
        Json j;
        j["type"] = AudioTypeName(p.type);
        j["action"] = AudioActionName(p.action);
        j["fade"] = p.fade;
        j["gameTime"] = p.gameTime;
        j["time"] = p.realTime;
        played.push_back(std::move(j));
    }
    r["tracks"] = std::move(tracks);
    r["jobs"] = std::move(jobs);
    // Shows how much history was overwritten: a total of 40 beside 32 listed acts means the 8
    // oldest are lost.
    r["playedTotal"] = manager->PlayedTotal();
    r["played"] = std::move(played);
}

}  // namespace

void RegisterAudioManagerCommands(Console& console) {
    console.Register({"audio", {}, "playing sources, listener volume, the sound types and what played",
                      [](const CommandArgs&, Json& r) {
                          ManagerState(r);
                          return true;
                      }});
    for (const char* verb : {"play", "stop", "restart"}) {
        // The handler below captures this string by value, since it runs long after the loop has
        // ended.
        const std::string action(verb);
        console.Register({"audio " + action,
                          {Arg::Choice("type", TypeNames()), Arg::Choice("fade", {"fade"}).Optional()},
                          "plays, stops or restarts a sound type through the audio manager",
                          [action](const CommandArgs& a, Json& r) {
                              AudioType type = AudioType::None;
                              AudioTypeFromName(a.Text(0), type);
                              AudioManager* manager = AudioManager::Instance();
                              if (!manager) {
                                  r["error"] = "no audio manager";
                                  return false;
                              }
                              const bool fade = a.Has(1);
                              // Replay is allowed here, so a type that is already sounding starts
                              // again. A stop, by contrast, does nothing unless the type is
                              // sounding.
                              if (action == "play") manager->PlayAudio(type, 0.0f, fade, true);
                              else if (action == "stop") manager->StopAudio(type, 0.0f, fade);
                              else manager->RestartAudio(type, 0.0f, fade);
                              // Taken after the request: an immediate act is already in the
                              // history, and a fade still under way appears among the jobs.
                              ManagerState(r);
                              return true;
                          }});
    }
}

}  // namespace holdout
