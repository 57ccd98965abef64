#pragma once
// Writes 16-bit mono samples as an Ogg Vorbis file: a temporary WAV file is
// encoded by oggenc (started directly, no shell) into a temporary Ogg file,
// which is renamed over the target only when encoding succeeded, so a failed
// run never leaves a half-written clip that a later build would take as done.
// The same samples always give the same file (see ogg_serial).

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace rwtools {

inline void write_wav(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                      int rate) {
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path.string());
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    for (int16_t s : samples) u16(static_cast<uint16_t>(s));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Runs a program found on PATH with the given arguments; true when it exits 0.
inline bool run_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The Ogg stream serial of a clip: fixed by the clip's name (FNV-1a of the
// file name), where oggenc would pick a random one, so two builds of the
// same sources give the same bytes.
inline int ogg_serial(const std::filesystem::path& target) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : target.filename().string()) h = (h ^ c) * 16777619u;
    return static_cast<int>(h & 0x7fffffffu);
}

inline void write_ogg(const std::filesystem::path& target, const std::vector<int16_t>& samples,
                      int rate, int quality = 4) {
    if (samples.empty()) throw std::runtime_error("no samples for " + target.string());
    const auto wav = std::filesystem::path(target.string() + ".tmp.wav");
    const auto ogg = std::filesystem::path(target.string() + ".tmp.ogg");
    write_wav(wav, samples, rate);
    const bool ok = run_program({"oggenc", "-Q", "-q", std::to_string(quality), "-s",
                                 std::to_string(ogg_serial(target)), "-o", ogg.string(), wav.string()});
    std::error_code ec;
    std::filesystem::remove(wav, ec);
    if (!ok || !std::filesystem::exists(ogg) || std::filesystem::file_size(ogg) == 0) {
        std::filesystem::remove(ogg, ec);
        throw std::runtime_error("oggenc failed for " + target.string());
    }
    std::filesystem::rename(ogg, target);
}

}  // namespace rwtools
