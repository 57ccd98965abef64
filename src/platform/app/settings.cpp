/*
 * Layers JSON files over built-in values and checks the strings that end up in opened addresses.
 * Loading starts from a default Settings, then apply_file replaces a field only after its new
 * value has passed the checks for that key. A later file therefore wins key by key, and a rejected
 * value leaves the one from the earlier layer in force. The two public validators keep no state,
 * and store_url calls them again when an address is about to be used.
 */
#include "platform/app/settings.hpp"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/json/data_file.hpp"
#include "platform/log/log.hpp"

namespace rw {
namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One host label: letters, digits and hyphens, neither first nor last a hyphen.
bool is_host_label(std::string_view label) {
    // Rejecting empty labels refuses hosts such as "a..b" or "example.org." and must come before
    // front() and back(), which need a character.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!is_letter(c) && !is_digit(c) && c != '-') return false;
    return true;
}

}  // namespace

bool is_valid_application_id(std::string_view id) {
    int segments = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = id.find('.', start);
        // After a trailing dot, start equals the length, so substr gives an empty segment and the
        // id is refused: "com.game." fails on its third segment.
        const std::string_view seg = id.substr(start, dot == std::string_view::npos ? id.npos : dot - start);
        if (seg.empty() || !is_letter(seg.front())) return false;
        for (char c : seg)
            if (!is_letter(c) && !is_digit(c) && c != '_') return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

bool is_https_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // The lower bound also keeps url[i] in range in the scheme loop below.
    if (url.size() > 2000 || url.size() <= scheme.size()) return false;
    // Only letters are folded to lower case. Folding every byte would let the control byte 0x1A
    // pass as ':' (0x3A).
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if ((url[i] | (is_letter(url[i]) ? 0x20 : 0)) != scheme[i]) return false;
    url.remove_prefix(scheme.size());

    // The host part ends at the first of these characters, so an '@' in the path is accepted,
    // while one before it fails the label or port check.
    const std::size_t end = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, end);
    const std::string_view rest = end == url.npos ? std::string_view{} : url.substr(end);

    // Splits at the last colon; an earlier one stays in the host and fails the label check, as in
    // "a.org:1:2".
    if (const std::size_t colon = authority.rfind(':'); colon != authority.npos) {
        const std::string_view port = authority.substr(colon + 1);
        // At most five digits keeps n at or below 99999, so the sum below cannot overflow.
        if (port.empty() || port.size() > 5) return false;
        int n = 0;
        for (char c : port) {
            if (!is_digit(c)) return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 65535) return false;
        authority = authority.substr(0, colon);
    }
    int labels = 0;
    bool last_all_digits = true;
    for (std::size_t start = 0;;) {
        const std::size_t dot = authority.find('.', start);
        const std::string_view label = authority.substr(start, dot == authority.npos ? authority.npos : dot - start);
        if (!is_host_label(label)) return false;
        ++labels;
        // Overwritten for each label, so only the last one counts: "4.example.org" passes.
        last_all_digits = label.find_first_not_of("0123456789") == label.npos;
        if (dot == authority.npos) break;
        start = dot + 1;
    }
    // "1.2.3.4" is an address, not a name.
    if (labels < 2 || last_all_digits) return false;

    constexpr std::string_view allowed = "-._~!$&'()*+,;=:@/?#";
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '%') {
            // Both hex digits must lie inside the string: in "/%4" the '%' is at 1 and 1 + 2
            // reaches the size 3, so it is refused.
            if (i + 2 >= rest.size()) return false;
            if (!is_hex(rest[i + 1]) || !is_hex(rest[i + 2])) return false;
            // Steps over the two digits; the loop's own increment then moves past the second.
            i += 2;
        } else if (!is_letter(c) && !is_digit(c) && allowed.find(c) == allowed.npos) {
            return false;
        }
    }
    return true;
}

Settings Settings::load(const std::filesystem::path& file) {
    Settings s;
    s.apply_file(file);
    return s;
}

Settings Settings::load(const std::filesystem::path& shipped, const std::filesystem::path& local) {
    Settings s = load(shipped);
    // Applied second so that its keys override the shipped ones.
    if (!local.empty()) s.apply_file(local);
    return s;
}

void Settings::apply_file(const std::filesystem::path& file) {
    Settings& s = *this;
    const std::string where = "settings: \"" + file.string() + "\": ";
    nlohmann::json doc;
    ReadResult how = ReadResult::Ok;
    const std::string bad = read_json_file(file, kMaxDataFileBytes, 16, "settings", doc, &how);
    // Tested before the error text, so an absent file returns without the "ignored" log line
    // below.
    if (how == ReadResult::Missing) return;
    if (!bad.empty()) {
        log(where + bad + "; the file is ignored");
        return;
    }
    if (!doc.is_object()) {
        log(where + "the top level is not a JSON object; the file is ignored");
        return;
    }
    for (auto& [key, val] : doc.items()) {
        // A "comment" that is not a string falls through and is logged as an unknown key.
        if (key == "comment" && val.is_string()) continue;
        // Points at the field to replace, and its address also selects the checks below. Until the
        // final assignment *target is the value still in force, which is what the log lines quote.
        // A new key needs an entry here and, if its content matters, a check of its own.
        std::string* target = key == "application_id"         ? &s.application_id
                              : key == "web_address"          ? &s.web_address
                              : key == "interstitial_unit_id" ? &s.interstitial_unit_id
                                                              : nullptr;
        if (!target) {
            log(where + "unknown key \"" + key + "\" ignored");
            continue;
        }
        if (!val.is_string()) {
            log(where + "\"" + key + "\" is not a string (" + val.dump() + "); using \"" + *target + "\"");
            continue;
        }
        const std::string v = val.get<std::string>();
        if (target == &s.application_id && !is_valid_application_id(v)) {
            log(where + "\"application_id\" " + val.dump() +
                " is not a valid Android package name; using \"" + *target + "\"");
            continue;
        }
        if (target == &s.web_address && !is_https_url(v)) {
            log(where + "\"web_address\" " + val.dump() + " is not a plain https address; using \"" + *target + "\"");
            continue;
        }
        // Emptiness is the only content check on this value; its format is not examined.
        if (target == &s.interstitial_unit_id && v.empty()) {
            log(where + "\"interstitial_unit_id\" is empty; using \"" + *target + "\"");
            continue;
        }
        *target = v;
    }
}

}  // namespace rw
