#pragma once
// The preferences store: ints and floats by key, persisted to one JSON file.
//
// Durability. Every set is on disk before it returns; there is no flush. A
// set writes the store to a temporary file in the same directory (named
// "<name>.tmp-<pid>-XXXXXX", one per writer), fsyncs it, renames it over the
// store file and fsyncs the directory, so the file on disk always holds
// either the store before the set or after it, never a torn mixture, even
// when the process is killed mid-write. A set that stores the value a key
// already holds (same type, same bits) writes nothing.
//
// Two copies at once. Every save takes the record's lock (RecordLock below),
// reads the file again under it and writes back the file's entries with only
// the keys this copy changed since its last save replaced, so two copies of
// the game on one record never undo each other's progress; after the save
// this copy reads what the file holds. Opening takes the lock too, so a copy
// starting up only removes temporary files no writer is using.
//
// Types. Each key holds either an int or a float; a set gives the key the
// type of that set. Reading a key through the other type returns the default
// you pass (get_int on a float key returns def, and the other way round),
// never a converted value. Use find() to see what a key holds.
//
// Floats round-trip exactly: finite values are stored as the shortest decimal
// that reads back to the same bits (-0.0 and subnormals included), the
// infinities as "inf"/"-inf". NaN is stored as "nan" and reads back as the
// canonical quiet NaN (its payload is not kept).
//
// File format (written with two-space indentation):
//   {"version": 1, "entries": {"levell": {"int": 3}, "linguaa": {"float": 3.0}}}
//
// Bad files. A store file that is empty, not JSON, larger than 1 MiB, nested
// deeper than a store file is, truncated, or of another version is never
// used and never lost: open_file writes one log line naming the file and the
// problem, renames the file aside to "<name>.corrupt-YYYYMMDD-HHMMSS" (local
// time, "-2", "-3", ... appended if that name is taken) and starts from an
// empty store. If the bad file cannot be moved aside, the store keeps working
// in memory and writes nothing for the rest of the run, so the bad file stays
// as it was.
//
// Bad entries. In a file that is otherwise sound, an entry that cannot be
// used (a value of the wrong type, an int past 32 bits, a float beyond a
// float or a double such as 1e400) is dropped with one log line naming it,
// and every other entry is kept: the file as it was is copied aside under the
// same dated name, then the good entries are written back.
//
// A file that is there but cannot be read (left owned by another user with
// mode 0600, say) is not damaged: open_file logs one line, leaves it where
// and as it is, and the store keeps working in memory for the run, writing
// nothing. Only a regular file is read (read_data_file): a FIFO, device or
// directory in its place is moved aside like a damaged file, and opening
// never blocks.
//
// Ranges. Keys given a range with limit_int (the level numbers) read clamped
// into it: get_int on a stored value outside returns the nearest end and logs
// once per key and store; the stored value itself is kept and written back
// as it was. find() and entries() show what is stored.
//
// A write that fails (disk full, permissions, the lock held too long) logs
// one line naming the file and the error, keeps the new value in memory and
// retries on the next set. Leftover temporary files of a write that was
// killed are removed when the store is opened.
//
// Not thread-safe: the game uses it from its one game thread.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Exclusive use of a progress record across processes: flock() on the lock
// file "<record>.lock" beside the record, held until the RecordLock goes.
// The store takes it for each save and at open; anything else that rewrites
// or replaces a record file takes it too. The lock file is never removed.
class RecordLock {
public:
    // Waits up to `wait` for the lock. nullopt, with `error` set, when the
    // lock file cannot be opened or another holder keeps it that long.
    static std::optional<RecordLock> take(const std::filesystem::path& record, std::chrono::milliseconds wait,
                                          std::string& error);
    static std::filesystem::path lock_file(const std::filesystem::path& record);

    RecordLock(RecordLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RecordLock& operator=(RecordLock&& other) noexcept;
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    ~RecordLock();

private:
    explicit RecordLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

class Prefs {
public:
    struct Entry {
        std::string key;
        bool is_float;
        int i;    // the value when !is_float, else 0
        float f;  // the value when is_float, else 0.0f
    };

    Prefs();  // in memory, a fresh install; path() is empty
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // File-backed store; creates the directories and the file as needed.
    // Never returns null: on a bad file or an unusable directory it logs and
    // carries on as described above.
    static std::unique_ptr<Prefs> open_file(const std::filesystem::path& file);

    // $XDG_DATA_HOME/roadwise/progress.json when XDG_DATA_HOME is set to an
    // absolute path, else $HOME/.local/share/roadwise/progress.json (HOME from
    // the environment, else the password database; the current directory if
    // neither gives one).
    static std::filesystem::path default_path();

    // Valid values of an int key, for every store of the process (the game's
    // progress record registers its level numbers at start-up).
    static void limit_int(std::string key, int min, int max);

    int get_int(std::string_view key, int def) const;
    float get_float(std::string_view key, float def) const;
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);

    // Empties the record but for the keys in `keep` (a child's progress
    // started over, the language kept): at once and under the lock, from what
    // the file holds now, so what another copy saved goes too. false, with a
    // log line, when the file cannot be written; the store then keeps the
    // file as it was and its own values in memory.
    bool reset(const std::vector<std::string>& keep);

    std::optional<Entry> find(std::string_view key) const;
    std::vector<Entry> entries() const;  // sorted by key
    const std::filesystem::path& path() const { return path_; }
    // Called after each write that reached the file (a browser copies the
    // file on to the page's lasting storage).
    void on_saved(std::function<void()> f) { on_saved_ = std::move(f); }

private:
    struct Value {
        bool is_float = false;
        int i = 0;
        float f = 0.0f;
    };
    using Values = std::map<std::string, Value, std::less<>>;
    // What reading the record file found (under the lock): a sound file;
    // none; one out of reach; one with damaged entries, copied aside, whose
    // good entries were read; a damaged file, moved aside; a damaged file
    // that cannot be kept aside.
    enum class Record { Read, Missing, Unreadable, Dropped, MovedAside, Stuck };
    explicit Prefs(std::filesystem::path file);
    void load();
    Record read_record(Values& out);
    void remove_leftover_temporaries() const;
    void set(std::string_view key, const Value& v);
    bool save();
    // Under the lock: the file's values with this copy's changes over them,
    // given the shape `shape` makes of them, written and kept.
    bool write_merged(const std::function<Values(Values)>& shape);
    bool write_file(const Values& values, std::string& step, int& err) const;
    void save_failed(const std::string& why);

    std::filesystem::path path_;
    Values values_;
    std::set<std::string, std::less<>> changed_;  // keys set since the last save
    bool writable_ = false;     // file-backed and allowed to write
    bool dirty_ = false;        // the file may not hold the in-memory store
    std::string last_error_;    // last write failure, logged once per change
    mutable std::set<std::string, std::less<>> clamp_logged_;  // keys read clamped so far
    std::function<void()> on_saved_;
};

}  // namespace rw
