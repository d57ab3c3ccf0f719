/*
 * Checks how on-screen messages are queued, timed, placed and carried over a scene load. Toasts is
 * added as a module beside the UI of UiWorld, and the tests call Show(), let frames pass and read
 * back the queue or the label object. Time is counted in unscaled seconds, so a paused game does
 * not hold a message up.
 */
#include "engine/ui/toast.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "tests/engine/ui/ui_world.h"

namespace sevens {
namespace {

using testing::kFrame;
using testing::UiWorld;

// The base class is built first, so the engine already exists when this initializer adds the
// module.
struct ToastWorld : UiWorld {
  Toasts* toasts = engine.AddModule<Toasts>(engine);

  // Goes by unscaled time, since with timeScale at 0 scaled time would stand still and the loop
  // would never end. The small amount taken off keeps rounding from adding a frame.
  void Run(double seconds) {
    const double end = engine.time().unscaledTime + seconds - 1e-9;
    while (engine.time().unscaledTime < end) engine.Frame(kFrame);
  }
};

TEST(ToastTest, EachMessageStaysTwoSecondsOfRealTimeInTheOrderAsked) {
  ToastWorld w;
  w.engine.Frame(kFrame);
  // A paused game still takes its toasts down.
  w.engine.time().timeScale = 0;
  w.toasts->Show("first");
  w.toasts->Show("second");
  w.toasts->Show("");
  EXPECT_EQ(w.toasts->showing(), "first") << "up at once when nothing else is";
  EXPECT_EQ(w.toasts->queuedCount(), 1u) << "an empty message is no toast";
  // The waits add up to 1.85, 2.05, 3.75 and 4.05 s, which fall just before and just after the
  // changes due at 2 s and 4 s.
  w.Run(1.85);
  EXPECT_EQ(w.toasts->showing(), "first");
  w.Run(0.2);
  EXPECT_EQ(w.toasts->showing(), "second");
  w.Run(1.7);
  EXPECT_EQ(w.toasts->showing(), "second");
  w.Run(0.3);
  EXPECT_EQ(w.toasts->showing(), "");
  EXPECT_EQ(w.toasts->shown(), (std::vector<std::string>{"first", "second"}));
  // The canvas is switched off rather than destroyed once the queue is empty, so the search has to
  // include inactive objects.
  GameObject* canvas = w.engine.FindIncludingInactive(Toasts::kCanvasName);
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->activeSelf());
}

TEST(ToastTest, TheLabelIsAboveEveryCanvasNearTheBottomAndTakesNoTouch) {
  ToastWorld w;
  GameObject* top = w.AddCanvas(999);
  // A button right where the toast comes up.
  w.AddButton("Under", top, {640, 80}, {1200, 120});
  w.toasts->Show("A rather long message that still fits on one line of the screen");
  w.engine.Frame(kFrame);
  const std::vector<UiRect*> order = w.ui->DrawOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back()->gameObject().name(), "ToastText") << "drawn last, over everything";
  GameObject* label = w.engine.Find("Toast");
  ASSERT_NE(label, nullptr);
  const Rect r = w.ui->ScreenRect(label->GetComponent<UiRect>());
  EXPECT_NEAR(r.x + r.width / 2, 640, 1) << "centred";
  EXPECT_GT(r.y, 20);
  EXPECT_LT(r.y + r.height, 200) << "near the bottom";
  EXPECT_GT(r.width, 600) << "wide enough for its text";
  EXPECT_LT(r.width, 1280);
  // This point is the middle of the label, which lies over the button, so the events show the
  // touch going through the text.
  w.Touch(TouchPhase::Began, {640, r.y + r.height / 2});
  w.Touch(TouchPhase::Ended, {640, r.y + r.height / 2});
  EXPECT_EQ(w.events, (std::vector<std::string>{"Under.press", "Under.release", "Under.click"}));
}

TEST(ToastTest, AToastCarriesOnAcrossASceneLoad) {
  ToastWorld w;
  w.engine.RegisterScene("A", [](Engine&) {});
  w.engine.RegisterScene("B", [](Engine&) {});
  w.engine.LoadSceneImmediately("A");
  w.toasts->Show("Saved");
  w.engine.LoadScene("B");
  // Shorter than the two seconds a toast stays, so it must still be up in the new scene.
  w.Run(1);
  EXPECT_EQ(w.engine.activeScene().name, "B");
  EXPECT_EQ(w.toasts->showing(), "Saved");
  ASSERT_NE(w.engine.Find("ToastText"), nullptr);
  EXPECT_EQ(w.engine.Find("ToastText")->GetComponent<UiText>()->text, "Saved");
}

}  // namespace
}  // namespace sevens
