/*
 * Keeps integer and float values by string key in memory and mirrors them to a versioned JSON file
 * that several running copies may share. open_file goes through load, which reads the file and
 * decides whether this run may write to it. A set that changes a value calls save, which leads to
 * write_merged: take the lock, read the file again, lay this copy's changed keys over it and
 * replace the file. read_record tells an absent file from a damaged one and keeps the damaged text
 * under another name. The members writable_, dirty_, changed_ and last_error_ carry state between
 * these calls.
 */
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
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/json/data_file.hpp"
#include "platform/json/json_checks.hpp"
#include "platform/log/log.hpp"

namespace rw {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// parse_store refuses any other number and the file is then moved aside, so raising this sets
// existing progress aside unless the old form is still accepted there.
constexpr int kVersion = 1;

std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// JSON has no literal for NaN or the infinities, so they are stored as strings that parse_entry
// turns back into floats.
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

// A store file is tiny; anything this large is no store file.
constexpr std::size_t kMaxStoreBytes = std::size_t{1} << 20;

// A number beyond a double (1e400) makes the parser refuse the whole text:
// every such number outside strings is put in quotes, so that only the
// entry holding it is found bad.
std::string quote_overflowing_numbers(const std::string& text) {
    // Copies text piecewise: {"float": 1e400} becomes {"float": "1e400"}, which parse_entry then
    // reports as out of range. The variable copied marks how much of text is already in out, and 0
    // at the end means nothing needed quoting.
    std::string out;
    std::size_t copied = 0;
    scan_outside_strings(text, [&](std::size_t i) {
        const char c = text[i];
        if (c != '-' && (c < '0' || c > '9')) return i + 1;
        // strchr also matches the terminating zero of its list, so a zero byte in the text has to
        // be ruled out first.
        std::size_t end = i + 1;
        while (end < text.size() && text[end] != '\0' && std::strchr("0123456789.eE+-", text[end])) ++end;
        const std::string number = text.substr(i, end - i);
        char* stop = nullptr;
        const double d = std::strtod(number.c_str(), &stop);
        // Quoted only when strtod took the whole run of characters; a malformed run such as
        // 1e400-2 is left for the parser to refuse.
        if (stop == number.c_str() + number.size() && std::isinf(d)) {
            out.append(text, copied, i - copied);
            out += "\"" + number + "\"";
            copied = end;
        }
        return end;
    });
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

// One entry's value, or the problem with it.
std::string parse_entry(const json& val, Parsed& v) {
    // Exactly one member is allowed, so an entry cannot claim to be an int and a float at once.
    if (!val.is_object() || val.size() != 1)
        return "expected {\"int\": ...} or {\"float\": ...}, found " + val.dump();
    if (auto it = val.find("int"); it != val.end()) {
        bool ok = false;
        // The parser stores literals without a minus sign as unsigned and negative ones as signed,
        // and is_number_integer is true for both. Each kind is compared in its own type:
        // 2147483647 and -2147483648 pass, 2147483648 does not, and neither does 1.0, which is a
        // float.
        if (it->is_number_integer() && !it->is_number_unsigned()) {
            auto n = it->get<long long>();
            ok = n >= INT_MIN && n <= INT_MAX;
        } else if (it->is_number_unsigned()) {
            ok = it->get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
        }
        if (!ok) return "\"int\" is not a 32-bit integer: " + it->dump();
        v.is_float = false;
        v.i = static_cast<int>(it->get<long long>());
        return {};
    }
    auto ft = val.find("float");
    if (ft == val.end()) return "expected {\"int\": ...} or {\"float\": ...}, found " + val.dump();
    v.is_float = true;
    // Strings are the three special values from float_to_json, or a number that
    // quote_overflowing_numbers put in quotes; the character test tells the latter from plain text
    // for the message.
    if (ft->is_string()) {
        const auto& s = ft->get_ref<const std::string&>();
        if (s == "inf") v.f = std::numeric_limits<float>::infinity();
        else if (s == "-inf") v.f = -std::numeric_limits<float>::infinity();
        else if (s == "nan") v.f = std::numeric_limits<float>::quiet_NaN();
        else if (s.find_first_not_of("0123456789.eE+-") == std::string::npos) return "\"float\" is out of range: " + s;
        else return "\"float\" is not a number: " + ft->dump();
        return {};
    }
    if (!ft->is_number()) return "\"float\" is not a number: " + ft->dump();
    double d = ft->get<double>();
    // Checked before narrowing, because converting a double outside float's range is undefined.
    // 1e39 fits a double but is refused here.
    if (!(std::fabs(d) <= FLT_MAX)) return "\"float\" is out of range: " + ft->dump();
    v.f = static_cast<float>(d);
    return {};
}

struct Dropped {
    std::string key, problem;
};

// Parses the text of a store file into values; returns an empty string on
// success, else the problem with the file as a whole. Entries that cannot be
// used are left out and listed in dropped.
std::string parse_store(const std::string& text, std::map<std::string, Parsed>& values, std::vector<Dropped>& dropped) {
    // The checks run from the outside in, and the first to fail condemns the whole file. Only past
    // the "entries" check does a fault cost a single entry.
    if (text.empty()) return "the file is empty";
    json doc;
    // A progress file nests three levels deep.
    if (auto bad = parse_json_text(quote_overflowing_numbers(text), 16, "progress", doc); !bad.empty()) return bad;
    if (!doc.is_object()) return "the top level is not a JSON object";
    auto ver = doc.find("version");
    if (ver == doc.end()) return "\"version\" is missing";
    if (!ver->is_number_integer() || ver->get<long long>() != kVersion)
        return "\"version\" is " + ver->dump() + ", expected " + std::to_string(kVersion);
    auto ent = doc.find("entries");
    if (ent == doc.end()) return "\"entries\" is missing";
    if (!ent->is_object()) return "\"entries\" is not a JSON object";
    for (auto& [key, val] : ent->items()) {
        Parsed v;
        if (auto bad = parse_entry(val, v); !bad.empty()) dropped.push_back({key, bad});
        else values.emplace(key, v);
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

// lstat does not follow links, so a symbolic link whose target is gone still counts as taken.
bool path_taken(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// A dated name beside the file that nothing holds yet.
fs::path aside_name(const fs::path& file) {
    // A second file set aside within the same second gets -2 after the timestamp, the next -3, and
    // so on.
    const std::string base = file.string() + ".corrupt-" + timestamp_now();
    fs::path aside = base;
    for (int n = 2; path_taken(aside); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// Renames a bad store file to a dated name beside it; never overwrites.
bool move_aside(const fs::path& file, fs::path& aside, std::string& err) {
    aside = aside_name(file);
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        err = errno_text(errno);
        return false;
    }
    return true;
}

// write may accept only part of the text, so the loop goes on from where it stopped. On false,
// errno still holds the cause for the caller.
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

// Writes a copy of a store file's text under a dated name beside it; never
// overwrites.
bool copy_aside(const fs::path& file, const std::string& text, fs::path& aside, std::string& err) {
    aside = aside_name(file);
    // O_EXCL makes the open fail if something took the name after aside_name looked, and mode 0600
    // keeps the copy to its owner.
    int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        err = errno_text(errno);
        return false;
    }
    bool ok = write_all(fd, text) && ::fsync(fd) == 0;
    if (!ok) err = errno_text(errno);
    if (::close(fd) != 0 && ok) ok = false, err = errno_text(errno);
    // An incomplete copy is removed, so a file under the dated name is not mistaken for the full
    // text.
    if (!ok) ::unlink(aside.c_str());
    return ok;
}

// How long a save or an open waits for another copy's save.
constexpr std::chrono::milliseconds kLockWait{3000};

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
    // Only an absolute XDG_DATA_HOME counts: /data gives /data/roadwise/progress.json, while a
    // relative or empty value falls through to the home directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / tail;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // With HOME unset or empty the user database is asked; if that has no directory either,
        // the path starts at the current directory.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    fs::path base = (home && *home) ? fs::path(home) : fs::path(".");
    return base / ".local" / "share" / tail;
}

void Prefs::remove_leftover_temporaries() const {
    // Called under the lock: no writer is between creating its temporary
    // file and renaming it, so any left is a killed write's.
    const fs::path dir = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    const std::string tmp_prefix = path_.filename().string() + ".tmp-";
    std::error_code ec;
    // The prefix is the one write_file gives its temporary files. Removal has its own error code,
    // so one file that cannot be deleted does not end the loop, while an error in listing does.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > tmp_prefix.size() && name.compare(0, tmp_prefix.size(), tmp_prefix) == 0) {
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

// Reads the file into out and says what became of it. Read and Dropped leave usable entries in
// out; Missing, MovedAside and Unreadable leave it empty. Stuck means the damaged file could not
// be preserved, so the caller must not write over it; out still holds the good entries if only
// single entries were bad.
Prefs::Record Prefs::read_record(Values& out) {
    out.clear();
    std::string text, problem;
    const ReadResult read = read_data_file(path_, kMaxStoreBytes, text, problem);
    if (read == ReadResult::Missing) return Record::Missing;
    if (read == ReadResult::Unreadable) {
        // Not damaged, only out of reach (left owned by another user, say):
        // moving it aside or writing over it would lose the progress it holds.
        const std::string msg = "prefs: " + quoted(path_) + ": " + problem +
                                "; it is left as it is and progress is kept in memory only this run";
        // Repeated saves would meet the same trouble, so a message equal to the last one is not
        // logged again.
        if (msg != last_error_) log(msg);
        last_error_ = msg;
        return Record::Unreadable;
    }
    std::map<std::string, Parsed> parsed;
    std::vector<Dropped> dropped;
    if (read == ReadResult::Ok) problem = parse_store(text, parsed, dropped);
    for (auto& [k, v] : parsed) out.emplace(k, Value{v.is_float, v.i, v.f});
    if (problem.empty() && dropped.empty()) return Record::Read;

    fs::path aside;
    std::string err;
    if (!problem.empty()) {
        out.clear();
        // A file bad as a whole is renamed away, which leaves its path free for a fresh store.
        if (!move_aside(path_, aside, err)) {
            log("prefs: " + quoted(path_) + ": " + problem + "; cannot move it aside (" + err +
                "), so it is left untouched and progress is kept in memory only this run");
            return Record::Stuck;
        }
        log("prefs: " + quoted(path_) + ": " + problem + "; moved it aside to " + quoted(aside) +
            " and starting from an empty store");
        return Record::MovedAside;
    }
    for (const auto& d : dropped)
        log("prefs: " + quoted(path_) + ": entry \"" + d.key + "\": " + d.problem + "; the entry is dropped");
    // With only single entries bad the file stays in place and a copy keeps its text, because the
    // next write will lose the dropped entries.
    if (!copy_aside(path_, text, aside, err)) {
        log("prefs: " + quoted(path_) + ": cannot copy it aside (" + err +
            "), so it is left untouched and progress is kept in memory only this run");
        return Record::Stuck;
    }
    log("prefs: " + quoted(path_) + ": " + std::to_string(dropped.size()) + " damaged " +
        (dropped.size() == 1 ? "entry" : "entries") + " dropped, " + std::to_string(out.size()) +
        " kept; the file as it was is copied to " + quoted(aside));
    return Record::Dropped;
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
    std::string lock_error;
    // The lock variable lives to the end of the function, so it spans the clean-up, the read and
    // the first write. Without it the clean-up is skipped, since another copy could be using its
    // temporary file.
    auto lock = RecordLock::take(path_, kLockWait, lock_error);
    if (lock) remove_leftover_temporaries();
    else log("prefs: " + quoted(path_) + ": " + lock_error + "; reading it without the lock");

    const Record r = read_record(values_);
    // Returning before writable_ is set keeps later sets in memory, so the file that could not be
    // read or preserved is not replaced.
    if (r == Record::Unreadable || r == Record::Stuck) return;
    writable_ = true;
    if (r == Record::Read) return;
    // A fresh file, or the good entries of a damaged one, written now.
    dirty_ = true;
    std::string step;
    int err = 0;
    if (!lock) return;  // the first set saves
    if (!write_file(values_, step, err)) save_failed(step + ": " + errno_text(err));
    else dirty_ = false;
}

namespace {
struct IntRange {
    int min, max;
};
// One table for the whole process, shared by every Prefs object. std::less<> lets get_int look up
// a string_view without building a string.
std::map<std::string, IntRange, std::less<>>& int_ranges() {
    static std::map<std::string, IntRange, std::less<>> r;
    return r;
}
}  // namespace

void Prefs::limit_int(std::string key, int min, int max) { int_ranges()[std::move(key)] = IntRange{min, max}; }

int Prefs::get_int(std::string_view key, int def) const {
    auto it = values_.find(key);
    // A key stored as a float is treated as absent rather than converted; get_float does the same
    // for ints.
    if (it == values_.end() || it->second.is_float) return def;
    const int v = it->second.i;
    const auto& ranges = int_ranges();
    auto r = ranges.find(key);
    if (r == ranges.end() || (v >= r->second.min && v <= r->second.max)) return v;
    // With a range of 0 to 3, a stored 7 reads as 3 and a stored -1 as 0. Only the returned value
    // changes, and the message appears once per key for this object.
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
        it = values_.emplace(std::string(key), v).first;
    } else {
        const Value& old = it->second;
        const bool same = old.is_float == v.is_float &&
                          (v.is_float ? std::memcmp(&old.f, &v.f, sizeof v.f) == 0  // the same bits
                                      : old.i == v.i);
        // Nothing to do only if the value is the same and no earlier save is outstanding.
        // Comparing bits lets a NaN equal itself and keeps 0.0 and -0.0 apart.
        if (same && !dirty_) return;
        if (!same) it->second = v;
    }
    // Recorded before save, because write_merged carries over only the changed keys when the file
    // is readable.
    changed_.insert(it->first);
    dirty_ = true;
    save();
}

void Prefs::save_failed(const std::string& why) {
    std::string msg = "prefs: cannot save " + quoted(path_) + ": " + why +
                      "; the value is kept in memory and saving is retried on the next change";
    if (msg != last_error_) log(msg);
    last_error_ = std::move(msg);
}

bool Prefs::save() {
    // In a memory-only run there is nothing to retry, so the pending marks are dropped and the
    // call counts as a success.
    if (!writable_) {
        dirty_ = false;
        changed_.clear();
        return true;
    }
    return write_merged([](Values held) { return held; });
}

// The shared path of save and reset; shape gets the merged values and returns those to write. On
// failure values_ and changed_ stay as they were, so a later call can try again with the same
// changes.
bool Prefs::write_merged(const std::function<Values(Values)>& shape) {
    std::string lock_error;
    // Held from the read to the rename, so another copy that takes the lock cannot save in between
    // and have its values lost.
    auto lock = RecordLock::take(path_, kLockWait, lock_error);
    if (!lock) {
        save_failed(lock_error);
        return false;
    }
    // What the file holds now (another copy may have saved since), with this
    // copy's changes over it. A missing or damaged file is written afresh
    // from memory.
    Values merged;
    const Record r = read_record(merged);
    if (r == Record::Unreadable) return false;
    if (r == Record::Stuck) {
        // From here on save keeps to memory, so the damaged file is not touched again by this
        // object.
        writable_ = false;
        return false;
    }
    if (r == Record::Read || r == Record::Dropped) {
        // If the file holds a=1, b=2 and this copy changed only b to 5, the result is a=1, b=5,
        // even if memory still has an older a. Keys enter changed_ only after they are in values_,
        // so the find succeeds.
        for (const auto& k : changed_) merged[k] = values_.find(k)->second;
    } else {
        merged = values_;
    }
    merged = shape(std::move(merged));
    std::string step;
    int err = 0;
    if (!write_file(merged, step, err)) {
        save_failed(step + ": " + errno_text(err));
        return false;
    }
    if (!last_error_.empty()) {
        log("prefs: saved " + quoted(path_) + " again");
        last_error_.clear();
    }
    // Memory takes over the merged result, so values saved by another copy become visible here
    // too. The callback runs last, when the state is settled.
    values_ = std::move(merged);
    changed_.clear();
    dirty_ = false;
    if (on_saved_) on_saved_();
    return true;
}

bool Prefs::reset(const std::vector<std::string>& keep) {
    auto kept_of = [&keep](const Values& from) {
        Values kept;
        for (const auto& k : keep)
            if (auto it = from.find(k); it != from.end()) kept.emplace(k, it->second);
        return kept;
    };
    // The filter is applied after merging, so keys that only another copy has saved are removed as
    // well.
    if (writable_) return write_merged(kept_of);
    // A store with a path that may not be written reports failure and keeps its values; one
    // without a path is simply cleared in memory down to the kept keys.
    if (!path_.empty()) {
        log("prefs: cannot start " + quoted(path_) + " over: it is kept in memory only this run");
        return false;
    }
    values_ = kept_of(values_);
    changed_.clear();
    return true;
}

bool Prefs::write_file(const Values& values, std::string& step, int& err) const {
    json entries = json::object();
    for (const auto& [k, v] : values) {
        if (v.is_float) entries[k] = json{{"float", float_to_json(v.f)}};
        else entries[k] = json{{"int", v.i}};
    }
    const std::string text = json{{"version", kVersion}, {"entries", entries}}.dump(2) + "\n";

    // The temporary file sits in the same directory because rename cannot cross file systems. The
    // rename replaces the store in one step, so a reader sees the old text or the new one, not a
    // mixture.
    std::string tmpl = path_.string() + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        step = "create a temporary file";
        err = errno;
        return false;
    }
    // step doubles as the success flag: it stays empty until something fails, and the later
    // actions test it so that the first failure is the one reported. The fsync comes before the
    // rename so that the store's name does not point at data not yet on disk.
    if (!write_all(fd, text)) step = "write", err = errno;
    else if (::fsync(fd) != 0) step = "fsync", err = errno;
    if (::close(fd) != 0 && step.empty()) step = "close", err = errno;
    if (step.empty() && ::rename(tmpl.c_str(), path_.c_str()) != 0) step = "rename", err = errno;
    if (!step.empty()) {
        ::unlink(tmpl.c_str());
        return false;
    }
    const fs::path dir = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    // The rename is an entry in the directory, which needs its own fsync to last through a power
    // cut. A failure here is reported although the new file is already in place, so the save is
    // tried again later.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        step = "open the directory", err = errno;
        return false;
    }
    if (::fsync(dfd) != 0) step = "fsync the directory", err = errno;
    ::close(dfd);
    return step.empty();
}

std::optional<Prefs::Entry> Prefs::find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const Value& v = it->second;
    // The field that does not match the type is given as zero.
    return Entry{it->first, v.is_float, v.is_float ? 0 : v.i, v.is_float ? v.f : 0.0f};
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(Entry{k, v.is_float, v.is_float ? 0 : v.i, v.is_float ? v.f : 0.0f});
    return out;
}

}  // namespace rw
