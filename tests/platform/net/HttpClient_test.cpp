/*
 * Checks, without a network, that buildUrl percent-encodes names and values, joins them with ? or
 * & as the URL requires, puts them before a #fragment and leaves the URL alone when the query is
 * empty.
 */
#include <gtest/gtest.h>

#include "platform/net/HttpClient.h"

using platform::net::HttpClient;

TEST(HttpClientUrl, QueryVariablesAreEncodedAndAppended) {
    struct Case {
        const char* url;
        platform::net::HttpFields query;
        const char* expected;
    };
    const Case cases[] = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p", {{"a", "1"}, {"b", "x y"}}, "http://h/p?a=1&b=x%20y"},
        {"http://h/p?k=v", {{"a&b", "c=d/\xc3\xa9"}}, "http://h/p?k=v&a%26b=c%3Dd%2F%C3%A9"},
        {"http://h/p?", {{"a", ""}}, "http://h/p?a="},
        {"http://h/p#top", {{"a", "1"}}, "http://h/p?a=1#top"},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpClient::buildUrl(c.url, c.query), c.expected) << c.url;
}
