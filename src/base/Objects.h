#pragma once
// An empty marker on map objects that authoring switches on and off together (MapHelper).
#include "engine/core/Component.h"

class Objects : public engine::Component {};
