#pragma once
// Describing a field that a script type inherits from a shared base class:
// the member pointer is taken on the base and cast to the script type.
#include "platform/engine/fields.hpp"

namespace rw::shell {

template <class S, class B, class F>
void field_of(rw::Describe<S>& d, const char* name, F B::*member) {
    d.field(name, static_cast<F S::*>(member));
}

}  // namespace rw::shell
