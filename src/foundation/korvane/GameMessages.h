#pragma once
// Messages carried by the router between the start-up services.
#include <cstdint>

namespace Korvane {

enum class AppOpenAdState : int32_t { NONE = 0, OPENING = 1, CLOSED = 2, TIME_OUT = 3 };

struct AppOpenAdMessage {
    AppOpenAdState state = AppOpenAdState::NONE;
};

enum class AnalyticsAction : int32_t { None = 0, Initialized = 1, UpdateRemoteConfig = 2 };

struct AnalyticsServiceMessage {
    AnalyticsAction action = AnalyticsAction::None;
};

struct InternetMessage {
    bool isConnected = true;
};

}  // namespace Korvane
