// Where a window goes whose saved position no screen shows; positions a user can still
// reach stay exactly as they are.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Screens.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace k208 {
namespace {

constexpr int kBar = 26;  // title bar height of the windows below
// The palette as a row: 1009 × 69 outer pixels.
constexpr int kWidth = 1009, kHeight = 69;

ScreenRect At(int left, int top, int width = kWidth, int height = kHeight) {
  return {left, top, left + width, top + height};
}

struct PlaceCase {
  const char* name;
  ScreenRect window;
  std::vector<ScreenRect> areas;
  ScreenPoint expected;
};

const ScreenRect kScreen{0, 0, 1280, 1024};
// Work area less a task bar of 40 pixels at the bottom.
const ScreenRect kWork{0, 0, 1280, 984};
// The work area of a second monitor to the right, lower and smaller (1280, 200 to
// 2080, 800), under its own task bar at the top.
const ScreenRect kSecondWork{1280, 230, 2080, 800};

const PlaceCase kCases[] = {
    {"WhollyOnTheScreenStays", At(196, 102), {kWork}, {196, 102}},
    {"PartlyOffTheLeftEdgeStays", At(-20, 300), {kWork}, {-20, 300}},
    {"MostlyOffTheLeftEdgeStaysWhileTheGrabPieceShows", At(100 - kWidth, 300), {kWork},
     {100 - kWidth, 300}},
    {"LessThanTheGrabPieceShowingMovesIn", At(99 - kWidth, 300), {kWork}, {0, 300}},
    {"TheBarJustInsideTheBottomStays", At(500, 984 - 8), {kWork}, {500, 984 - 8}},
    {"TheBarUnderTheTaskBarMovesUp", At(100, 984 - 7), {kWork}, {100, 984 - kHeight}},
    {"TheBarAboveTheTopMovesDownThoughTheBodyShows", At(100, -kBar), {kWork}, {100, 0}},
    {"FarRightAndBelowGoesToTheCorner", At(5000, 5000), {kWork}, {1280 - kWidth, 984 - kHeight}},
    {"FarLeftKeepsItsHeight", At(-3000, 200), {kWork}, {0, 200}},
    {"OnTheSecondMonitorStays", At(1300, 400, 344, 310), {kWork, kSecondWork}, {1300, 400}},
    {"AcrossBothMonitorsStays", At(1000, 300), {kWork, kSecondWork}, {1000, 300}},
    {"BeyondTheSecondMonitorGoesOntoIt", At(2500, 400, 344, 310), {kWork, kSecondWork},
     {2080 - 344, 400}},
    {"AboveTheSecondMonitorGoesBelowItsTaskBar", At(1500, 100, 344, 310), {kWork, kSecondWork},
     {1500, 230}},
    {"BelowTheSecondMonitorGoesOntoTheNearerOne", At(1400, 900, 344, 310),
     {kWork, kSecondWork}, {1400, 800 - 310}},
    {"LargerThanTheWorkAreaShowsItsTopLeftCorner", At(-5000, -5000, 2000, 1200), {kWork},
     {0, 0}},
    {"NoWorkAreaKnownStays", At(5000, 5000), {}, {5000, 5000}},
};

TEST(ReachablePosition, KeepsAReachableWindowAndMovesAnUnreachableOneOntoTheNearestScreen) {
  for (const PlaceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ScreenPoint placed = ReachablePosition(c.window, kBar, c.areas);
    EXPECT_EQ(placed.X, c.expected.X);
    EXPECT_EQ(placed.Y, c.expected.Y);
  }
}

TEST(ReachablePosition, AWindowNarrowerThanTheGrabPieceNeedsItsWholeBar) {
  const ScreenRect narrow = At(1280 - 60, 100, 60, 40);
  EXPECT_EQ(ReachablePosition(narrow, kBar, std::vector{kScreen}), (ScreenPoint{1220, 100}));
  const ScreenRect cut = At(1280 - 59, 100, 60, 40);
  EXPECT_EQ(ReachablePosition(cut, kBar, std::vector{kScreen}), (ScreenPoint{1220, 100}));
}

#ifdef _WIN32
TEST(MonitorWorkAreas, HoldsThePrimaryWorkAreaFirst) {
  const std::vector<ScreenRect> areas = MonitorWorkAreas();
  ASSERT_FALSE(areas.empty());
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(areas.front(), (ScreenRect{work.left, work.top, work.right, work.bottom}));
}
#endif

}  // namespace
}  // namespace k208
