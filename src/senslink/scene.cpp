// The procedural slide: stained cells with dark textured nuclei, fibres and red discs on a
// bright field, a grey step wedge, colour patches and an orientation marker. Shapes carry their
// own soft edges and textures fade out below two pixels of the mode, so smaller modes look like
// an optical reduction of the fine frame instead of an aliased sample of it.

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "senslink/scene.h"

namespace lumo::sim {
namespace {

// Lattice side. It must stay a power of two, because lattice indices wrap with a mask of
// kNoiseSize − 1 rather than a modulo.
constexpr int kNoiseSize = 256;

// Smooth value noise over a seeded 256 x 256 lattice, wrapping.
class ValueNoise {
public:
    // Fills the lattice with uniform values in [0, 1) from a Mersenne Twister, so a given seed
    // always yields the same noise field.
    explicit ValueNoise(std::uint32_t seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (float& v : table_) {
            v = u(rng);
        }
    }
    // Bilinear blend of the four lattice values around (x, y), with eased fractions, so the result
    // stays in [0, 1) and has no creases along lattice lines. Example: at (2.5, 0) the eased tx is
    // 0.5 and ty is 0, giving the mean of row-0 entries 2 and 3.
    float operator()(float x, float y) const {
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        // Masking the int also wraps negative coordinates: floor(−1.2) = −2 becomes index 254.
        const int ix = static_cast<int>(fx) & (kNoiseSize - 1);
        const int iy = static_cast<int>(fy) & (kNoiseSize - 1);
        const int jx = (ix + 1) & (kNoiseSize - 1);
        const int jy = (iy + 1) & (kNoiseSize - 1);
        float tx = x - fx;
        float ty = y - fy;
        // Smoothstep 3t² − 2t³ has zero slope at both lattice points, which keeps the gradient
        // continuous across cells.
        tx = tx * tx * (3.0f - 2.0f * tx);
        ty = ty * ty * (3.0f - 2.0f * ty);
        const float a = table_[iy * kNoiseSize + ix];
        const float b = table_[iy * kNoiseSize + jx];
        const float c = table_[jy * kNoiseSize + ix];
        const float d = table_[jy * kNoiseSize + jx];
        const float top = a + (b - a) * tx;
        const float bottom = c + (d - c) * tx;
        return top + (bottom - top) * ty;
    }

private:
    std::array<float, kNoiseSize * kNoiseSize> table_;
};

// Optical densities in blue, green, red order.
using Density = std::array<float, 3>;
// Densities of every shape covering a pixel are summed in render, and only the total becomes
// transmission 10^−density, so overlapping shapes darken each other.
constexpr Density kBackground = {0.015f, 0.02f, 0.01f};
constexpr Density kCytoplasm = {0.20f, 0.45f, 0.07f};
constexpr Density kNucleus = {0.50f, 1.00f, 0.85f};
constexpr Density kRedDisc = {0.55f, 0.85f, 0.06f};
constexpr Density kFibre = {0.10f, 0.30f, 0.03f};
// Near black: transmission 10^−1.7 to 10^−1.9, about 2% down to 1.3%.
constexpr Density kMarker = {1.7f, 1.8f, 1.9f};

// Axis-aligned rectangle in fine pixels with one density; reserved areas reuse it with an empty
// density, for bounds only.
struct Box {
    float left, top, right, bottom;
    Density density;
};

// Ellipse with semi-axes ra along the rotated local x axis and rb across it, rotation given as
// cosine and sine. min/max hold a square bound of half-side ra + 4, used only to skip cells
// outside a render region.
struct Cell {
    float cx, cy, ra, rb, cosA, sinA;
    float nx, ny, nra, nrb;  // nucleus centre offset and radii (cell frame)
    float strength;
    float minX, minY, maxX, maxY;
};

struct Disc {
    float cx, cy, r, strength;
};

// A wavy band along x (or along y when `vertical`).
struct Fibre {
    // The band's centre across is base + slope·(t − from) + amp·sin(omega·t + phase) for t along
    // the band in [from, to]; halfWidth is measured perpendicular to that line.
    bool vertical;
    float base, slope, amp, omega, phase, halfWidth, strength, from, to;
};

float clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Weight of a texture octave of period `period` (fine pixels) at a mode scale: full while the
// period spans several mode pixels, gone below two.
float octaveWeight(float period, int scale) {
    // Reaches zero at period = scale and full weight at period = 3·scale. Example: the 9-pixel
    // fibre octave gives 4 → 1 at scale 1 and 9/12 − 0.5 = 0.25 at scale 6.
    return clamp01(period / (2.0f * scale) - 0.5f);
}

class Specimen final : public SceneSource {
public:
    // The noise lattice seed is a multiply-add of seed, so it differs from the placement
    // generator's while both stay fixed by seed; the same seed always rebuilds the same slide.
    explicit Specimen(std::uint32_t seed) : noise_(seed * 2654435761u + 12345u) {
        std::mt19937 rng(seed);
        build(rng);
    }

    void render(int scale, int left, int top, int right, int bottom, std::uint16_t* out,
                std::ptrdiff_t stride) const override;

private:
    void build(std::mt19937& rng);
    // Strict test of whether (x, y) lies within margin of any reserved area. build passes a
    // shape's radius, so only shapes whose centre plus radius reach an area are refused.
    bool reserved(float x, float y, float margin) const {
        for (const Box& r : reservedAreas_) {
            if (x > r.left - margin && x < r.right + margin && y > r.top - margin &&
                y < r.bottom + margin) {
                return true;
            }
        }
        return false;
    }

    ValueNoise noise_;
    std::vector<Cell> cells_;
    std::vector<Disc> discs_;
    std::vector<Fibre> fibres_;
    // Drawn last in render, over everything else. reservedAreas_ below only steers placement in
    // build and is never drawn.
    std::vector<Box> boxes_;
    std::vector<Box> reservedAreas_;
};

// Layout is generated once. The reserved areas are registered before cells and discs because their
// placement calls reserved(). Random draws happen in a fixed order, so reordering or adding any
// draw changes the whole slide for a seed.
void Specimen::build(std::mt19937& rng) {
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };

    // Orientation marker: an "F" with a dot, readable only one way round.
    const Density m = kMarker;
    // Stem, top bar, middle bar, then the dot, as left, top, right, bottom in fine pixels.
    boxes_.push_back({200, 150, 260, 560, m});
    boxes_.push_back({200, 150, 500, 210, m});
    boxes_.push_back({200, 320, 420, 380, m});
    boxes_.push_back({330, 480, 390, 540, m});
    reservedAreas_.push_back({150, 100, 560, 610, {}});

    // Grey step wedge and colour patches along the bottom edge.
    for (int i = 0; i < 10; ++i) {
        const float d = 0.17f * static_cast<float>(i);
        // Step i has density 0.17·i in every channel, so transmission runs from 100% down to about
        // 3% at i = 9. Steps are 180 wide with 20-pixel gaps, from 200..380 up to 1820..2000.
        boxes_.push_back({200.0f + 180.0f * i, 2700, 380.0f + 180.0f * i, 2950, {d, d, d}});
    }
    // Blue, green, red densities: the first three leave mostly red, green and blue light, while
    // the last three block one channel each and leave cyan, magenta and yellow.
    const Density patches[6] = {{1.1f, 1.1f, 0.05f},  {1.1f, 0.05f, 1.1f},  {0.05f, 1.1f, 1.1f},
                                {0.05f, 0.05f, 1.1f}, {0.05f, 1.1f, 0.05f}, {1.1f, 0.05f, 0.05f}};
    for (int i = 0; i < 6; ++i) {
        // 200-wide patches on a 240 pitch, from 2150..2350 to 3350..3550, all inside the reserved
        // band below.
        const float x = 2150.0f + 240.0f * i;
        boxes_.push_back({x, 2725, x + 200, 2925, patches[i]});
    }
    reservedAreas_.push_back({150, 2650, 3650, 3000, {}});

    // Fibres crossing the field.
    for (int i = 0; i < 10; ++i) {
        Fibre f{};
        // Every third fibre (i = 0, 3, 6, 9) runs vertically: four of the ten.
        f.vertical = i % 3 == 0;
        const float span = f.vertical ? kFineHeight : kFineWidth;
        const float across = f.vertical ? kFineWidth : kFineHeight;
        f.base = uni(0.05f, 0.95f) * across;
        f.slope = uni(-0.35f, 0.35f);
        f.amp = uni(20.0f, 120.0f);
        f.omega = uni(0.001f, 0.005f);
        f.phase = uni(0.0f, 6.28f);
        f.halfWidth = uni(3.0f, 8.0f);
        f.strength = uni(0.6f, 1.2f);
        f.from = uni(0.0f, 0.4f) * span;
        // to can reach 1.3·span, past the frame edge; render visits only pixels inside its region,
        // so the fibre simply runs off the frame.
        f.to = f.from + uni(0.4f, 0.9f) * span;
        fibres_.push_back(f);
    }

    // Cells, kept from overlapping much.
    for (int tries = 0; tries < 6000 && cells_.size() < 330; ++tries) {
        Cell c{};
        c.cx = uni(40.0f, kFineWidth - 40.0f);
        c.cy = uni(40.0f, kFineHeight - 40.0f);
        c.ra = uni(45.0f, 85.0f);
        c.rb = c.ra * uni(0.65f, 0.95f);
        if (reserved(c.cx, c.cy, c.ra)) {
            continue;
        }
        bool crowded = false;
        for (const Cell& o : cells_) {
            const float dx = o.cx - c.cx;
            const float dy = o.cy - c.cy;
            // Centres must be at least 85% of the summed major radii apart. Example: ra 60 and 50
            // need 93.5 fine pixels, so slight overlaps remain.
            const float near = 0.85f * (o.ra + c.ra);
            if (dx * dx + dy * dy < near * near) {
                crowded = true;
                break;
            }
        }
        if (crowded) {
            continue;
        }
        // Half a turn is enough, since an ellipse looks the same after a 180° rotation.
        const float a = uni(0.0f, 3.14159f);
        c.cosA = std::cos(a);
        c.sinA = std::sin(a);
        c.nra = c.rb * uni(0.35f, 0.55f);
        c.nrb = c.nra * uni(0.7f, 1.0f);
        // The offset is at most 30% of the slack between cell and nucleus radius on each local
        // axis, so the nucleus extent along each axis stays inside the cell.
        c.nx = uni(-0.3f, 0.3f) * (c.ra - c.nra);
        c.ny = uni(-0.3f, 0.3f) * (c.rb - c.nrb);
        c.strength = uni(0.7f, 1.3f);
        // Uses ra, the larger semi-axis (rb ≤ 0.95·ra), plus 4 fine pixels of soft-edge allowance.
        const float r = c.ra + 4.0f;
        c.minX = c.cx - r;
        c.maxX = c.cx + r;
        c.minY = c.cy - r;
        c.maxY = c.cy + r;
        cells_.push_back(c);
    }

    // Discs avoid only the reserved areas, not cells or each other, so they may overlap and their
    // densities add.
    for (int tries = 0; tries < 4000 && discs_.size() < 420; ++tries) {
        Disc d{uni(30.0f, kFineWidth - 30.0f), uni(30.0f, kFineHeight - 30.0f), uni(17.0f, 24.0f),
               uni(0.8f, 1.2f)};
        if (reserved(d.cx, d.cy, d.r)) {
            continue;
        }
        discs_.push_back(d);
    }
}

// Zeroes a density buffer for the region, adds background, fibres, cells with nuclei, discs and
// boxes in turn, then converts each sum to 16-bit transmission. Pixel centres are sampled at (x +
// 0.5)·scale in fine coordinates. out receives three values per pixel, in blue, green, red order,
// with rows stride elements apart.
void Specimen::render(int scale, int left, int top, int right, int bottom, std::uint16_t* out,
                      std::ptrdiff_t stride) const {
    const int w = right - left;
    const int h = bottom - top;
    if (w <= 0 || h <= 0) {
        return;
    }
    // thread_local gives each rendering thread its own reusable buffer; assign resizes and zeroes
    // it on every call.
    thread_local std::vector<float> od;
    od.assign(static_cast<std::size_t>(w) * h * 3, 0.0f);
    const float k = static_cast<float>(scale);
    // Soft-edge ramp width in fine pixels, 0.6 of a mode pixel but at least 0.8: 0.8 at scale 1
    // and 3.6 at scale 6.
    const float edge = std::max(0.8f, 0.6f * k);
    // Fine-frame extent of the region.
    const float u0 = left * k, u1 = right * k, v0 = top * k, v1 = bottom * k;
    const auto centreU = [&](int x) { return (static_cast<float>(x) + 0.5f) * k; };
    const auto centreV = [&](int y) { return (static_cast<float>(y) + 0.5f) * k; };
    const auto cell = [&](int x, int y) { return &od[(static_cast<std::size_t>(y) * w + x) * 3]; };

    // Bright field with a gentle unevenness of the mounting medium.
    for (int y = 0; y < h; ++y) {
        const float v = centreV(top + y);
        float* o = cell(0, y);
        for (int x = 0; x < w; ++x, o += 3) {
            // Offsets shift this lookup away from the other lookups into the same shared lattice;
            // the 380-pixel period gives a slow unevenness.
            const float n =
                noise_(centreU(left + x) * (1.0f / 380.0f) + 17.0f, v * (1.0f / 380.0f));
            // Scales the background by 0.6 to 1.4.
            const float f = 0.6f + 0.8f * n;
            o[0] = kBackground[0] * f;
            o[1] = kBackground[1] * f;
            o[2] = kBackground[2] * f;
        }
    }

    const float fibreTex = octaveWeight(9.0f, scale);
    for (const Fibre& f : fibres_) {
        const float alongLo = f.vertical ? v0 : u0;
        const float alongHi = f.vertical ? v1 : u1;
        // Skips fibres whose [from, to] misses the region along their length.
        if (f.to < alongLo || f.from > alongHi) {
            continue;
        }
        const int n = f.vertical ? h : w;
        for (int i = 0; i < n; ++i) {
            const float t = f.vertical ? centreV(top + i) : centreU(left + i);
            if (t < f.from || t > f.to) {
                continue;
            }
            const float centre =
                f.base + f.slope * (t - f.from) + f.amp * std::sin(f.omega * t + f.phase);
            // Derivative of the centre line. Dividing by cosine widens the run on steep stretches;
            // example: slope 1 gives cosine 0.707, so halfWidth 5 and edge 0.8 reach about 8.2.
            const float slope = f.slope + f.amp * f.omega * std::cos(f.omega * t + f.phase);
            const float cosine = 1.0f / std::sqrt(1.0f + slope * slope);
            const float reach = (f.halfWidth + edge) / cosine;
            const int m = f.vertical ? w : h;
            const int origin = f.vertical ? left : top;
            // Converts the reach to region indices on the across axis, clamped to [0, m).
            int j0 = static_cast<int>(std::floor((centre - reach) / k)) - origin;
            int j1 = static_cast<int>(std::ceil((centre + reach) / k)) - origin;
            j0 = std::max(j0, 0);
            j1 = std::min(j1, m);
            for (int j = j0; j < j1; ++j) {
                const float across = (static_cast<float>(origin + j) + 0.5f) * k;
                const float d = std::fabs(across - centre) * cosine - f.halfWidth;
                // Coverage is 1 deeper than half an edge inside the band, 0.5 on its border, and 0
                // beyond half an edge outside.
                const float cov = clamp01(0.5f - d / edge);
                if (cov <= 0.0f) {
                    continue;
                }
                const float tex =
                    1.0f + fibreTex * 0.6f * (noise_(t * 0.02f, across * 0.11f + 91.0f) - 0.5f);
                // For vertical fibres i is the row and j the column; for horizontal ones it is the
                // reverse.
                float* o = f.vertical ? cell(j, i) : cell(i, j);
                const float s = cov * f.strength * tex;
                o[0] += kFibre[0] * s;
                o[1] += kFibre[1] * s;
                o[2] += kFibre[2] * s;
            }
        }
    }

    const float cytoCoarse = octaveWeight(26.0f, scale);
    const float cytoFine = octaveWeight(6.0f, scale);
    const float chromCoarse = octaveWeight(10.0f, scale);
    const float chromFine = octaveWeight(3.2f, scale);
    for (const Cell& c : cells_) {
        if (c.maxX < u0 || c.minX > u1 || c.maxY < v0 || c.minY > v1) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(c.minX / k)) - left);
        const int x1 = std::min(w, static_cast<int>(std::ceil(c.maxX / k)) + 1 - left);
        const int y0 = std::max(0, static_cast<int>(std::floor(c.minY / k)) - top);
        const int y1 = std::min(h, static_cast<int>(std::ceil(c.maxY / k)) + 1 - top);
        // q is the squared normalised radius, so (sqrt(q) − 1)·rb approximates the distance
        // outside the border in fine pixels, exactly so along the minor axis. outer skips pixels
        // more than one edge beyond the border, where coverage is already 0.
        const float rmin = c.rb;
        const float outer = (1.0f + edge / rmin) * (1.0f + edge / rmin);
        for (int y = y0; y < y1; ++y) {
            const float dv = centreV(top + y) - c.cy;
            float* o = cell(x0, y);
            for (int x = x0; x < x1; ++x, o += 3) {
                const float u = centreU(left + x);
                const float du = u - c.cx;
                // Rotates the offset into the cell frame: lx along the ra axis, ly along rb.
                const float lx = du * c.cosA + dv * c.sinA;
                const float ly = -du * c.sinA + dv * c.cosA;
                const float q = (lx * lx) / (c.ra * c.ra) + (ly * ly) / (c.rb * c.rb);
                if (q >= outer) {
                    continue;
                }
                const float v = c.cy + dv;
                const float cov = clamp01(0.5f - (std::sqrt(q) - 1.0f) * rmin / edge);
                float tex = 1.0f;
                // An octave whose weight is 0 is skipped entirely, saving noise lookups at coarse
                // scales.
                if (cytoCoarse > 0.0f) {
                    tex +=
                        0.5f * cytoCoarse * (noise_(u * (1.0f / 26.0f), v * (1.0f / 26.0f)) - 0.5f);
                }
                if (cytoFine > 0.0f) {
                    tex += 0.7f * cytoFine *
                           (noise_(u * (1.0f / 6.0f) + 53.0f, v * (1.0f / 6.0f)) - 0.5f);
                }
                const float s = cov * c.strength * tex;
                o[0] += kCytoplasm[0] * s;
                o[1] += kCytoplasm[1] * s;
                o[2] += kCytoplasm[2] * s;

                // The nucleus is tested only for pixels that passed the cell's outer test, and its
                // density adds on top of the cytoplasm.
                const float nx = lx - c.nx;
                const float ny = ly - c.ny;
                const float nq = (nx * nx) / (c.nra * c.nra) + (ny * ny) / (c.nrb * c.nrb);
                const float nOuter = (1.0f + edge / c.nrb) * (1.0f + edge / c.nrb);
                if (nq >= nOuter) {
                    continue;
                }
                const float ncov = clamp01(0.5f - (std::sqrt(nq) - 1.0f) * c.nrb / edge);
                float chrom = 1.0f;
                if (chromCoarse > 0.0f) {
                    chrom += 0.6f * chromCoarse * (noise_(u * 0.1f + 7.0f, v * 0.1f + 3.0f) - 0.5f);
                }
                if (chromFine > 0.0f) {
                    chrom += 0.9f * chromFine *
                             (noise_(u * (1.0f / 3.2f) + 29.0f, v * (1.0f / 3.2f)) - 0.5f);
                }
                const float ns = ncov * c.strength * chrom;
                o[0] += kNucleus[0] * ns;
                o[1] += kNucleus[1] * ns;
                o[2] += kNucleus[2] * ns;
            }
        }
    }

    for (const Disc& d : discs_) {
        const float r = d.r + edge;
        if (d.cx + r < u0 || d.cx - r > u1 || d.cy + r < v0 || d.cy - r > v1) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor((d.cx - r) / k)) - left);
        const int x1 = std::min(w, static_cast<int>(std::ceil((d.cx + r) / k)) + 1 - left);
        const int y0 = std::max(0, static_cast<int>(std::floor((d.cy - r) / k)) - top);
        const int y1 = std::min(h, static_cast<int>(std::ceil((d.cy + r) / k)) + 1 - top);
        for (int y = y0; y < y1; ++y) {
            const float dv = centreV(top + y) - d.cy;
            float* o = cell(x0, y);
            for (int x = x0; x < x1; ++x, o += 3) {
                const float du = centreU(left + x) - d.cx;
                const float dist = std::sqrt(du * du + dv * dv);
                const float cov = clamp01(0.5f - (dist - d.r) / edge);
                if (cov <= 0.0f) {
                    continue;
                }
                // Paler centre of a biconcave disc.
                const float rr = dist / d.r;
                // 0.55 for rr ≤ 0.15, rising linearly to 1 at rr ≥ 0.65; example: rr 0.4 gives
                // 0.775.
                const float pallor = 0.55f + 0.45f * clamp01((rr - 0.15f) / 0.5f);
                const float s = cov * d.strength * pallor;
                o[0] += kRedDisc[0] * s;
                o[1] += kRedDisc[1] * s;
                o[2] += kRedDisc[2] * s;
            }
        }
    }

    // Each side ramps independently, and coverage is the product of four ramps, so corners come
    // out softened.
    for (const Box& b : boxes_) {
        if (b.right + edge < u0 || b.left - edge > u1 || b.bottom + edge < v0 ||
            b.top - edge > v1) {
            continue;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor((b.left - edge) / k)) - left);
        const int x1 = std::min(w, static_cast<int>(std::ceil((b.right + edge) / k)) + 1 - left);
        const int y0 = std::max(0, static_cast<int>(std::floor((b.top - edge) / k)) - top);
        const int y1 = std::min(h, static_cast<int>(std::ceil((b.bottom + edge) / k)) + 1 - top);
        for (int y = y0; y < y1; ++y) {
            const float v = centreV(top + y);
            const float cy =
                clamp01(0.5f + (v - b.top) / edge) * clamp01(0.5f + (b.bottom - v) / edge);
            float* o = cell(x0, y);
            for (int x = x0; x < x1; ++x, o += 3) {
                const float u = centreU(left + x);
                const float cov =
                    cy * clamp01(0.5f + (u - b.left) / edge) * clamp01(0.5f + (b.right - u) / edge);
                o[0] += b.density[0] * cov;
                o[1] += b.density[1] * cov;
                o[2] += b.density[2] * cov;
            }
        }
    }

    // Transmission = 10^-density, through a table in steps of 1/1024.
    static const std::vector<std::uint16_t> transmission = [] {
        std::vector<std::uint16_t> t(4097);
        for (int i = 0; i <= 4096; ++i) {
            t[i] = static_cast<std::uint16_t>(std::lround(65535.0 * std::pow(10.0, -i / 1024.0)));
        }
        return t;
    }();
    for (int y = 0; y < h; ++y) {
        const float* o = cell(0, y);
        // out points at the region's top-left pixel, and stride counts uint16 elements.
        std::uint16_t* dst = out + y * stride;
        for (int i = 0; i < w * 3; ++i) {
            const float d = o[i] * 1024.0f;
            // Rounds to the nearest step; negative sums map to full transmission, and sums of 4 or
            // more map to the last entry.
            const int idx = d <= 0.0f ? 0 : (d >= 4096.0f ? 4096 : static_cast<int>(d + 0.5f));
            dst[i] = transmission[idx];
        }
    }
}

// Scale is ignored. The level is clamped to [0, 1] and scaled, so 0.5 gives 32768 in every
// channel.
class Flat final : public SceneSource {
public:
    explicit Flat(double level)
        : value_(static_cast<std::uint16_t>(std::lround(std::clamp(level, 0.0, 1.0) * 65535.0))) {}
    void render(int, int left, int top, int right, int bottom, std::uint16_t* out,
                std::ptrdiff_t stride) const override {
        for (int y = top; y < bottom; ++y, out += stride) {
            std::fill(out, out + (right - left) * 3, value_);
        }
    }

private:
    std::uint16_t value_;
};

class Gradient final : public SceneSource {
public:
    void render(int scale, int left, int top, int right, int bottom, std::uint16_t* out,
                std::ptrdiff_t stride) const override {
        for (int y = top; y < bottom; ++y, out += stride) {
            std::uint16_t* o = out;
            for (int x = left; x < right; ++x, o += 3) {
                // A ramp over fine-frame x, the same for every row and channel, so every mode
                // shows the same ramp.
                const double u = (x + 0.5) * scale / kFineWidth;
                o[0] = o[1] = o[2] = static_cast<std::uint16_t>(std::lround(u * 65535.0));
            }
        }
    }
};

}  // namespace

// Specimen places its whole layout in the constructor; later render calls only read it.
std::unique_ptr<SceneSource> makeSpecimen(std::uint32_t seed) {
    return std::make_unique<Specimen>(seed);
}
std::unique_ptr<SceneSource> makeFlat(double level) {
    return std::make_unique<Flat>(level);
}
std::unique_ptr<SceneSource> makeGradient() {
    return std::make_unique<Gradient>();
}

// Resets out to the job rectangle, with negative sizes taken as 0. Rows are split into bands of
// about 65536 pixels, which the calling thread and at most one helper claim through an atomic
// counter. Example: width 1000 gives 65-row bands, so 600 rows make 10 bands.
bool renderRegion(const SceneSource& scene, const RegionJob& job, RadianceBuffer& out) {
    const int w = job.right - job.left;
    const int h = job.bottom - job.top;
    out.reset(job.left, job.top, std::max(w, 0), std::max(h, 0));
    if (w <= 0 || h <= 0) {
        return true;
    }
    // Bands small enough that a cancel is noticed within a few milliseconds.
    const int bandRows = std::max(1, 65536 / w);
    const int bands = (h + bandRows - 1) / bandRows;
    // next hands each band index out once; done counts finished bands from both threads; stop
    // tells the helper to quit.
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    const auto work = [&] {
        // The helper never polls cancelled itself; it sees only stop, checked before each claimed
        // band.
        for (int b = next.fetch_add(1); b < bands && !stop.load(); b = next.fetch_add(1)) {
            const int y0 = job.top + b * bandRows;
            const int y1 = std::min(job.bottom, y0 + bandRows);
            scene.render(job.scale, job.left, y0, job.right, y1, out.row(y0), out.stride());
            done.fetch_add(1);
        }
    };
    std::thread helper;
    // At most one helper, whatever job.threads asks for, and none for a single band.
    if (job.threads > 1 && bands > 1) {
        helper = std::thread(work);
    }
    // The calling thread renders too and is the one that asks about cancelling.
    for (int b = next.fetch_add(1); b < bands; b = next.fetch_add(1)) {
        // The band just claimed is left unrendered on cancel, and the helper stops after its
        // current band.
        if (job.cancelled && job.cancelled()) {
            stop = true;
            break;
        }
        const int y0 = job.top + b * bandRows;
        const int y1 = std::min(job.bottom, y0 + bandRows);
        scene.render(job.scale, job.left, y0, job.right, y1, out.row(y0), out.stride());
        // done includes the helper's bands, so successive progress values can skip numbers.
        const int d = done.fetch_add(1) + 1;
        if (job.progress) {
            job.progress(d, bands);
        }
    }
    // The join must come before returning, because work captures these locals by reference.
    if (helper.joinable()) {
        helper.join();
    }
    // false only when the calling thread saw cancellation; some bands of out may then be left
    // unrendered.
    return !stop.load();
}

}  // namespace lumo::sim
