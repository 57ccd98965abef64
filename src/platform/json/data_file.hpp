#pragma once
// The one way the game reads a file from outside: its data (scenes, prefabs,
// animations, captions and lesson texts, the key table, the clip manifest,
// the settings) and the progress file.
//
// Only a regular file is read, the open never blocks (a FIFO or a device in
// place of a caption file would otherwise hang the game), and a file larger
// than the caller's limit is refused before it is read. JSON files are also
// refused when nested deeper than the caller's limit (json_checks.hpp), so
// nothing that walks or prints the document can run out of stack.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace rw {

// Larger than any data file of the game (the biggest scene is about 100 kB).
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;

// How reading a file went.
enum class ReadResult {
    Ok,          // out holds the whole file
    Missing,     // there is no file
    NotRegular,  // a directory, FIFO, device or socket stands in its place
    Unreadable,  // it is there but cannot be read (permissions, I/O error)
    TooLarge,    // it is larger than the limit
};

// Reads the whole of `file` into out. On anything but Ok, problem says what
// is wrong ("it is not a regular file", "cannot open it: ...", "it is larger
// than N bytes"); for Missing it is "there is no such file".
ReadResult read_data_file(const std::filesystem::path& file, std::size_t max_bytes, std::string& out,
                          std::string& problem);

// read_data_file, then parse_json_text: "" when out holds the document, else
// the problem (not naming the file). `how` tells a missing or unreadable file
// from a damaged one.
std::string read_json_file(const std::filesystem::path& file, std::size_t max_bytes, int max_depth,
                           std::string_view kind, nlohmann::json& out, ReadResult* how = nullptr);

}  // namespace rw
