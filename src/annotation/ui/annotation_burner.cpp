/*
 * Converts the picture to 32-bit RGB and lets each live, finished object draw itself through
 * QtAnnPainter. It then converts back to 24-bit and replaces the picture only if that works.
 */
#include "annotation/ui/annotation_burner.h"

#include "annotation/ui/qt_ann_painter.h"
#include "imaging/ui/qimage_convert.h"

namespace lumo {

bool burnAnnotations(Image& picture, const std::vector<std::unique_ptr<AnnObject>>& objects) {
    // An empty object list or a null picture counts as success and leaves the picture untouched.
    if (objects.empty() || picture.isNull()) {
        return true;
    }
    QImage canvas = toQImage(picture).convertToFormat(QImage::Format_RGB32);
    if (canvas.isNull()) {
        return false;
    }
    {
        QtAnnPainter dc(canvas);
        for (const auto& o : objects) {
            // Objects still being created or no longer alive are skipped.
            if (o->alive && !o->creating) {
                o->draw(dc);
            }
        }
    }
    Image burnt = fromQImage(canvas.convertToFormat(QImage::Format_BGR888));
    if (burnt.isNull()) {
        return false;
    }
    picture = burnt;
    return true;
}

}  // namespace lumo
