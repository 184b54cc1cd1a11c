// Annotations on a Fine picture in the still pane at fit zoom: a full redraw of 100 objects
// (the picture scaled and the objects drawn at pane resolution, the pane painted), one step of
// a drag (the rubber outline erased and drawn, the pane painted), against painting the same
// pane without annotations, measured in the same run. A frame of 16 ms is the budget of a smooth
// drag.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstring>

#include "output/display_view.h"
#include "output/frame_mailbox.h"
#include "output/ui/annotation_host.h"
#include "output/ui/display_pane.h"

namespace {

using namespace lumo;

constexpr int kFineWidth = 4116;
constexpr int kFineHeight = 3072;

Image finePicture() {
    Image img = Image::create(kFineWidth, kFineHeight, PixelFormat::BGR24);
    for (int y = 0; y < kFineHeight; ++y) {
        std::memset(img.row(y), static_cast<std::uint8_t>(y * 7), img.stride());
    }
    return img;
}

struct Scene {
    DisplayView view{false};
    FrameMailbox mailbox;
    DisplayPane pane{view, mailbox};
    QImage target{686, 512, QImage::Format_RGB32};
    int tool = 0;

    explicit Scene(int objects) {
        view.setRole(0);
        pane.resize(686, 512);
        pane.showStill(finePicture(), true);
        AnnotationHost& host = pane.annotations();
        host.annotationMode = [] { return true; };
        host.chosenTool = [this] { return tool; };
        host.editProperties = [](AnnKind, const AnnProperties& v) {
            AnnProperties t = v;
            t.text = "Nucleus 12";
            t.font.outPrecision = kScalableFontPrecision;
            return std::optional<AnnProperties>(t);
        };
        for (int i = 0; i < objects; ++i) {
            add(i);
        }
        tool = ann_tool::kSelect;
    }

    // Tools in turn over the picture; every tenth object a free-hand line of 3000 points.
    void add(int i) {
        AnnotationHost& host = pane.annotations();
        const int x = 100 + (i % 10) * 390;
        const int y = 100 + (i / 10) * 290;
        static constexpr int kTools[] = {
            ann_tool::kRectangle, ann_tool::kEllipse, ann_tool::kLine,      ann_tool::kText,
            ann_tool::kPolyline,  ann_tool::kPolygon, ann_tool::kRectangle, ann_tool::kLine,
            ann_tool::kEllipse,   ann_tool::kFree};
        tool = kTools[i % 10];
        switch (tool) {
            case ann_tool::kPolyline:
            case ann_tool::kPolygon:
                host.press({x, y}, false);
                host.press({x + 300, y + 40}, false);
                host.press({x + 150, y + 250}, false);
                host.doubleClick({x + 150, y + 250});
                break;
            case ann_tool::kFree:
                host.press({x, y}, false);
                for (int k = 0; k < 3000; ++k) {
                    host.move({x + k / 10, y + (k * 37) % 250}, true, false);
                }
                host.release({x + 300, y + 100});
                break;
            default:
                host.press({x, y}, false);
                host.move({x + 300, y + 250}, true, false);
                host.release({x + 300, y + 250});
                break;
        }
    }
};

void BM_PaneWithoutAnnotations(benchmark::State& state) {
    Scene scene(0);
    for (auto _ : state) {
        scene.pane.render(&scene.target);
    }
}
BENCHMARK(BM_PaneWithoutAnnotations)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedrawAnnotations(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.pane.annotations().redraw();
        scene.pane.render(&scene.target);
    }
}
BENCHMARK(BM_RedrawAnnotations)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// One drag step on a selected rectangle among 100 objects.
void BM_DragStep(benchmark::State& state) {
    Scene scene(100);
    AnnotationHost& host = scene.pane.annotations();
    host.press({100, 200}, false);  // the first rectangle's left side
    int k = 0;
    for (auto _ : state) {
        host.move({100 + (k & 63), 200 + (k & 31)}, true, false);
        scene.pane.render(&scene.target);
        ++k;
    }
    host.release({100, 200});
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
