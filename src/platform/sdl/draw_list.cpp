#include "platform/sdl/draw_list.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>

namespace rw::sdl {

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect whole_pixels(const SDL_FRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

std::uint64_t area_of(const SDL_Rect& r) { return static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h); }

namespace {

bool same_frect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same_colour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Is c a fill or a copy of its source 1:1 (not scaled, not turned)?
bool one_to_one(const DrawCmd& c) {
    if (c.kind == DrawCmd::Kind::Fill || c.kind == DrawCmd::Kind::Pieces) return true;
    if (c.kind == DrawCmd::Kind::CopyEx) return false;
    const SDL_Rect d = whole_pixels(c.dst);
    if (c.src.w > 0) return c.src.w == d.w && c.src.h == d.h;
    int tw = 0, th = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    return tw == d.w && th == d.h;
}

}  // namespace

bool DrawCmd::same(const DrawCmd& o) const {
    return serial == o.serial && kind == o.kind && blend == o.blend && same_colour(colour, o.colour) &&
           same_rect(clip, o.clip) && same_rect(src, o.src) && same_frect(dst, o.dst) && angle == o.angle &&
           centre.x == o.centre.x && centre.y == o.centre.y;
}

void run(SDL_Renderer* r, const DrawCmd& c) {
    switch (c.kind) {
        case DrawCmd::Kind::Pieces: break;  // see expand
        case DrawCmd::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r, c.blend);
            SDL_SetRenderDrawColor(r, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
            SDL_RenderFillRectF(r, &c.dst);
            break;
        case DrawCmd::Kind::Copy:
        case DrawCmd::Kind::CopyEx: {
            SDL_SetTextureColorMod(c.texture, c.colour.r, c.colour.g, c.colour.b);
            SDL_SetTextureAlphaMod(c.texture, c.colour.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            const SDL_Rect* src = c.src.w > 0 ? &c.src : nullptr;
            if (c.kind == DrawCmd::Kind::Copy) {
                SDL_Rect dst = whole_pixels(c.dst);
                SDL_RenderCopy(r, c.texture, src, &dst);
            } else {
                SDL_RenderCopyExF(r, c.texture, src, &c.dst, c.angle, &c.centre, SDL_FLIP_NONE);
            }
            break;
        }
    }
}

void expand(const std::vector<DrawCmd>& in, int w, int h, std::vector<DrawCmd>& out) {
    out.clear();
    const SDL_Rect output{0, 0, w, h};
    for (const DrawCmd& c : in) {
        if (c.kind != DrawCmd::Kind::Pieces) {
            out.push_back(c);
            continue;
        }
        const SDL_Rect& clip = c.clip.w > 0 ? c.clip : output;
        DrawCmd copy = c;
        copy.kind = DrawCmd::Kind::Copy;
        copy.tiles = nullptr;
        const int x = static_cast<int>(c.dst.x), y = static_cast<int>(c.dst.y);
        for (const Tile& t : *c.tiles) {
            const SDL_Rect at{x + t.x, y + t.y, t.w, t.h};
            if (!SDL_HasIntersection(&at, &clip) || !SDL_HasIntersection(&at, &output)) continue;
            copy.blend = t.opaque && c.colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            copy.texture = t.texture;
            copy.serial = t.serial;
            copy.dst = {static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.w), static_cast<float>(at.h)};
            out.push_back(copy);
        }
    }
}

namespace {

// The bits (8 * row + column) of the cells of a rectangle: the cells inside
// it are whole; those on its edges keep the rows and columns it reaches.
struct CellMasks {
    int cx0, cx1, cy0, cy1;               // the cells it touches
    std::uint64_t left, right, top, bottom;  // the edge cells' columns and rows

    explicit CellMasks(const SDL_Rect& r) {
        constexpr int k = Occluder::kCell;
        cx0 = r.x / k;
        cx1 = (r.x + r.w - 1) / k;
        cy0 = r.y / k;
        cy1 = (r.y + r.h - 1) / k;
        auto cols = [](int c0, int c1) { return (((1ull << (c1 - c0)) - 1) << c0) * 0x0101010101010101ull; };
        auto rows = [](int r0, int r1) { return r1 - r0 == 8 ? ~0ull : ((1ull << (8 * (r1 - r0))) - 1) << (8 * r0); };
        left = cols(r.x - cx0 * k, std::min(k, r.x + r.w - cx0 * k));
        right = cols(std::max(0, r.x - cx1 * k), r.x + r.w - cx1 * k);
        top = rows(r.y - cy0 * k, std::min(k, r.y + r.h - cy0 * k));
        bottom = rows(std::max(0, r.y - cy1 * k), r.y + r.h - cy1 * k);
    }
    std::uint64_t row(int cy) const { return (cy == cy0 ? top : ~0ull) & (cy == cy1 ? bottom : ~0ull); }
    std::uint64_t at(int cx, std::uint64_t row_bits) const {
        return row_bits & (cx == cx0 ? left : ~0ull) & (cx == cx1 ? right : ~0ull);
    }
};

}  // namespace

namespace {
// The first cell from x up to `last` whose bit in `bits` is `set` (last + 1: none).
int next_bit(const std::uint64_t* bits, int x, int last, bool set) {
    while (x <= last) {
        std::uint64_t word = bits[x / 64];
        if (!set) word = ~word;
        word >>= x % 64;
        if (word) return std::min(last + 1, x + std::countr_zero(word));
        x = (x / 64 + 1) * 64;
    }
    return last + 1;
}
}  // namespace

void Occluder::visible(const std::vector<DrawCmd>& in, int w, int h, std::vector<DrawCmd>& out) {
    out.clear();
    const int gw = (w + kCell - 1) / kCell, gh = (h + kCell - 1) / kCell, fw = (gw + 63) / 64;
    // The pixels painted over by the opaque commands after the one at hand:
    // a bit for each cell painted in full, and the painted pixels of the
    // others.
    full_.assign(static_cast<std::size_t>(fw) * static_cast<std::size_t>(gh), 0);
    partly_.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
    const SDL_Rect output{0, 0, w, h};
    for (std::size_t i = in.size(); i-- > 0;) {
        const DrawCmd& c = in[i];
        if (c.kind == DrawCmd::Kind::CopyEx) {
            out.push_back(c);  // turned: where it lands is not a rectangle
            continue;
        }
        SDL_Rect area = whole_pixels(c.dst), seen;
        if (!SDL_IntersectRect(&area, c.clip.w > 0 ? &c.clip : &output, &seen) || !SDL_IntersectRect(&seen, &output, &seen))
            continue;
        const CellMasks m(seen);
        // Where something of `seen` shows: runs of cells along each cell row
        // (gaps of fewer than kGap covered cells are bridged), a run carrying
        // on the piece of the row above when both ends are near its ends; a
        // scaled copy is kept whole (clipping it would move what it samples).
        const bool one = one_to_one(c);
        open_.clear();
        bool any = false;
        auto close = [&](const SDL_Rect& cells) {
            SDL_Rect band{cells.x * kCell, cells.y * kCell, cells.w * kCell, cells.h * kCell};
            SDL_IntersectRect(&band, &seen, &band);
            DrawCmd piece = c;
            if (!same_rect(band, seen)) piece.clip = band;
            out.push_back(piece);
        };
        for (int cy = m.cy0; cy <= m.cy1; ++cy) {
            const std::uint64_t* full = full_.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(fw);
            const std::uint64_t* part = partly_.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(gw);
            const std::uint64_t need = m.row(cy);
            // A cell shows unless painted in full or in every pixel `seen` has there.
            auto shows = [&](int cx) {
                if ((full[cx / 64] >> (cx % 64)) & 1) return false;
                return need == ~0ull && cx != m.cx0 && cx != m.cx1 ? true : (m.at(cx, need) & ~part[cx]) != 0;
            };
            // The next cell from x that shows (m.cx1 + 1: none); cells inside
            // the rectangle's rows and columns show when not painted in full.
            auto next_shown = [&](int x) {
                while (x <= m.cx1) {
                    if (need == ~0ull && x > m.cx0 && x < m.cx1) {
                        const int y = next_bit(full, x, m.cx1 - 1, false);
                        if (y < m.cx1) return y;
                        x = m.cx1;
                    }
                    if (shows(x)) return x;
                    ++x;
                }
                return m.cx1 + 1;
            };
            next_.clear();
            for (int cx = next_shown(m.cx0); cx <= m.cx1;) {
                // The run goes on while the covered cells between shown ones are fewer than kGap.
                int end = cx;
                for (int x = next_shown(cx + 1); x <= m.cx1 && x - end <= kGap; x = next_shown(x + 1)) {
                    // A run of cells that all show: skip to its end.
                    end = need == ~0ull && x < m.cx1 ? std::max(x, std::min(m.cx1 - 1, next_bit(full, x, m.cx1 - 1, true) - 1)) : x;
                    x = end;
                }
                any = true;
                SDL_Rect run{cx, cy, end - cx + 1, 1};
                // It carries on an open piece whose ends are within kGap cells of its own.
                auto same = std::find_if(open_.begin(), open_.end(), [&](const SDL_Rect& p) {
                    return std::abs(p.x - run.x) <= kGap && std::abs(p.x + p.w - run.x - run.w) <= kGap;
                });
                if (same != open_.end()) {
                    const int x0 = std::min(same->x, run.x), x1 = std::max(same->x + same->w, run.x + run.w);
                    run = {x0, same->y, x1 - x0, cy - same->y + 1};
                    open_.erase(same);
                }
                next_.push_back(run);
                cx = next_shown(end + 1);
            }
            // Pieces no run of this row carried on are finished.
            if (one)
                for (const SDL_Rect& p : open_) close(p);
            std::swap(open_, next_);
        }
        if (!any) continue;
        if (one)
            for (const SDL_Rect& p : open_) close(p);
        else
            out.push_back(c);
        if (c.blend != SDL_BLENDMODE_NONE) continue;
        for (int cy = m.cy0; cy <= m.cy1; ++cy) {
            std::uint64_t* full = full_.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(fw);
            std::uint64_t* part = partly_.data() + static_cast<std::size_t>(cy) * static_cast<std::size_t>(gw);
            const std::uint64_t need = m.row(cy);
            auto paint = [&](int cx, std::uint64_t bits) {
                part[cx] |= bits;
                if (part[cx] == ~0ull) full[cx / 64] |= 1ull << (cx % 64);
            };
            if (need != ~0ull) {
                for (int cx = m.cx0; cx <= m.cx1; ++cx) paint(cx, m.at(cx, need));
                continue;
            }
            paint(m.cx0, m.at(m.cx0, need));
            if (m.cx1 != m.cx0) paint(m.cx1, m.at(m.cx1, need));
            // The cells inside are painted in full: their bits, a word at a time.
            for (int x = m.cx0 + 1; x < m.cx1;) {
                const int n = std::min(64 - x % 64, m.cx1 - x);
                full[x / 64] |= (n == 64 ? ~0ull : ((1ull << n) - 1)) << (x % 64);
                x += n;
            }
        }
    }
    // Found from the top of the stack down; pieces of one command do not overlap.
    std::reverse(out.begin(), out.end());
}

SDL_Rect footprint(const DrawCmd& c, const SDL_Rect& output) {
    SDL_Rect area = whole_pixels(c.dst);
    if (c.kind == DrawCmd::Kind::CopyEx) {
        // Turned about its centre: the square round the circle through its corners.
        const float cx = c.dst.x + c.centre.x, cy = c.dst.y + c.centre.y;
        float r = 0;
        for (float x : {c.dst.x, c.dst.x + c.dst.w})
            for (float y : {c.dst.y, c.dst.y + c.dst.h}) r = std::max(r, std::hypot(x - cx, y - cy));
        area = {static_cast<int>(std::floor(cx - r)) - 1, static_cast<int>(std::floor(cy - r)) - 1,
                static_cast<int>(std::ceil(2 * r)) + 3, static_cast<int>(std::ceil(2 * r)) + 3};
    }
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&area, c.clip.w > 0 ? &c.clip : &output, &out) || !SDL_IntersectRect(&out, &output, &out))
        return {0, 0, 0, 0};
    return out;
}

namespace {

std::uint64_t hash_of(const DrawCmd& c) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto bits = [](auto v) {
        std::uint64_t b = 0;
        std::memcpy(&b, &v, sizeof v);
        return b;
    };
    mix(static_cast<std::uint64_t>(c.kind) | static_cast<std::uint64_t>(c.blend) << 8);
    mix(c.serial);
    mix(static_cast<std::uint64_t>(c.colour.r) | c.colour.g << 8 | c.colour.b << 16 | static_cast<std::uint64_t>(c.colour.a) << 24);
    for (int v : {c.clip.x, c.clip.y, c.clip.w, c.clip.h, c.src.x, c.src.y, c.src.w, c.src.h}) mix(static_cast<std::uint32_t>(v));
    for (float v : {c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.centre.x, c.centre.y}) mix(bits(v));
    mix(bits(c.angle));
    return h;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Adds r to a few rectangles: joined with one it overlaps, or kept apart
// while there are few; past kMaxAreas the two whose join grows least are joined.
void add_area(std::vector<SDL_Rect>& areas, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (SDL_HasIntersection(&areas[i], &r)) {
                r = joined(areas[i], r);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
                again = true;
                break;
            }
        }
    }
    areas.push_back(r);
    if (areas.size() <= kMaxAreas) return;
    std::size_t bi = 0, bj = 1;
    std::uint64_t best = ~0ull;
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            const std::uint64_t grow = area_of(joined(areas[i], areas[j])) - area_of(areas[i]) - area_of(areas[j]);
            if (grow < best) {
                best = grow;
                bi = i;
                bj = j;
            }
        }
    SDL_Rect u = joined(areas[bi], areas[bj]);
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bj));
    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bi));
    add_area(areas, u);
}

}  // namespace

bool changed_areas(const std::vector<DrawCmd>& before, const std::vector<DrawCmd>& now, int w, int h,
                   std::vector<SDL_Rect>& out) {
    out.clear();
    const SDL_Rect output{0, 0, w, h};
    // The areas are kept apart (overlapping ones are joined), so what they
    // cover is what would be drawn again: a picture that moves or grows a
    // little counts once, not once where it was and again where it is.
    const std::uint64_t most = area_of(output) / 2;
    auto few = [&] {
        std::uint64_t covered = 0;
        for (const SDL_Rect& a : out) covered += area_of(a);
        return covered <= most;
    };
    auto changed = [&](const DrawCmd& c) {
        add_area(out, footprint(c, output));
        return few();
    };
    // Commands both lists have in the same order are matched; each of the
    // rest changes what is under it. Where the lists part, the shorter way
    // to meet again is taken: commands of `before` taken away, or commands
    // of `now` put in (a little way ahead at most).
    constexpr std::size_t kLookAhead = 64;
    std::vector<std::uint64_t> old_hashes(before.size()), new_hashes(now.size());
    for (std::size_t i = 0; i < before.size(); ++i) old_hashes[i] = hash_of(before[i]);
    for (std::size_t i = 0; i < now.size(); ++i) new_hashes[i] = hash_of(now[i]);
    auto find = [](const std::vector<std::uint64_t>& hashes, const std::vector<DrawCmd>& list, std::size_t from,
                   std::uint64_t h, const DrawCmd& c) {
        for (std::size_t k = from; k < list.size() && k < from + kLookAhead; ++k)
            if (hashes[k] == h && list[k].same(c)) return k;
        return list.size();
    };
    std::size_t i = 0, j = 0;
    while (i < now.size() && j < before.size()) {
        if (new_hashes[i] == old_hashes[j] && now[i].same(before[j])) {
            ++i;
            ++j;
            continue;
        }
        const std::size_t k = find(old_hashes, before, j + 1, new_hashes[i], now[i]);
        const std::size_t m = find(new_hashes, now, i + 1, old_hashes[j], before[j]);
        if (k < before.size() && (m == now.size() || k - j <= m - i)) {
            for (; j < k; ++j)
                if (!changed(before[j])) return false;
        } else if (m < now.size()) {
            for (; i < m; ++i)
                if (!changed(now[i])) return false;
        } else {
            if (!changed(now[i++]) || !changed(before[j++])) return false;
        }
    }
    for (; i < now.size(); ++i)
        if (!changed(now[i])) return false;
    for (; j < before.size(); ++j)
        if (!changed(before[j])) return false;
    // A scaled or turned copy is drawn whole, never clipped by an area
    // (clipping it would move what it samples).
    for (bool grown = true; grown;) {
        grown = false;
        for (const DrawCmd& c : now) {
            if (one_to_one(c)) continue;
            const SDL_Rect f = footprint(c, output);
            for (const SDL_Rect& a : out) {
                SDL_Rect both;
                if (SDL_IntersectRect(&a, &f, &both) && !same_rect(both, f)) {
                    add_area(out, f);
                    grown = true;
                    break;
                }
            }
        }
    }
    return few();
}

}  // namespace rw::sdl
