// The settings file: any bytes give usable settings (the defaults for what
// cannot be used), never a crash.
#include <cstdint>

#include "fuzz_files.hpp"
#include "platform/app/settings.hpp"
#include "platform/log/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = rw_fuzz::scratch() / "settings.json";
    rw_fuzz::write_file(file, rw_fuzz::as_text(data, size));
    rw::LogCapture quiet;
    rw::Settings s = rw::Settings::load(file);
    if (!rw::is_valid_application_id(s.application_id) || s.interstitial_unit_id.empty()) __builtin_trap();
    return 0;
}
