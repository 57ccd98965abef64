#pragma once
// Describing a field or a command that a script type inherits from a shared
// base class: the member pointer is taken on the base and cast to the script
// type.
#include "platform/engine/fields.hpp"

namespace rw::base {

template <class S, class B, class F>
void field_of(rw::Describe<S>& d, const char* name, F B::*member) {
    d.field(name, static_cast<F S::*>(member));
}

template <class S, class B, class R, class... A>
void command_of(rw::Describe<S>& d, const char* name, R (B::*fn)(A...)) {
    d.command(name, static_cast<R (S::*)(A...)>(fn));
}

}  // namespace rw::base
