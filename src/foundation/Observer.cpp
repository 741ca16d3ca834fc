/*
 * Implements the bus as two tables, one per callback form, each mapping an id to a list of entries
 * with an alive flag. Additions and removals look at the delivering counter: at zero they erase
 * entries at once, above zero they only clear the flag and set dirty. Deliver runs the tap, then
 * the two lists, and the outermost delivery calls Compact to erase what was flagged. The helpers
 * are templates so that both forms follow the same rules.
 */
#include "foundation/Observer.h"

#include <algorithm>

const std::array<std::any, 0> Observer::EMPTY_DATA{};

namespace {

template <typename C>
using List = Observer::List<C>;

// Dead entries never match, so a callback removed and added again during a delivery gets a new
// entry at the end: [A, B] becomes [dead A, B, A].
template <typename C>
auto FindLive(List<C>& list, const C& callback) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.alive && e.callback == callback; });
}

// Uses find rather than operator[], so counting an unknown id creates no list. Expired callbacks
// are left out even while their entries are still stored.
template <typename C>
size_t CountLive(const std::unordered_map<EventID, List<C>>& table, EventID id) {
    auto it = table.find(id);
    if (it == table.end()) return 0;
    const auto live = [](const auto& e) { return e.alive && !e.callback.Expired(); };
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), live));
}

// A listener that adds one may move the list under a running callback; that is safe, as a
// moved delegate keeps its target and closure. Entries whose object is gone are marked dead
// (nothing ran, so the entry is still where it was); dead entries stay until the delivery
// ends. True when one was marked.
template <typename C, typename... A>
bool CallAll(List<C>& list, A... args) {
    bool marked = false;
    // n is fixed before the first call: if the list starts with two entries and the first listener
    // adds a third, the loop still ends after two. Indexing keeps working when that addition
    // reallocates the vector, where an iterator would dangle.
    for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        if (list[i].alive && !list[i].callback.InvokeIfAlive(args...)) {
            list[i].alive = false;
            marked = true;
        }
    }
    return marked;
}

// Erasing shifts later entries, so this must run only when no CallAll is walking a list.
template <typename C>
void DropDead(std::unordered_map<EventID, List<C>>& table) {
    for (auto& [id, list] : table) std::erase_if(list, [](const auto& e) { return !e.alive; });
}

template <typename C>
void KillAll(std::unordered_map<EventID, List<C>>& table) {
    for (auto& [id, list] : table)
        for (auto& e : list) e.alive = false;
}

}  // namespace

const char* EventIDName(EventID id) {
    // Indexed by the enum's value, so the order must match EventID. If EVENT_ID_COUNT grows
    // without a new name here, the last slot is a null pointer.
    static const char* const NAMES[EVENT_ID_COUNT] = {"None",
                                                      "StartGameLevel",
                                                      "EndGameLevel",
                                                      "EndGameLevelData",
                                                      "Revive",
                                                      "Dead",
                                                      "ChangeWeapon",
                                                      "ChangeSkin",
                                                      "RestoreFullHealth",
                                                      "ZombieDead",
                                                      "UpgradeWeaponGlobal",
                                                      "UpgradeStat",
                                                      "UpgradeDefense",
                                                      "UpgradeBarrier",
                                                      "UpgradeTrap",
                                                      "RebuildBarrier",
                                                      "RebuildAllBarrier",
                                                      "InUpgradeZone",
                                                      "OutUpgradeZone",
                                                      "EnterTeleport",
                                                      "ExitTeleport",
                                                      "PopUpBonusGold",
                                                      "DismissBonusCurrency",
                                                      "TryWeapon",
                                                      "GoldChange",
                                                      "DiamondChange",
                                                      "RestoreSingleHealth",
                                                      "BonusSpeed",
                                                      "DismissBonusSpeed"};
    const auto i = static_cast<int32_t>(id);
    // Values cast from outside the enum, such as -1 or 29, give "?".
    return i >= 0 && i < EVENT_ID_COUNT ? NAMES[i] : "?";
}

Observer::List<CallbackObserverParam>& Observer::CreateListObserverForTopicParam(EventID topicName) {
    return callbackPara[topicName];
}

Observer::List<CallbackObserverVoid>& Observer::CreateListObserverForTopicVoid(EventID topicName) {
    return callbackVoid[topicName];
}

template <typename C>
void Observer::AddOnce(List<C>& list, C callback) {
    // An empty callback, or one whose target is already gone, is ignored without a message.
    if (!callback || callback.Expired()) return;
    // Listeners are destroyed without removing themselves: their entries go here, so a list
    // that is never delivered does not grow.
    if (delivering == 0) {
        std::erase_if(list, [](const auto& e) { return e.callback.Expired(); });
    } else {
        // A delivery may be walking this list, so expired entries are flagged instead of erased,
        // and dirty makes the outermost Deliver erase them.
        for (auto& e : list) {
            if (e.alive && e.callback.Expired()) {
                e.alive = false;
                dirty = true;
            }
        }
    }
    if (FindLive(list, callback) == list.end()) list.push_back({std::move(callback), true});
}

void Observer::AddObserver(EventID topicName, CallbackObserverVoid callback) {
    AddOnce(CreateListObserverForTopicVoid(topicName), std::move(callback));
}

void Observer::AddObserver(EventID topicName, CallbackObserverParam callback) {
    AddOnce(CreateListObserverForTopicParam(topicName), std::move(callback));
}

// Removing a callback that is not registered, or whose entry is already dead, does nothing.
template <typename C>
void Observer::Remove(List<C>& list, const C& callback) {
    auto it = FindLive(list, callback);
    if (it == list.end()) return;
    if (delivering == 0) {
        list.erase(it);
    } else {
        it->alive = false;  // keeps its place, and the delegate that may be running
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
    // Runs before the counter goes up, and also for ids that have no listeners.
    if (tap) tap(topicName, data);
    // The map nodes stay put while listeners add ids; RemoveAllObserver waits for the end.
    ++delivering;
    // CallAll is a free function without access to dirty, so it reports flagged entries through
    // its result.
    if (CallAll(CreateListObserverForTopicParam(topicName), data)) dirty = true;
    if (CallAll(CreateListObserverForTopicVoid(topicName))) dirty = true;
    // A Notify from inside a listener takes the counter from 1 to 2 and back to 1, so only the
    // outer call reaches 0 and compacts.
    if (--delivering == 0 && dirty) Compact();
}

void Observer::RemoveAllObserver() {
    // Clearing destroys the lists, and a running CallAll still holds a reference to one, so it is
    // done only outside a delivery.
    if (delivering == 0) {
        callbackPara.clear();
        callbackVoid.clear();
        return;
    }
    // Flagged entries get no further calls, even in the running delivery. A callback added after
    // this point is alive and survives Compact.
    KillAll(callbackPara);
    KillAll(callbackVoid);
    dirty = true;
}

// Sweeps every id, because a listener may have removed callbacks of ids other than the one being
// delivered.
void Observer::Compact() {
    DropDead(callbackPara);
    DropDead(callbackVoid);
    dirty = false;
}

size_t Observer::CountParam(EventID topicName) const { return CountLive(callbackPara, topicName); }

size_t Observer::CountVoid(EventID topicName) const { return CountLive(callbackVoid, topicName); }
