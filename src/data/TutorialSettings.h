#pragma once
// Design settings of the tutorial overlay template.
#include "foundation/SingletonAsset.h"

class TutorialSettings : public SingletonAsset<TutorialSettings> {
public:
    bool skipTutorial = false;  // no step runs and the progress predicates count the tutorial as passed
};
