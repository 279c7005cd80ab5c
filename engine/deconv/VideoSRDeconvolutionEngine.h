// The deconvolution engine with the parameter set for video super-resolution
// (fewer, larger steps of beta and a looser tolerance than for still images).
#pragma once

#include "engine/deconv/DeconvolutionEngine.h"

class CVideoSRDeconvolutionEngine : public CImageDeconvolutionEngine {
public:
    CVideoSRDeconvolutionEngine() {}
    ~CVideoSRDeconvolutionEngine() override;
    void InitParameters() override;
};
