/*
 * Answers what the audio system is playing and what the haptics system has recorded, and lets a
 * tester set the listener volume or the haptics switch. The audio commands share AudioState for
 * their reply, so a volume change is answered with the state read back after it. The haptics
 * command applies its switch first and then reports, with the recorded feedback included only when
 * a recorder exists.
 */
#include "console/AudioCommands.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"

namespace holdout {
namespace {

const char* EventKindName(engine::HapticEventKind kind) {
    switch (kind) {
        case engine::HapticEventKind::Feedback: return "feedback";
        case engine::HapticEventKind::Vibrate: return "vibrate";
        case engine::HapticEventKind::StopAll: return "stopAll";
        case engine::HapticEventKind::StopContinuous: return "stopContinuous";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers
    // that check enum switches can point out a new kind left without a name.
    return "feedback";
}

// Bounds the haptics reply, which would otherwise grow with the recording.
constexpr size_t MAX_LISTED_EVENTS = 50;

}  // namespace

// Outside the unnamed namespace because the header offers it to other callers. It adds its keys to
// the reply it is given and leaves other keys there alone.
void AudioState(engine::AudioSystem& audio, Json& r) {
    r["device"] = audio.Device().Name();
    r["sampleRate"] = audio.Device().SampleRate();
    r["listenerVolume"] = audio.ListenerVolume();
    r["clips"] = audio.Clips().Count();
    r["sources"] = audio.Sources().size();
    // Made an array up front so that silence answers [] and not null.
    Json playing = Json::array();
    for (const engine::AudioSource* s : audio.Sources()) {
        if (!s->IsPlaying()) continue;
        Json p;
        p["object"] = s->GetGameObject().Path();
        // A source can play without a clip of its own, so a missing clip answers an empty name
        // and, below, a length of 0.
        p["clip"] = s->Clip() ? s->Clip()->Name() : "";
        p["time"] = s->Time();
        p["length"] = s->Clip() ? s->Clip()->Length() : 0.0f;
        p["volume"] = s->Volume();
        p["pitch"] = s->Pitch();
        p["loop"] = s->loop;
        p["mute"] = s->mute;
        p["oneShots"] = s->ActiveOneShots();
        playing.push_back(std::move(p));
    }
    r["playing"] = std::move(playing);
}

void RegisterAudioCommands(Console& console, engine::Engine& e) {
    console.Register({"audio", {}, "playing sources, listener volume, device", [&e](const CommandArgs&, Json& r) {
                          AudioState(e.GetSubsystem<engine::AudioSystem>(), r);
                          return true;
                      }});
    console.Register(
        {"audio volume", {Arg::Number("value", 0, 1)}, "sets the listener volume", [&e](const CommandArgs& a, Json& r) {
             auto& audio = e.GetSubsystem<engine::AudioSystem>();
             // The declaration limits the value to 0..1, so no clamping is needed here.
             audio.SetListenerVolume(a.Float(0));
             AudioState(audio, r);
             return true;
         }});

    console.Register({"haptics",
                      {Arg::Choice("switch", {"on", "off", "clear"}).Optional()},
                      "the haptics switch and the feedback recorded",
                      [&e](const CommandArgs& a, Json& r) {
                          auto& haptics = e.GetSubsystem<engine::HapticsSystem>();
                          if (a.Has(0) && a.Text(0) == "clear") {
                              // Without a recorder there is nothing to clear, and the command
                              // still answers the state below.
                              if (auto* rec = haptics.Recorder()) rec->Clear();
                          } else if (a.Has(0)) {
                              engine::Haptics::SetActive(a.Text(0) == "on");
                          }
                          r["active"] = haptics.active;
                          r["backend"] = haptics.Backend().Name();
                          if (const auto* rec = haptics.Recorder()) {
                              r["total"] = rec->Total();
                              Json list = Json::array();
                              const auto& events = rec->Events();
                              // Keeps the newest events: with 120 recorded, first is 70 and
                              // entries 70 to 119 are listed. The size is compared before
                              // subtracting because an unsigned difference would wrap when there
                              // are fewer than 50.
                              const size_t first =
                                  events.size() > MAX_LISTED_EVENTS ? events.size() - MAX_LISTED_EVENTS : 0;
                              for (size_t i = first; i < events.size(); ++i) {
                                  const auto& ev = events[i];
                                  Json j;
                                  j["kind"] = EventKindName(ev.kind);
                                  // The feedback type is answered for this kind alone, so readers
                                  // must expect the key to be absent on the others.
                                  if (ev.kind == engine::HapticEventKind::Feedback)
                                      j["feedback"] = engine::HapticFeedbackName(ev.feedback);
                                  j["time"] = ev.realTime;
                                  list.push_back(std::move(j));
                              }
                              r["events"] = std::move(list);
                          }
                          return true;
                      }});
}

}  // namespace holdout
