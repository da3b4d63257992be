/*
 * Reads a version file through the JSON record mappings declared with VersionJson.
 */
#include "commands/minecraft/version_json.hpp"

namespace kestrovane {

Result<VersionJson> read_version_json(std::string_view bytes) { return json::read_text<VersionJson>(bytes); }

}  // namespace kestrovane
