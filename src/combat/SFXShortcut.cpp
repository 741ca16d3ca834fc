/*
 * Looks the AudioManager up on every call, so a request made while there is none is dropped, not
 * queued; canReplayWhilePlaying matters to Play alone.
 */
#include "combat/SFXShortcut.h"

#include "combat/AudioManager.h"

void SFXShortcut::Start() {
    if (playOnStart) Play();
}

void SFXShortcut::Play() {
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayAudio(audioType, 0.0f, false, canReplayWhilePlaying);
}

void SFXShortcut::Stop() {
    if (AudioManager* manager = AudioManager::Instance()) manager->StopAudio(audioType);
}

void SFXShortcut::Restart() {
    if (AudioManager* manager = AudioManager::Instance()) manager->RestartAudio(audioType);
}
