#pragma once
// Finds the file behind a sound name. The game names sounds "sfx_button.mp3" or
// "sfx_spceial_6"; the files we ship may be another format, so a missing name is tried
// with the other extensions the mixer plays, and a name without one gets one.
#include <string>
#include <vector>

namespace engine {

// Extensions tried, in order, for a missing name or a name without an extension.
const std::vector<std::string>& soundFileExtensions();

// Full path through FileUtils, looking in each of `dirs` (relative to the resource roots)
// and then as given; "" when there is no such sound.
std::string resolveSoundFile(const std::string& name, const std::vector<std::string>& dirs);

}  // namespace engine
