/*
 * Keeps one folder per player profile under "profiles", each holding a card with its animal and
 * ordering counters and a separate progress record, both Prefs stores. open_dir() clears half-made
 * folders, reads the cards with refresh() and turns an older single record into a profile; start()
 * or use() then makes one profile current and on_switch receives its record. The map entries_ is
 * this copy's picture of the folders, while current_ and in_use_ say what it plays. Making and
 * removing take the store's lock, and playing takes a lock inside the profile's folder. Without a
 * folder the same calls work in memory.
 */
#include "platform/prefs/profiles.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <system_error>

#include "platform/json/data_file.hpp"
#include "platform/json/json_checks.hpp"
#include "platform/log/log.hpp"

namespace rw {
namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordFile = "progress.json";
constexpr const char* kCardFile = "profile.json";
constexpr const char* kInUse = "in-use";  // the lock file is "in-use.lock"
// Both prefixes start with '.', which valid_name() refuses, so refresh() never takes a half-made
// or half-removed folder for a profile and remove_leftovers() can delete by prefix alone.
constexpr const char* kNewPrefix = ".new-";
constexpr const char* kRemovedPrefix = ".removed-";
// These four strings are keys inside cards already on disk. Changing one makes existing cards read
// 0 for it, which loses the animal, the order or the mark that the old record was copied.
constexpr const char* kAnimal = "animal";
constexpr const char* kFeito = "feito";
constexpr const char* kEscolhido = "escolhido";
constexpr const char* kMigrado = "migrado";
// How long making or removing a profile waits for another copy doing the same.
constexpr std::chrono::milliseconds kStoreWait{3000};

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }
std::string errno_text(int err) { return std::error_code(err, std::generic_category()).message(); }

// A function-local static is built on first use, so set_animals() works whatever the start-up
// order of other globals. The list is shared by every Profiles of the process.
std::vector<std::string>& animal_names() {
    static std::vector<std::string> names;
    return names;
}

// A rename or a new file survives a power cut only once its directory is synced as well. Callers
// that have already renamed ignore the result, since the change is made and there is nothing to
// undo.
bool sync_dir(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Renames without ever replacing what is at `to` (rename() would replace an
// empty folder).
int rename_new(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    // Returns 0 or an errno value. EINVAL and ENOSYS mean the flag is not supported here and lead
    // to the check below; any other error, such as EEXIST for a taken name, is final.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system (or a C library, the browser's) without RENAME_NOREPLACE:
    // the store's lock keeps other copies of the game out meanwhile.
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link also counts as taken. The check and
    // the rename are two steps, which is why the caller must hold the store's lock.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool write_synced(const fs::path& file, const std::string& bytes, std::string& err) {
    // O_EXCL makes this fail on an existing file instead of overwriting it, so it is meant for a
    // fresh folder only. Mode 0600 keeps the progress readable by its owner alone.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        err = errno_text(errno);
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // A signal can interrupt a write before any byte is taken; that is retried, not failed.
        // Short writes are handled by moving p forward and looping until left is 0.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else p += n, left -= static_cast<std::size_t>(n);
    }
    // fsync is skipped after a failed write so that errno still describes the write. In the same
    // way a close error is reported only when nothing failed before it.
    ok = ok && ::fsync(fd) == 0;
    if (!ok) err = errno_text(errno);
    if (::close(fd) != 0 && ok) ok = false, err = errno_text(errno);
    return ok;
}

}  // namespace

// Cards store an animal as its 1-based position in this list, with 0 for none. Reordering the list
// therefore changes the animal of existing profiles, and it has to be set before a store is
// opened, because refresh() treats numbers beyond its size as unusable.
void Profiles::set_animals(std::vector<std::string> names) { animal_names() = std::move(names); }
const std::vector<std::string>& Profiles::animals() { return animal_names(); }

// The name becomes a folder name, so '/' and '.' are refused and it stays a single path component.
// The limit counts bytes, not characters: an accented letter takes two in UTF-8.
bool Profiles::valid_name(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes || name.front() == '-' || !valid_utf8(name)) return false;
    for (unsigned char c : name) {
        const bool ascii_ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                              c == '_';
        // Bytes from 0x80 up belong to multi-byte characters, already checked by valid_utf8(), so
        // accented letters pass while ASCII punctuation, spaces and control characters do not.
        if (c < 0x80 && !ascii_ok) return false;
    }
    return true;
}

Profiles::~Profiles() = default;

std::unique_ptr<Profiles> Profiles::in_memory() { return std::unique_ptr<Profiles>(new Profiles()); }

std::unique_ptr<Profiles> Profiles::open_dir(const fs::path& data_dir) {
    std::unique_ptr<Profiles> p(new Profiles());
    const fs::path dir = data_dir / "profiles";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        log("profiles: cannot make the folder " + quoted(dir) + ": " + ec.message() +
            "; progress is kept in memory only this run");
        // Returning before dir_ is set leaves the same kind of object as in_memory() gives.
        return p;
    }
    p->dir_ = dir;
    {
        // The order matters: leftovers go first, then refresh() fills entries_, which
        // take_in_old_record() needs to see whether the copy was made already and which animal is
        // free. Without the lock the profiles are still read, but nothing is deleted or taken in,
        // as another copy may be in the middle of making one.
        auto lock = p->lock_store("open the profiles");
        if (lock) p->remove_leftovers();
        p->refresh();
        if (lock) p->take_in_old_record(data_dir);
    }
    return p;
}

std::optional<RecordLock> Profiles::lock_store(const char* why) const {
    std::string err;
    // The lock file is named after dir_ and lies beside it, not inside. The lock lasts as long as
    // the returned object, so callers must keep it in a variable until their last change to the
    // folders.
    auto lock = RecordLock::take(dir_, kStoreWait, err);
    if (!lock) log(std::string("profiles: cannot ") + why + ": " + err);
    return lock;
}

void Profiles::remove_leftovers() const {
    // Under the store's lock: no copy is between making a folder and renaming it.
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.rfind(kNewPrefix, 0) == 0 || n.rfind(kRemovedPrefix, 0) == 0) {
            // A folder that cannot be removed is passed over without a log line and tried again at
            // the next opening.
            std::error_code rm;
            fs::remove_all(it->path(), rm);
        }
    }
}

// Needs e.profile.name set, since the folder comes from it. The previous card object is replaced,
// so pointers to it end here. Missing keys read as 0: no animal, and earliest in both orders.
void Profiles::read_card(Entry& e) {
    e.card = open(folder(e.profile.name) / kCardFile);
    e.profile.animal = e.card->get_int(kAnimal, 0);
    e.feito = e.card->get_int(kFeito, 0);
    e.escolhido = e.card->get_int(kEscolhido, 0);
    e.migrado = e.card->get_int(kMigrado, 0) == 1;
}

// Makes entries_ match the folders on disk, then repairs the animals. Entries other than the shown
// one are destroyed and rebuilt, so Entry and Prefs pointers to them must not be kept across this
// call.
void Profiles::refresh() {
    if (!on_disk()) return;
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        std::error_code d;
        // Links are skipped even when they lead to a directory, so a profile's files lie in its
        // own folder.
        if (valid_name(n) && !it->is_symlink(d) && it->is_directory(d)) found.push_back(n);
    }
    // Directory order is arbitrary; sorting first means the same folders are kept on each run when
    // there are more than kMaxProfiles.
    std::sort(found.begin(), found.end());
    if (found.size() > static_cast<std::size_t>(kMaxProfiles)) found.resize(kMaxProfiles);
    // The record prefs() hands out stays (in memory, should another copy
    // have removed its folder); every other profile is read afresh.
    const std::string keep = shown();
    std::erase_if(entries_, [&keep](const auto& kv) { return kv.first != keep; });
    for (const auto& n : found) {
        Entry& e = entries_[n];
        e.profile.name = n;
        read_card(e);
    }
    // A card without a usable animal (a folder made by hand, a damaged card,
    // two cards with one animal) gets the first free one.
    const int count = static_cast<int>(animals().size());
    std::vector<int> seen;
    for (auto& [n, e] : entries_) {
        const int a = e.profile.animal;
        // The first entry visited with a number keeps it. With three animals and two cards that
        // both say 2, the first stays 2 and the second gets 1 if no other entry has it, or else 3
        // if that is free.
        if (a >= 1 && a <= count && std::find(seen.begin(), seen.end(), a) == seen.end()) {
            seen.push_back(a);
            continue;
        }
        e.profile.animal = 0;
        e.profile.animal = free_animal();
        // With more profiles than animals the rest stay at 0 and their cards are not written, so a
        // later refresh() can still give them an animal that has come free.
        if (e.profile.animal != 0) {
            seen.push_back(e.profile.animal);
            if (e.card) e.card->set_int(kAnimal, e.profile.animal);
        }
    }
}

// The current profile, or before any choice the one played last, which has the highest escolhido.
// Profiles never played tie at 0 and the lowest feito wins: with feito 2 and 1 the second is
// shown. Returns an empty string when there are no profiles; otherwise the reference is good only
// until entries_ or current_ changes.
const std::string& Profiles::shown() const {
    static const std::string none;
    if (!current_.empty()) return current_;
    const Entry* best = nullptr;
    for (const auto& [n, e] : entries_)
        if (!best || e.escolhido > best->escolhido ||
            (e.escolhido == best->escolhido && e.feito < best->feito))
            best = &e;
    return best ? best->profile.name : none;
}

// The shown profile comes first and the others follow in the order they were made, with the name
// settling equal counters such as those of cards that lack one.
std::vector<Profiles::Profile> Profiles::list() const {
    std::vector<const Entry*> es;
    for (const auto& [n, e] : entries_) es.push_back(&e);
    std::sort(es.begin(), es.end(), [](const Entry* a, const Entry* b) {
        return a->feito != b->feito ? a->feito < b->feito : a->profile.name < b->profile.name;
    });
    const std::string& first = shown();
    std::vector<Profile> out;
    for (const Entry* e : es)
        if (e->profile.name == first) out.push_back(e->profile);
    for (const Entry* e : es)
        if (e->profile.name != first) out.push_back(e->profile);
    return out;
}

Profiles::Entry* Profiles::entry(std::string_view name) {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}
const Profiles::Entry* Profiles::entry(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::optional<Profiles::Profile> Profiles::find(std::string_view name) const {
    const Entry* e = entry(name);
    if (!e) return std::nullopt;
    return e->profile;
}

bool Profiles::animal_taken(int animal) const {
    for (const auto& [n, e] : entries_)
        if (e.profile.animal == animal) return true;
    return false;
}

int Profiles::free_animal() const {
    for (int a = 1; a <= static_cast<int>(animals().size()); ++a)
        if (!animal_taken(a)) return a;
    return 0;
}

// Serves as a clock that does not depend on the system time: with counters 1 and 4 the next is 5.
// The pointer to member lets feito and escolhido share the code.
int Profiles::next_count(int Entry::*which) const {
    int most = 0;
    for (const auto& [n, e] : entries_) most = std::max(most, e.*which);
    return most + 1;
}

std::string Profiles::free_folder_name(const std::string& base) const {
    auto taken = [this](const std::string& n) {
        if (entry(n)) return true;
        std::error_code ec;
        // Looks at the disk as well as entries_, because refresh() leaves out plain files, links
        // and folders past the limit, and those names are taken too. symlink_status also sees
        // dangling links.
        return on_disk() && fs::exists(fs::symlink_status(folder(n), ec));
    };
    if (!taken(base)) return base;
    // Suffixes start at 2, so a second "x" becomes "x-2" and a third "x-3".
    for (int k = 2;; ++k) {
        std::string n = base + "-" + std::to_string(k);
        if (n.size() <= kMaxNameBytes && !taken(n)) return n;
    }
}

// Creates a profile and returns its name, or nullopt after logging. On disk the caller must hold
// the store's lock and have checked the name. record_bytes, when given, becomes the progress
// record unchanged and marks the card as migrated; when null no record file is written, and
// open_record() creates it later.
std::optional<std::string> Profiles::make(const std::string& name, int animal, const std::string* record_bytes) {
    if (full()) {
        log("profiles: there are " + std::to_string(kMaxProfiles) + " profiles already; '" + name + "' is not made");
        return std::nullopt;
    }
    Entry e;
    e.profile = Profile{name, animal};
    e.feito = next_count(&Entry::feito);
    e.migrado = record_bytes != nullptr;
    if (!on_disk()) {
        e.card = std::make_unique<Prefs>();
        e.record = std::make_unique<Prefs>();
        e.card->set_int(kAnimal, animal);
        e.card->set_int(kFeito, e.feito);
        entries_.emplace(name, std::move(e));
        return name;
    }
    // The folder is filled under a name no profile can have, then renamed
    // into place: a crash leaves a whole profile or none.
    std::string tmpl = (dir_ / (std::string(kNewPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) {
        log("profiles: cannot make a folder in " + quoted(dir_) + ": " + errno_text(errno));
        return std::nullopt;
    }
    const fs::path tmp = tmpl;
    std::string err;
    bool ok = true;
    if (record_bytes) ok = write_synced(tmp / kRecordFile, *record_bytes, err);
    if (ok) {
        auto card = Prefs::open_file(tmp / kCardFile);
        card->set_int(kAnimal, animal);
        card->set_int(kFeito, e.feito);
        if (record_bytes) card->set_int(kMigrado, 1);
        ok = card->get_int(kFeito, 0) == e.feito && sync_dir(tmp);
        if (!ok) err = "the card cannot be written";
    }
    if (ok) {
        // This is the step that makes the profile exist. A failure before it, or in it, removes
        // the temporary folder and leaves entries_ untouched.
        if (int r = rename_new(tmp, folder(name)); r != 0) ok = false, err = errno_text(r);
    }
    if (!ok) {
        log("profiles: cannot make the profile '" + name + "' in " + quoted(dir_) + ": " + err);
        std::error_code rm;
        fs::remove_all(tmp, rm);
        return std::nullopt;
    }
    sync_dir(dir_);
    folders_changed();
    Entry& made = entries_[name] = std::move(e);
    // The card used above was opened under the temporary path, which is gone after the rename, so
    // it is opened again in the final folder.
    read_card(made);
    log("profiles: made '" + name + "' (animal " + std::to_string(animal) + ")");
    return name;
}

void Profiles::take_in_old_record(const fs::path& data_dir) {
    const fs::path old = data_dir / kRecordFile;
    struct stat st {};
    if (::lstat(old.c_str(), &st) != 0) return;
    bool copied = false;
    for (const auto& [n, e] : entries_) copied = copied || e.migrado;
    // A migrated card with the old file still in place means an earlier run stopped between the
    // copy and the rename. Copying again would make a second profile of the same progress, so only
    // the rename is done.
    if (!copied) {
        // The older version's own saves take this lock: none is half-way while it is copied.
        std::string lock_err, bytes, problem;
        auto lock = RecordLock::take(old, kStoreWait, lock_err);
        const ReadResult read = read_data_file(old, kMaxDataFileBytes, bytes, problem);
        if (read != ReadResult::Ok) {
            log("profiles: the progress of an older version, " + quoted(old) + ", cannot be taken in: " + problem +
                "; it is left where it is and tried again next time");
            return;
        }
        const int animal = free_animal();
        // Animals count from 1 and the list from 0. When no animal is free the folder is named
        // "child" and the card stores 0.
        const std::string base = animal ? animals()[static_cast<std::size_t>(animal - 1)] : "child";
        auto made = make(free_folder_name(base), animal, &bytes);
        if (!made) return;  // logged; the old file stays for the next start
        log("profiles: the progress in " + quoted(old) + " is now the profile '" + *made + "'");
    }
    // The copy is whole and synced: the old file goes aside, kept.
    fs::path aside = old.string() + ".before-profiles";
    // An earlier file set aside is never overwritten: the suffix goes up from "-2" until a name is
    // free.
    for (int k = 2; ::lstat(aside.c_str(), &st) == 0; ++k) aside = old.string() + ".before-profiles-" + std::to_string(k);
    if (::rename(old.c_str(), aside.c_str()) != 0)
        log("profiles: cannot rename " + quoted(old) + " to " + quoted(aside) + ": " + errno_text(errno));
    else sync_dir(data_dir);
}

// Returns an empty string, or the reason a requested name cannot be used. A name given by the
// caller is made if missing and played even if another copy has it; without a name a profile is
// made only when there are none.
std::string Profiles::start(const std::optional<std::string>& name) {
    if (name) {
        std::string problem;
        auto made = add_named(*name, problem);
        if (!made) return problem;
        use(*made, true);
        return {};
    }
    if (entries_.empty()) {
        if (auto made = add(free_animal() ? free_animal() : 1)) use(*made);
        return {};
    }
    // use() may refuse here because another copy plays the only profile; the next line then still
    // hands out a record, as it does when there are several profiles.
    if (entries_.size() == 1) use(entries_.begin()->first);
    if (!chosen()) switched();  // the remembered profile's record, until the profile screen chooses
    return {};
}

std::optional<std::string> Profiles::add(int animal) {
    const auto& names = animals();
    if (animal < 1 || animal > static_cast<int>(names.size()) || animal_taken(animal)) {
        log("profiles: animal " + std::to_string(animal) + " is not free");
        return std::nullopt;
    }
    std::optional<RecordLock> lock;
    if (on_disk()) {
        lock = lock_store("make a profile");
        if (!lock) return std::nullopt;
        refresh();  // another copy may have made one meanwhile
        // Checked a second time because refresh() may have brought in a profile with this animal
        // since the check above, which ran without the lock.
        if (animal_taken(animal)) return std::nullopt;
    }
    return make(free_folder_name(names[static_cast<std::size_t>(animal - 1)]), animal, nullptr);
}

std::optional<std::string> Profiles::add_named(const std::string& name, std::string& problem) {
    if (!valid_name(name)) {
        problem = "'" + name + "' cannot be a profile name: 1 to " + std::to_string(kMaxNameBytes) +
                  " bytes of letters, digits, '-' and '_', not starting with '-'";
        return std::nullopt;
    }
    if (entry(name)) return name;
    std::optional<RecordLock> lock;
    if (on_disk()) {
        lock = lock_store("make a profile");
        if (!lock) {
            problem = "the profiles are busy";
            return std::nullopt;
        }
        refresh();
        // Another copy may have made this very profile while this one waited for the lock. That
        // counts as success, and its folder is used as it is.
        if (entry(name)) return name;
    }
    if (full()) {
        problem = "there are " + std::to_string(kMaxProfiles) + " profiles already";
        return std::nullopt;
    }
    // free_animal() may give 0 here: a named profile is made even when every animal is taken.
    auto made = make(name, free_animal(), nullptr);
    if (!made) problem = "the profile '" + name + "' cannot be made (the log says why)";
    return made;
}

bool Profiles::in_use_elsewhere(const std::string& name) const {
    // The current profile has to be left out: flock() locks belong to the open file, so a second
    // attempt from this process would fail against its own lock and look like another copy.
    if (!on_disk() || name == current_ || !entry(name)) return false;
    std::string err;
    // Tries the lock without waiting and lets it go at the end of the statement, so the answer may
    // be out of date at once. A lock file that cannot be opened also counts as in use.
    return !RecordLock::take(folder(name) / kInUse, std::chrono::milliseconds(0), err).has_value();
}

Profiles::Use Profiles::use(const std::string& name, bool even_if_in_use) {
    Entry* e = entry(name);
    if (!e) return Use::Missing;
    if (name == current_) return Use::Ok;
    std::optional<RecordLock> lock;
    if (on_disk()) {
        std::string err;
        lock = RecordLock::take(folder(name) / kInUse, std::chrono::milliseconds(0), err);
        if (!lock && !even_if_in_use) {
            log("profiles: '" + name + "' is played in another copy of the game");
            return Use::InUse;
        }
        if (!lock) log("profiles: '" + name + "' is played in another copy of the game too; its saves take turns");
    }
    if (!e->record) e->record = open_record(e->profile.name);
    // Replacing in_use_ releases the previous profile's lock, so another copy may play that one
    // from now on. It becomes empty when the profile is shared with another copy.
    in_use_ = std::move(lock);
    current_ = name;
    // The highest counter plus one makes this the profile shown() picks at the next start: with 3
    // and 5 stored, the chosen one becomes 6.
    e->escolhido = next_count(&Entry::escolhido);
    e->card->set_int(kEscolhido, e->escolhido);
    if (on_disk()) log("profiles: playing '" + name + "' (" + quoted(folder(name)) + ")");
    switched();
    return Use::Ok;
}

std::unique_ptr<Prefs> Profiles::open(const fs::path& file) const {
    auto p = Prefs::open_file(file);
    // Set after opening, so writes made by open_file() itself do not call saved_.
    if (saved_) p->on_saved(saved_);
    return p;
}

std::unique_ptr<Prefs> Profiles::open_record(const std::string& name) const {
    return on_disk() ? open(folder(name) / kRecordFile) : std::make_unique<Prefs>();
}

// Reaches the stores already open; open() passes saved_ to those opened from disk later.
void Profiles::on_saved(std::function<void()> f) {
    saved_ = std::move(f);
    for (auto& [n, e] : entries_)
        for (Prefs* p : {e.card.get(), e.record.get()})
            if (p) p->on_saved(saved_);
}

// Making or removing a folder is not a Prefs write and would go unnoticed, so the callback is
// called directly.
void Profiles::folders_changed() const {
    if (saved_) saved_();
}

// The record opens on first use and then stays with its entry; refresh() keeps it for the shown
// profile. With no profiles blank_ stands in, so callers always get a store. The reference ends
// when that profile is removed.
Prefs& Profiles::prefs() {
    Entry* e = entry(shown());
    if (!e) return blank_;
    if (!e->record) e->record = open_record(e->profile.name);
    return *e->record;
}

void Profiles::switched() {
    if (on_switch) on_switch(prefs());
}

// Null for an unknown name. For a profile that is not shown, the pointer lasts only until the next
// refresh(), which rebuilds that entry.
Prefs* Profiles::record(const std::string& name) {
    Entry* e = entry(name);
    if (!e) return nullptr;
    if (name == shown()) return &prefs();
    if (!e->record) e->record = open_record(e->profile.name);
    return e->record.get();
}

bool Profiles::set_animal(const std::string& name, int animal) {
    Entry* e = entry(name);
    if (!e || animal < 1 || animal > static_cast<int>(animals().size())) return false;
    // Has to come before the animal_taken() test, which counts this profile too and would refuse
    // its own animal.
    if (e->profile.animal == animal) return true;
    if (animal_taken(animal)) {
        log("profiles: animal " + std::to_string(animal) + " is not free");
        return false;
    }
    e->card->set_int(kAnimal, animal);
    e->profile.animal = animal;
    return true;
}

bool Profiles::reset(const std::string& name, const std::vector<std::string>& keep) {
    if (!entry(name)) return false;
    if (in_use_elsewhere(name)) {
        log("profiles: '" + name + "' is played in another copy of the game; it is not started over");
        return false;
    }
    Prefs* r = record(name);
    if (!r || !r->reset(keep)) return false;
    log("profiles: '" + name + "' starts over");
    return true;
}

bool Profiles::remove(const std::string& name) {
    if (!entry(name)) return false;
    // Asked before anything changes, since the erase below makes shown() pick another profile.
    const bool was_shown = name == shown();
    if (on_disk()) {
        auto lock = lock_store("remove a profile");
        if (!lock) return false;
        std::optional<RecordLock> in_use;
        // The current profile's lock is already with in_use_. For another profile the lock is held
        // until its files are gone, so no copy can start playing it meanwhile.
        if (name != current_) {
            std::string err;
            in_use = RecordLock::take(folder(name) / kInUse, std::chrono::milliseconds(0), err);
            if (!in_use) {
                log("profiles: '" + name + "' is played in another copy of the game; it is not removed");
                return false;
            }
        }
        // Renamed out of the way first: a crash mid-removal leaves a folder
        // no profile is named after, removed at the next start.
        std::string tmpl = (dir_ / (std::string(kRemovedPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) {
            log("profiles: cannot remove '" + name + "': " + errno_text(errno));
            return false;
        }
        // mkdtemp gives an empty folder of a unique name, and moving the profile inside it means
        // the rename has nothing to replace.
        const fs::path gone = fs::path(tmpl) / name;
        if (::rename(folder(name).c_str(), gone.c_str()) != 0) {
            log("profiles: cannot remove '" + name + "': " + errno_text(errno));
            std::error_code rm;
            fs::remove(tmpl, rm);
            return false;
        }
        sync_dir(dir_);
        std::error_code rm;
        fs::remove_all(tmpl, rm);
        folders_changed();
    }
    if (name == current_) {
        current_.clear();
        in_use_.reset();
    }
    entries_.erase(entries_.find(name));
    log("profiles: removed '" + name + "'");
    // Runs after the erase, which destroyed the record handed out before: on_switch gets the next
    // one from prefs(), or blank_ if that was the last profile.
    if (was_shown) switched();
    return true;
}

}  // namespace rw
