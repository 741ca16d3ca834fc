#include "foundation/Observer.h"

#include <algorithm>

const std::array<std::any, 0> Observer::EMPTY_DATA{};

namespace {

template <typename C>
void AddOnce(std::vector<C>& list, C callback) {
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(std::move(callback));
}

template <typename C>
void RemoveEqual(std::vector<C>& list, const C& callback) {
    auto it = std::find(list.begin(), list.end(), callback);
    if (it != list.end()) list.erase(it);
}

}  // namespace

const char* EventIDName(EventID id) {
    static const char* const NAMES[EVENT_ID_COUNT] = {
        "None", "StartGameLevel", "EndGameLevel", "EndGameLevelData", "Revive", "Dead", "ChangeWeapon",
        "ChangeSkin", "RestoreFullHealth", "ZombieDead", "UpgradeWeaponGlobal", "UpgradeStat", "UpgradeDefense",
        "UpgradeBarrier", "UpgradeTrap", "RebuildBarrier", "RebuildAllBarrier", "InUpgradeZone", "OutUpgradeZone",
        "EnterTeleport", "ExitTeleport", "PopUpBonusGold", "DismissBonusCurrency", "TryWeapon", "GoldChange",
        "DiamondChange", "RestoreSingleHealth", "BonusSpeed", "DismissBonusSpeed"};
    const auto i = static_cast<int32_t>(id);
    return i >= 0 && i < EVENT_ID_COUNT ? NAMES[i] : "?";
}

std::vector<CallbackObserverParam>& Observer::CreateListObserverForTopicParam(EventID topicName) {
    return callbackPara[topicName];
}

std::vector<CallbackObserverVoid>& Observer::CreateListObserverForTopicVoid(EventID topicName) {
    return callbackVoid[topicName];
}

void Observer::AddObserver(EventID topicName, CallbackObserverVoid callback) {
    AddOnce(CreateListObserverForTopicVoid(topicName), std::move(callback));
}

void Observer::AddObserver(EventID topicName, CallbackObserverParam callback) {
    AddOnce(CreateListObserverForTopicParam(topicName), std::move(callback));
}

void Observer::RemoveObserver(EventID topicName, const CallbackObserverVoid& callback) {
    RemoveEqual(CreateListObserverForTopicVoid(topicName), callback);
}

void Observer::RemoveObserver(EventID topicName, const CallbackObserverParam& callback) {
    RemoveEqual(CreateListObserverForTopicParam(topicName), callback);
}

void Observer::Notify(EventID topicName) { Deliver(topicName, EventData(EMPTY_DATA.data(), 0)); }

void Observer::Deliver(EventID topicName, EventData data) {
    // Lists are node-stable; indexing tolerates a listener that edits a list mid-delivery.
    auto& param = CreateListObserverForTopicParam(topicName);
    for (size_t i = 0, n = param.size(); i < n && i < param.size(); ++i) param[i](data);
    auto& plain = CreateListObserverForTopicVoid(topicName);
    for (size_t i = 0, n = plain.size(); i < n && i < plain.size(); ++i) plain[i]();
}

void Observer::RemoveAllObserver() {
    callbackPara.clear();
    callbackVoid.clear();
}

size_t Observer::CountParam(EventID topicName) const {
    auto it = callbackPara.find(topicName);
    return it == callbackPara.end() ? 0 : it->second.size();
}

size_t Observer::CountVoid(EventID topicName) const {
    auto it = callbackVoid.find(topicName);
    return it == callbackVoid.end() ? 0 : it->second.size();
}
