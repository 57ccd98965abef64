#include "platform/app/settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/json/json_checks.hpp"
#include "platform/log/log.hpp"

namespace rw {
namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_valid_application_id(std::string_view id) {
    int segments = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = id.find('.', start);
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

Settings Settings::load(const std::filesystem::path& file) {
    Settings s;
    const std::string where = "settings: \"" + file.string() + "\": ";
    std::error_code ec;
    const auto st = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(st)) return s;
    if (!std::filesystem::is_regular_file(st)) {
        log(where + "not a regular file; using the built-in settings");
        return s;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        log(where + "cannot be read; using the built-in settings");
        return s;
    }
    if (auto deep = json_depth_problem(text.str(), 16); !deep.empty()) {
        log(where + "not a settings file: " + deep + "; using the built-in settings");
        return s;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // syntax, and numbers beyond a double
        log(where + "not valid JSON (" + e.what() + "); using the built-in settings");
        return s;
    }
    if (!doc.is_object()) {
        log(where + "the top level is not a JSON object; using the built-in settings");
        return s;
    }
    for (auto& [key, val] : doc.items()) {
        std::string* target = key == "application_id"         ? &s.application_id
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
        if (target == &s.interstitial_unit_id && v.empty()) {
            log(where + "\"interstitial_unit_id\" is empty; using \"" + *target + "\"");
            continue;
        }
        *target = v;
    }
    return s;
}

}  // namespace rw
