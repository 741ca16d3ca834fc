// The URL opener passes only https pages on a named host and the store's details page, and
// a refused address never reaches the back end.
#include <gtest/gtest.h>

#include "engine/platform/LocalUrlOpener.h"
#include "engine/platform/UrlOpener.h"

using engine::LocalUrlOpener;
using engine::UrlOpener;

TEST(UrlOpenerTest, OnlySafeAddressesReachTheBackEnd) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"https://holdout.example.com/privacy", true},
        {"https://example.com/a?b=c&d=%20e#top", true},
        {"market://details?id=com.holdout.game", true},
        {"http://example.com/privacy", false},  // plain http is not opened
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://localhost/x", false},  // not a domain name
        {"https://exa mple.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/$(rm -rf ~)", false},  // nothing is ever a command, but a space is not a URL
        {"https://example.com/\"quoted\"", false},
        {"https://example.com/\nnext", false},
        {"market://details?id=com.game;rm", false},
        {"market://details?id=", false},
        {"market://search?q=x", false},
        {"HTTPS://example.com", false},
        {"", false},
        {"https://example.com/" + std::string(UrlOpener::MAX_URL_LENGTH, 'a'), false},
    };
    auto local = std::make_unique<LocalUrlOpener>();
    LocalUrlOpener* backend = local.get();
    UrlOpener::SetBackend(std::move(local));
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::Open(c.url), c.opens) << c.url;
        EXPECT_EQ(UrlOpener::Check(c.url).empty(), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(backend->Opened(), expected);
    UrlOpener::SetBackend(nullptr);
    EXPECT_NE(&UrlOpener::Backend(), backend);
}
