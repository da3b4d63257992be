// Addresses as the client hands them on, and the encoders callers build
// queries and form bodies with.
#include "http/url.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::http;

TEST(Address, EscapesWhatAUrlParserEscapesAndKeepsTheRest) {
    struct Case {
        const char* text;
        const char* url;
        const char* host;
    };
    for (const Case& c : {
             Case{"https://api.example.org/v2/project/x/version?game_versions=[\"1.21.4\"]&loaders=[\"fabric\"]",
                  "https://api.example.org/v2/project/x/version?game_versions=[%221.21.4%22]&loaders=[%22fabric%22]",
                  "api.example.org"},
             Case{"HTTP://Example.ORG", "http://example.org/", "example.org"},
             Case{"  https://h/a b?q=a b'c<d>#frag \n", "https://h/a%20b?q=a%20b%27c%3Cd%3E", "h"},
             Case{"https://h/%41?x=%zz", "https://h/%41?x=%zz", "h"},
             Case{"https://h/caf\xC3\xA9?q=\xC3\xA9", "https://h/caf%C3%A9?q=%C3%A9", "h"},
             Case{"https://h\\a\\b?c\\d", "https://h/a/b?c\\d", "h"},
             Case{"http://user:secret@127.0.0.1:8080/x", "http://user:secret@127.0.0.1:8080/x", "127.0.0.1:8080"},
             Case{"https:/h/x", "https://h/x", "h"},
         }) {
        auto address = parse_address(c.text);
        ASSERT_TRUE(address) << c.text << ": " << address.error();
        EXPECT_EQ(address->url, c.url) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
    }
}

TEST(Address, RefusesEverythingButHttpAndHttps) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"file:///etc/passwd", "Refused to request a file: address: only http and https are allowed"},
             Case{"FTP://h/x", "Refused to request an ftp: address: only http and https are allowed"},
             Case{"about:blank", "Refused to request an about: address: only http and https are allowed"},
             Case{"ws://h/x", "Refused to request a ws: address: only http and https are allowed"},
             Case{"javascript:alert(1)", "Refused to request a javascript: address: only http and https are allowed"},
             Case{"not an address", "The address is not an absolute http or https URL"},
             Case{"/v2/search", "The address is not an absolute http or https URL"},
             Case{"", "The address is not an absolute http or https URL"},
             Case{"https://", "The https address has no host"},
             Case{"http://:80/x", "The http address has no host"},
         }) {
        auto address = parse_address(c.text);
        ASSERT_FALSE(address) << c.text;
        EXPECT_EQ(address.error(), c.error) << c.text;
    }
}

// The transfer would read the address only up to a NUL, and so request
// another host than the one checked and named in errors.
TEST(Address, RefusesControlCharactersBeforeThePath) {
    using namespace std::string_literals;
    for (const std::string& text : {"http://evil.example\0.good.example/x"s, "https://h\x01st/"s,
                                    "http://user\0@h/"s, "http://h:80\x7f/"s}) {
        auto address = parse_address(text);
        ASSERT_FALSE(address) << text;
        EXPECT_EQ(address.error(),
                  "The " + text.substr(0, text.find(':')) + " address has a control character in its host part");
    }
    // In the path and the query the same characters are escaped, not refused.
    EXPECT_EQ(parse_address("http://h/a\0b?c\x01" "d"s).value().url, "http://h/a%00b?c%01d");
}

TEST(Encoding, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(percent_encode("sodium extra"), "sodium%20extra");
    EXPECT_EQ(percent_encode("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(percent_encode("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(percent_encode("[[\"project_type:mod\"]]"), "%5B%5B%22project_type%3Amod%22%5D%5D");
    EXPECT_EQ(percent_encode("+&=/?#%"), "%2B%26%3D%2F%3F%23%25");
}

TEST(Encoding, FormEncodingWritesBlanksAsPlus) {
    EXPECT_EQ(form_encode({{"grant_type", "authorization_code"}, {"code", "a b+c/=&"}, {"x*y", ""}}),
              "grant_type=authorization_code&code=a+b%2Bc%2F%3D%26&x*y=");
    EXPECT_EQ(form_encode({}), "");
}

}  // namespace
