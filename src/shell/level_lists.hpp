#pragma once
// The level lists: every frame each reads its track's highest level reached
// and makes the buttons of levels 2 up to it interactable. The scene gives
// the starting states (level 1 open, the others locked); nothing is ever
// locked again.
#include <array>

#include "platform/engine/components.hpp"
#include "platform/engine/script.hpp"

namespace rw::shell {

class telacarro : public rw::Script {
    RW_SCRIPT(telacarro)
public:
    int leveel = 0;  // "levell" as read in the latest frame
    rw::Ref<rw::Button> fase1, fase2, fase3, fase4, fase5, fase6, fase7, fase8, fase9, fase10, fase11,
        fase12, fase13, fase14, fase15, fase16, fase17, fase18, fase19, fase20, fase21, fase22;
    void update() override;
};

class telapedestre : public rw::Script {
    RW_SCRIPT(telapedestre)
public:
    int leveel = 0;  // "levelpedestre" as read in the latest frame
    rw::Ref<rw::Button> fase1, fase2, fase3, fase4, fase5, fase6, fase7, fase8;
    void update() override;
};

// marcasfases: beside a level list, shows on every level button the stars
// kept for its level ("estrelasN" / "estrelaspedestreN": that many of the
// button's `estrelas/e1` ... `e3` lit, none shown before a win) and a lock
// (`cadeado`) on a button the list has not opened. Children a button lacks are
// skipped.
class marcasfases : public rw::Script {
    RW_SCRIPT(marcasfases)
public:
    void update() override;
};

}  // namespace rw::shell
