#pragma once
// Describing fields and commands that a script inherits from a shared base:
// the base's member pointer is turned into one of the described script.
#include "platform/engine/fields.hpp"

namespace rw::pedestrian {

// Scene-data description of a field or command a derived script inherits.
template <class D, class F, class B>
void field(Describe<D>& d, const char* name, F B::*member) {
    d.field(name, static_cast<F D::*>(member));
}
template <class D, class R, class A, class B>
void command(Describe<D>& d, const char* name, R (B::*fn)(A)) {
    d.command(name, static_cast<R (D::*)(A)>(fn));
}

}  // namespace rw::pedestrian
