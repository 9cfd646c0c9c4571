#include "masterdata/ui/PlacePictures.h"

namespace kv {

namespace {

class TNoPlacePictures final : public IPlacePictures {
public:
    const QImage& CarPicture() const override { return m_none; }
    QRect PlaceRect(int) const override { return {}; }
    const QImage& PlaceImage(int) const override { return m_none; }
    const QImage& Rainbow() const override { return m_none; }

private:
    QImage m_none;
};

const IPlacePictures*& Slot()
{
    static const IPlacePictures* pictures = nullptr;
    return pictures;
}

} // namespace

const IPlacePictures& PlacePictures()
{
    static const TNoPlacePictures none;
    const IPlacePictures* p = Slot();
    return p ? *p : none;
}

void SetPlacePictures(const IPlacePictures* pictures) { Slot() = pictures; }

} // namespace kv
