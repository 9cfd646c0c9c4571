/*
 * Checks the TLongLivedForms registry. TranslateAll must run the language callbacks in slot order,
 * whatever order the forms were registered in, and a slot registered with a null form still gets
 * its callback. For a slot that was never registered, Has returns false and Form returns null.
 * When the registry is destroyed it deletes the forms it owns and leaves alone a form registered
 * with false as the last argument.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "shell/ui/LongLivedForms.h"

namespace kv::test {
namespace LongLivedFormsTest {

TEST(LongLivedForms, LanguageChangeRunsInSlotOrderWhateverTheRegistrationOrder)
{
    std::vector<std::string> calls;
    TLongLivedForms forms;
    // The form is null, but the slot still counts as registered and its callback still runs.
    forms.Register(TFormSlot::MainFunctions, nullptr, [&calls] { calls.push_back("main functions"); });
    forms.Register(TFormSlot::EditTrack, new QWidget, [&calls] { calls.push_back("track manager"); });
    forms.Register(TFormSlot::GlobalTexts, nullptr, [&calls] { calls.push_back("global texts"); });
    forms.Register(TFormSlot::MainForm, new QWidget, [&calls] { calls.push_back("main window"); });
    forms.Register(TFormSlot::InfoDlg, new QWidget, [&calls] { calls.push_back("about box"); });
    forms.Register(TFormSlot::TimingSessionDialog, new QWidget, [&calls] { calls.push_back("session"); });
    forms.Register(TFormSlot::PartListDialog, new QWidget, [&calls] { calls.push_back("part list"); });
    forms.TranslateAll();
    // The expected order follows the TFormSlot order, not the order of the Register calls above.
    EXPECT_EQ(calls, (std::vector<std::string>{"about box", "main window", "part list", "track manager",
                                               "global texts", "session", "main functions"}));
    EXPECT_TRUE(forms.Has(TFormSlot::EditTrack));
    EXPECT_FALSE(forms.Has(TFormSlot::ProEdDialog));
    EXPECT_EQ(forms.Form(TFormSlot::ProEdDialog), nullptr);
}

TEST(LongLivedForms, OwnedFormsAreFreedWithTheRegistry)
{
    // A QPointer turns null when its widget is deleted, which lets the test see the deletion after
    // the registry's scope ends.
    QPointer<QWidget> owned = new QWidget;
    QWidget notOwned;
    {
        TLongLivedForms forms;
        forms.Register(TFormSlot::EditTrack, owned, {});
        // notOwned lives on the stack, so it is registered with false and the registry must not
        // delete it.
        forms.Register(TFormSlot::PrintSetupDialog, &notOwned, {}, false);
        EXPECT_EQ(forms.Form(TFormSlot::EditTrack), owned.data());
    }
    EXPECT_TRUE(owned.isNull());
}

} // namespace LongLivedFormsTest
} // namespace kv::test
