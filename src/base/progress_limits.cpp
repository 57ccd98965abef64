// The level numbers of the progress record read clamped to the levels there
// are, so a value from an older or edited file (0, -3, 99) never leaves Drive
// with nothing to open or every level list locked.
#include "platform/prefs/prefs.hpp"
#include "base/progress.hpp"

namespace rw::progress {
namespace {

const bool registered = [] {
    Prefs::limit_int(kLevell, 1, 22);
    Prefs::limit_int(kLeveltemp, 1, 23);  // 23: the end screen after the last level
    Prefs::limit_int(kLevelpedestre, 1, 8);
    Prefs::limit_int(kLeveltemppedestre, 1, 8);
    return true;
}();

}  // namespace
}  // namespace rw::progress
