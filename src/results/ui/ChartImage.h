#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace kv {

class ICanvas;

// A picture drawn by domain code on the canvas: white where nothing is
// drawn, fonts resolved at the charts' 96 pixels per inch.
QImage RenderOnImage(int width, int height, const std::function<void(ICanvas&)>& draw);

// A widget showing a picture that is drawn anew at the widget's size: on
// Draw, and through OnResize whenever the widget's size changes.
class TChartImage : public QWidget {
    Q_OBJECT
public:
    explicit TChartImage(QWidget* parent = nullptr);

    void Draw(const std::function<void(ICanvas&)>& draw);
    const QImage& Image() const { return m_image; }

    // Runs (guarded) after each change of size.
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage m_image;
};

} // namespace kv
