// The full-time report as one picture: both flags and the score, each team's heat map on a
// drawn pitch, the ball's path with the shots and where they came from, possession over time
// and the events along the match. Drawn on the processor from a MatchSummary, so the desktop's
// report screen, its PNG and the headless runner's pages show the same picture.
#pragma once

#include <filesystem>
#include <string>

#include "engine/text/fonts.h"
#include "game/content/image.h"
#include "game/record/match_summary.h"

namespace sevens {

inline constexpr int kReportWidth = 1280;
inline constexpr int kReportHeight = 800;

// Lettered in the bold face of `fonts`.
content::RgbaImage DrawMatchReport(const MatchSummary& summary, const Fonts& fonts);

// A pitch seen from above with the places of many goals' shots, for a run's summary page.
content::RgbaImage DrawGoalOrigins(const std::vector<MatchEvent>& goals, int width);

// Writes the image as a PNG; false with `error` set when the file cannot be written.
bool WritePng(const content::RgbaImage& image, const std::filesystem::path& path,
              std::string& error);

}  // namespace sevens
