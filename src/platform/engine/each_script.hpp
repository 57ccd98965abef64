#pragma once
// Within the engine: runs f for every enabled script of a shown object (a
// copy of the list, so a hook may add or remove components).
#include <vector>

#include "platform/engine/object.hpp"
#include "platform/engine/script.hpp"

namespace rw {

template <class F>
void each_script(Object& o, F f) {
    if (o.destroyed() || !o.active_in_hierarchy()) return;
    std::vector<Script*> list;
    for (Script* s : o.scripts())
        if (s->enabled()) list.push_back(s);
    for (Script* s : list) f(*s);
}

}  // namespace rw
