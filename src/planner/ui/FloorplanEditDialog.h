#pragma once

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

#include "core/ui/FormCheck.h"
#include "model/FloorPlans.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;

namespace kv {

class TmxFlatButton;
class TmxFlatEdit;

// The picture of the floor-plan editor: it reports presses, moves and
// releases in its own pixels.
class TFloorplanImage final : public QWidget {
    Q_OBJECT
public:
    explicit TFloorplanImage(QWidget* parent = nullptr);
    QImage Image;

signals:
    void pressed(const QPoint& at);
    void moved(const QPoint& at, bool leftDown);
    void released(const QPoint& at);
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
};

// Edits a working copy of a track's floor plan on a grid: rectangle, L, T
// and U outlines are added, selected, flipped, turned and deleted, their
// edges set (100 mm at least) or a selected outline dragged by a corner
// that snaps to the grid; plans are stored in, renamed in and deleted from
// the library. The caller takes the working plan on OK.
class TFloorplanEditDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 24090;
    static constexpr int kEdgeRows = 7;

    TFloorplanEditDialog(const TFloorPlan& plan, QWidget* parent = nullptr);
    TFloorplanEditDialog(const TFloorPlan& plan, TFloorPlans& library, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The library's plans listed, the grid step shown.
    void FillFromModel();
    // The edited plan: the caller takes it after OK.
    const TFloorPlan& Plan() const { return m_plan; }
    int Selected() const { return m_selected; }
    bool PointMode() const { return m_pointMode; }
    const TFloorPlanView& View() const { return m_view; }
    // The library plan last chosen or stored; none at the start.
    TFloorPlan* CurrentLibraryPlan() const { return m_libraryPlan; }
    // Where a plan point lies on the picture, in its pixels.
    QPoint PixelOf(int32_t x, int32_t y) const;
    // A grid step typed and not yet set must be one.
    TFormCheck Check() const;

    QLabel* FloorplansLitLabel = nullptr;
    QComboBox* FloorplansCombo = nullptr;
    QLabel* FloorplanNameLitLabel = nullptr;
    TmxFlatEdit* FloorplanNameEdit = nullptr;
    TmxFlatButton* AddBtn = nullptr;
    TmxFlatButton* RenameBtn = nullptr;
    TmxFlatButton* DeleteBtn = nullptr;
    QLabel* GridLitLabel = nullptr;
    TmxFlatEdit* GridEdit = nullptr;
    QToolButton* SetGridBtn = nullptr;
    QGroupBox* PolygonGroup = nullptr;
    QToolButton* AddRectBtn = nullptr;
    QToolButton* AddLBtn = nullptr;
    QToolButton* AddTBtn = nullptr;
    QToolButton* AddUBtn = nullptr;
    QToolButton* MoveByPointBtn = nullptr;
    QToolButton* SelectNoneBtn = nullptr;
    QToolButton* VFlipBtn = nullptr;
    QToolButton* HFlipBtn = nullptr;
    QToolButton* RotateBtn = nullptr;
    QToolButton* VFlipAllBtn = nullptr;
    QToolButton* HFlipAllBtn = nullptr;
    QToolButton* RotateAllBtn = nullptr;
    QToolButton* DeleteCompBtn = nullptr;
    TFloorplanImage* Image1 = nullptr;
    std::array<TmxFlatEdit*, kEdgeRows> EdgeEdit{};
    std::array<QToolButton*, kEdgeRows> EdgeBtn{};
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

private:
    void Redraw();
    void ShowEdgeRows();
    void HideEdgeRows();
    void UpdateButtons();
    void AddPolygon(uint8_t kind);
    void EndPointMode();
    void ChangeSelected(void (TFloorPlanPolygon::*change)());
    void ChangeAll(void (TFloorPlan::*change)());
    void EditBtnClick(int edge);
    void SetGridBtnClick();
    void OKBtnClick();
    void ShowGrid();
    void FillLibraryCombo();
    void FloorplansComboChange();
    void AddBtnClick();
    void RenameBtnClick();
    void DeleteBtnClick();
    void MousePressed(const QPoint& at);
    void MouseMoved(const QPoint& at, bool leftDown);
    void MouseReleased(const QPoint& at);
    QString LengthText(int32_t mm) const;

    TFloorPlan m_plan;
    TFloorPlans& m_library;
    TFloorPlan* m_libraryPlan = nullptr;
    TFloorPlanView m_view;
    int m_selected = -1;
    bool m_pointMode = false;
    int m_grabbed = -1;
};

// Picks a plan of the library to put into a track: OK only with a plan
// chosen (the first line only asks for one).
class TFloorplanLoadDialog final : public QDialog {
    Q_OBJECT
public:
    explicit TFloorplanLoadDialog(QWidget* parent = nullptr);
    TFloorplanLoadDialog(TFloorPlans& library, QWidget* parent = nullptr);

    void TranslateCaptions();
    // The chosen library plan (0-based), or -1.
    int Chosen() const;

    QComboBox* FloorplanCombo = nullptr;
    TmxFlatButton* OKBtn = nullptr;
    TmxFlatButton* CancelBtn = nullptr;
    TmxFlatButton* HelpBtn = nullptr;

private:
    TFloorPlans& m_library;
};

} // namespace kv
