// The scene "BugGallery": every bug figure (each kind at grades 1, 2 and 3, with its badge) and
// a running battle preview, for looking at them. The stored integer "bug_gallery_kind" (default 1)
// picks the kind the preview shows.
#pragma once

namespace ui::buggallery {
void Register();
}
