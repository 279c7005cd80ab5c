// Multi-scale deconvolution: the base result minus bilateral-smoothed
// detail layers taken from deconvolutions at doubled regularisation weights.
//
//   result = L0 - sum over used k of w[k] * (S(0.5 * (L0 - L[k+1]) + 0.5) - 0.5)
//
// with S the bilateral-grid filter and L[k+1] the deconvolution at
// lambda * 2^(k+1). A level whose weight is below 1e-10 in magnitude is
// skipped (its weight still doubles). Skipped slots of the returned copies
// hold zeros.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/deconv/BilateralGrid.h"
#include "engine/deconv/DeconvolutionEngine.h"
#include "platform/mathkit/mathkit.h"

namespace {

// A malloc'd copy of count doubles (a block of no elements for count 0).
double* CopyBlock(const double* from, size_t count) {
    double* to = static_cast<double*>(std::malloc(count * sizeof(double)));
    if (count != 0) std::memcpy(to, from, count * sizeof(double));
    return to;
}

bool LevelUsed(double layerWeight) { return std::fabs(layerWeight) >= 1e-10; }

}  // namespace

int CImageDeconvolutionEngine::DeconvolveMultiScale(double lambda, int /*unused1*/, int /*unused2*/, int levels,
                                                    double* layerWeights, int keep, double** smoothedDetails,
                                                    double** details, double** baseResult, double** levelResults) {
    // -1 asks for six levels; other counts below 1 do the base level alone.
    if (levels == -1) levels = 6;
    if (levels < 1) levels = 1;

    // Nothing to work on before Setup.
    if (m_pResult == nullptr) return 0;

    const size_t n = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    const int count = static_cast<int>(n);
    const size_t layers = static_cast<size_t>(levels - 1);

    double* L = static_cast<double*>(std::calloc(static_cast<size_t>(levels) * n, sizeof(double)));
    double* D = static_cast<double*>(std::calloc(layers * n + 1, sizeof(double)));
    double* half = static_cast<double*>(std::malloc(n * sizeof(double)));
    for (size_t i = 0; i < n; ++i) half[i] = 0.5;

    // The base result and one result per used level.
    Deconvolve(lambda);
    std::memcpy(L, m_pResult, n * sizeof(double));
    double v = 2.0 * lambda;
    for (size_t k = 0; k < layers; ++k) {
        if (LevelUsed(layerWeights[k])) {
            Deconvolve(v);
            std::memcpy(L + (k + 1) * n, m_pResult, n * sizeof(double));
        }
        v = 2.0 * v;
    }
    if (keep == 1) {
        *baseResult = CopyBlock(L, n);
        *levelResults = CopyBlock(L + n, layers * n);
    }

    // Detail layers, shifted into 0..1 around 0.5 for the filter.
    for (size_t k = 0; k < layers; ++k) {
        if (!LevelUsed(layerWeights[k])) continue;
        double* Dk = D + k * n;
        vdSub(count, L, L + (k + 1) * n, Dk);
        vdMul(count, Dk, half, Dk);
        vdAdd(count, Dk, half, Dk);
    }
    if (keep == 1) *details = CopyBlock(D, layers * n);

    // Smooth each detail layer under its own guidance and shift it back.
    double* T = static_cast<double*>(std::malloc(n * sizeof(double)));
    BilateralFilterParams params;
    params.input = nullptr;
    params.base = nullptr;
    params.output = T;
    params.width = m_nWidth;
    params.height = m_nHeight;
    params.reserved1 = 0.0;
    params.reserved2 = 1.0;
    params.spatialSigma = 3.0;
    params.rangeSigma = 0.2;
    params.reserved3 = 9.0;
    params.reserved4 = 7.0;
    for (size_t k = 0; k < layers; ++k) {
        if (!LevelUsed(layerWeights[k])) continue;
        double* Dk = D + k * n;
        params.input = Dk;
        params.base = Dk;
        BilateralFilterImage(&params);
        vdSub(count, T, half, T);
        std::memcpy(Dk, T, n * sizeof(double));
    }

    // The base result less the weighted smoothed layers.
    std::memcpy(m_pResult, L, n * sizeof(double));
    for (size_t k = 0; k < layers; ++k) {
        if (!LevelUsed(layerWeights[k])) continue;
        const double w = layerWeights[k];
        const double* Dk = D + k * n;
        for (size_t i = 0; i < n; ++i) m_pResult[i] = m_pResult[i] - w * Dk[i];
    }
    if (keep == 1) *smoothedDetails = CopyBlock(D, layers * n);

    std::free(L);
    std::free(D);
    std::free(half);
    std::free(T);
    return 0;
}
