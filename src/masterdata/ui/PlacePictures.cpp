/*
 * Answers every picture request with one null QImage and every place with an empty rect.
 */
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

} // namespace

const IPlacePictures& NoPlacePictures()
{
    // Built on the first call and kept until the program ends; every caller gets this one object.
    static const TNoPlacePictures none;
    return none;
}

} // namespace kv
