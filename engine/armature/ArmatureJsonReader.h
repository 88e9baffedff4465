#pragma once
// Reads an armature export (our JSON, docs/formats/armature.md). A file that is no JSON or
// breaks the format gives null and one log line naming the file and the fault. Key frames
// of bones the armature does not have, and parents that do not exist, are logged and
// dropped (the bone then hangs from the armature's origin).
#include <memory>
#include <string>

#include "engine/armature/ArmatureData.h"

namespace engine {

std::shared_ptr<ArmatureFileData> readArmatureJson(const std::string& text,
                                                   const std::string& fileName);

}  // namespace engine
