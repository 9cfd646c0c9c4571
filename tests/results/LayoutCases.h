#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "masterdata/FormFixture.h"
#include "support/FormLayout.h"

namespace kv::test {

// The results forms' layout tests: each form opened in German and in
// English.
struct ResultsForm {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

struct LayoutCase {
    int language;
    const ResultsForm* form;
};

template <size_t N>
std::vector<LayoutCase> LayoutCases(const ResultsForm (&forms)[N])
{
    std::vector<LayoutCase> cases;
    for (int language : {kGerman, kEnglish})
        for (const ResultsForm& f : forms)
            cases.push_back({language, &f});
    return cases;
}

inline std::string LayoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info)
{
    return std::string(info.param.form->name) + (info.param.language == kGerman ? "German" : "English");
}

// Makes the form (the case's language already in use) and shows it; the
// test fails on a caption cut off, controls over each other, or a button
// without caption. With KV_SCREENSHOT_DIR set the form is saved there as
// <name>-<de|en>.png for a look by eye.
inline std::unique_ptr<QDialog> OpenCleanlyLaidOut(const LayoutCase& c)
{
    std::unique_ptr<QDialog> form = c.form->make();
    form->show();
    QCoreApplication::processEvents();
    const std::vector<std::string> faults = LayoutFaults(*form);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_FALSE(form->windowTitle().isEmpty());
    for (const QPushButton* button : form->findChildren<QPushButton*>())
        EXPECT_FALSE(button->text().isEmpty()) << button->objectName().toStdString() << " has no caption";
    if (const char* dir = std::getenv("KV_SCREENSHOT_DIR"))
        form->grab().save(QStringLiteral("%1/%2-%3.png")
                              .arg(QString::fromLocal8Bit(dir), QString::fromLatin1(c.form->name),
                                   c.language == kGerman ? QStringLiteral("de") : QStringLiteral("en")));
    return form;
}

} // namespace kv::test
