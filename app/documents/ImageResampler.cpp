/*
 * Scales images, either through Qt's own scaling or with a choice of filter kernels computed here.
 * For a kernel, the image may first be averaged down by whole blocks; then weights are worked out
 * once per target column and row, and applied in a horizontal and a vertical pass. The passes work
 * on premultiplied 32-bit pixels with integer weights, and split their rows among threads that
 * write to separate rows of the output.
 */
#include "app/documents/ImageResampler.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Weights are integers with 14 fractional bits, so 1.0 is 16384. A full channel gives 255 * 16384
// = 4177920, which leaves an int ample room for the overshoot of negative weights.
constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

// Both tables must keep the order of their enums, because ImageFilterFromNames casts the index
// found here straight to the enum value.
const std::array<const char*, 4> ResamplerNames = { "Draft", "Kernel", "Linear", "Nearest" };
const std::array<const char*, 14> KernelNames = { "Albrecht", "Blackman", "Box", "Cosine", "Cubic", "Gaussian",
    "Hamming", "Hann", "Hermite", "Lanczos", "Linear", "Mitchell", "Sinsh", "Spline" };

template <std::size_t N> int IndexOfName(const std::array<const char*, N>& ANames, const QString& AName)
{
    for (std::size_t i = 0; i < N; ++i)
        if (AName.trimmed().compare(QLatin1String(ANames[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

double Sinc(double AX)
{
    // At zero the quotient would be 0/0; its limit is 1.
    if (AX == 0)
        return 1;
    const double x = M_PI * AX;
    return std::sin(x) / x;
}

// The cubic family by its two parameters (B, C): B 1, C 0 the B-spline, 1/3 and 1/3
// Mitchell's filter.
double BCCubic(double AX, double AB, double AC)
{
    // The kernel is even, so the distance is enough. The two pieces meet at 1: with B 1 and C 0
    // both give 1/6 there.
    const double x = std::abs(AX);
    if (x < 1)
        return ((12 - 9 * AB - 6 * AC) * x * x * x + (-18 + 12 * AB + 6 * AC) * x * x + (6 - 2 * AB)) / 6;
    if (x < 2)
        return ((-AB - 6 * AC) * x * x * x + (6 * AB + 30 * AC) * x * x + (-12 * AB - 48 * AC) * x + (8 * AB + 24 * AC))
            / 6;
    return 0;
}

// Windowed sinc kernels are three pixels wide.
constexpr double SincWidth = 3;

// The run of neighbouring source pixels that makes up one target pixel: Weights[k] belongs to
// source pixel First + k.
struct TContribution {
    int First = 0;
    std::vector<int> Weights; // fixed point, summing to WeightOne
};

// Works out the weights along one axis, for ASource pixels becoming ATarget; both must be above
// zero. For 4 pixels to 2 with the Linear kernel, the scale is 0.5 and the support 1 / 0.5 = 2.
// Target pixel 0 has its centre at 0.5 and reads source pixels 0 to 3 with raw weights 0.75, 0.75,
// 0.25 and 0.
std::vector<TContribution> Contributions(int ASource, int ATarget, TImageKernel AKernel)
{
    const double scale = double(ATarget) / ASource;
    const double filterScale = std::min(scale, 1.0); // a reduction widens the kernel
    const double support = ImageKernelSupport(AKernel) / filterScale;
    std::vector<TContribution> result(static_cast<std::size_t>(ATarget));
    std::vector<double> weights;
    for (int i = 0; i < ATarget; ++i) {
        // Pixel centres lie at half positions, hence the two halves: without them the result would
        // be shifted against the source.
        const double center = (i + 0.5) / scale - 0.5;
        // The range is cut at the image's edges. Dividing by the sum of the weights that remain
        // makes up for the missing ones, so borders don't darken.
        const int left = std::max(0, int(std::floor(center - support)));
        const int right = std::min(ASource - 1, int(std::ceil(center + support)));
        weights.clear();
        double sum = 0;
        for (int j = left; j <= right; ++j) {
            const double w = ImageKernelValue(AKernel, (j - center) * filterScale);
            weights.push_back(w);
            sum += w;
        }
        TContribution& c = result[std::size_t(i)];
        c.First = left;
        if (std::abs(sum) < 1e-9) { // a kernel narrower than the pixel grid: the nearest pixel
            c.First = std::clamp(int(std::lround(center)), 0, ASource - 1);
            c.Weights = { WeightOne };
            continue;
        }
        c.Weights.resize(weights.size());
        int total = 0;
        std::size_t largest = 0;
        for (std::size_t k = 0; k < weights.size(); ++k) {
            c.Weights[k] = int(std::lround(weights[k] / sum * WeightOne));
            total += c.Weights[k];
            if (c.Weights[k] > c.Weights[largest])
                largest = k;
        }
        // In the example of 4 pixels to 2, the weights round to 7022, 7022, 2341 and 0, which is
        // 16385 in total; the first of the largest drops to 7021. An inexact sum would slightly
        // change the brightness of flat areas.
        c.Weights[largest] += WeightOne - total; // rounding goes to the centre, keeping the sum exact
    }
    return result;
}

// Turns four weighted sums, ordered blue, green, red, alpha, back into a pixel. Adding half of
// WeightOne before the shift rounds to the nearest value, and the clamp catches sums that negative
// weights pushed below 0 or above 255.
inline uint32_t Pack(const int (&AAcc)[4])
{
    int ch[4];
    for (int k = 0; k < 4; ++k)
        ch[k] = std::clamp((AAcc[k] + WeightOne / 2) >> WeightBits, 0, 255);
    // Premultiplied: no colour above its alpha (negative lobes can overshoot).
    const int a = ch[3];
    return (uint32_t(a) << 24) | (uint32_t(std::min(ch[2], a)) << 16) | (uint32_t(std::min(ch[1], a)) << 8)
        | uint32_t(std::min(ch[0], a));
}

// Calls AWork(from, to) on ranges that together cover 0 to ACount once, and returns when all are
// done. AWork runs on several threads at a time, so it may write only to the rows of its range.
// With 4 threads, 100 rows become four ranges of 25; fewer than 32 rows stay on the calling
// thread, as a chunk should have at least 16.
template <typename TWork> void ParallelRows(int ACount, const TWork& AWork)
{
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    const int chunks = std::min(threads, std::max(1, ACount / 16));
    if (chunks <= 1) {
        AWork(0, ACount);
        return;
    }
    std::vector<std::thread> pool;
    const int step = (ACount + chunks - 1) / chunks;
    for (int from = step; from < ACount; from += step)
        pool.emplace_back([&AWork, from, step, ACount] { AWork(from, std::min(ACount, from + step)); });
    // The calling thread takes the first range itself. The joins below must come before the
    // return, since the threads use AWork by reference.
    AWork(0, std::min(ACount, step));
    for (std::thread& t : pool)
        t.join();
}

// Filtering the two axes one after the other costs the sum of the two weight counts per pixel
// rather than their product. The source must have 32-bit pixels, because its rows are read as
// uint32_t.
QImage KernelResample(const QImage& ASource, const QSize& ATarget, TImageKernel AKernel)
{
    const int sw = ASource.width(), sh = ASource.height();
    const int tw = ATarget.width(), th = ATarget.height();
    const std::vector<TContribution> horizontal = Contributions(sw, tw, AKernel);
    const std::vector<TContribution> vertical = Contributions(sh, th, AKernel);

    // The intermediate image has the target's width but still the source's height. The vertical
    // pass reads rows that other ranges of the first pass may have written, so it starts only
    // after the first has finished.
    QImage across(tw, sh, QImage::Format_ARGB32_Premultiplied);
    ParallelRows(sh, [&](int AFrom, int ATo) {
        for (int y = AFrom; y < ATo; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(ASource.constScanLine(y));
            auto* out = reinterpret_cast<uint32_t*>(across.scanLine(y));
            for (int x = 0; x < tw; ++x) {
                const TContribution& c = horizontal[std::size_t(x)];
                int acc[4] = { 0, 0, 0, 0 };
                const uint32_t* p = in + c.First;
                for (const int w : c.Weights) {
                    const uint32_t px = *p++;
                    acc[0] += w * int(px & 0xFF);
                    acc[1] += w * int((px >> 8) & 0xFF);
                    acc[2] += w * int((px >> 16) & 0xFF);
                    acc[3] += w * int(px >> 24);
                }
                out[x] = Pack(acc);
            }
        }
    });

    QImage result(tw, th, QImage::Format_ARGB32_Premultiplied);
    ParallelRows(th, [&](int AFrom, int ATo) {
        // Each range has its own sums, four per target column, reused from row to row.
        std::vector<int> acc(std::size_t(tw) * 4);
        for (int y = AFrom; y < ATo; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            const TContribution& c = vertical[std::size_t(y)];
            // Whole source rows are added one at a time instead of walking down each column, which
            // keeps the memory access sequential.
            for (std::size_t k = 0; k < c.Weights.size(); ++k) {
                const int w = c.Weights[k];
                const auto* in = reinterpret_cast<const uint32_t*>(across.constScanLine(c.First + int(k)));
                int* a = acc.data();
                for (int x = 0; x < tw; ++x, a += 4) {
                    const uint32_t px = in[x];
                    a[0] += w * int(px & 0xFF);
                    a[1] += w * int((px >> 8) & 0xFF);
                    a[2] += w * int((px >> 16) & 0xFF);
                    a[3] += w * int(px >> 24);
                }
            }
            auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
            for (int x = 0; x < tw; ++x) {
                const int px[4] = { acc[std::size_t(x) * 4], acc[std::size_t(x) * 4 + 1], acc[std::size_t(x) * 4 + 2],
                    acc[std::size_t(x) * 4 + 3] };
                out[x] = Pack(px);
            }
        }
    });
    return result;
}

// Each AFactor x AFactor block averaged into one pixel (the last partial row and column
// of blocks are left out): a cheap first step of a large reduction.
QImage BoxReduce(const QImage& ASource, int AFactor)
{
    // The division drops the remainder: a width of 10 with a factor of 3 gives 3 blocks and leaves
    // out the last column. AFactor must not exceed either side, or the result would be empty.
    const int w = ASource.width() / AFactor, h = ASource.height() / AFactor;
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    const int area = AFactor * AFactor;
    ParallelRows(h, [&](int AFrom, int ATo) {
        std::vector<int> acc(std::size_t(w) * 4);
        for (int y = AFrom; y < ATo; ++y) {
            std::fill(acc.begin(), acc.end(), 0);
            for (int r = 0; r < AFactor; ++r) {
                const auto* in = reinterpret_cast<const uint32_t*>(ASource.constScanLine(y * AFactor + r));
                int* a = acc.data();
                for (int x = 0; x < w; ++x, a += 4)
                    for (int c = 0; c < AFactor; ++c) {
                        const uint32_t px = *in++;
                        a[0] += int(px & 0xFF);
                        a[1] += int((px >> 8) & 0xFF);
                        a[2] += int((px >> 16) & 0xFF);
                        a[3] += int(px >> 24);
                    }
            }
            auto* out = reinterpret_cast<uint32_t*>(result.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const int* a = acc.data() + std::size_t(x) * 4;
                // Half the area is added to round to the nearest value: with a factor of 2, a sum
                // of 10 gives (10 + 2) / 4 = 3. The weights are equal and positive, so no clamp is
                // needed as in Pack.
                out[x] = (uint32_t((a[3] + area / 2) / area) << 24) | (uint32_t((a[2] + area / 2) / area) << 16)
                    | (uint32_t((a[1] + area / 2) / area) << 8) | uint32_t((a[0] + area / 2) / area);
            }
        }
    });
    return result;
}

} // namespace

TImageFilter ImageFilterFromNames(const QString& AResampler, const QString& AKernel)
{
    TImageFilter filter;
    const int resampler = IndexOfName(ResamplerNames, AResampler);
    // IndexOfName gives -1 for an unknown name, which must not reach the cast.
    filter.Resampler = resampler < 0 ? TImageResampler::Linear : TImageResampler(resampler);
    const int kernel = IndexOfName(KernelNames, AKernel);
    filter.Kernel = kernel < 0 ? TImageKernel::Linear : TImageKernel(kernel);
    return filter;
}

double ImageKernelSupport(TImageKernel AKernel)
{
    switch (AKernel) {
    case TImageKernel::Box:
        return 0.5;
    case TImageKernel::Linear:
    case TImageKernel::Cosine:
    case TImageKernel::Hermite:
        return 1;
    case TImageKernel::Cubic:
    case TImageKernel::Mitchell:
    case TImageKernel::Spline:
    case TImageKernel::Gaussian:
    case TImageKernel::Sinsh:
        return 2;
    // The windowed sinc kernels: Albrecht, Blackman, Hamming, Hann and Lanczos.
    default:
        return SincWidth;
    }
}

// The values need not add up to 1, as Contributions divides by their sum. A new kernel needs its
// half width in ImageKernelSupport too, since everything beyond that is cut to 0 here.
double ImageKernelValue(TImageKernel AKernel, double AX)
{
    const double x = std::abs(AX);
    if (x > ImageKernelSupport(AKernel))
        return 0;
    // Runs from 0 at the centre to pi at the kernel's edge, where the Hann window reaches 0 and
    // the Hamming window still has 0.54 - 0.46 = 0.08.
    const double w = M_PI * x / SincWidth; // the window's phase for the sinc kernels
    switch (AKernel) {
    case TImageKernel::Box:
        return 1;
    case TImageKernel::Linear:
        return 1 - x;
    case TImageKernel::Cosine:
        return (std::cos(M_PI * x) + 1) / 2;
    case TImageKernel::Hermite:
        return (2 * x - 3) * x * x + 1;
    case TImageKernel::Cubic: {
        // Both pieces give 0 at distance 1, and the outer one 0 again at 2, so at a scale of 1:1 a
        // source pixel keeps its own value.
        constexpr double a = -0.5;
        return x < 1 ? (a + 2) * x * x * x - (a + 3) * x * x + 1 : a * x * x * x - 5 * a * x * x + 8 * a * x - 4 * a;
    }
    case TImageKernel::Mitchell:
        return BCCubic(x, 1.0 / 3, 1.0 / 3);
    case TImageKernel::Spline:
        return BCCubic(x, 1, 0);
    case TImageKernel::Gaussian:
        return std::exp(-2 * x * x);
    case TImageKernel::Sinsh:
        return x == 0 ? 1 : std::sin(M_PI * x) / std::sinh(M_PI * x);
    case TImageKernel::Lanczos:
        return Sinc(x) * Sinc(x / SincWidth);
    case TImageKernel::Hann:
        return Sinc(x) * (0.5 + 0.5 * std::cos(w));
    case TImageKernel::Hamming:
        return Sinc(x) * (0.54 + 0.46 * std::cos(w));
    case TImageKernel::Blackman:
        return Sinc(x) * (0.42 + 0.5 * std::cos(w) + 0.08 * std::cos(2 * w));
    case TImageKernel::Albrecht:
        return Sinc(x)
            * (0.3635819 + 0.4891775 * std::cos(w) + 0.1365995 * std::cos(2 * w) + 0.0106411 * std::cos(3 * w));
    }
    return 0;
}

QImage ResampleImage(const QImage& ASource, const QSize& ATarget, const TImageFilter& AFilter)
{
    if (ASource.isNull() || ATarget.isEmpty())
        return QImage();
    // RGB32 is premultiplied already (its alpha is always opaque): no copy for it.
    QImage source = ASource.format() == QImage::Format_RGB32
        ? ASource
        : ASource.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At equal size no filter is applied, not even a kernel that would blur.
    if (source.size() == ATarget)
        return source;
    switch (AFilter.Resampler) {
    case TImageResampler::Nearest:
        return source.scaled(ATarget, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    case TImageResampler::Draft:
        // Picking nearest pixels down to twice the target first leaves the smooth scaling a small
        // source, at the price of skipped pixels.
        if (source.width() > 2 * ATarget.width() && source.height() > 2 * ATarget.height())
            source = source.scaled(ATarget * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return source.scaled(ATarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case TImageResampler::Linear:
        return source.scaled(ATarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    case TImageResampler::Kernel:
        break;
    }
    // A large reduction is averaged down by whole blocks first, so that the kernel is
    // left with about one and a half to three source pixels per target pixel.
    const int factor = std::min(source.width() / ATarget.width(), source.height() / ATarget.height()) * 2 / 3;
    // For 6000 x 4000 to 1000 x 500 the ratios are 6 and 8, so the factor is 6 * 2 / 3 = 4 and the
    // kernel starts from 1500 x 1000. Below a ratio of 3 the factor is at most 1 and the kernel
    // gets the full source.
    if (factor >= 2)
        source = BoxReduce(source, factor);
    return KernelResample(source, ATarget, AFilter.Kernel);
}
