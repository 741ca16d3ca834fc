#pragma once
// Text over HTTP GET. The request runs on a worker thread; the answer is delivered on
// the main thread by the routine that waits for it. Only http and https are accepted.
#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace engine {
class Component;
}

namespace Plugins::Ubrix::FetchGoogleSheet {

class DownloadTextFromWeb {
public:
    // (success, body text) or (false, failure kind: "ConnectionError", "ProtocolError", "DataProcessingError").
    using ResultCallback = std::function<void(bool success, const std::string& text)>;

    // Inert in the game: returns without fetching and never calls back.
    static void GetRawTextFromUrl(engine::Component& host, const std::string& url, ResultCallback onGetResult);

    // A routine: logs the request, GETs the url, waits for the answer, calls back once.
    static engine::Routine IGetRequest(std::string url, ResultCallback onGetResult);

    // Largest body accepted; a longer answer fails as "DataProcessingError".
    static constexpr size_t MAX_BODY_BYTES = 16u << 20;
};

}  // namespace Plugins::Ubrix::FetchGoogleSheet
