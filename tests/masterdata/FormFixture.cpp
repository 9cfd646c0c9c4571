/*
 * Shared support for the master-data form tests. MasterDataForms lists every form with a factory
 * and two strings. Place-editor forms are built with a shared set of grey car pictures and a
 * rainbow strip, made once by GreyCarPictures. ModalScript answers modal dialogs from a queue of
 * scripted steps and records the class of each one shown. FormTest marks every master-data kind as
 * used and adds the default records before each test, restores English afterwards, and looks up
 * message texts so a test can ask whether one was shown.
 */
#include "masterdata/FormFixture.h"

#include <QDialog>
#include <QPainter>

#include <type_traits>

#include "core/GMA.h"
#include "core/KVGlobals.h"
#include "core/MyMath.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "masterdata/ui/ManageCarsDlg.h"
#include "masterdata/ui/ManageListDialog.h"
#include "masterdata/ui/ManagePartsDlg.h"
#include "masterdata/ui/MaterialDialogs.h"
#include "masterdata/ui/PlaceEditors.h"

namespace kv::test {

namespace FormFixture {

// Place rectangles (x, y, width, height) on the 178 x 385 car picture.
constexpr int kPlaceBoxes[18][4] = {
    {24, 330, 25, 31}, {48, 330, 41, 45}, {48, 310, 41, 21}, {48, 286, 41, 25}, {48, 266, 41, 21},
    {26, 230, 23, 37}, {48, 230, 41, 37}, {26, 194, 23, 37}, {48, 194, 41, 37}, {26, 158, 23, 37},
    {48, 158, 41, 37}, {26, 122, 23, 37}, {48, 122, 41, 37}, {48, 100, 41, 23}, {48, 78, 41, 23},
    {48, 56, 41, 23},  {24, 26, 25, 31},  {48, 14, 41, 43},
};

// if constexpr picks the constructor at compile time. Place editors get a null parent and the
// shared grey pictures, and every other form is built with no arguments. Each call of the returned
// factory makes a fresh dialog.
template <class T>
std::function<std::unique_ptr<QDialog>()> Maker()
{
    if constexpr (std::is_base_of_v<TPlaceEditorDlg, T>)
        return [] { return std::make_unique<T>(nullptr, GreyCarPictures()); };
    else
        return [] { return std::make_unique<T>(); };
}

} // namespace FormFixture

const std::vector<FormCase>& MasterDataForms()
{
    // A function-local static, so the list is built on the first call and every later caller gets
    // the same vector.
    static const std::vector<FormCase> forms = {
        {"Drivers", FormFixture::Maker<TManageDriversDlg>(), "Main", "Drivers"},
        {"Voltages", FormFixture::Maker<TManageVoltageDlg>(), "Main", "Voltages"},
        {"Tyres", FormFixture::Maker<TManageTyresDlg>(), "FastLapsDlg", "Tyres"},
        {"Controllers", FormFixture::Maker<TManageControllersDlg>(), "Main", "Controllers"},
        {"Gears", FormFixture::Maker<TManageGearsDlg>(), "Main", "GearRatios"},
        {"Cars", FormFixture::Maker<TManageCarsDlg>(), "Main", "Cars"},
        {"CarTypes", FormFixture::Maker<TManageCarTypesDlg>(), "Main", "CarTypes"},
        {"Parts", FormFixture::Maker<TManagePartsDlg>(), "Main", "SpareParts"},
        {"Magnets", FormFixture::Maker<TManageMagnetsDlg>(), "Main", "Magnets"},
        {"Weights", FormFixture::Maker<TManageWeightsDlg>(), "Main", "TrimWeights"},
        {"Categories", FormFixture::Maker<TManageCategoriesDialog>(), "ManageCategoriesDialog", "Categories"},
        {"Usage", FormFixture::Maker<TBasicDataUsageDialog>(), "BasicDataUsageDialog", "BasicDataUsage"},
        {"List", FormFixture::Maker<TManageListDialog>(), "ManageCarsDlg", "List"},
    };
    return forms;
}

GreyPlacePictures::GreyPlacePictures()
    : m_car(178, 385, QImage::Format_RGB32), m_rainbow(121, 17, QImage::Format_RGB32)
{
    // The fill has to come before the copies, because each place image is cut out of the already
    // grey picture.
    m_car.fill(QColor(kGrey, kGrey, kGrey));
    for (int k = 1; k <= 18; ++k)
        m_places[static_cast<size_t>(k - 1)] = m_car.copy(PlaceRect(k));
    QPainter p(&m_rainbow);
    for (int x = 0; x < 121; ++x) {
        // Hue runs over 0..255 across the 121 columns, with integer division. For example, x = 60
        // gives 255*60/120 = 127, and x = 120 gives 255.
        const TColor c = HSVToRGB(255 * x / 120, 1.0f, 1.0f);
        p.setPen(QColor(RedOfColor(c), GreenOfColor(c), BlueOfColor(c)));
        p.drawLine(x, 0, x, 17);
    }
}

const GreyPlacePictures& GreyCarPictures()
{
    // Built once on first use and then shared by every place-editor form that Maker creates.
    static const GreyPlacePictures grey;
    return grey;
}

QRect GreyPlacePictures::PlaceRect(int place) const
{
    // place counts from 1, so only 1 to 18 index the table.
    const int* b = FormFixture::kPlaceBoxes[place - 1];
    return QRect(b[0], b[1], b[2], b[3]);
}

const QImage& GreyPlacePictures::PlaceImage(int place) const { return m_places[static_cast<size_t>(place - 1)]; }

ModalScript::ModalScript()
    : m_modal([this](QDialog& dialog) {
        shown.push_back(dialog.metaObject()->className());
        if (m_steps.empty())
            return 0;
        auto step = std::move(m_steps.front());
        m_steps.pop_front();
        return step(dialog);
    })
{
}


FormTest::FormTest()
{
    TBasicDataUsage& usage = BasicDataUsage();
    // Marks every kind as used so that no form hides fields. AddDefaults supplies the records the
    // tests build on, such as car 1, which the cars tests change without adding it first.
    for (int k = 0; k < kMasterDataKindCount; ++k)
        usage.SetUsed(static_cast<TMasterDataKind>(k), true);
    MasterData().AddDefaults();
}

// Setting English here keeps a test that switches language from changing the texts that later
// tests compare.
FormTest::~FormTest() { UseLanguage(kEnglish); }

void FormTest::UseLanguage(int language) { GMA().SetCurrentLanguage(language); }

std::string FormTest::Text(const char* group, const char* key) { return GMA().GetMessage(group, key); }

QString FormTest::QMsg(const char* group, const char* key) { return QString::fromStdString(Text(group, key)); }

bool FormTest::WasShown(const char* group, const char* key) const
{
    // The key is looked up in the current language and must match a shown text exactly.
    const std::string text = Text(group, key);
    for (const std::string& t : Shown())
        if (t == text)
            return true;
    return false;
}

} // namespace kv::test
