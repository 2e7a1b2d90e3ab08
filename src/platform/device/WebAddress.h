#pragma once
// Web addresses the game may hand to the desktop's opener. The opener (xdg-open) is itself a
// shell script that passes the address on to whatever handler the desktop names, so an
// address is accepted only when it is plainly a web page:
//   - scheme "https" (any letter case) followed by "//", nothing else;
//   - a host of dot-separated labels (letters, digits, inner hyphens; 1-63 characters each,
//     253 in all) ending in an alphabetic top-level label: no user part ("user@host" is a
//     classic look-alike trick), no IP literals, an optional port 1-65535;
//   - after the host only the URI characters that a store or policy page needs: letters,
//     digits, - . _ ~ / ? # = & + , : @ % and %XX escapes with two hex digits;
//   - no control characters, spaces or bytes above 0x7E, raw or %-escaped (%00-%1F, %7F);
//   - no shell metacharacters: ; | $ ` \ ' " ( ) < > { } [ ] * ! ^ and the like are refused
//     even where a URI would allow them (';', '$', '(', ')', '*', '!', '\''), since no page we
//     open needs them and they are what an injection attempt looks like;
//   - at most 2048 characters.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rs {

class WebAddress {
public:
    // True when `url` may be opened; otherwise `reason` (when given) says why not.
    static bool IsSafe(std::string_view url, std::string* reason = nullptr);

    // Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), so a
    // value can sit in a query whatever it holds.
    static std::string EncodeQueryValue(std::string_view value);

    // `base` + `path` + "?k=v&k=v" with every key and value encoded.
    static std::string Build(std::string_view base, std::string_view path,
                             const std::vector<std::pair<std::string, std::string>>& query);

    // The address made safe to quote in a log line: control and non-ASCII bytes as \xNN,
    // cut to 200 characters.
    static std::string Printable(std::string_view url);
};

}  // namespace rs
