// Plane and spectrum types of the engine.
//
// A plane (RealImage) is width x height doubles, row-major, row 0 first: the
// sample in column x and row y is element y * width + x. Image planes hold
// byte / 255.
//
// A spectrum (ComplexSpectrum) is an array of complex elements, each two
// doubles, the real part first. ComplexValue is the same type as FFTW's
// fftw_complex, so spectra pass to and from the transform library without
// conversion. A spectrum is either full (width x height elements) or a half
// spectrum (height rows of width / 2 + 1 elements, one after another), as a
// real-to-complex transform of a width x height plane writes it.
#pragma once

typedef double ComplexValue[2];

typedef double* RealImage;
typedef ComplexValue* ComplexSpectrum;

// A small normalised blur kernel: width x height samples, row-major.
struct BlurKernel {
    double* data;
    int width;
    int height;
};
