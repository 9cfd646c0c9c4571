// Every form opens in German and in English with its captions whole and no
// control over another. With KV_SCREENSHOT_DIR set, the cars form and the
// magnet editor are also saved as pictures there for a look by eye.
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>
#include <memory>

#include "controls/FlatButton.h"
#include "masterdata/FormFixture.h"
#include "masterdata/MasterData.h"
#include "masterdata/ui/CategoriesDialogs.h"
#include "masterdata/ui/ManageCarsDlg.h"

namespace kv::test {
namespace FormLayoutTest {

struct LayoutCase {
    int language;
    const FormCase* form;
};

class FormLayout : public FormTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(FormLayout, OpensWithItsTextsWholeAndNothingOverlapping)
{
    UseLanguage(GetParam().language);
    ASSERT_TRUE(Cars().Add("Porsche 917 Langheck", "Plafit Excel 2000", "Falcon 7", false));
    ASSERT_TRUE(CarTypes().Add("Le Mans Prototypen"));
    Cars().Items(1).CarType = 1;
    ASSERT_TRUE(Parts().Add("4711-0815", "Leitkiel", "", 3, 10, 4.5f, 1));
    ASSERT_NE(Categories().Add("Vereinsbahn"), nullptr);
    std::unique_ptr<QDialog> form = GetParam().form->make();
    if (auto* types = dynamic_cast<TManageCarTypesDlg*>(form.get()))
        types->SetIndex(1);
    form->show();
    EXPECT_EQ(form->windowTitle(), QMsg(GetParam().form->titleGroup, GetParam().form->titleKey));
    // Texts set on showing the form are laid out by the pending layout request.
    QCoreApplication::processEvents();
    const std::vector<std::string> faults = LayoutFaults(*form);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    if (const char* dir = std::getenv("KV_SCREENSHOT_DIR")) {
        const QString file = QDir(QString::fromLocal8Bit(dir))
                                 .filePath(QStringLiteral("%1-%2.png")
                                               .arg(GetParam().form->name)
                                               .arg(GetParam().language == kGerman ? "de" : "en"));
        form->grab().save(file);
    }
}

TEST_F(FormTest, CaptionsFollowTheLanguageWhenTheFormIsShown)
{
    TManageCarsDlg cars;
    TManageCategoriesDialog categories;
    EXPECT_EQ(cars.windowTitle(), "Cars");
    UseLanguage(kGerman);
    cars.show();
    categories.show();
    EXPECT_EQ(cars.windowTitle(), QMsg("Main", "Cars"));
    EXPECT_NE(cars.windowTitle(), "Cars");
    EXPECT_EQ(cars.OKBtn->text(), QMsg("ChampionshipsDlg", "Close"));
    EXPECT_EQ(categories.windowTitle(), QMsg("ManageCategoriesDialog", "Categories"));
}

std::vector<LayoutCase> AllCases()
{
    std::vector<LayoutCase> cases;
    for (int language : {kGerman, kEnglish})
        for (const FormCase& f : MasterDataForms())
            cases.push_back({language, &f});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Forms, FormLayout, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    return std::string(info.param.form->name) + (info.param.language == kGerman ? "German" : "English");
});

} // namespace FormLayoutTest
} // namespace kv::test
