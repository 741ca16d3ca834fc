#pragma once
// The template of the storage notice (StorageNotice): a banner near the top of the screen,
// over every other canvas, that pops in.
#include "engine/core/Prefab.h"

class StorageNoticePrefab {
public:
    static constexpr const char* TEXT = "Progress can't be saved right now.\nIt is kept and saved once storage works again.";
    static constexpr int SORTING_ORDER = 910;

    static engine::Prefab Make();
};
