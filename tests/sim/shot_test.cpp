// The runner's `shot`: the frame as the window draws it, written as a PNG,
// with no display at all.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "../support/sim_run.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

class Png {
public:
    // cairo gives back a surface in an error state, not null, when the file cannot be read, so
    // ok() has to be asked before the pixels mean anything.
    explicit Png(const fs::path& file) : s_(cairo_image_surface_create_from_png(file.c_str())) {}
    ~Png() { cairo_surface_destroy(s_); }
    bool ok() const { return cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(s_); }
    int height() const { return cairo_image_surface_get_height(s_); }
    Rgb at(int x, int y) const {
        // The stride is in bytes and may be more than four times the width, so the row is found in
        // bytes first and only then read as 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
        std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
        // A pixel is one native 32-bit number with red in bits 16 to 23, green in 8 to 15 and blue
        // in 0 to 7: 0xFFE6F2FA gives 230, 242, 250. The top byte is dropped.
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

private:
    cairo_surface_t* s_;
};

// GoogleTest finds this operator through the argument's type and prints a failed comparison as
// "255,0,0" instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << c.r << "," << c.g << "," << c.b; }

class Shot : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("rw-shot-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The runner with no display: no X server and SDL's dummy video driver.
    rw_test::SimRun run(const std::string& script) {
        return rw_test::run_sim("--scenes " RW_TEST_DIR "/sim/scenes", script, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy");
    }
    fs::path dir;
};

TEST_F(Shot, WritesTheFrameAsTheWindowDrawsIt) {
    fs::path file = dir / "onscreen.png";
    auto r = run("open onscreen\nframe\nshot " + file.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.out;
    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 1280);
    EXPECT_EQ(png.height(), 720);
    const Rgb background{230, 242, 250}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    EXPECT_EQ(png.at(640, 300), background);
    EXPECT_EQ(png.at(640, 60), red) << "the banner";
    // Rows 119 and 121 sit on either side of the banner's lower edge, so a banner drawn a few
    // pixels too tall or too short fails one of these checks.
    EXPECT_EQ(png.at(640, 119), red);
    EXPECT_EQ(png.at(640, 121), png.at(640, 150)) << "the box under the banner shows below it";
    EXPECT_NE(png.at(640, 150), background);
    EXPECT_EQ(png.at(340, 650), green) << "the popup over the button";
    EXPECT_EQ(png.at(170, 600), blue) << "the button's uncovered half";
    EXPECT_NE(png.at(30, 360), background) << "the half of the box inside the window";
    // The label's text is drawn dark over the clear box.
    int dark = 0;
    // Glyph edges are blended and their exact pixels depend on the font, so the test counts dark
    // pixels in a 270 by 40 area instead of comparing single ones.
    for (int x = 760; x < 1030; ++x)
        for (int y = 470; y < 510; ++y)
            if (Rgb c = png.at(x, y); c.r + c.g + c.b < 150) ++dark;
    EXPECT_GT(dark, 200);
}

TEST_F(Shot, FollowsTheGameAndNamesAFileItCannotWrite) {
    fs::path before = dir / "before.png", after = dir / "after.png";
    auto r = run("open onscreen\nframe\nshot " + before.string() + "\nset @ui/banner.shown false\nframe\nshot " +
                 after.string() + "\n");
    ASSERT_EQ(r.code, 0) << r.out;
    // The same pixel is read from both pictures: banner red while it is shown, plain background
    // once it is hidden.
    EXPECT_EQ(Png(before).at(900, 60), (Rgb{255, 0, 0}));
    EXPECT_EQ(Png(after).at(900, 60), (Rgb{230, 242, 250}));

    // The parent directories do not exist, so the write must fail. The shot is the script's second
    // line, which is the number the error has to give.
    r = run("open onscreen\nshot " + (dir / "no" / "such" / "dir.png").string() + "\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("error line 2: shot "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cannot be written"), std::string::npos) << r.out;
}

}  // namespace
