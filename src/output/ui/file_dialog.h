#pragma once

#include <QFileDialog>
#include <functional>
#include <optional>

namespace lumo {

// The image file dialog: checks a typed name before it accepts it, adds the extension of the
// chosen filter, asks before overwriting and, for JPEG, asks for the quality.
class CKroFileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    static const char* const kImageFilter;
    // The same with PNG, which is opened but never written.
    static const char* const kOpenImageFilter;
    static constexpr int kPngImageType = 4;

    CKroFileDialog(Mode mode, const QString& defaultExtension, const QString& filter,
                   bool settingFile, int initialFormat, QWidget* parent = nullptr);

    void setJpegQuality(int choice);  // clamped to 0-2
    int jpegQuality() const { return jpegQuality_; }
    int imageType() const { return imageType_; }  // 0 JPEG, 1 BMP, 2 TIFF, 3 JPEG 2000, 4 PNG
    QString path() const { return path_; }

    // Replaceable for tests; the defaults show message boxes and the quality dialog.
    std::function<void(const QString& text, const QString& caption)> warn;
    std::function<bool(const QString& text, const QString& caption)> confirm;
    std::function<std::optional<int>(int preset)> askJpegQuality;

    // Runs the checks on the typed name; true when the dialog closed.
    bool acceptName(const QString& typedPath);

public slots:
    void accept() override;

private:
    int filterIndex() const;

    Mode mode_;
    bool settingFile_;
    int initialFormat_;
    int jpegQuality_ = 0;
    int imageType_ = 0;
    QString path_;
};

}  // namespace lumo
