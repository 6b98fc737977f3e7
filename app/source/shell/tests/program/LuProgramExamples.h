// Workspaces made from the Textured example for the program's tests and benchmarks, written
// beside it into a copied Examples folder (a LuProgramOptions::prepare step):
// - "Pulse.luw": both effects draw one quad filling the view in one colour whose red pulses with
//   the viewer's time (a float variable with the semantic SinTime0_X), so that a picture that
//   stops changing shows that the preview stopped drawing;
// - "Draws<N>.luw": the Direct3D effect draws a grid of N small textured quads, each a mesh of its
//   own, so that one frame is N draws.
#pragma once

#include <filesystem>
#include <string>

// The workspace file of each, in the Examples folder.
std::filesystem::path LuPulsingExample(const std::filesystem::path &examples);
std::filesystem::path LuManyDrawsExample(const std::filesystem::path &examples, int draws);

// Write them (and their models under Media/Models); false with the reason.
bool LuWritePulsingExample(const std::filesystem::path &examples, std::string *error);
bool LuWriteManyDrawsExample(const std::filesystem::path &examples, int draws, std::string *error);
