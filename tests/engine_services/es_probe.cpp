/*
 * Keeps one journal for the whole test process, which scripts write and tests read, and registers
 * es_probe with its fields and commands by name, so that animation events can call them.
 */
#include <gtest/gtest.h>

#include "es_probe.hpp"

namespace es {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Matches part anywhere in an entry and returns copies in journal order, so clearing the journal
// later leaves the result intact.
std::vector<std::string> entries_with(const std::string& part) {
    std::vector<std::string> out;
    for (auto& e : journal())
        if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
}

void es_probe::describe(rw::Describe<es_probe>& d) {
    d.field("count", &es_probe::count)
        .field("updates", &es_probe::updates)
        .field("last", &es_probe::last)
        .field("box", &es_probe::box)
        .field("quiet_updates", &es_probe::quiet_updates)
        .field("label", &es_probe::label)
        .command("hit", &es_probe::hit)
        .command("note", &es_probe::note)
        .command("set_box", &es_probe::set_box)
        .command("write_label", &es_probe::write_label)
        .command("vanish", &es_probe::vanish);
}

RW_REGISTER_SCRIPT(es_probe)

}  // namespace es
