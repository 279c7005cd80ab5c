// Edge-preserving smoothing of a plane on a down-sampled bilateral grid.
//
// The grid has one cell per spatial sigma along x and y and one cell per
// range sigma along the value of a base plane. Every pixel is added into its
// cell (splatting), the grid is blurred by a [1 2 1]/4 kernel twice along
// each axis, and every pixel reads its result back by trilinear
// interpolation (slicing). With the input as its own base this is the
// ordinary bilateral filter; with another base it is a joint filter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Parameters of BilateralFilterImage; planes are row-major width x height.
struct BilateralFilterParams {
    double* input;        // plane to smooth
    double* base;         // plane that decides which pixels are alike; may be input
    double* output;       // receives the smoothed plane (caller's storage)
    int width;            // at least 1
    int height;           // at least 1
    double reserved1;     // not read
    double reserved2;     // not read
    double spatialSigma;  // pixels per grid cell along x and y, > 0
    double rangeSigma;    // base values per grid cell, > 0
    double reserved3;     // not read
    double reserved4;     // not read
};

// A plane of doubles stored column by column: element (x, y) at x * H + y.
class ColumnArray2D {
public:
    ColumnArray2D() = default;
    ColumnArray2D(uint32_t width, uint32_t height, double fill)
        : m_width(width), m_height(height), m_data(size_t(width) * height, fill) {}

    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    size_t Size() const { return m_data.size(); }

    // Gives the array a new extent; elements added are 0.0.
    void Resize(uint32_t width, uint32_t height) {
        m_width = width;
        m_height = height;
        m_data.resize(size_t(width) * height, 0.0);
    }

    double& operator()(uint32_t x, uint32_t y) { return m_data[size_t(x) * m_height + y]; }
    double operator()(uint32_t x, uint32_t y) const { return m_data[size_t(x) * m_height + y]; }
    const std::vector<double>& Data() const { return m_data; }

private:
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<double> m_data;
};

// One grid cell: the sum of the values splatted into it and their weight.
struct BilateralCell {
    double value;
    double weight;
};

// The three-dimensional grid: cell (i, j, k) at (i * ny + j) * nz + k.
class BilateralGrid {
public:
    BilateralGrid(uint32_t nx, uint32_t ny, uint32_t nz)
        : m_nx(nx), m_ny(ny), m_nz(nz), m_cells(size_t(nx) * ny * nz, BilateralCell{0.0, 0.0}) {}

    uint32_t Nx() const { return m_nx; }
    uint32_t Ny() const { return m_ny; }
    uint32_t Nz() const { return m_nz; }

    size_t Index(uint32_t i, uint32_t j, uint32_t k) const { return (size_t(i) * m_ny + j) * m_nz + k; }
    BilateralCell& operator()(uint32_t i, uint32_t j, uint32_t k) { return m_cells[Index(i, j, k)]; }
    const BilateralCell& operator()(uint32_t i, uint32_t j, uint32_t k) const { return m_cells[Index(i, j, k)]; }
    std::vector<BilateralCell>& Cells() { return m_cells; }
    const std::vector<BilateralCell>& Cells() const { return m_cells; }

    // Exchanges the cells of two grids of equal extents.
    void Swap(BilateralGrid& other) { m_cells.swap(other.m_cells); }

private:
    uint32_t m_nx, m_ny, m_nz;
    std::vector<BilateralCell> m_cells;
};

// The steps of the filter, in order.
// Splatting: a grid with two empty cells beyond the splatted ones on every
// side; each pixel adds (input, 1) to its nearest cell. minBase receives the
// smallest base value, the origin of the range axis.
BilateralGrid SplatBilateralGrid(const ColumnArray2D& input, const ColumnArray2D& base, double spatialSigma,
                                 double rangeSigma, double& minBase);
// Blurring: two [1 2 1]/4 passes along x, y and z, in this order; the outer
// faces of the grid are never written.
void BlurBilateralGrid(BilateralGrid& grid);

// Smooths input under the guidance of base (both W x H). With earlyDivision
// the grid is normalised before slicing and weight is left as it was;
// without it each pixel's interpolated weight goes to weight and the value
// divided by it to result. weight and result may be the same array.
void BilateralGridFilter(const ColumnArray2D& input, const ColumnArray2D& base, double spatialSigma, double rangeSigma,
                         bool earlyDivision, ColumnArray2D& weight, ColumnArray2D& result);

// Reads the (value, weight) pair at grid coordinates (x, y, z), each not
// negative; coordinates past the last index use the last cell.
BilateralCell TrilinearInterpolate(const BilateralGrid& grid, double x, double y, double z);

// Filters the row-major planes of params (see BilateralFilterParams) into
// params->output. Returns 0.
int BilateralFilterImage(const BilateralFilterParams* params);
