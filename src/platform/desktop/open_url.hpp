#pragma once
// Opening an address on the desktop (the window's UrlOpener).
#include <string>
#include <vector>

namespace rw {

// The argv open_url_desktop hands to posix_spawnp: {"xdg-open", url}. The URL
// is always one argument, whatever spaces, quotes or semicolons it holds; no
// shell is involved.
std::vector<std::string> xdg_open_argv(const std::string& url);

// Starts xdg-open on the URL and returns at once without waiting for it
// (finished openers are reaped on later calls). The child inherits only
// standard input, output and error. Refuses, with a log line, an
// empty URL, one holding a NUL byte, and one starting with '-' that xdg-open
// would take as an option. Returns false when refused or xdg-open cannot be
// started.
bool open_url_desktop(const std::string& url);

}  // namespace rw
