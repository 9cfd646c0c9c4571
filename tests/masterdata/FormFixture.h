#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/GuardedCall.h"
#include "masterdata/MasterDataTestSupport.h"
#include "masterdata/ui/PlacePictures.h"
#include "support/FormLayout.h"
#include "support/ModalDriver.h"
#include "support/ScriptedResponder.h"

class QDialog;
class QWidget;

namespace kv::test {

// Language indexes of the built-in catalogue.
constexpr int kGerman = 0;
constexpr int kEnglish = 1;

// A plain grey car with the places of the magnet and weight editors, and
// the colour scale, standing in for the program's picture container.
class GreyPlacePictures final : public IPlacePictures {
public:
    static constexpr int kGrey = 128;
    GreyPlacePictures();

    const QImage& CarPicture() const override { return m_car; }
    QRect PlaceRect(int place) const override;
    const QImage& PlaceImage(int place) const override;
    const QImage& Rainbow() const override { return m_rainbow; }

private:
    QImage m_car;
    std::array<QImage, 18> m_places;
    QImage m_rainbow;
};

// The one grey car of the tests (made on first use).
const GreyPlacePictures& GreyCarPictures();

// Child dialogs of the forms, in their modal runs: each scripted step
// drives the child and gives its result; without a step the child is
// cancelled. The class name of every child shown is recorded.
class ModalScript {
public:
    ModalScript();
    void Then(std::function<int(QDialog&)> step) { m_steps.push_back(std::move(step)); }
    std::vector<std::string> shown;

private:
    std::deque<std::function<int(QDialog&)>> m_steps;
    ModalDriver m_modal;
};

// Fresh master-data tables (all kinds shown, so no usage question unless a
// test hides one), the built-in texts in English, metric units, a scripted
// responder for every message and question.
class FormTest : public ::testing::Test {
protected:
    FormTest();
    ~FormTest() override;

    static void UseLanguage(int language);
    static std::string Text(const char* group, const char* key);
    static QString QMsg(const char* group, const char* key);

    // Every message text shown so far.
    std::vector<std::string> Shown() const { return responder.Texts(); }
    bool WasShown(const char* group, const char* key) const;

    ProgramListsReset lists;
    ScriptedResponder responder;
    // The car the tests hand the magnet and weight editors.
    const GreyPlacePictures& pictures = GreyCarPictures();
    ModalScript modal;
};

// One of the program's master-data forms, made fresh for each use, with
// the caption it shows.
struct FormCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* titleGroup;
    const char* titleKey;
};
const std::vector<FormCase>& MasterDataForms();

} // namespace kv::test
