/*
 * Checks image resampling in three steps: names are mapped to a filter, the kernel functions have
 * the right shape, and whole images come out with the right size and colours. The last two steps
 * loop over AllKernels, so their failure messages print the kernel's enum number.
 */
#include "app/documents/ImageResampler.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The loops below see only what is listed here, so a new kernel has to be added by hand to be
// tested.
const TImageKernel AllKernels[] = { TImageKernel::Albrecht, TImageKernel::Blackman, TImageKernel::Box,
    TImageKernel::Cosine, TImageKernel::Cubic, TImageKernel::Gaussian, TImageKernel::Hamming, TImageKernel::Hann,
    TImageKernel::Hermite, TImageKernel::Lanczos, TImageKernel::Linear, TImageKernel::Mitchell, TImageKernel::Sinsh,
    TImageKernel::Spline };

TEST(TImageResamplerTest, NamesChooseTheFilterAndUnknownNamesFallBackToLinear)
{
    // The two names are resolved independently and without regard to case. "Bicubic" falls back to
    // Linear but keeps Lanczos as its kernel, while "Sharpest" turns only the kernel into Linear.
    const struct {
        const char* Resampler;
        const char* Kernel;
        TImageResampler ExpectedResampler;
        TImageKernel ExpectedKernel;
    } cases[] = {
        { "Kernel", "Lanczos", TImageResampler::Kernel, TImageKernel::Lanczos },
        { "kernel", "mitchell", TImageResampler::Kernel, TImageKernel::Mitchell },
        { "Nearest", "Lanczos", TImageResampler::Nearest, TImageKernel::Lanczos },
        { "Draft", "", TImageResampler::Draft, TImageKernel::Linear },
        { "Bicubic", "Lanczos", TImageResampler::Linear, TImageKernel::Lanczos },
        { "Kernel", "Sharpest", TImageResampler::Kernel, TImageKernel::Linear },
        { "", "", TImageResampler::Linear, TImageKernel::Linear },
    };
    for (const auto& c : cases) {
        const TImageFilter filter = ImageFilterFromNames(c.Resampler, c.Kernel);
        EXPECT_EQ(filter.Resampler, c.ExpectedResampler) << c.Resampler;
        EXPECT_EQ(filter.Kernel, c.ExpectedKernel) << c.Kernel;
    }
}

TEST(TImageResamplerTest, EveryKernelPeaksAtTheCentreIsEvenAndEndsAtItsSupport)
{
    for (TImageKernel kernel : AllKernels) {
        EXPECT_GT(ImageKernelValue(kernel, 0), 0.5) << int(kernel);
        EXPECT_GE(ImageKernelValue(kernel, 0), ImageKernelValue(kernel, 0.25)) << int(kernel);
        // Just past its support a kernel must be exactly zero, not merely small.
        EXPECT_EQ(ImageKernelValue(kernel, ImageKernelSupport(kernel) + 0.01), 0.0) << int(kernel);
        EXPECT_DOUBLE_EQ(ImageKernelValue(kernel, 0.3), ImageKernelValue(kernel, -0.3)) << int(kernel);
    }
}

// A flat colour stays that colour at any scale (weights sum to one), and the two halves
// of a split image stay on their sides, for every kernel, shrinking and enlarging.
TEST(TImageResamplerTest, KernelsKeepFlatColoursAndHalves)
{
    QImage split(60, 40, QImage::Format_ARGB32);
    split.fill(QColor(200, 40, 10));
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image is read.
    QPainter(&split).fillRect(30, 0, 30, 40, QColor(10, 60, 220));
    // The targets cover an even reduction to a quarter, an uneven one that changes the
    // proportions, and a threefold enlargement.
    for (const QSize target : { QSize(15, 10), QSize(7, 3), QSize(180, 120) })
        for (TImageKernel kernel : AllKernels) {
            const QImage out = ResampleImage(split, target, { TImageResampler::Kernel, kernel });
            ASSERT_EQ(out.size(), target);
            // The outermost columns are the farthest from the colour change at x = 30, and the
            // tolerance of 2 leaves room for rounding.
            const QColor left = out.pixelColor(0, target.height() / 2);
            const QColor right = out.pixelColor(target.width() - 1, target.height() / 2);
            EXPECT_NEAR(left.red(), 200, 2) << int(kernel) << " " << target.width();
            EXPECT_NEAR(left.blue(), 10, 2) << int(kernel);
            EXPECT_NEAR(right.blue(), 220, 2) << int(kernel) << " " << target.width();
            EXPECT_NEAR(right.red(), 10, 2) << int(kernel);
            EXPECT_EQ(left.alpha(), 255);
        }
    // Going from 60x40 to 20x10 changes the proportions, so each resampler must return the size
    // asked for and not a fitted one.
    for (TImageResampler resampler :
        { TImageResampler::Draft, TImageResampler::Linear, TImageResampler::Nearest, TImageResampler::Kernel })
        EXPECT_EQ(ResampleImage(split, QSize(20, 10), { resampler, TImageKernel::Lanczos }).size(), QSize(20, 10));
    // A null source or a target with no width gives a null image.
    EXPECT_TRUE(ResampleImage(QImage(), QSize(10, 10), {}).isNull());
    EXPECT_TRUE(ResampleImage(split, QSize(0, 10), {}).isNull());
}

} // namespace
