// Registers every synthesized effect and music track with the generator.
#include "sound/Sounds.h"
#include "core/Error.h"
#include "core/Registry.h"

namespace assetgen {
namespace {

void scanSounds(const std::filesystem::path&) {
    for (const std::string& name : soundFileNames()) {
        Registry::instance().addFile(
            name,
            [name](BuildContext&) {
                Bytes bytes;
                std::string error;
                if (!renderSound(name, bytes, error)) throw Error(error);
                return bytes;
            },
            "sound/Sounds.cpp");
    }
}

REGISTER_SCANNER(scanSounds);

}  // namespace
}  // namespace assetgen
