/*
 * Keeps the open flags of the scale dialog and the annotation palette in two file-local globals,
 * both starting false, which the static accessors read and write.
 */
#include "annotation/scale_exclusion.h"

namespace lumo {
namespace {

bool g_scaleDialogOpen = false;
bool g_annotationPaletteOpen = false;

}  // namespace

bool ScaleToolExclusion::scaleDialogOpen() {
    return g_scaleDialogOpen;
}

void ScaleToolExclusion::setScaleDialogOpen(bool open) {
    g_scaleDialogOpen = open;
}

bool ScaleToolExclusion::annotationPaletteOpen() {
    return g_annotationPaletteOpen;
}

void ScaleToolExclusion::setAnnotationPaletteOpen(bool open) {
    g_annotationPaletteOpen = open;
}

}  // namespace lumo
