// The progress file: any bytes in progress.json open to a working store (the
// file kept or moved aside), never a crash or a hang.
#include <cstdint>

#include "fuzz_files.hpp"
#include "platform/log/log.hpp"
#include "platform/prefs/prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = rw_fuzz::scratch() / "progress";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "progress.json";
    rw_fuzz::write_file(file, rw_fuzz::as_text(data, size));
    rw::LogCapture quiet;
    auto prefs = rw::Prefs::open_file(file);
    for (const auto& e : prefs->entries()) (void)prefs->get_int(e.key, 0);
    prefs->set_int("levell", 2);
    auto again = rw::Prefs::open_file(file);
    if (again->get_int("levell", 0) != 2) __builtin_trap();  // what was set must read back
    return 0;
}
