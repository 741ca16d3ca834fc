#pragma once
// Local notifications: the game schedules none, so starting them does nothing. A scene
// singleton so that a later schedule has one place to live. No bus events.
#include "foundation/Singleton.h"

class NotificationManager : public Singleton<NotificationManager> {
public:
    void Initialize() {}
};
