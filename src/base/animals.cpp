// The profile store names and pictures profiles by these animals.
#include "base/animals.hpp"

#include "platform/prefs/profiles.hpp"

namespace rw::base {
namespace {

const bool registered = [] {
    Profiles::set_animals(std::vector<std::string>(kAnimals.begin(), kAnimals.end()));
    return true;
}();

}  // namespace
}  // namespace rw::base
