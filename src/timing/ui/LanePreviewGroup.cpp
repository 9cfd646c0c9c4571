/*
 * Builds, captions and reads the lane-preview group of the layout dialogs: one check box per
 * session lane, the first four checked, placed four to a column, with Update and Auto in the
 * column after the last lane column. BuildLanePreview must run before TranslateLanePreview or
 * PreviewLanes, because both use the widgets it creates.
 */
#include "timing/ui/LanePreviewGroup.h"

#include <QGridLayout>

#include "controls/FlatButton.h"
#include "controls/FlatCheckBox.h"
#include "controls/FlatGroupBox.h"
#include "core/ui/FormTexts.h"
#include "core/ui/Named.h"

namespace kv {

namespace {
constexpr int kInitiallyPreviewedLanes = 4;
constexpr int kLaneRows = 4;
} // namespace

void TLanePreviewControls::BuildLanePreview(QWidget* parent)
{
    PreviewGroup = Named(new TmxFlatGroupBox(parent), "PreviewGroup");
    for (int lane = 1; lane <= kSessionLaneCount; ++lane) {
        auto* c = Named(new TmxFlatCheckBox(PreviewGroup), QStringLiteral("Lane%1Check").arg(lane));
        c->setChecked(lane <= kInitiallyPreviewedLanes);
        LaneChecks[static_cast<size_t>(lane - 1)] = c;
    }
    UpdatePreviewBtn = Named(new TmxFlatButton(PreviewGroup), "UpdatePreviewBtn");
    UpdatePreviewBtn->setAutoDefault(false);
    AutoPreviewCheck = Named(new TmxFlatCheckBox(PreviewGroup), "AutoPreviewCheck");

    auto* grid = new QGridLayout(PreviewGroup);
    for (int lane = 0; lane < kSessionLaneCount; ++lane)
        grid->addWidget(LaneChecks[static_cast<size_t>(lane)], lane % kLaneRows, lane / kLaneRows);
    // Rounds the division up to get the number of lane columns, so the buttons take the first free
    // column; with 6 lanes, (6 + 3) / 4 = 2, so they go in column 2.
    const int buttonColumn = (kSessionLaneCount + kLaneRows - 1) / kLaneRows;
    grid->addWidget(UpdatePreviewBtn, 0, buttonColumn);
    grid->addWidget(AutoPreviewCheck, 1, buttonColumn);
    // An empty stretching row below the lane rows keeps the checks packed at the top of the group.
    grid->setRowStretch(kLaneRows, 1);
}

void TLanePreviewControls::TranslateLanePreview()
{
    PreviewGroup->setTitle(Msg("EditTrackDlg", "Preview"));
    for (int lane = 1; lane <= kSessionLaneCount; ++lane)
        LaneChecks[static_cast<size_t>(lane - 1)]->setText(Msg("EditTrackDlg", "Lane") + QStringLiteral(" %1").arg(lane));
    UpdatePreviewBtn->setText(Msg("TimingWindowLayoutSetupDialog", "Update"));
    AutoPreviewCheck->setText(Msg("TimingWindowLayoutSetupDialog", "Auto"));
}

TLaneFlagSet TLanePreviewControls::PreviewLanes() const
{
    TLaneFlagSet lanes{};
    for (size_t i = 0; i < lanes.size(); ++i)
        lanes[i] = LaneChecks[i]->isChecked();
    return lanes;
}

} // namespace kv
