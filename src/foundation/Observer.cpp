#include "foundation/Observer.h"

#include <algorithm>

const std::array<std::any, 0> Observer::EMPTY_DATA{};

namespace {

// Empty callbacks are the places of ones removed during a delivery; they never match a real one.
template <typename C>
void AddOnce(std::vector<C>& list, C callback) {
    if (!callback) return;
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(std::move(callback));
}

template <typename C>
size_t CountLive(const std::unordered_map<EventID, std::vector<C>>& table, EventID id) {
    auto it = table.find(id);
    if (it == table.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const C& c) { return bool(c); }));
}

// Each call runs on a copy: a listener that adds one may move the list.
template <typename C, typename... A>
void CallAll(const std::vector<C>& list, A... args) {
    for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        if (!list[i]) continue;
        const C callback = list[i];
        callback(args...);
    }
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

template <typename C>
void Observer::Remove(std::vector<C>& list, const C& callback) {
    if (!callback) return;
    auto it = std::find(list.begin(), list.end(), callback);
    if (it == list.end()) return;
    if (delivering == 0) {
        list.erase(it);
    } else {
        *it = C();  // keeps the places of the listeners still to be called
        dirty = true;
    }
}

void Observer::RemoveObserver(EventID topicName, const CallbackObserverVoid& callback) {
    Remove(CreateListObserverForTopicVoid(topicName), callback);
}

void Observer::RemoveObserver(EventID topicName, const CallbackObserverParam& callback) {
    Remove(CreateListObserverForTopicParam(topicName), callback);
}

void Observer::Notify(EventID topicName) { Deliver(topicName, EventData(EMPTY_DATA.data(), 0)); }

void Observer::Deliver(EventID topicName, EventData data) {
    // The map nodes stay put while listeners add ids; RemoveAllObserver waits for the end.
    ++delivering;
    CallAll(CreateListObserverForTopicParam(topicName), data);
    CallAll(CreateListObserverForTopicVoid(topicName));
    if (--delivering == 0 && dirty) Compact();
}

void Observer::RemoveAllObserver() {
    if (delivering == 0) {
        callbackPara.clear();
        callbackVoid.clear();
        return;
    }
    for (auto& [id, list] : callbackPara) std::fill(list.begin(), list.end(), CallbackObserverParam());
    for (auto& [id, list] : callbackVoid) std::fill(list.begin(), list.end(), CallbackObserverVoid());
    dirty = true;
}

void Observer::Compact() {
    for (auto& [id, list] : callbackPara) std::erase_if(list, [](const CallbackObserverParam& c) { return !c; });
    for (auto& [id, list] : callbackVoid) std::erase_if(list, [](const CallbackObserverVoid& c) { return !c; });
    dirty = false;
}

size_t Observer::CountParam(EventID topicName) const { return CountLive(callbackPara, topicName); }

size_t Observer::CountVoid(EventID topicName) const { return CountLive(callbackVoid, topicName); }
