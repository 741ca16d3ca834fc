#include "ui/RateGame.h"

#include "engine/platform/UrlOpener.h"

namespace Korvane {

void RateGame::RateUs() {
    engine::UrlOpener::Open(storeLink);  // refused (and logged) unless it is a safe address
    Later();
}

void RateGame::Later() {
    if (engine::GameObject* p = ratePopup.Get()) p->SetActive(false);
}

}  // namespace Korvane
