// The key table (assets/keys.json, read at a level's first key press) on any
// bytes: read, or refused with the problem named, never a crash or a stack
// overflow.
#include <cstdint>

#include "fuzz_files.hpp"
#include "platform/engine/keys.hpp"
#include "platform/log/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = rw_fuzz::scratch() / "keys.json";
    rw_fuzz::write_file(file, rw_fuzz::as_text(data, size));
    rw::LogCapture quiet;
    rw::KeyTable table;
    const std::string err = table.load(file);
    if (!err.empty() && err.rfind(file.string(), 0) != 0) __builtin_trap();  // a refusal names the file
    return 0;
}
