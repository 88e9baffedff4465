#pragma once
// The way out of a level once it has ended or been given up: through the loading scene to
// the world map, or to the cover after the timed mode. The scene changes belong to the
// navigation screens, which install the way out; the level's own menus only ask for it.
#include <functional>

namespace LevelExit {

enum class To { Map, Cover };

// won: the story level was won (the map then offers the next level).
using Handler = std::function<void(To to, bool won)>;

// Installs the way out; an empty handler removes it.
void setHandler(Handler handler);
bool hasHandler();
// Leaves the level; false (and a log line) when no way out is installed.
bool leave(To to, bool won);

}  // namespace LevelExit
