#include "platform/prefs/prefs.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/json/json_checks.hpp"
#include "platform/log/log.hpp"

namespace rw {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kVersion = 1;

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// How reading the store file went.
enum class ReadResult {
    Ok,          // out holds the whole file
    Missing,     // there is no file: a fresh install
    NotRegular,  // a directory, FIFO, device or socket stands in its place
    Unreadable,  // it is there but cannot be read (permissions, I/O error)
};

// Reads the whole file. The open never blocks (a FIFO in place of the file
// would otherwise hang the start), and only a regular file is read.
ReadResult read_all(const fs::path& file, std::string& out, std::string& problem) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        problem = "cannot open it: " + errno_text(errno);
        return ReadResult::Unreadable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        problem = "cannot stat it: " + errno_text(errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
        ::close(fd);
        return ReadResult::NotRegular;
    }
    out.clear();
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            problem = "cannot read it: " + errno_text(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

json float_to_json(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // float -> double is exact, and the JSON writer prints the shortest
    // decimal that reads back as the same double, hence the same float.
    return static_cast<double>(f);
}

struct Parsed {
    bool is_float = false;
    int i = 0;
    float f = 0.0f;
};

// Parses the text of a store file into values; returns an empty string on
// success, else the problem.
std::string parse_store(const std::string& text, std::map<std::string, Parsed>& values) {
    if (text.empty()) return "the file is empty";
    json doc;
    // A progress file nests three levels deep.
    if (auto bad = parse_json_text(text, 16, "progress", doc); !bad.empty()) return bad;
    if (!doc.is_object()) return "the top level is not a JSON object";
    auto ver = doc.find("version");
    if (ver == doc.end()) return "\"version\" is missing";
    if (!ver->is_number_integer() || ver->get<long long>() != kVersion)
        return "\"version\" is " + ver->dump() + ", expected " + std::to_string(kVersion);
    auto ent = doc.find("entries");
    if (ent == doc.end()) return "\"entries\" is missing";
    if (!ent->is_object()) return "\"entries\" is not a JSON object";
    for (auto& [key, val] : ent->items()) {
        const std::string where = "entry \"" + key + "\": ";
        if (!val.is_object() || val.size() != 1)
            return where + "expected {\"int\": ...} or {\"float\": ...}, found " + val.dump();
        Parsed v;
        if (auto it = val.find("int"); it != val.end()) {
            bool ok = false;
            if (it->is_number_integer() && !it->is_number_unsigned()) {
                auto n = it->get<long long>();
                ok = n >= INT_MIN && n <= INT_MAX;
            } else if (it->is_number_unsigned()) {
                ok = it->get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
            }
            if (!ok) return where + "\"int\" is not a 32-bit integer: " + it->dump();
            v.is_float = false;
            v.i = static_cast<int>(it->get<long long>());
        } else if (auto ft = val.find("float"); ft != val.end()) {
            v.is_float = true;
            if (ft->is_string()) {
                const auto& s = ft->get_ref<const std::string&>();
                if (s == "inf") v.f = std::numeric_limits<float>::infinity();
                else if (s == "-inf") v.f = -std::numeric_limits<float>::infinity();
                else if (s == "nan") v.f = std::numeric_limits<float>::quiet_NaN();
                else return where + "\"float\" is not a number: " + ft->dump();
            } else if (ft->is_number()) {
                double d = ft->get<double>();
                if (!(std::fabs(d) <= FLT_MAX)) return where + "\"float\" is out of range: " + ft->dump();
                v.f = static_cast<float>(d);
            } else {
                return where + "\"float\" is not a number: " + ft->dump();
            }
        } else {
            return where + "expected {\"int\": ...} or {\"float\": ...}, found " + val.dump();
        }
        values.emplace(key, v);
    }
    return {};
}

std::string timestamp_now() {
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool path_taken(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Renames a bad store file to a dated name beside it; never overwrites.
bool move_aside(const fs::path& file, fs::path& aside, std::string& err) {
    const std::string base = file.string() + ".corrupt-" + timestamp_now();
    aside = base;
    for (int n = 2; path_taken(aside); ++n) aside = base + "-" + std::to_string(n);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        err = errno_text(errno);
        return false;
    }
    return true;
}

bool write_all(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Prefs::Prefs() = default;
Prefs::~Prefs() = default;

Prefs::Prefs(fs::path file) : path_(std::move(file)) {}

std::unique_ptr<Prefs> Prefs::open_file(const fs::path& file) {
    std::unique_ptr<Prefs> p(new Prefs(file));
    p->load();
    return p;
}

fs::path Prefs::default_path() {
    const fs::path tail = fs::path("roadwise") / "progress.json";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / tail;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    fs::path base = (home && *home) ? fs::path(home) : fs::path(".");
    return base / ".local" / "share" / tail;
}

void Prefs::load() {
    const fs::path dir = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log("prefs: cannot create the directory " + quoted(dir) + ": " + ec.message() +
            "; progress is kept in memory only this run");
        return;
    }
    // A write killed before its rename leaves its temporary file behind.
    const std::string tmp_prefix = path_.filename().string() + ".tmp-";
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == tmp_prefix.size() + 6 && name.compare(0, tmp_prefix.size(), tmp_prefix) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }

    std::string text, problem;
    std::map<std::string, Parsed> parsed;
    const ReadResult read = read_all(path_, text, problem);
    if (read == ReadResult::Unreadable) {
        // Not damaged, only out of reach (left owned by another user, say):
        // moving it aside or writing over it would lose the progress it holds.
        log("prefs: " + quoted(path_) + ": " + problem +
            "; it is left as it is and progress is kept in memory only this run");
        return;
    }
    if (read == ReadResult::Ok) problem = parse_store(text, parsed);
    if (problem.empty())
        for (auto& [k, v] : parsed) values_.emplace(k, Value{v.is_float, v.i, v.f});
    const bool missing = read == ReadResult::Missing;
    if (!missing && !problem.empty()) {
        fs::path aside;
        std::string err;
        if (!move_aside(path_, aside, err)) {
            log("prefs: " + quoted(path_) + ": " + problem + "; cannot move it aside (" + err +
                "), so it is left untouched and progress is kept in memory only this run");
            return;
        }
        log("prefs: " + quoted(path_) + ": " + problem + "; moved it aside to " + quoted(aside) +
            " and starting from an empty store");
    }
    writable_ = true;
    if (missing || !problem.empty()) {
        dirty_ = true;
        save();
    }
}

namespace {
struct IntRange {
    int min, max;
};
std::map<std::string, IntRange, std::less<>>& int_ranges() {
    static std::map<std::string, IntRange, std::less<>> r;
    return r;
}
}  // namespace

void Prefs::limit_int(std::string key, int min, int max) { int_ranges()[std::move(key)] = IntRange{min, max}; }

int Prefs::get_int(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.is_float) return def;
    const int v = it->second.i;
    const auto& ranges = int_ranges();
    auto r = ranges.find(key);
    if (r == ranges.end() || (v >= r->second.min && v <= r->second.max)) return v;
    const int clamped = v < r->second.min ? r->second.min : r->second.max;
    if (clamp_logged_.insert(std::string(key)).second)
        log("prefs: \"" + std::string(key) + "\" holds " + std::to_string(v) + ", outside " +
            std::to_string(r->second.min) + " ... " + std::to_string(r->second.max) + "; read as " +
            std::to_string(clamped) + " (the stored value is kept)");
    return clamped;
}

float Prefs::get_float(std::string_view key, float def) const {
    auto it = values_.find(key);
    return (it == values_.end() || !it->second.is_float) ? def : it->second.f;
}

void Prefs::set_int(std::string_view key, int value) { set(key, Value{false, value, 0.0f}); }

void Prefs::set_float(std::string_view key, float value) { set(key, Value{true, 0, value}); }

void Prefs::set(std::string_view key, const Value& v) {
    // The file is JSON, whose strings are UTF-8: a key that is not could
    // never be written.
    if (!valid_utf8(key)) {
        log("prefs: refusing a key that is not valid UTF-8");
        return;
    }
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), v);
    } else {
        const Value& old = it->second;
        const bool same = old.is_float == v.is_float &&
                          (v.is_float ? std::memcmp(&old.f, &v.f, sizeof v.f) == 0  // the same bits
                                      : old.i == v.i);
        if (same && !dirty_) return;
        it->second = v;
    }
    dirty_ = true;
    save();
}

bool Prefs::save() {
    if (!writable_) {
        dirty_ = false;
        return true;
    }
    json entries = json::object();
    for (const auto& [k, v] : values_) {
        if (v.is_float) entries[k] = json{{"float", float_to_json(v.f)}};
        else entries[k] = json{{"int", v.i}};
    }
    const std::string text = json{{"version", kVersion}, {"entries", entries}}.dump(2) + "\n";

    std::string tmpl = path_.string() + ".tmp-XXXXXX";
    std::string step;
    int err = 0;
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        step = "create a temporary file";
        err = errno;
    } else {
        if (!write_all(fd, text)) step = "write", err = errno;
        else if (::fsync(fd) != 0) step = "fsync", err = errno;
        if (::close(fd) != 0 && step.empty()) step = "close", err = errno;
        if (step.empty() && ::rename(tmpl.c_str(), path_.c_str()) != 0) step = "rename", err = errno;
        if (!step.empty()) ::unlink(tmpl.c_str());
    }
    if (step.empty()) {
        const fs::path dir = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
        int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd < 0) step = "open the directory", err = errno;
        else {
            if (::fsync(dfd) != 0) step = "fsync the directory", err = errno;
            ::close(dfd);
        }
    }
    if (!step.empty()) {
        std::string msg = "prefs: cannot save " + quoted(path_) + ": " + step + ": " + errno_text(err) +
                          "; the value is kept in memory and saving is retried on the next change";
        if (msg != last_error_) log(msg);
        last_error_ = std::move(msg);
        return false;
    }
    if (!last_error_.empty()) {
        log("prefs: saved " + quoted(path_) + " again");
        last_error_.clear();
    }
    dirty_ = false;
    if (on_saved_) on_saved_();
    return true;
}

std::optional<Prefs::Entry> Prefs::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const Value& v = it->second;
    return Entry{it->first, v.is_float, v.is_float ? 0 : v.i, v.is_float ? v.f : 0.0f};
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(Entry{k, v.is_float, v.is_float ? 0 : v.i, v.is_float ? v.f : 0.0f});
    return out;
}

}  // namespace rw
