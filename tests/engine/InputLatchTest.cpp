// Key and mouse button edges when the window hands over a press and its release together: the
// press must still be seen for one frame, and a key held on must not be let go.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"

namespace {

using eng::Input;
using eng::Key;
using eng::MouseButton;

struct Frame {
    bool held, down, up;
};

// Each event list is delivered before the first frame; then three frames are read.
struct Case {
    const char* name;
    std::vector<bool> events;  // true: down, false: up
    Frame frames[3];
};

const Case kCases[] = {
    {"tap within a frame", {true, false}, {{true, true, false}, {false, false, true}, {false, false, false}}},
    {"tap, then down again", {true, false, true}, {{true, true, false}, {true, false, false}, {true, false, false}}},
    {"held", {true}, {{true, true, false}, {true, false, false}, {true, false, false}}},
    {"stray up", {false}, {{false, false, false}, {false, false, false}, {false, false, false}}},
};

TEST(InputLatch, APressAndReleaseInOneFrameReadsAsPressedForThatFrame) {
    for (const Case& c : kCases) {
        Input::State() = {};
        for (bool down : c.events) {
            Input::SetKey(Key::Enter, down);
            Input::SetMouseButton(MouseButton::Left, down);
        }
        for (int f = 0; f < 3; ++f) {
            const Frame& want = c.frames[f];
            EXPECT_EQ(Input::GetKey(Key::Enter), want.held) << c.name << " frame " << f;
            EXPECT_EQ(Input::GetKeyDown(Key::Enter), want.down) << c.name << " frame " << f;
            EXPECT_EQ(Input::GetKeyUp(Key::Enter), want.up) << c.name << " frame " << f;
            EXPECT_EQ(Input::GetMouseButton(MouseButton::Left), want.held) << c.name << " frame " << f;
            EXPECT_EQ(Input::GetMouseButtonDown(MouseButton::Left), want.down) << c.name << " frame " << f;
            EXPECT_EQ(Input::GetMouseButtonUp(MouseButton::Left), want.up) << c.name << " frame " << f;
            Input::EndFrame();
        }
    }
    Input::State() = {};
}

TEST(InputLatch, AKeyHeldOverFramesIsLetGoAtOnce) {
    Input::State() = {};
    Input::SetKey(Key::W, true);
    Input::EndFrame();
    Input::SetKey(Key::W, false);
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    Input::State() = {};
}

}  // namespace
