#pragma once

// The scale dialog and the annotation tool palette exclude each other: each one, before it
// opens, asks whether the other is open (and refuses with its message), and marks itself open
// until it closes. Both live on the UI thread.

namespace lumo {

struct ScaleToolExclusion {
    static bool scaleDialogOpen();
    static void setScaleDialogOpen(bool open);
    static bool annotationPaletteOpen();
    static void setAnnotationPaletteOpen(bool open);
};

}  // namespace lumo
