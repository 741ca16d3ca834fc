#pragma once
// One stored analytics row as the JSON line `holdout analytics` and the console print:
// {"seq","runId","time","kind","name","parameters"}; parameters stay as stored when they are
// not JSON (a row written by another tool).
#include <nlohmann/json.hpp>

#include "engine/store/EventStore.h"

inline nlohmann::ordered_json EventRowJson(const engine::EventRow& row) {
    nlohmann::ordered_json j;
    j["seq"] = row.seq;
    j["runId"] = row.runId;
    j["time"] = row.time;
    j["kind"] = row.kind;
    j["name"] = row.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::parse(row.parameters, nullptr, false);
    j["parameters"] = params.is_discarded() ? nlohmann::ordered_json(row.parameters) : params;
    return j;
}
