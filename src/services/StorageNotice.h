#pragma once
// Tells the player, once each time the disk begins to refuse the progress, that it is kept
// and saved as soon as the disk answers again; while values are kept in memory it asks the
// store to write them every RETRY_SECONDS. Persistent; real clock; hears and raises no bus
// events. Made when the first outage begins (the app listens to the store for it); the
// interface kit supplies the notice's template (kit/StorageNoticePrefab).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "foundation/korvane/Singleton.h"

class StorageNotice : public Korvane::Singleton<StorageNotice> {
public:
    static constexpr float SHOW_SECONDS = 4.0f;
    static constexpr float RETRY_SECONDS = 2.0f;

    void Update() override;

    bool IsShown() const;
    int ShowCount() const { return showCount; }

    static void SetDefaultTemplate(engine::Prefab prefab);

private:
    void Show();

    engine::Ref<engine::GameObject> obj;
    uint32_t outagesSeen = 0;
    float hideAt = 0.0f;
    float retryAt = 0.0f;
    int showCount = 0;
    bool warnedNoTemplate = false;
};
