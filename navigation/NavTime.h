#pragma once
// UTC "now" for the navigation's date-time rules (double-press to quit, the
// asynchronous popup's time limit). It follows the engine clock, anchored to the
// system's UTC time when first read in a World, so that headless runs and tests on
// the virtual clock see time pass exactly as their frames do.

#include <chrono>

namespace tavlo {

using UtcTime = std::chrono::system_clock::time_point;

UtcTime NavUtcNow();

}  // namespace tavlo
