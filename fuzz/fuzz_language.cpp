// Language data files (lesson texts, button captions): any bytes are read or
// refused with an error naming the file, never a crash.
#include <cstdint>
#include <stdexcept>

#include "fuzz_files.hpp"
#include "languages/legenda.hpp"
#include "languages/lesson_texts.hpp"
#include "platform/log/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = rw_fuzz::scratch() / "02-en.json";
    rw_fuzz::write_file(file, rw_fuzz::as_text(data, size));
    rw::LogCapture quiet;
    try {
        rw::load_ui_captions(file, 2);
    } catch (const std::runtime_error&) {
    }
    try {
        rw::read_language_strings(file, 2, "texts", "lesson texts", "text");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
