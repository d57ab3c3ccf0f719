// Numbers as the shortest text that reads back as the same value, chosen and written as
// std::to_chars does with no format (fixed or scientific, whichever is shorter, fixed on a tie,
// a whole number in fixed notation exactly): 48, 52.5, -2.0833333333333335, 1e+20, 0.0001 as
// 1e-04. Ours, so that every standard library writes the same text, including those whose
// to_chars has no floating point (emscripten's).
#pragma once

#include <string>

namespace sevens {

std::string ShortestText(double value);
std::string ShortestText(float value);

// The same text found by a search of our own, as a build whose to_chars has no floating point
// writes it; ShortestText is the standard library's where it can be.
std::string SearchedShortestText(double value);
std::string SearchedShortestText(float value);

}  // namespace sevens
