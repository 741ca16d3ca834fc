#pragma once

namespace Korvane {

class IService {
public:
    virtual ~IService() = default;
    virtual void Initialize() = 0;
};

// Services that live across scene changes; the registry keeps them on Reset.
class IMultiSceneSingleton {
public:
    virtual ~IMultiSceneSingleton() = default;
    virtual void HandleNewSceneLoaded() = 0;
};

}  // namespace Korvane
