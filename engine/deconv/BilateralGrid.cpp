#include "engine/deconv/BilateralGrid.h"

#include <algorithm>

#include "engine/deconv/WarningStream.h"

namespace {

// The integer part of a non-negative quotient, as a cell count or index.
inline uint32_t Trunc(double q) { return static_cast<uint32_t>(q); }

// One [1 2 1]/4 pass along the axis whose neighbouring cells lie `step`
// apart: reads `src`, writes the interior cells of `dst`. Cells on the
// grid's outer faces are never written.
void BlurPass(const BilateralGrid& src, BilateralGrid& dst, size_t step) {
    const uint32_t nx = src.Nx(), ny = src.Ny(), nz = src.Nz();
    const std::vector<BilateralCell>& in = src.Cells();
    std::vector<BilateralCell>& out = dst.Cells();
    for (uint32_t i = 1; i + 1 < nx; ++i) {
        for (uint32_t j = 1; j + 1 < ny; ++j) {
            size_t at = src.Index(i, j, 1);
            for (uint32_t k = 1; k + 1 < nz; ++k, ++at) {
                const BilateralCell& c = in[at];
                const BilateralCell& before = in[at - step];
                const BilateralCell& after = in[at + step];
                out[at].value = 0.25 * (2.0 * c.value + (before.value + after.value));
                out[at].weight = 0.25 * (2.0 * c.weight + (before.weight + after.weight));
            }
        }
    }
}

}  // namespace

BilateralCell TrilinearInterpolate(const BilateralGrid& grid, double x, double y, double z) {
    const uint32_t x0 = std::min(Trunc(x), grid.Nx() - 1);
    const uint32_t y0 = std::min(Trunc(y), grid.Ny() - 1);
    const uint32_t z0 = std::min(Trunc(z), grid.Nz() - 1);
    const uint32_t x1 = std::min(x0 + 1, grid.Nx() - 1);
    const uint32_t y1 = std::min(y0 + 1, grid.Ny() - 1);
    const uint32_t z1 = std::min(z0 + 1, grid.Nz() - 1);
    // Fractions in single precision.
    const float ax = static_cast<float>(x - x0);
    const float ay = static_cast<float>(y - y0);
    const float az = static_cast<float>(z - z0);
    const double fx[2] = {1.0 - ax, ax};
    const double fy[2] = {1.0 - ay, ay};
    const double fz[2] = {1.0 - az, az};
    const uint32_t xs[2] = {x0, x1}, ys[2] = {y0, y1}, zs[2] = {z0, z1};

    BilateralCell sum{0.0, 0.0};
    // Corners in the order (x0,y0,z0), (x1,y0,z0), (x0,y1,z0), ... (x1,y1,z1).
    for (int c = 0; c < 8; ++c) {
        const int bx = c & 1, by = (c >> 1) & 1, bz = (c >> 2) & 1;
        const float w = static_cast<float>(fx[bx] * fy[by] * fz[bz]);
        const BilateralCell& cell = grid(xs[bx], ys[by], zs[bz]);
        sum.value += w * cell.value;
        sum.weight += w * cell.weight;
    }
    return sum;
}

BilateralGrid SplatBilateralGrid(const ColumnArray2D& input, const ColumnArray2D& base, double spatialSigma,
                                 double rangeSigma, double& minBase) {
    const uint32_t W = input.Width(), H = input.Height();
    const double s = spatialSigma, r = rangeSigma;

    const std::vector<double>& b = base.Data();
    const auto range = std::minmax_element(b.begin(), b.end());
    minBase = *range.first;
    const double maxBase = *range.second;

    const uint32_t nx = Trunc(double(W - 1) / s) + 5;
    const uint32_t ny = Trunc(double(H - 1) / s) + 5;
    const uint32_t nz = Trunc((maxBase - minBase) / r) + 5;

    BilateralGrid grid(nx, ny, nz);
    for (uint32_t x = 0; x < W; ++x) {
        for (uint32_t y = 0; y < H; ++y) {
            const uint32_t i = Trunc(x / s + 0.5) + 2;
            const uint32_t j = Trunc(y / s + 0.5) + 2;
            const uint32_t k = Trunc((base(x, y) - minBase) / r + 0.5) + 2;
            BilateralCell& cell = grid(i, j, k);
            cell.value += input(x, y);
            cell.weight += 1.0;
        }
    }
    return grid;
}

void BlurBilateralGrid(BilateralGrid& grid) {
    // Each pass swaps the storage first, so that the buffer holds the
    // previous pass's cells and the grid the buffer's zero faces.
    BilateralGrid buffer(grid.Nx(), grid.Ny(), grid.Nz());
    const size_t steps[3] = {size_t(grid.Ny()) * grid.Nz(), grid.Nz(), 1};
    for (size_t step : steps) {
        for (int pass = 0; pass < 2; ++pass) {
            grid.Swap(buffer);
            BlurPass(buffer, grid, step);
        }
    }
}

void BilateralGridFilter(const ColumnArray2D& input, const ColumnArray2D& base, double spatialSigma, double rangeSigma,
                         bool earlyDivision, ColumnArray2D& weight, ColumnArray2D& result) {
    const uint32_t W = input.Width(), H = input.Height();
    const double s = spatialSigma, r = rangeSigma;

    double minBase = 0.0;
    BilateralGrid grid = SplatBilateralGrid(input, base, s, r, minBase);
    BlurBilateralGrid(grid);

    result.Resize(W, H);
    if (!earlyDivision) weight.Resize(W, H);

    if (earlyDivision) {
        for (BilateralCell& cell : grid.Cells()) {
            const double f = cell.weight == 0.0 ? 1.0 : cell.weight;
            cell.value /= f;
            cell.weight /= f;
        }
    }

    // Slicing: the pixel's own, unrounded grid coordinates.
    for (uint32_t x = 0; x < W; ++x) {
        for (uint32_t y = 0; y < H; ++y) {
            const BilateralCell d = TrilinearInterpolate(grid, x / s + 2, y / s + 2, (base(x, y) - minBase) / r + 2);
            if (earlyDivision) {
                result(x, y) = d.value;
            } else {
                weight(x, y) = d.weight;  // first: weight may be result itself
                result(x, y) = d.value / d.weight;
            }
        }
    }
}

int BilateralFilterImage(const BilateralFilterParams* params) {
    const uint32_t W = static_cast<uint32_t>(params->width);
    const uint32_t H = static_cast<uint32_t>(params->height);
    ColumnArray2D input(W, H, 0.0), base(W, H, 0.0), result(W, H, 0.0);
    for (uint32_t y = 0; y < H; ++y) {
        for (uint32_t x = 0; x < W; ++x) {
            input(x, y) = params->input[size_t(y) * W + x];
            base(x, y) = params->base[size_t(y) * W + x];
        }
    }
    // The result also serves as the weight array: only the normalised
    // values remain in it.
    BilateralGridFilter(input, base, params->spatialSigma, params->rangeSigma, false, result, result);
    for (uint32_t y = 0; y < H; ++y)
        for (uint32_t x = 0; x < W; ++x) params->output[size_t(y) * W + x] = result(x, y);
    return 0;
}

// The diagnostic streams live with the filter, their only neighbour in the
// engine; defined in this order, warning is constructed first.
namespace Message {
Warning_stream warning(false, "warning : ");
Warning_stream fatal_error(true, "fatal error : ");
}  // namespace Message
