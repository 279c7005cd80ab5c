#include "engine/deconv/DeconvolutionEngine.h"

int CImageDeconvolutionEngine::DeconvolveMultiScale(double, int, int, int, double*, int, double**,
                                                    double**, double**, double**)
{
    // filled in with the multi-scale deconvolution
    return 0;
}
