/*
 * Turns five bus events into sounds: Start binds one handler to each event, and the handlers
 * ignore the event's data and hand a fixed sound type to PlayOnce.
 */
#include "combat/AudioController.h"

#include "combat/AudioManager.h"

namespace {

// The last argument forbids a replay, so the manager drops the request while that type is still
// sounding. With no delay and no fade it acts within the call itself. Without a manager the event
// passes in silence.
void PlayOnce(AudioType type) {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayAudio(type, 0.0f, false, false);
}

}  // namespace

void AudioController::Start() {
    Observer& bus = Observer::Instance();
    bus.AddObserver(EventID::Dead, CallbackObserverParam::Bind(this, &AudioController::OnDead));
    bus.AddObserver(EventID::Revive, CallbackObserverParam::Bind(this, &AudioController::OnRevive));
    bus.AddObserver(EventID::RebuildBarrier, CallbackObserverParam::Bind(this, &AudioController::OnRebuildBarrier));
    bus.AddObserver(EventID::RebuildAllBarrier,
                    CallbackObserverParam::Bind(this, &AudioController::OnRebuildAllBarrier));
    bus.AddObserver(EventID::EndGameLevel, CallbackObserverParam::Bind(this, &AudioController::OnEndGameLevel));
}

void AudioController::OnDead(EventData) { PlayOnce(AudioType::PlayerDeath); }
void AudioController::OnRevive(EventData) { PlayOnce(AudioType::PlayerRevive); }
void AudioController::OnRebuildBarrier(EventData) { PlayOnce(AudioType::RebuildBarrier); }
void AudioController::OnRebuildAllBarrier(EventData) { PlayOnce(AudioType::RebuildAllBarrier); }
void AudioController::OnEndGameLevel(EventData) { PlayOnce(AudioType::CollectAllCoin); }
