/*
 * Builds the two fixed sets of visibility switches and the drawing context, and turns four view
 * fractions into the world window a drawing maps through. LayoutWindow reads the view box and
 * target rectangle that the last drawing stored in the context, so its answer is only meaningful
 * after a drawing.
 */
#include "planner/LayoutDrawingContext.h"

#include "model/SectionStyle.h"
#include "model/TrackSystems.h"
#include "model/Tracks.h"

namespace kv {

// Aggregate order matters: the six globals fill Sections, Curbs, Fences, Lanes, SectionAnnotations
// and FreeAnnotations in that order.
TLayoutVisibility TLayoutVisibility::FromSettings()
{
    const TKVGlobals& g = KVGlobals();
    return {g.DrawingSections, g.DrawingCurbs, g.DrawingFences, g.DrawingLanes, g.SectionAnnotation,
            g.FreeAnnotation};
}

TLayoutVisibility TLayoutVisibility::None()
{
    return {false, false, false, false, false, false};
}

TLayoutDrawingContext::TLayoutDrawingContext() : TLayoutDrawingContext(Tracks(), TrackSystems(), TEStyles()) {}

TLayoutDrawingContext::TLayoutDrawingContext(TTracks& tracks, TTrackSystems& catalogue, TTEStyles& styles)
    : TrackList(&tracks), Catalogue(&catalogue), Styles(&styles)
{
}

// Example: a view box of 0..200 in x with xOffset 0.25 and xExtent 0.5 gives X0 = 50 and X1 = 150;
// y works the same way from ViewMinY.
TFloorPlanView LayoutWindow(const TLayoutDrawingContext& c, float xOffset, float xExtent, float yOffset,
                            float yExtent)
{
    const float width = c.ViewMaxX - c.ViewMinX;
    const float height = c.ViewMaxY - c.ViewMinY;
    TFloorPlanView w;
    w.X0 = c.ViewMinX + width * xOffset;
    w.X1 = w.X0 + width * xExtent;
    w.Y0 = c.ViewMinY + height * yOffset;
    w.Y1 = w.Y0 + height * yExtent;
    w.Target = {c.TargetLeft, c.TargetTop, c.TargetRight, c.TargetBottom};
    return w;
}

TPoint MapLayoutPoint(const TFloorPlanView& window, float x, float y)
{
    // The floor plan is drawn through the same window, so both share one mapping.
    return MapFloorPlanPoint(window, x, y);
}

} // namespace kv
