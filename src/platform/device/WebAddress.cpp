/*
 * Decides whether an address is a plain https page, and builds and prints addresses. The check
 * goes from cheap to specific: length and raw bytes, scheme, user part and port, host labels, then
 * the characters after the host. The first rule that fails writes the reason and ends the check.
 * Building does not run the check, so a built address still has to pass it before it is opened.
 */
#include "platform/device/WebAddress.h"

#include <cctype>

#include <fmt/format.h>

namespace rs {
namespace {

// The refusal text in IsSafe spells this number out, so the two must change together.
constexpr std::size_t kMaxLength = 2048;
constexpr std::size_t kMaxHost = 253;
constexpr std::size_t kMaxLabel = 63;

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a character that passed IsHex: 'F' is lowered to 'f' and gives 5 + 10 = 15.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return (std::tolower(static_cast<unsigned char>(c)) - 'a') + 10;
}
bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// What may follow the host, besides %XX escapes.
bool IsAllowedAfterHost(char c) {
    if (IsUnreserved(c)) return true;
    switch (c) {
        case '/': case '?': case '#': case '=': case '&': case '+': case ',': case ':': case '@':
            return true;
        default:
            return false;
    }
}

// Returns false so that a caller can refuse in one statement; a null reason just drops the text.
bool Refuse(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return false;
}

bool CheckHost(std::string_view host, std::string* reason) {
    if (host.empty()) return Refuse(reason, "it has no host");
    if (host.size() > kMaxHost) return Refuse(reason, "its host is too long");
    std::size_t start = 0;
    std::string_view last;
    int labels = 0;
    // The <= lets a trailing dot show up as an empty label: in "shop.example." the last start
    // equals the size, 13, and the empty rest is refused.
    while (start <= host.size()) {
        std::size_t dot = host.find('.', start);
        if (dot == std::string_view::npos) dot = host.size();
        std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > kMaxLabel) return Refuse(reason, "its host has an empty or overlong label");
        if (label.front() == '-' || label.back() == '-') return Refuse(reason, "a host label starts or ends with '-'");
        for (char c : label)
            if (!IsAlpha(c) && !IsDigit(c) && c != '-') return Refuse(reason, fmt::format("its host holds the character '{}'", c));
        last = label;
        ++labels;
        start = dot + 1;
        if (dot == host.size()) break;
    }
    // A bare name such as "localhost" counts one label and stops here.
    if (labels < 2) return Refuse(reason, "its host is not a domain name");
    for (char c : last)
        if (!IsAlpha(c)) return Refuse(reason, "its host does not end in a top-level domain (IP addresses are refused)");
    return true;
}

}  // namespace

bool WebAddress::IsSafe(std::string_view url, std::string* reason) {
    if (url.empty()) return Refuse(reason, "it is empty");
    if (url.size() > kMaxLength) return Refuse(reason, "it is longer than 2048 characters");
    for (char ch : url) {
        // Where char is signed, a byte above 0x7F would be negative and pass for a control
        // character; unsigned keeps the ranges apart.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return Refuse(reason, "it holds a control character");
        if (c > 0x7E) return Refuse(reason, "it holds a non-ASCII byte");
        if (c == ' ') return Refuse(reason, "it holds a space");
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return Refuse(reason, "it has no scheme");
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "https") return Refuse(reason, "only https addresses are opened");
    if (url.substr(colon + 1, 2) != "//") return Refuse(reason, "'https:' is not followed by '//'");

    const std::size_t authorityStart = colon + 3;
    std::size_t authorityEnd = url.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
    std::string_view authority = url.substr(authorityStart, authorityEnd - authorityStart);
    if (authority.find('@') != std::string_view::npos) return Refuse(reason, "it carries a user part before the host");
    std::string_view host = authority;
    if (const std::size_t portColon = authority.find(':'); portColon != std::string_view::npos) {
        host = authority.substr(0, portColon);
        std::string_view port = authority.substr(portColon + 1);
        // Five digits at most keep the value at 99999 or below, so the sum cannot overflow.
        // Leading zeros are accepted.
        if (port.empty() || port.size() > 5) return Refuse(reason, "its port is not a number from 1 to 65535");
        long value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return Refuse(reason, "its port is not a number from 1 to 65535");
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return Refuse(reason, "its port is not a number from 1 to 65535");
    }
    if (!CheckHost(host, reason)) return false;

    std::string_view rest = url.substr(authorityEnd);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '%') {
            // Both digits must lie inside the text: an address ending in "%4" is refused before
            // the second is read.
            if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2]))
                return Refuse(reason, "it holds a broken %-escape");
            // %1F gives 31 and is refused, %20 gives 32 and passes. Escaped bytes from 0x80 up
            // pass too, so encoded UTF-8 is accepted.
            const int byte = HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]);
            if (byte < 0x20 || byte == 0x7F) return Refuse(reason, "it holds an escaped control character");
            // Skips the two digits; the loop's own step moves past the '%'.
            i += 2;
            continue;
        }
        if (!IsAllowedAfterHost(c)) return Refuse(reason, fmt::format("it holds the character '{}'", c));
    }
    return true;
}

std::string WebAddress::EncodeQueryValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        if (IsUnreserved(ch)) {
            out += ch;
        } else {
            // Works byte by byte: '&' becomes %26 and cannot start a new pair, and a two-byte
            // UTF-8 character becomes two escapes.
            out += fmt::format("%{:02X}", static_cast<unsigned char>(ch));
        }
    }
    return out;
}

std::string WebAddress::Build(std::string_view base, std::string_view path,
                              const std::vector<std::pair<std::string, std::string>>& query) {
    std::string out(base);
    while (!out.empty() && out.back() == '/') out.pop_back();
    if (!path.empty() && path.front() != '/') out += '/';
    out += path;
    char sep = '?';
    for (const auto& [key, value] : query) {
        out += sep;
        out += EncodeQueryValue(key);
        out += '=';
        out += EncodeQueryValue(value);
        sep = '&';
    }
    return out;
}

std::string WebAddress::Printable(std::string_view url) {
    constexpr std::size_t kShown = 200;
    std::string out;
    // The limit counts input bytes. An escaped byte takes four characters, so the result can be
    // longer than 200.
    for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c >= 0x7F)
            out += fmt::format("\\x{:02X}", c);
        else
            out += static_cast<char>(c);
    }
    if (url.size() > kShown) out += "...";
    return out;
}

}  // namespace rs
