// The client's memory of its own recent views, which tells an echo of them in a state
// message from a view the server changed.
#include <gtest/gtest.h>

#include "game/RecentViews.h"

namespace korvum {
namespace {

using Clock = RecentViews::Clock;
using std::chrono::milliseconds;

Matrix4D viewAt(float x, float y, float z, float turn = 0.0f) {
    Matrix4D view = Matrix4D::getI4();
    view.rotY(turn);
    view.setPosition(x, y, z);
    return view;
}

// The view after the two inversions of its way to the server and back.
Matrix4D roundTripped(const Matrix4D& view) {
    Matrix4D camera;
    Matrix4D back;
    EXPECT_TRUE(view.invert(camera));
    EXPECT_TRUE(camera.invert(back));
    return back;
}

TEST(RecentViews, AViewIsRecentForItsMemoryUpToRoundingAndNoOtherViewIs) {
    const Clock::time_point start = Clock::now();
    const Matrix4D sent = viewAt(-15.0f, -10.0f, 20.6f, 0.3f);
    struct Case {
        const char* what;
        Matrix4D asked;
        milliseconds after;
        bool recent;
    };
    const Case cases[] = {
        {"the view itself", sent, milliseconds(0), true},
        {"after two inversions", roundTripped(sent), milliseconds(500), true},
        {"at the end of the memory", sent, milliseconds(1000), true},
        {"past the memory", sent, milliseconds(1001), false},
        {"one small step away", viewAt(-15.0f, -10.0f, 20.8f, 0.3f), milliseconds(10), false},
        {"pushed a little by a blow", viewAt(-15.0f, -10.05f, 20.6f, 0.3f), milliseconds(10), false},
        {"turned by a tenth", viewAt(-15.0f, -10.0f, 20.6f, 0.4f), milliseconds(10), false},
    };
    for (const Case& c : cases) {
        RecentViews views;
        views.remember(sent, start);
        EXPECT_EQ(views.contains(c.asked, start + c.after), c.recent) << c.what;
    }
}

TEST(RecentViews, EveryViewOfAHeldKeyIsRememberedAndTheOldestGoFirst) {
    RecentViews views;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < 40; ++i) {
        views.remember(viewAt(0.0f, 0.0f, 0.2f * static_cast<float>(i)), start + milliseconds(25 * i));
    }
    // At 1.5 s the views remembered from 0.5 s on are recent, the earlier ones are gone.
    const Clock::time_point now = start + milliseconds(1500);
    EXPECT_FALSE(views.contains(viewAt(0.0f, 0.0f, 0.2f * 19.0f), now));
    EXPECT_TRUE(views.contains(viewAt(0.0f, 0.0f, 0.2f * 20.0f), now));
    EXPECT_TRUE(views.contains(viewAt(0.0f, 0.0f, 0.2f * 39.0f), now));
    EXPECT_FALSE(views.contains(viewAt(0.0f, 0.0f, 0.2f * 40.0f), now));

    // A flood of views in one instant keeps the newest ones, up to the capacity.
    RecentViews burst;
    for (std::size_t i = 0; i < RecentViews::capacity + 10; ++i) {
        burst.remember(viewAt(static_cast<float>(i), 0.0f, 0.0f), start);
    }
    EXPECT_FALSE(burst.contains(viewAt(9.0f, 0.0f, 0.0f), start));
    EXPECT_TRUE(burst.contains(viewAt(10.0f, 0.0f, 0.0f), start));
    EXPECT_TRUE(burst.contains(viewAt(static_cast<float>(RecentViews::capacity + 9), 0.0f, 0.0f), start));
}

} // namespace
} // namespace korvum
