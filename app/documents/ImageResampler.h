#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// How the image view turns the bitmap into screen pixels. The names are those the
// options store ("ImageViewResampler", "ImageViewKernel").
enum class TImageResampler : std::uint8_t { Draft, Kernel, Linear, Nearest };
enum class TImageKernel : std::uint8_t {
    Albrecht,
    Blackman,
    Box,
    Cosine,
    Cubic,
    Gaussian,
    Hamming,
    Hann,
    Hermite,
    Lanczos,
    Linear,
    Mitchell,
    Sinsh,
    Spline
};

struct TImageFilter {
    TImageResampler Resampler = TImageResampler::Linear;
    TImageKernel Kernel = TImageKernel::Linear; // used only by the Kernel resampler
    bool operator==(const TImageFilter&) const = default;
};

// An unknown resampler name gives the Linear resampler; an unknown kernel name the
// Linear kernel. Names compare without regard to case.
TImageFilter ImageFilterFromNames(const QString& AResampler, const QString& AKernel);

// The kernel's value at AX (in source pixels of a 1:1 scale) and its half width.
double ImageKernelValue(TImageKernel AKernel, double AX);
double ImageKernelSupport(TImageKernel AKernel);

// ASource scaled to ATarget with AFilter, as ARGB32 premultiplied. A large reduction is
// first averaged down to twice the target, so the kernel's cost follows the output
// size, not the source's; rows are worked on in parallel. An empty source or target
// gives a null image.
QImage ResampleImage(const QImage& ASource, const QSize& ATarget, const TImageFilter& AFilter);
