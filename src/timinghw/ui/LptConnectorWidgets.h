#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;

namespace kv {

// The masks of one output signal: data and control register, set and clear.
struct TLptMasks {
    uint8_t DataSet = 0;
    uint8_t ControlSet = 0;
    uint8_t DataClear = 0;
    uint8_t ControlClear = 0;
    bool operator==(const TLptMasks&) const = default;
};

// A connector picture of one signal, drawn by the domain's DrawLPTConnector;
// a click on it emits `clicked`.
class TLptConnectorImage : public QWidget {
    Q_OBJECT
public:
    // The picture's width; its height follows from the pin size.
    explicit TLptConnectorImage(int width, QWidget* parent = nullptr);

    // `allOthersCleared`: every output line not set shows as off.
    void Draw(const TLptMasks& masks, bool allOthersCleared = false);
    const TLptMasks& Masks() const { return m_masks; }
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage m_image;
    TLptMasks m_masks;
    bool m_allOthersCleared = false;
};

// One round pin of the large connector; a press on it emits `pressed`.
class TLptPinShape : public QWidget {
    Q_OBJECT
public:
    TLptPinShape(int pin, QWidget* parent);

    const int Pin;
    void SetColor(uint32_t color);   // a Windows colour value 0x00BBGGRR
    uint32_t Color() const { return m_color; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    uint32_t m_color = 0;
};

// The large connector: the outline with the 25 pins as shapes of their
// own (`Pin1`..`Pin25`) and, when asked, the pin numbers beside them.
class TLptConnectorPins : public QWidget {
    Q_OBJECT
public:
    TLptConnectorPins(int width, bool numbers, QWidget* parent = nullptr);

    TLptPinShape* Pin(int pin) const { return m_pins[static_cast<size_t>(pin - 1)]; }
    // Every pin coloured by the masks (DrawLPTConnector's colours).
    void Paint(const TLptMasks& masks);
    QSize sizeHint() const override { return size(); }
    QSize minimumSizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QImage m_outline;
    std::array<TLptPinShape*, 25> m_pins{};
};

} // namespace kv
