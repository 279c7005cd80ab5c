/*
 * Overrides InitParameters to load this engine's fixed iteration, tolerance and beta values.
 */
#include "engine/deconv/VideoSRDeconvolutionEngine.h"

CVideoSRDeconvolutionEngine::~CVideoSRDeconvolutionEngine() {}

void CVideoSRDeconvolutionEngine::InitParameters() {
    m_nMaxIter = 50;
    m_dTolerance = 0.005;
    m_dBetaMax = 1048576.0;
    m_dBetaStart = 20.0;
    m_dBetaRate = 16.0;
}
