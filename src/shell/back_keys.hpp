#pragma once
// The back key leads one screen up: each of these loads its fixed scene in
// the frame the key went down. fecharapp quits from a button.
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

}  // namespace rw::shell
