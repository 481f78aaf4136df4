#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "PngWriter.h"
#include "TestBitmaps.h"

using namespace VSTGUI;

namespace {

std::string temporaryPath() {
    char path[] = "/tmp/tvlm_gui_png_XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    return path;
}

}  // namespace

TEST(PngWriter, WritesAndReadsBackEveryPixelWithAlpha) {
    PixelSurface picture = tvlm_test::gradient(37, 23, 5);
    picture.setPixel(3, 4, 0x00123456u);
    picture.setPixel(5, 6, 0x80FF8000u);
    const std::string path = temporaryPath();
    ASSERT_TRUE(PngWriter::write(picture, path));
    PixelSurface back;
    ASSERT_TRUE(PngWriter::read(path, back));
    EXPECT_EQ(back, picture);
    std::remove(path.c_str());
}

TEST(PngWriter, RefusesWhatItCannotDo) {
    PixelSurface out(2, 2);
    EXPECT_FALSE(PngWriter::write(PixelSurface(), temporaryPath()));
    EXPECT_FALSE(PngWriter::write(PixelSurface(2, 2), "/nonexistent-dir/x.png"));
    EXPECT_FALSE(PngWriter::read("/nonexistent-dir/x.png", out));
    EXPECT_TRUE(out.isEmpty());

    const std::string path = temporaryPath();
    std::ofstream(path) << "not a png at all";
    EXPECT_FALSE(PngWriter::read(path, out));
    EXPECT_TRUE(out.isEmpty());

    // A real file cut short.
    ASSERT_TRUE(PngWriter::write(tvlm_test::gradient(64, 64), path));
    truncate(path.c_str(), 100);
    EXPECT_FALSE(PngWriter::read(path, out));
    EXPECT_TRUE(out.isEmpty());
    std::remove(path.c_str());
}
