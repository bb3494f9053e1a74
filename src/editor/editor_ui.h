// The level editor's screen: the templates it instantiates and the layout of its panels.
//
// Layout (portrait reference frame, 1080 x 1920): the level panel across the top (inputs,
// buttons, counts), the unsaved-changes warning under it, the wave import and the migration
// on the left of the arena, the spawn-node presets on the right, and along the bottom the
// monster-kind bar, the shape bar with its inputs, the node settings and the log strip. The
// arena in the middle takes clicks (placing), drags (moving a monster, panning) and the wheel
// (zoom).
//
// Scene objects other code finds by path:
//   "EditorCanvas/SysEditor"           the main panel (LevelEditor, UnsavedWarning)
//   "EditorCanvas/Kinds", ".../Shapes", ".../Settings", ".../Presets", ".../Import", ".../Migration"
//   "EditorClickCanvas/ClickArea"      the click area (ClickBackground)
#pragma once

namespace editor {
inline constexpr float kEditorLens = 27.7f;      // the camera's half height: the whole arena between the panels
inline constexpr float kEditorCameraY = -1.58f;  // the arena's centre sits midway between the panels

void RegisterTemplates();
// Builds the panels and the click area (the scene's camera and "===black===" exist already).
void BuildEditorUi();
}  // namespace editor
