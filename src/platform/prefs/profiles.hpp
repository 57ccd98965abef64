#pragma once
// The profile store: several children on one computer, each with a progress
// record of their own.
//
// On disk, under the data directory DATA:
//   DATA/profiles/NAME/progress.json   the child's progress record (a Prefs file)
//   DATA/profiles/NAME/profile.json    the profile's card, a Prefs file too:
//                                      "animal" (its picture, 1 ... animal count),
//                                      "feito" (the order it was made in),
//                                      "escolhido" (the order it was last chosen in),
//                                      "migrado" (1: made from DATA/progress.json)
//   DATA/profiles/NAME/in-use.lock     held (flock) by the copy of the game using it
//   DATA/profiles.lock                 held while profiles are made, removed or moved
//
// Names. A profile's name is its folder's name: 1 to 32 bytes of ASCII
// letters, digits, '-' and '_' and valid UTF-8 beyond ASCII, not starting
// with '-'. No '/', no '.', no control character, so a name from outside
// (a command line, a folder found on disk) names a folder directly under
// DATA/profiles and never any other path. Profiles made in the game are named
// after their animal ("fox", then "fox-2" if that folder is taken); the
// picture is the card's, so changing a child's animal moves no folder.
//
// The record of an older version, DATA/progress.json, becomes a profile the
// first time the store opens: its bytes are copied into a new profile's
// folder (made under a temporary name, synced, then renamed into place, so a
// crash leaves either no profile or a whole one, and the old file where it
// was), and only then the old file is renamed to
// DATA/progress.json.before-profiles. A crash between the two leaves the old
// file, and the card marked "migrado" says it was copied already.
//
// In use. The copy of the game playing a profile holds its in-use lock for as
// long as it plays it; another copy finds the profile in use and offers the
// others. Two copies on one profile anyway (--profile) lose nothing: each save
// takes the record's own lock (Prefs).
//
// In memory (no data directory): the same rules, nothing written, no locks.
// Not thread-safe: the game uses it from its one game thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/prefs.hpp"

namespace rw {

class Profiles {
public:
    static constexpr int kMaxProfiles = 8;
    static constexpr std::size_t kMaxNameBytes = 32;

    struct Profile {
        std::string name;
        int animal = 0;  // 1 ... animal count; 0 for none
    };

    enum class Use {
        Ok,      // the profile is the one in use now
        InUse,   // another copy of the game plays it
        Missing, // there is no such profile
        Failed,  // its folder cannot be used (logged)
    };

    // The animals a profile may carry: animal n (1 ... size) is names[n - 1],
    // the name of the profiles made with it. The game registers them at start.
    static void set_animals(std::vector<std::string> names);
    static const std::vector<std::string>& animals();

    static bool valid_name(std::string_view name);

    // The store under data_dir (made as needed; an older version's record is
    // taken in as described above). Never null: when the folder cannot be
    // used it logs and works in memory.
    static std::unique_ptr<Profiles> open_dir(const std::filesystem::path& data_dir);
    static std::unique_ptr<Profiles> in_memory();
    ~Profiles();
    Profiles(const Profiles&) = delete;
    Profiles& operator=(const Profiles&) = delete;

    // At launch. With a name: that profile, made when absent, used even while
    // another copy plays it; "" on success, else the problem (an invalid name,
    // no room for a ninth). Without: a first profile is made when there is
    // none; the only profile is used when no other copy plays it; otherwise
    // nothing is chosen yet and the profile screen chooses.
    std::string start(const std::optional<std::string>& name);

    // Reads the folder again (another copy may have made or removed one).
    void refresh();
    // The remembered profile (the one chosen last) first, then in the order
    // they were made.
    std::vector<Profile> list() const;
    std::optional<Profile> find(std::string_view name) const;
    bool animal_taken(int animal) const;
    int free_animal() const;  // the first animal no profile carries; 0 for none
    bool full() const { return static_cast<int>(entries_.size()) >= kMaxProfiles; }

    // Makes a profile carrying `animal` (unused, 1 ... animal count), named
    // after it; its name, or nullopt (logged) when full or on a failure.
    std::optional<std::string> add(int animal);
    // Makes a profile named from outside, with the first unused animal.
    std::optional<std::string> add_named(const std::string& name, std::string& problem);

    // Plays the profile from now on: takes its in-use lock (unless `even_if_in_use`),
    // remembers it and hands its record to on_switch.
    Use use(const std::string& name, bool even_if_in_use = false);
    bool chosen() const { return !current_.empty(); }
    const std::string& current() const { return current_; }
    // Another copy of the game plays it now (never the one this copy plays).
    bool in_use_elsewhere(const std::string& name) const;

    // The record of the profile in use; before a choice, the remembered
    // profile's (the profile screen reads its language), or an empty record
    // in memory when there is no profile.
    Prefs& prefs();
    // Any profile's record (for the grown-ups' page); nullptr when unknown.
    // Records of profiles not in use are read afresh after refresh().
    Prefs* record(const std::string& name);

    // The grown-ups' page. Each returns false (logged) when the profile is
    // unknown, another copy plays it, or the files cannot be changed.
    bool set_animal(const std::string& name, int animal);
    bool reset(const std::string& name, const std::vector<std::string>& keep);
    bool remove(const std::string& name);

    // Told whenever prefs() names another record (the engine's service follows).
    std::function<void(Prefs&)> on_switch;
    // Called after each write of a record or a card that reached its file,
    // and after a profile's folder was made or removed (a browser copies the
    // folder on to the page's lasting storage).
    void on_saved(std::function<void()> f);

    const std::filesystem::path& dir() const { return dir_; }  // DATA/profiles; empty in memory

private:
    struct Entry {
        Profile profile;
        int feito = 0, escolhido = 0;
        bool migrado = false;
        std::unique_ptr<Prefs> card;
        std::unique_ptr<Prefs> record;
    };
    Profiles() = default;
    bool on_disk() const { return !dir_.empty(); }
    std::filesystem::path folder(const std::string& name) const { return dir_ / name; }
    void take_in_old_record(const std::filesystem::path& data_dir);
    void remove_leftovers() const;
    Entry* entry(std::string_view name);
    const Entry* entry(std::string_view name) const;
    std::string free_folder_name(const std::string& base) const;
    std::optional<std::string> make(const std::string& name, int animal, const std::string* record_bytes);
    std::optional<RecordLock> lock_store(const char* why) const;
    void read_card(Entry& e);
    std::unique_ptr<Prefs> open(const std::filesystem::path& file) const;
    std::unique_ptr<Prefs> open_record(const std::string& name) const;
    void folders_changed() const;
    int next_count(int Entry::*which) const;
    void switched();
    const std::string& shown() const;  // the profile prefs() reads: the current or the remembered one

    std::filesystem::path dir_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::string current_;
    std::optional<RecordLock> in_use_;  // the current profile's in-use lock, when taken
    Prefs blank_;                        // prefs() when there is no profile
    std::function<void()> saved_;
};

}  // namespace rw
