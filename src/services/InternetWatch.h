#pragma once
// Samples internet reachability once a second of real time and pushes each change to
// ApplicationStart::InternetSubject. Until internet is first seen (at most 60 s) it waits
// to register and start the tracking-consent service. Persistent; real time; no bus events.
#include "engine/core/Component.h"

namespace Korvane {

class InternetWatch : public engine::Component {
public:
    static constexpr float PERIOD = 1.0f;

    bool HasSample() const { return sampled; }
    bool LastSample() const { return lastSample; }
    int Samples() const { return samples; }

    void Update() override;

private:
    void Sample();

    float untilSample = 0.0f;
    float waited = 0.0f;
    bool sampled = false;
    bool lastSample = false;
    bool waitingForInternet = true;
    int samples = 0;
};

}  // namespace Korvane
