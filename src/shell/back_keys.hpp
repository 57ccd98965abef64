#pragma once
// The back key leads one screen up: each of these loads its fixed scene in
// the frame the key went down. fecharapp quits from a button; the menu's Exit
// button opens perguntasair first, which asks once more with pictures (keep
// playing, leave), so one stray tap never quits.
#include "platform/engine/script.hpp"

namespace rw::shell {

class voltarmenu : public rw::Script {
    RW_SCRIPT(voltarmenu)
public:
    void update() override;
};

class voltarlistacarro : public rw::Script {
    RW_SCRIPT(voltarlistacarro)
public:
    void update() override;
};

class voltarlistapedestre : public rw::Script {
    RW_SCRIPT(voltarlistapedestre)
public:
    void update() override;
};

class voltaratividade : public rw::Script {
    RW_SCRIPT(voltaratividade)
public:
    void update() override;
};

class fecharapp : public rw::Script {
    RW_SCRIPT(fecharapp)
public:
    void fechouapp();
};

// The question before quitting, on its own object, which the scene keeps
// hidden: `abrir` shows it, `ficar` (its keep-playing button, or the back
// key) hides it; its leave button runs fecharapp's `fechouapp`.
class perguntasair : public rw::Script {
    RW_SCRIPT(perguntasair)
public:
    void abrir();
    void ficar();
    void update() override;
};

}  // namespace rw::shell
