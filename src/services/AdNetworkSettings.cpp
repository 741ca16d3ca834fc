/*
 * Parses the ad network's JSON into an AdNetworkSettings and converts formats and outcomes to and
 * from their JSON words. LoadFile fetches the text and hands it to LoadText, which parses it,
 * walks the sections with a RecordReader and calls ReadFormat for each format present. Faults
 * gather in the caller's error list while reading goes on, so one pass can report several. The
 * result is built in a local object and moved to the caller only when no fault was added.
 */
#include "services/AdNetworkSettings.h"

#include "data/JsonText.h"
#include "data/RecordReader.h"

namespace Korvane::Ads {
namespace {

// Indexed by the value of AdFormat, so the order must follow the enum: Banner is 2 and reads
// "banner". The same words are the keys accepted under "formats".
constexpr std::array<const char*, AD_FORMAT_COUNT> FORMAT_NAMES = {"rewarded", "interstitial", "banner", "appOpen"};
// Indexed by the value of AdOutcome, in the same way: Close is 2 and reads "close".
constexpr std::array<const char*, 3> OUTCOME_NAMES = {"fail", "complete", "close"};

void ReadFormat(RecordReader& r, const RecordReader::Json& j, const std::string& path,
                AdNetworkSettings::Format& out) {
    if (!r.IsObject(j, path, {"loadLatency", "fillRate", "duration", "revenue", "script"})) return;
    out.loadLatency = r.Float(j, path, "loadLatency", 0.0f, false);
    out.fillRate = r.Float(j, path, "fillRate", 0.0f, false);
    // The upper bound is checked here by hand: 1.0 passes, 1.5 is reported.
    if (out.fillRate > 1.0f) r.Rule(RecordReader::Sub(path, "fillRate"), "expected a share from 0 to 1");
    out.duration = r.Float(j, path, "duration", 0.0f, true);
    out.revenue = r.Float(j, path, "revenue", 0.0f, false, 0.0f);
    // Emptied first because the outcomes below are appended. A format without a script key ends
    // with an empty list, which is no fault.
    out.script.clear();
    if (!j.contains("script")) return;
    r.List(j, path, "script", [&](const RecordReader::Json& item, const std::string& itemPath) {
        // The type is tested before the string is taken, so a number such as 3 takes the same
        // error path as an unknown word.
        const auto outcome = item.is_string() ? AdNetworkSettings::ParseOutcome(item.get<std::string>()) : std::nullopt;
        if (!outcome) {
            r.Fail(itemPath, "expected \"fail\", \"complete\" or \"close\", found " + JsonText::Shown(item));
            // Leaves only this item's callback, so the reader can go on to the items after it.
            return;
        }
        out.script.push_back(*outcome);
    });
}

}  // namespace

// The value is used as an index without a range check, so it must be one of the four enumerators.
const char* AdNetworkSettings::FormatName(AdFormat format) { return FORMAT_NAMES[static_cast<size_t>(format)]; }

// The match is exact and case-sensitive: "appOpen" gives AppOpen, "appopen" gives nullopt.
std::optional<AdFormat> AdNetworkSettings::ParseFormat(std::string_view name) {
    for (size_t i = 0; i < FORMAT_NAMES.size(); ++i)
        if (name == FORMAT_NAMES[i]) return static_cast<AdFormat>(i);
    return std::nullopt;
}

const char* AdNetworkSettings::OutcomeName(AdOutcome outcome) { return OUTCOME_NAMES[static_cast<size_t>(outcome)]; }

std::optional<AdOutcome> AdNetworkSettings::ParseOutcome(std::string_view name) {
    for (size_t i = 0; i < OUTCOME_NAMES.size(); ++i)
        if (name == OUTCOME_NAMES[i]) return static_cast<AdOutcome>(i);
    return std::nullopt;
}

bool AdNetworkSettings::LoadText(std::string_view text, const std::string& fileLabel, AdNetworkSettings& out,
                                 std::vector<std::string>& errors) {
    RecordReader::Json root;
    std::string error;
    if (!JsonText::Parse(text, fileLabel, MAX_NESTING, root, error)) {
        errors.push_back(error);
        return false;
    }
    // The list may already hold errors from earlier files, so success means that it did not grow:
    // 2 before and 2 after is a good load, 2 before and 3 after is a refusal.
    const size_t before = errors.size();
    RecordReader r(fileLabel, errors);
    // Starts from the struct's defaults, and a section for which Member returns null is skipped. A
    // format left out therefore keeps latency 1, fill rate 1 and duration 5.
    AdNetworkSettings read;
    if (r.IsObject(root, "", {"network", "countryCode", "mediation", "appOpen", "formats"})) {
        read.network = r.String(root, "", "network", true);
        read.countryCode = r.String(root, "", "countryCode", true);
        if (const RecordReader::Json* m = r.Member(root, "", "mediation", false);
            m && r.IsObject(*m, "mediation", {"appId", "idBanner", "idInterstitial", "idRewarded"})) {
            read.appId = r.String(*m, "mediation", "appId", true);
            read.idBanner = r.String(*m, "mediation", "idBanner", true);
            read.idInterstitial = r.String(*m, "mediation", "idInterstitial", true);
            read.idRewarded = r.String(*m, "mediation", "idRewarded", true);
        }
        if (const RecordReader::Json* a = r.Member(root, "", "appOpen", false);
            a && r.IsObject(*a, "appOpen", {"appId", "tiers"})) {
            read.appOpenAppId = r.String(*a, "appOpen", "appId", true);
            const std::vector<std::string> tiers = r.Names(*a, "appOpen", "tiers");
            // The count is checked only when the key holds an array, so a missing or mistyped
            // value draws no complaint about its length.
            if (a->contains("tiers") && (*a)["tiers"].is_array())
                r.Exactly(tiers.size(), APP_OPEN_TIERS, "appOpen.tiers", "one ad unit per tier, best-paying first");
            // The second bound protects the fixed array of three: of 5 names the first 3 are
            // copied, and with 2 the last tier stays empty.
            for (size_t i = 0; i < tiers.size() && i < APP_OPEN_TIERS; ++i) read.appOpenTiers[i] = tiers[i];
        }
        if (const RecordReader::Json* f = r.Member(root, "", "formats", false);
            f && r.IsObject(*f, "formats", {FORMAT_NAMES[0], FORMAT_NAMES[1], FORMAT_NAMES[2], FORMAT_NAMES[3]})) {
            for (size_t i = 0; i < AD_FORMAT_COUNT; ++i) {
                const std::string path = RecordReader::Sub("formats", FORMAT_NAMES[i]);
                if (const RecordReader::Json* j = r.Member(*f, "formats", FORMAT_NAMES[i], false))
                    ReadFormat(r, *j, path, read.formats[i]);
            }
        }
    }
    if (errors.size() != before) return false;
    out = std::move(read);
    return true;
}

bool AdNetworkSettings::LoadFile(const std::string& path, AdNetworkSettings& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!JsonText::ReadFile(path, MAX_FILE_BYTES, "ad network settings file",
                            "the local ad network's load latency, fill rate and script per format", text, error)) {
        errors.push_back(error);
        return false;
    }
    return LoadText(text, JsonText::Printable(path), out, errors);
}

}  // namespace Korvane::Ads
