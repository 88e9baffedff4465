// Feeds arbitrary bytes to the tutorial script and dialogue line parsers: they must never
// read past their input or their size limits, whatever a level file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/DialogueLines.h"
#include "board/TutorialScript.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const HelpScript script = TutorialScript::parse(input);
    if (script.groups.dialog.size() > TutorialScript::kMaxGroup ||
        script.text.size() > TutorialScript::kMaxText ||
        script.position.size() > TutorialScript::kMaxWord ||
        script.targetWord.size() > TutorialScript::kMaxWord)
        __builtin_trap();
    (void)TutorialScript::fingerCorners(script);
    const auto line = DialogueLines::parseLine(input, 1);
    if (line && line->joined.size() > DialogueLines::kMaxJoined) __builtin_trap();
    return 0;
}
