// The level editor scene "EditScene" (development runs write level files; other runs open it
// read-only).
#pragma once

namespace scenes {
// Builds the editor: camera, registry, containers, the background holder "===black===" and the
// editor's panels.
void BuildEditScene();
// Registers the scene "EditScene" and the editor's templates.
void RegisterEditScene();
}  // namespace scenes
