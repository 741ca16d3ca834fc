/*
 * Feeds a bounded event log from the bus and serves it to the console. Attach installs a tap that
 * appends one entry per notification and raises the counter of its id; `events` turns the queue
 * into JSON and then clears it, so each entry is handed out once. The tap and both commands hold
 * the log by pointer or reference, so the log must outlive them.
 */
#include "console/EventCommands.h"

#include <any>

#include "engine/core/Engine.h"
#include "foundation/Observer.h"

namespace holdout {

void EventLog::Attach() {
    Observer::Instance().SetTap([this](EventID id, EventData data) {
        Entry e;
        e.id = id;
        e.frame = engine::Engine::HasCurrent() ? engine::Engine::Current().GetClock().FrameCount() : 0;
        if (!data.empty()) {
            // The pointer form of any_cast gives null instead of throwing when the item is not
            // exactly an int32_t.
            if (const int32_t* v = std::any_cast<int32_t>(&data[0])) {
                e.hasNumber = true;
                e.number = *v;
            } else {
                e.hasObject = true;  // a zombie: its data names an object, not a value
            }
        }
        const auto i = static_cast<size_t>(id);
        // An id outside the table is still logged, just not counted.
        if (i < static_cast<size_t>(EVENT_ID_COUNT)) ++counts[i];
        if (entries.size() == CAPACITY) {
            entries.pop_front();
            ++dropped;
        }
        entries.push_back(e);
    });
}

void EventLog::Detach() { Observer::Instance().SetTap({}); }

void EventLog::Clear() {
    entries.clear();
    dropped = 0;
    for (int64_t& c : counts) c = 0;
}

void RegisterEventCommands(Console& console, EventLog& log) {
    auto answer = [&log](Json& r) {
        Json list = Json::array();
        for (const EventLog::Entry& e : log.Entries()) {
            Json j;
            j["id"] = EventIDName(e.id);
            j["frame"] = e.frame;
            if (e.hasNumber) j["data"] = e.number;
            else if (e.hasObject) j["data"] = "object";
            list.push_back(std::move(j));
        }
        r["events"] = std::move(list);
        if (log.Dropped()) r["dropped"] = log.Dropped();
    };
    console.Register({"events", {}, "the event-bus ids raised since the last call, in order, with their data",
                      [&log, answer](const CommandArgs&, Json& r) {
                          // The answer is built before Clear, which also zeroes the dropped number
                          // and the counters.
                          answer(r);
                          log.Clear();
                          return true;
                      }});
    console.Register({"events clear", {}, "forgets the logged events", [&log](const CommandArgs&, Json& r) {
                          log.Clear();
                          r["cleared"] = true;
                          return true;
                      }});
}

}  // namespace holdout
